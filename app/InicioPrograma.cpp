/*
 * Runs the program from its command line to its exit status. DispensaTelaSemJanela must run before
 * the application object exists, and LeOpcoes after it. ExecutaPrograma first makes sure Base/
 * exists, asking the user only in a windowed run. ExecutaNaBase then loops: it prepares the
 * station's file, marks it in use, and runs the window once through ExecutaJanela. When the window
 * ends asking for a restore, the loop releases the file, restores the copy with RestauraPedido and
 * starts over on the restored file.
 */
#include "InicioPrograma.h"

#include "ArranqueArquivo.h"
#include "Protegido.h"
#include "RestauracaoNaTrilha.h"
#include "ServidorIni.h"
#include "UnitDataLocal.h"
#include "UnitPrincipal.h"
#include "UsoArquivo.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextStream>

namespace {
// Shared by the terminal message and the question box, so both name the same missing path.
QString SemBase(const QString& Arquivo) {
    return QStringLiteral(
               "O banco de dados não foi encontrado. O programa o procurou em\n\n%1\n\nmas a pasta "
               "Base não existe na pasta em que ele foi iniciado.")
        .arg(QDir::toNativeSeparators(Arquivo));
}
} // namespace

void DispensaTelaSemJanela(int Argc, const char* const* Argv) {
    // A platform chosen by the user is left alone.
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
    // The raw arguments are scanned because no parser can run before the application exists; "prog
    // --verificar" sets offscreen, "prog" alone does not.
    const QByteArrayList SemJanela = {"--verificar", "--help", "-h", "-?", "--help-all"};
    for (int I = 1; I < Argc; ++I)
        if (SemJanela.contains(QByteArray(Argv[I]))) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            return;
        }
}

TOpcoesPrograma LeOpcoes(const QCoreApplication& Application) {
    QCommandLineParser Parser;
    Parser.setApplicationDescription(
        QStringLiteral("Pesagem de caminhões na balança rodoviária. Os dados ficam na pasta em que o "
                       "programa é iniciado: Base/LOCAL.DB e Log/."));
    Parser.addHelpOption();
    const QCommandLineOption Verificar(
        QStringLiteral("verificar"),
        QStringLiteral(
            "Abre o banco de dados da pasta (criando o arquivo quando a pasta Base existe sem "
            "ele e sem cópias de segurança dele), faz as verificações do início e sai, sem janela: "
            "0 quando passaram, 1 quando não. As mensagens vão para a saída de erros."));
    Parser.addOption(Verificar);
    Parser.process(Application);
    return {Parser.isSet(Verificar)};
}

void MensagensNoTerminal() {
    // Each message becomes one line on standard error, flushed by endl.
    SetMensagemSink([](const QString& Texto) { QTextStream(stderr) << Texto << Qt::endl; });
    SetPerguntaSink({});
}

TPastaBase PreparaPastaBase(const std::function<bool(const QString& Arquivo)>& Pergunta) {
    const QString Arquivo = ArquivoBaseLocal();
    // Only the file's folder must exist; the file itself may be missing.
    if (QFileInfo(Arquivo).dir().exists()) return TPastaBase::Pronta;
    if (!Pergunta) {
        Mensagem(SemBase(Arquivo) +
                 QStringLiteral(" Inicie o programa na pasta da estação, ou sem --verificar para criar nela "
                                "uma base nova."));
        return TPastaBase::Falhou;
    }
    // The user chose Sair; ExecutaPrograma turns this into exit status 0.
    if (!Pergunta(Arquivo)) return TPastaBase::Recusada;
    QDir Pasta = QDir::current();
    // Both folders are made in the current directory; when Base cannot be made, Log is not tried.
    if (!Pasta.mkpath(QStringLiteral("Base")) || !Pasta.mkpath(QStringLiteral("Log"))) {
        Mensagem(QStringLiteral("Não foi possível criar as pastas Base e Log em %1: verifique se o usuário "
                                "pode gravar nessa pasta.")
                     .arg(QDir::toNativeSeparators(Pasta.absolutePath())));
        return TPastaBase::Falhou;
    }
    return TPastaBase::Pronta;
}

bool PerguntaCriarBase(const QString& Arquivo) {
    QMessageBox Caixa(
        QMessageBox::Question, QApplication::applicationDisplayName(),
        SemBase(Arquivo) +
            QStringLiteral("\n\nSe o programa começa a ser usado nesta pasta, crie uma base nova "
                           "aqui. Se os dados da estação estão em outra pasta, saia e inicie o "
                           "programa nela."));
    QPushButton* Criar = Caixa.addButton(QStringLiteral("Criar uma base nova aqui"), QMessageBox::AcceptRole);
    QPushButton* Sair = Caixa.addButton(QStringLiteral("Sair"), QMessageBox::RejectRole);
    // Enter creates the base and Escape quits; any close other than the Criar button returns
    // false.
    Caixa.setDefaultButton(Criar);
    Caixa.setEscapeButton(Sair);
    Caixa.exec();
    return Caixa.clickedButton() == Criar;
}

