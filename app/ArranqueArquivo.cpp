#include "ArranqueArquivo.h"

#include "DbError.h"
#include "ExameComProgresso.h"
#include "OfertaCopia.h"
#include "RegistroBackup.h"
#include "RestauracaoCopia.h"
#include "RestauracaoNaTrilha.h"
#include "ServidorIni.h"
#include "UnitDataLocal.h"
#include "UsoArquivo.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString Nativo(const QString& Caminho) { return QDir::toNativeSeparators(Caminho); }

TArranqueArquivo Encerra(int Status) { return {false, Status, nullptr}; }

TArranqueArquivo SegueNoArquivo(const QString& Arquivo) {
    return {true, 0, std::make_unique<TVigiaArquivo>(Arquivo)};
}

// The operator's choice between the copies and an empty file; a copy that cannot be written in
// place is said, and the choice offered again.
TArranqueArquivo OfereceCopia(const QString& Arquivo, const QString& Situacao, const QString& Pasta) {
    // The marks spoke of the file that is gone.
    LimpaMarcas(Arquivo);
    // Each copy is read whole before it is offered: a while, at a million weighings.
    std::optional<TCopiaBoa> Oferta;
    ExecutaComProgresso(QStringLiteral("Procurando a cópia de segurança mais nova em bom estado na pasta %1…")
                            .arg(Nativo(Pasta)),
                        [&] { Oferta = CopiaBoaMaisNova(Pasta); });
    for (;;) {
        TFormOfertaCopia Janela(Situacao, Pasta, Oferta);
        Janela.exec();
        switch (Janela.Escolha()) {
        case TEscolhaInicio::Sair:
            return Encerra(0);
        case TEscolhaInicio::Vazia:
            AdicionaLog(QStringLiteral("Começando com uma base vazia em %1.").arg(Nativo(Arquivo)));
            return SegueNoArquivo(Arquivo);
        case TEscolhaInicio::Restaurar:
            try {
                RestauraCopia(Janela.Copia(), Janela.Verificacao(), Arquivo);
                MarcaRestauracaoFeita(Arquivo, {Janela.Copia(),
                                                {},
                                                Janela.Verificacao().Pesagens,
                                                0,
                                                QStringLiteral("Restaurada no início do programa, no lugar "
                                                               "do arquivo danificado ou perdido."),
                                                QDateTime::currentDateTime()});
                return SegueNoArquivo(Arquivo);
            } catch (const EVtmError& E) {
                Mensagem(E.Message());
            }
        }
    }
}
} // namespace

TVigiaArquivo::TVigiaArquivo(const QString& ArquivoBase)
    : FArquivoBase(ArquivoBase), FMarca(ArquivoBase),
      FAnterior(SetRelatoErro([this](const std::exception& E) { Relata(E); })),
      FAvisoAnterior(SetAvisoDano([this](const QString& Arquivo) { MarcaSeForDaEstacao(Arquivo); })) {}

TVigiaArquivo::~TVigiaArquivo() {
    SetAvisoDano(std::move(FAvisoAnterior));
    SetRelatoErro(std::move(FAnterior));
}

void TVigiaArquivo::MarcaSeForDaEstacao(const QString& Arquivo) const {
    if (QFileInfo(Arquivo) != QFileInfo(FArquivoBase)) return;
    MarcaDanoRelatado(FArquivoBase);
    AdicionaLog(
        QStringLiteral("Dano no arquivo %1 informado pelo banco de dados; o próximo início o verificará "
                       "por inteiro.")
            .arg(Nativo(FArquivoBase)));
}

