// Copies, checks or restores a station's file, for a scheduled task or a technician.
//   vortim-backup --base Base/LOCAL.DB (--copiar PASTA | --verificar ARQUIVO | --restaurar ARQUIVO)
// The last line on standard output is "arquivo=<path> pesagens=<n> ultima=<yyyy-MM-dd HH:mm:ss>
// ok=1|0", of the copy made, the file checked or the file restored. Exits 0 when the copy or the file
// is good, 1 when not (the reason on standard error), 2 on a usage error.
#include "ArquivoEstacao.h"
#include "Configuracao.h"
#include "ConfiguracaoBackup.h"
#include "CopiaSeguranca.h"
#include "DbConnection.h"
#include "RestauracaoNaTrilha.h"
#include "TrocaPelaCopia.h"
#include "uAux.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {
// Every diagnostic goes to standard error, leaving standard output to the result line alone.
void Erro(const QString& Texto) { std::fprintf(stderr, "%s\n", qPrintable(Texto)); }

// Writes the reason before the result line, and maps the check to the exit code: 0 when good, 1
// when not.
int Resultado(const QString& Arquivo, const TCopiaVerificada& Verificada) {
    if (!Verificada.Ok) Erro(Verificada.Erro);
    // An invalid Ultima prints as an empty ultima= field.
    std::printf("arquivo=%s pesagens=%lld ultima=%s ok=%d\n", qPrintable(QDir::toNativeSeparators(Arquivo)),
                Verificada.Pesagens,
                qPrintable(Verificada.Ultima.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                Verificada.Ok ? 1 : 0);
    return Verificada.Ok ? 0 : 1;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication Application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vortim-backup"));
    // Messages from the library code also go to standard error, so the result stays the last line
    // of standard output.
    SetMensagemSink([](const QString& Texto) { Erro(Texto); });
    QCommandLineParser Parser;
    Parser.setApplicationDescription(
        QStringLiteral("Faz, confere ou restaura cópias de segurança do banco de dados da estação."));
    const QCommandLineOption Ajuda = Parser.addHelpOption();
    const QCommandLineOption Base(QStringLiteral("base"),
                                  QStringLiteral("Banco de dados da estação (Base/LOCAL.DB)."),
                                  QStringLiteral("arquivo"));
    const QCommandLineOption Copiar(
        QStringLiteral("copiar"),
        QStringLiteral("Faz uma cópia na pasta, verificada, e apaga as mais antigas "
                       "como o programa faz (backup.manter)."),
        QStringLiteral("pasta"));
    const QCommandLineOption Verificar(
        QStringLiteral("verificar"),
        QStringLiteral("Confere uma cópia (ou o próprio banco de dados) sem alterá-la."),
        QStringLiteral("arquivo"));
    const QCommandLineOption Restaurar(
        QStringLiteral("restaurar"),
        QStringLiteral("Confere a cópia e a põe no lugar do banco de dados, que antes é guardado ao lado "
                       "como LOCAL-substituido-<data>.DB. Recusada enquanto o programa ou outra "
                       "ferramenta usa o banco de dados."),
        QStringLiteral("arquivo"));
    Parser.addOptions({Base, Copiar, Verificar, Restaurar});
    const QString Uso = QStringLiteral("Uso: vortim-backup --base Base/LOCAL.DB (--copiar PASTA | "
                                       "--verificar ARQUIVO | --restaurar ARQUIVO)");
    // parse rather than process, so a bad option ends here with code 2.
    const bool Lidos = Parser.parse(QCoreApplication::arguments());
    // Help is honoured only when the options were read; showHelp exits with 0.
    if (Lidos && Parser.isSet(Ajuda)) Parser.showHelp(0);
    // Exactly one mode must be given; for example --copiar with --verificar gives 2 and the usage
    // error.
    const int Modos = int(Parser.isSet(Copiar)) + int(Parser.isSet(Verificar)) + int(Parser.isSet(Restaurar));
    // --base is required in every mode, even when only checking another file, and no positional
    // argument is accepted.
    if (!Lidos || !Parser.positionalArguments().isEmpty() || !Parser.isSet(Base) || Modos != 1) {
        if (!Parser.errorText().isEmpty()) Erro(Parser.errorText());
        Erro(Uso);
        return 2;
    }
    // Checking reads only the named file; the station's database is not opened.
    if (Parser.isSet(Verificar))
        return Resultado(Parser.value(Verificar), VerificaCopia(Parser.value(Verificar)));
    if (Parser.isSet(Restaurar)) {
        try {
            // Taken once so the set-aside file's name and the restoration record share the same
            // moment.
            const QDateTime Agora = QDateTime::currentDateTime();
            const TRestauracao Feita = TrocaPelaCopia(Parser.value(Restaurar), Parser.value(Base), Agora);
            // The restoration is recorded in the database after the swap; a throw here also ends
            // in the catch below.
            MarcaRestauracaoFeita(Parser.value(Base),
                                  {Parser.value(Restaurar), Feita.DeLado, Feita.Restaurada.Pesagens, 0,
                                   QStringLiteral("Restaurada por vortim-backup --restaurar."), Agora});
            // DeLado is empty when no file was set aside, and then nothing is said.
            if (!Feita.DeLado.isEmpty())
                Erro(QStringLiteral("O arquivo substituído ficou em %1.")
                         .arg(QDir::toNativeSeparators(Feita.DeLado)));
            // The result line names the database path, now holding the restored copy, with that
            // copy's check.
            return Resultado(Parser.value(Base), Feita.Restaurada);
        } catch (const std::exception& E) {
            Erro(QStringLiteral("Restauração não realizada: %1").arg(ExceptionText(E)));
            return 1;
        }
    }

    TUsoArquivo UsoDoArquivo; // let go of after the file's connection
    // Declared after UsoDoArquivo so it is destroyed first, closing the connection before the
    // file's use is released.
    DbConnection Conexao;
    int Manter = 0;
    try {
        UsoDoArquivo = AbreArquivoEstacao(Conexao, Parser.value(Base));
        // The number of copies to keep comes from the station's own settings, read before the copy
        // starts.
        Manter = LeConfiguracaoBackup(TConfiguracao(Conexao)).Manter;
    } catch (const std::exception& E) {
        Erro(QStringLiteral("Backup não realizado: %1").arg(ExceptionText(E)));
        return 1;
    }
    // Nothing else uses this connection meanwhile: the copy goes as fast as the disk.
    TCopiaSeguranca Copia(Conexao, {1024, 1000});
    // Stays 1 unless Concluida arrives, so a failure or a copy that never starts exits with 1.
    int Saida = 1;
    QObject::connect(&Copia, &TCopiaSeguranca::Concluida, &Application, [&](const TCopiaFeita& Feita) {
        Saida = Resultado(Feita.Arquivo, Feita.Verificacao);
        Application.quit();
    });
    // On failure only the reason is written; no result line is printed.
    QObject::connect(&Copia, &TCopiaSeguranca::Falhou, &Application, [&](const QString& Motivo) {
        Erro(Motivo);
        Application.quit();
    });
    Copia.Inicia(Parser.value(Copiar), Manter);
    // The event loop runs only while a copy is under way; if Inicia already ended it, Saida holds
    // the outcome.
    if (Copia.Copiando()) Application.exec();
    return Saida;
}
