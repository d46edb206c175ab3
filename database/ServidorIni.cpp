/*
 * Reads the station's server settings from its INI file and checks the connection text, whether it
 * comes from that file or from a command line. Each failure raises an error that tells the
 * operator what to fix. A missing file means the station works without a server. A present file
 * must name a connection that holds no password and that libpq can read.
 */
#include "ServidorIni.h"

#include "postgres/PgEngine.h"
#include "uAux.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSysInfo>

QString EstacaoPadrao() { return QSysInfo::machineHostName(); }

// The path is resolved against the current working folder, so it follows the folder the program
// starts in.
QString ArquivoServidorIni() { return QDir::current().filePath(QStringLiteral("Base/SERVIDOR.ini")); }

std::optional<TServidorIni> LeServidorIni(const QString& Arquivo) {
    // Only a missing file yields nothing; an unreadable file, or one without a connection, raises
    // an error.
    if (!QFileInfo::exists(Arquivo)) return std::nullopt;
    const QString Nome = QDir::toNativeSeparators(Arquivo);
    QSettings Ini(Arquivo, QSettings::IniFormat);
    if (Ini.status() != QSettings::NoError)
        throw EVtmError(
            QStringLiteral("Não foi possível ler %1: confira se o arquivo pode ser lido.").arg(Nome));
    Ini.beginGroup(QStringLiteral("servidor"));
    // A value with commas (a list of hosts) comes back as a list.
    auto Texto = [&Ini](const char* Chave) {
        const QVariant Valor = Ini.value(QLatin1String(Chave));
        return (Valor.typeId() == QMetaType::QStringList ? Valor.toStringList().join(QLatin1Char(','))
                                                         : Valor.toString())
            .trimmed();
    };
    TServidorIni Servidor{Texto("conexao"), Texto("estacao")};
    if (Servidor.Conexao.isEmpty())
        throw EVtmError(
            QStringLiteral("%1 não informa o servidor: escreva a conexão em \"conexao=\", na seção "
                           "[servidor], ou apague o arquivo para usar a base desta estação.")
                .arg(Nome));
    switch (PgConnectionStringCheck(Servidor.Conexao)) {
    case PgConnectionString::Usable:
        break;
    case PgConnectionString::HoldsPassword:
        throw EVtmError(
            QStringLiteral("%1 não pode guardar a senha do servidor: tire-a do arquivo e guarde-a no "
                           "arquivo de senhas do PostgreSQL (pgpass.conf) ou em PGPASSWORD.")
                .arg(Nome));
    case PgConnectionString::Unreadable:
        throw EVtmError(
            QStringLiteral("A conexão em %1 não está escrita como o PostgreSQL a lê: confira o texto "
                           "de \"conexao=\" (por exemplo host=servidor dbname=vortim user=estacao).")
                .arg(Nome));
    }
    // The station name falls back to the machine's name only after the connection has passed its
    // checks.
    if (Servidor.Estacao.isEmpty()) Servidor.Estacao = EstacaoPadrao();
    return Servidor;
}

// Runs the same checks as the file's, with messages that name no file.
void ConfereConexaoDeComando(const QString& Conexao) {
    switch (PgConnectionStringCheck(Conexao)) {
    case PgConnectionString::Usable:
        return;
    case PgConnectionString::HoldsPassword:
        throw EVtmError(QStringLiteral("A conexão informada contém a senha do servidor: tire-a e guarde-a no "
                                       "arquivo de senhas do PostgreSQL (pgpass.conf) ou em PGPASSWORD."));
    case PgConnectionString::Unreadable:
        throw EVtmError(QStringLiteral("A conexão informada não está escrita como o PostgreSQL a lê (por "
                                       "exemplo host=servidor dbname=vortim user=estacao)."));
    }
}
