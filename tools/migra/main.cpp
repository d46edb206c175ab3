// Copies a station's file into the company's server, so that the station goes on working there.
//   vortim-migra --de Base/LOCAL.DB --para "<conexão do servidor>" [--estacao NOME]
// The server's schema is created on an empty database; another program's is refused. The registers
// are merged into the server's by their natural keys (MigraCadastros.h), then the weighings are
// copied a few per transaction (MigraPesagens.h), and at the end the file and what of it is on the
// server are compared (ConfereMigracao.h). Every row copied is recorded on the server
// (MIGRACAO_CHAVE), so a copy stopped anywhere is run again to go on, and nothing is copied twice;
// the same file under another station's name is refused (EstacaoDoArquivo.h).
//
// Progress and the comparison go to standard error; the last line on standard output is
// "pesagens=<weighings copied by this run> cadastros=<register rows of the file recorded by this run,
// merged or added; persons' roles aside> renumeradas=<weighings of this run that took a new number>
// ms=<duration>". Exits 0 when the whole file is on the server and the comparison holds; 1 on a
// failure (what was copied stays, and a new run goes on); 2 on a usage error.
//
// The connection string goes to libpq as given and is never shown; a password in it is refused (the
// command line is seen by every user of the machine): libpq finds it in PGPASSWORD or its password
// file. --limite N, left out of the help, stops after N weighings as an interruption would, for the
// tests of resuming.
#include "ArquivoEstacao.h"
#include "ChavesMigradas.h"
#include "ConfereMigracao.h"
#include "DbConnection.h"
#include "EstacaoDoArquivo.h"
#include "MigraCadastros.h"
#include "MigraPesagens.h"
#include "MigraUsuarios.h"
#include "ServerSchema.h"
#include "ServidorIni.h"
#include "uAux.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {
void Erro(const QString& Texto) { std::fprintf(stderr, "%s\n", qPrintable(Texto)); }