int ExecutaPrograma(const TOpcoesPrograma& Opcoes) {
    switch (
        PreparaPastaBase(Opcoes.SoVerificar ? std::function<bool(const QString&)>() : PerguntaCriarBase)) {
    case TPastaBase::Pronta:
        break;
    case TPastaBase::Recusada:
        return 0;
    case TPastaBase::Falhou:
        return 1;
    }
    return ExecutaNaBase(Opcoes);
}

int ExecutaNaBase(const TOpcoesPrograma& Opcoes) {
    const QString Arquivo = ArquivoBaseLocal();
    // On the company's server the station's file is not used.
    const bool NoArquivo = !QFileInfo::exists(ArquivoServidorIni());
    for (;;) {
        // Checked, and replaced by a copy when damaged or lost, before anything opens it to write.
        const TArranqueArquivo Arranque = PreparaArquivoEstacao(Opcoes.SoVerificar);
        // Arranque.Status is the exit status whenever the start-up stops here.
        if (!Arranque.Segue) return Arranque.Status;
        TUsoArquivo Uso;
        try {
            // Only without the server's ini file is the station's file marked as in use; otherwise
            // Uso stays default-constructed.
            if (NoArquivo) Uso = TUsoArquivo::Compartilhado(Arquivo);
        } catch (const EVtmError& E) {
            Mensagem(E.Message() + QStringLiteral("\n\nO programa será encerrado."));
            return 1;
        }
        TPedidoRestauracao Pedido;
        const int Status = ExecutaJanela(Opcoes, Pedido);
        if (Pedido.Copia.isEmpty()) return Status;
        Uso = TUsoArquivo(); // a restore needs the file to itself
        // A restore that failed but left the old file in place returns true, so the loop reopens
        // the window on that file.
        if (!RestauraPedido(Pedido, Arquivo)) return 1;
    }
}

bool RestauraPedido(const TPedidoRestauracao& Pedido, const QString& ArquivoBase) {
    const QString Nome = QDir::toNativeSeparators(ArquivoBase);
    try {
        const TRestauracao Feita = TrocaPelaCopia(Pedido.Copia, ArquivoBase, Pedido.Agora);
        MarcaRestauracaoFeita(ArquivoBase,
                              {Pedido.Copia, Feita.DeLado, Feita.Restaurada.Pesagens, Pedido.Usuario,
                               QStringLiteral("Restaurada pela janela Configuração."), Pedido.Agora});
        Mensagem(QStringLiteral("Cópia %1 restaurada: %2 pesagens. O arquivo substituído ficou em %3.")
                     .arg(QDir::toNativeSeparators(Pedido.Copia))
                     .arg(Feita.Restaurada.Pesagens)
                     .arg(QDir::toNativeSeparators(Feita.DeLado)));
        return true;
    } catch (const std::exception& E) {
        // What decides the outcome is whether a file is still at ArquivoBase after the failure.
        if (!QFileInfo::exists(ArquivoBase)) {
            Mensagem(QStringLiteral("A cópia não foi restaurada: %1\n\nO programa será encerrado, para não "
                                    "criar um banco de dados vazio em %2.")
                         .arg(ExceptionText(E), Nome));
            return false;
        }
        Mensagem(QStringLiteral("A cópia não foi restaurada: %1\n\nO programa continua com o arquivo %2.")
                     .arg(ExceptionText(E), Nome));
        return true;
    }
}

int ExecutaJanela(const TOpcoesPrograma& Opcoes, TPedidoRestauracao& Pedido) {
    // Declared before Janela, so it clears the global after the window is destroyed, on every way
    // out of this function.
    const auto Esquece = qScopeGuard([] { FormPrincipal = nullptr; });
    TFormPrincipal Janela;
    FormPrincipal = &Janela;
    // Without its database the window has nothing to work on.
    if (!Janela.ErroBase().isEmpty()) {
        Mensagem(Janela.ErroBase() + QStringLiteral("\n\nO programa será encerrado."));
        return 1;
    }
    if (Opcoes.SoVerificar) {
        bool Verificou = false;
        // Verificou is set only if the checks return, so any other ending gives status 1.
        ExecutaProtegido([&] { Verificou = Janela.VerificacoesIniciais(); });
        return Verificou ? 0 : 1;
    }
    Janela.show();
    const int Status = QApplication::exec();
    // Read after the event loop ends, while the window still exists.
    Pedido = Janela.PedidoRestauracao();
    return Status;
}
