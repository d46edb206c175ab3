// Lists the station's users, or gives one of them a one-time password when theirs is forgotten.
//   vortim-usuarios --base Base/LOCAL.DB | --servidor "<conexão>" (--listar | --redefinir LOGIN)
// --listar prints a line per user, "login=<log-in> nome=<name> perfil=administrador|operador
// situacao=ativo|inativo|bloqueado". --redefinir sets a random password that the user changes at the
// next sign-in, lifts a lock, records it in the trail, and prints "senha=<password>" as the last line.
// Running it on the station's PC is the trust it asks for; on the server it takes the connection of
// the role that owns the schema, so that a station's role cannot make itself an administrator.
// Exits 0 when done; 1 when the log-in or the database does not exist or cannot be used (no database
// is ever created); 2 on a usage error.
#include "ArquivoEstacao.h"
#include "DbConnection.h"
#include "Usuarios.h"
#include "uAux.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {
void Erro(const QString& Texto) { std::fprintf(stderr, "%s\n", qPrintable(Texto)); }

const QString SemUsuarios = QStringLiteral(
    "Este banco de dados ainda não tem o cadastro de usuários: abra o programa uma vez com ele e rode o "
    "comando de novo.");

// On the server, whether the connected role owns the users' table (or is a member of its owner): the
// stations' roles may write it, but only the owner's connection may hand out passwords from outside
// the program.
bool DonoDosUsuarios(DbConnection& Conexao) {
    StatementPtr Consulta = Conexao.Prepare(
        QStringLiteral("SELECT CASE WHEN pg_has_role(current_user, tableowner, 'MEMBER') THEN 1 ELSE 0 END"
                       " FROM pg_tables"
                       " WHERE schemaname = current_schema() AND tablename = 'usuario_acesso'"));
    return Consulta->Step() && Consulta->Int64(0) != 0;
}

QString Situacao(TSituacaoUsuario Situacao) {
    switch (Situacao) {
    case TSituacaoUsuario::Ativo:
        return QStringLiteral("ativo");
    case TSituacaoUsuario::Inativo:
        return QStringLiteral("inativo");
    case TSituacaoUsuario::Bloqueado:
        return QStringLiteral("bloqueado");
    }
    return {};
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication Application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vortim-usuarios"));
    SetMensagemSink([](const QString& Texto) { Erro(Texto); });
    QCommandLineParser Parser;
    Parser.setApplicationDescription(QStringLiteral(
        "Lista os usuários da estação ou dá a um deles uma senha provisória, quando a sua foi esquecida."));
    const QCommandLineOption Ajuda = Parser.addHelpOption();
    const QCommandLineOption Base(QStringLiteral("base"),
                                  QStringLiteral("Banco de dados da estação (Base/LOCAL.DB)."),
                                  QStringLiteral("arquivo"));
    const QCommandLineOption Servidor(
        QStringLiteral("servidor"),
        QStringLiteral("Conexão do servidor da empresa (como em Base/SERVIDOR.ini), no lugar de --base. "
                       "Para --redefinir, a conexão do dono do banco de dados, não a de uma estação."),
        QStringLiteral("conexão"));
    const QCommandLineOption Listar(
        QStringLiteral("listar"), QStringLiteral("Uma linha por usuário: log-in, nome, perfil e situação."));
    const QCommandLineOption Redefinir(
        QStringLiteral("redefinir"),
        QStringLiteral("Dá ao usuário uma senha provisória, que ele troca ao entrar, e o desbloqueia. A "
                       "senha é a última linha: senha=<senha>."),
        QStringLiteral("login"));
    Parser.addOptions({Base, Servidor, Listar, Redefinir});
    const QString Uso = QStringLiteral(
        "Uso: vortim-usuarios --base Base/LOCAL.DB | --servidor CONEXÃO (--listar | --redefinir LOGIN)");
    const bool Lidos = Parser.parse(QCoreApplication::arguments());
    if (Lidos && Parser.isSet(Ajuda)) Parser.showHelp(0);
    if (!Lidos || !Parser.positionalArguments().isEmpty() || Parser.isSet(Base) == Parser.isSet(Servidor) ||
        Parser.isSet(Listar) == Parser.isSet(Redefinir) ||
        (Parser.isSet(Redefinir) && Parser.value(Redefinir).trimmed().isEmpty())) {
        if (!Parser.errorText().isEmpty()) Erro(Parser.errorText());
        Erro(Uso);
        return 2;
    }
    try {
        TUsoArquivo UsoDoArquivo; // let go of after the file's connection
        DbConnection Conexao;
        if (Parser.isSet(Base))
            UsoDoArquivo = AbreArquivoEstacao(Conexao, Parser.value(Base));
        else
            AbreServidorDaEmpresa(Conexao, Parser.value(Servidor));
        if (!Conexao.HasTable(QStringLiteral("USUARIO_ACESSO"))) throw EVtmError(SemUsuarios);
        if (Parser.isSet(Listar)) {
            for (const TUsuarioListado& Usuario : ListaUsuarios(Conexao, QDateTime::currentDateTime()))
                std::printf("login=%s nome=%s perfil=%s situacao=%s\n", qPrintable(Usuario.Login),
                            qPrintable(Usuario.Nome),
                            Usuario.Perfil == TPerfil::Administrador ? "administrador" : "operador",
                            qPrintable(Situacao(Usuario.Situacao)));
            return 0;
        }
        if (!Conexao.Server.isEmpty() && !DonoDosUsuarios(Conexao))
            throw EVtmError(QStringLiteral(
                "Esta conexão não é a do dono do banco de dados: a senha de um usuário só é redefinida "
                "com a conexão do dono (a que criou o banco de dados), nunca com a de uma estação."));
        const QString Senha = RedefineSenha(Conexao, Parser.value(Redefinir), TLimitesSenha::Producao());
        Erro(QStringLiteral("A senha abaixo vale para uma entrada: ao entrar, o usuário escolhe a sua."));
        std::printf("senha=%s\n", qPrintable(Senha));
    } catch (const std::exception& E) {
        Erro(QStringLiteral("Nada foi feito: %1").arg(ExceptionText(E)));
        return 1;
    }
    return 0;
}