// The longest station name the server keeps.
constexpr int EstacaoMaxima = 64;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication Application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vortim-migra"));
    QElapsedTimer Relogio;
    Relogio.start();
    QCommandLineParser Parser;
    Parser.setApplicationDescription(
        QStringLiteral("Copia as pesagens e os cadastros de uma estação para o servidor da empresa."));
    const QCommandLineOption Ajuda = Parser.addHelpOption();
    const QCommandLineOption De(QStringLiteral("de"),
                                QStringLiteral("Banco de dados da estação (Base/LOCAL.DB)."),
                                QStringLiteral("arquivo"));
    const QCommandLineOption Para(
        QStringLiteral("para"),
        QStringLiteral(
            "Conexão do servidor, como o PostgreSQL a lê (host=... dbname=... user=...), sem senha."),
        QStringLiteral("conexão"));
    const QCommandLineOption Estacao(
        QStringLiteral("estacao"),
        QStringLiteral(
            "Nome da estação no servidor (padrão: o nome deste computador, como em SERVIDOR.ini)."),
        QStringLiteral("nome"), EstacaoPadrao());
    QCommandLineOption Limite(QStringLiteral("limite"), QString(), QStringLiteral("n"));
    Limite.setFlags(QCommandLineOption::HiddenFromHelp);
    Parser.addOptions({De, Para, Estacao, Limite});
    const QString Uso = QStringLiteral(
        "Uso: vortim-migra --de Base/LOCAL.DB --para \"<conexão do servidor>\" [--estacao NOME]");
    if (!Parser.parse(QCoreApplication::arguments())) {
        Erro(Parser.errorText() + QLatin1Char('\n') + Uso);
        return 2;
    }
    if (Parser.isSet(Ajuda)) Parser.showHelp(0);
    if (!Parser.isSet(De) || !Parser.isSet(Para) || !Parser.positionalArguments().isEmpty()) {
        Erro(Uso);
        return 2;
    }
    const QString NomeEstacao = Parser.value(Estacao).trimmed();
    if (NomeEstacao.isEmpty() || NomeEstacao.size() > EstacaoMaxima) {
        Erro(QStringLiteral("Informe em --estacao o nome da estação, de 1 a %1 caracteres.")
                 .arg(EstacaoMaxima));
        return 2;
    }
    bool LimiteLido = true;
    const qint64 MaximoPesagens = Parser.isSet(Limite) ? Parser.value(Limite).toLongLong(&LimiteLido) : 0;
    if (!LimiteLido || MaximoPesagens < 0) {
        Erro(Uso);
        return 2;
    }
    try {
        ConfereConexaoDeComando(Parser.value(Para));
    } catch (const EVtmError& E) {
        Erro(E.Message());
        return 2;
    }

    try {
        TUsoArquivo Uso; // let go of after the file's connection
        DbConnection Arquivo;
        Uso = AbreArquivoEstacao(Arquivo, Parser.value(De));
        DbConnection Servidor;
        Servidor.Server = Parser.value(Para);
        Servidor.Station = NomeEstacao;
        Servidor.Open();
        PreparaEsquemaServidor(Servidor);

        if (const QString Copiada = EstacaoDoArquivo(Arquivo, Servidor, NomeEstacao); !Copiada.isEmpty())
            throw EVtmError(
                QStringLiteral("Este arquivo já foi copiado para o servidor como a estação \"%1\": "
                               "rode o comando com --estacao \"%1\" para continuar a cópia.")
                    .arg(Copiada));
        TChavesMigradas Chaves(Servidor, NomeEstacao);
        const int Cadastros = MigraCadastros(Arquivo, Servidor, Chaves);
        Erro(QStringLiteral("Cadastros: %1 registros da estação levados ao servidor.").arg(Cadastros));
        const TResultadoUsuarios Usuarios = MigraUsuarios(Arquivo, Servidor, Chaves);
        Erro(QStringLiteral("Usuários: %1 com acesso copiados.").arg(Usuarios.Copiados));
        for (const QString& Deixado : Usuarios.Deixados)
            Erro(QStringLiteral("Usuário não copiado: %1; cadastre-o no servidor pelo programa.")
                     .arg(Deixado));
        int Percentual = -1;
        const TResultadoPesagens Pesagens = MigraPesagens(
            Arquivo, Servidor, Chaves, MaximoPesagens, [&Percentual](qint64 Feitas, qint64 Total) {
                const int Agora = int(Feitas * 100 / qMax<qint64>(Total, 1));
                if (Agora == Percentual) return;
                Percentual = Agora;
                Erro(QStringLiteral("Pesagens: %1 de %2 copiadas (%3%).").arg(Feitas).arg(Total).arg(Agora));
            });
        const QString Resumo = QStringLiteral("pesagens=%1 cadastros=%2 renumeradas=%3 ms=%4")
                                   .arg(Pesagens.Copiadas)
                                   .arg(Cadastros)
                                   .arg(Pesagens.Renumeradas)
                                   .arg(Relogio.elapsed());
        if (!Pesagens.Completa) {
            Erro(QStringLiteral("A cópia parou após %1 pesagens, como pedido em --limite: rode o comando de "
                                "novo para copiar as demais.")
                     .arg(Pesagens.Copiadas));
            std::printf("%s\n", qPrintable(Resumo));
            return 1;
        }
        Erro(QStringLiteral("Auditoria: %1 registros copiados.")
                 .arg(MigraAuditoria(Arquivo, Servidor, Chaves)));
        Erro(QStringLiteral("Conferência: %1, iguais no arquivo e no servidor.")
                 .arg(ConfereMigracao(Arquivo, Servidor, NomeEstacao)));
        std::printf("%s\n", qPrintable(Resumo));
    } catch (const std::exception& E) {
        QString Motivo = ExceptionText(E);
        if (!Motivo.endsWith(QLatin1Char('.'))) Motivo += QLatin1Char('.');
        Erro(QStringLiteral("A migração não terminou: %1 O que já foi copiado fica no servidor; corrija o "
                            "problema e rode o comando de novo para continuar.")
                 .arg(Motivo));
        return 1;
    }
    return 0;
}