void TVigiaArquivo::Relata(const std::exception& E) const {
    const auto* Banco = dynamic_cast<const EDbError*>(&E);
    // Only the station's file is checked at the start (its mark says it was the one found damaged).
    if (!Banco || Banco->Failure() != DbFailure::Damaged || !QFileInfo::exists(MarcaDano(FArquivoBase))) {
        if (FAnterior)
            FAnterior(E);
        else
            Mensagem(ExceptionText(E));
        return;
    }
    Mensagem(
        QStringLiteral("%1\n\nFeche o programa e inicie-o de novo: ao iniciar, ele verifica o arquivo e, se "
                       "estiver danificado, oferece a cópia de segurança mais nova. As cópias de segurança "
                       "estão na pasta %2.")
            .arg(ExceptionText(E), Nativo(PastaCopiasRegistrada(FArquivoBase))));
}

TArranqueArquivo PreparaArquivoEstacao(bool SoVerificar) {
    if (QFileInfo::exists(ArquivoServidorIni())) return {true, 0, nullptr};
    const QString Arquivo = ArquivoBaseLocal();
    const QString Pasta = PastaCopiasRegistrada(Arquivo);
    const QFileInfo Info(Arquivo);
    // Held until the file is checked, and moved aside or replaced: nobody else works on it meanwhile.
    // While another program uses it, its mark of a run is that program's, not a stop that was not
    // clean, and a damaged file cannot be taken from under it.
    TUsoArquivo Sozinho;
    QString EmUso;
    try {
        Sozinho = TUsoArquivo::Exclusivo(Arquivo);
    } catch (const EArquivoEmUso& E) {
        EmUso = E.Message();
    } catch (const EVtmError& E) {
        // A folder that takes no lock takes no file moved aside either: that says what to do.
        AdicionaLog(E.Message());
    }
    QString Situacao;
    if (!Info.exists()) {
        // A first start makes the file; a file gone while copies of it exist is a loss.
        if (CopiasNaPasta(Pasta).empty()) return SegueNoArquivo(Arquivo);
        Situacao =
            QStringLiteral("O banco de dados %1 não foi encontrado, mas há cópias de segurança dele na pasta "
                           "%2. Uma base vazia não foi criada em seu lugar.")
                .arg(Nativo(Arquivo), Nativo(Pasta));
    } else if (Info.isFile()) {
        const bool Completo =
            EmUso.isEmpty() ? PedeExameCompleto(Arquivo) : QFileInfo::exists(MarcaDano(Arquivo));
        const TExameArquivo Exame = !Completo     ? ExameRapido(Arquivo)
                                    : SoVerificar ? ExameCompleto(Arquivo)
                                                  : ExameCompletoComProgresso(Arquivo);
        if (Exame.Ok()) {
            if (EmUso.isEmpty()) LimpaMarcas(Arquivo);
            return SegueNoArquivo(Arquivo);
        }
        AdicionaLog(Exame.Erro);
        Situacao = Exame.Erro;
        if (!EmUso.isEmpty()) {
            Mensagem(QStringLiteral("%1\n\n%2\n\nFeche os outros programas que usam o arquivo e inicie este "
                                    "de novo. O programa será encerrado.")
                         .arg(Exame.Erro, EmUso));
            return Encerra(1);
        }
        if (!SoVerificar) {
            try {
                const QString DeLado =
                    PoeArquivoDeLado(Arquivo, QStringLiteral("danificado"), QDateTime::currentDateTime());
                Situacao += QStringLiteral("\n\nEle não será mais usado: foi posto de lado como %1.")
                                .arg(Nativo(DeLado));
            } catch (const EVtmError& E) {
                Mensagem(
                    QStringLiteral("%1\n\n%2\n\nO programa será encerrado.").arg(Exame.Erro, E.Message()));
                return Encerra(1);
            }
        }
    } else {
        // Something else in its place: the opening says what.
        return SegueNoArquivo(Arquivo);
    }
    if (SoVerificar) {
        Mensagem(
            Situacao +
            QStringLiteral("\n\nInicie o programa com a sua janela (sem --verificar) para "
                           "restaurar uma cópia de segurança ou começar com uma base vazia. O programa será "
                           "encerrado."));
        return Encerra(1);
    }
    return OfereceCopia(Arquivo, Situacao, Pasta);
}
