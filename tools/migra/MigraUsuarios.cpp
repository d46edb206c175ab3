/*
 * Copies the file's sign-in rows and its audit trail into the server. MigraUsuarios copies every
 * user that has a password in one transaction, pointing each to the person Chaves gives, and lists
 * why any other stayed out. MigraAuditoria reads the whole trail first, then copies it in batches,
 * recording each row in Chaves within the batch that inserts it.
 */
#include "MigraUsuarios.h"

#include "ChavesMigradas.h"
#include "DbConnection.h"
#include "TabelaCopiada.h"

namespace {
// Rows per audit transaction; rows skipped as already copied do not count toward it.
constexpr int AuditoriaPorTransacao = 500;

// Prepares the query anew on each call; true when it returns a row.
bool ServidorTem(DbConnection& Servidor, const QString& Sql, const QVariant& Valor) {
    StatementPtr Consulta = Servidor.Prepare(Sql);
    Consulta->Bind(1, Valor);
    return Consulta->Step();
}
} // namespace

TResultadoUsuarios MigraUsuarios(DbConnection& Arquivo, DbConnection& Servidor,
                                 const TChavesMigradas& Chaves) {
    TResultadoUsuarios Resultado;
    if (!Arquivo.HasTable(QStringLiteral("USUARIO_ACESSO"))) return Resultado;
    TransactionGuard Transacao(Servidor);
    TTabelaCopiada Acessos(Arquivo, Servidor, QStringLiteral("USUARIO_ACESSO"), QString(), QString());
    for (TLinha& Acesso : Acessos.Le()) {
        // A null hash also reads as empty; such a user is skipped without a line in Deixados.
        if (Acesso.Valor(QStringLiteral("SENHA_HASH")).toString().isEmpty()) continue;
        const QString Login = Acesso.Valor(QStringLiteral("LOGIN_NOME")).toString();
        const std::optional<qint64> Pessoa = Chaves.DoServidor(
            QStringLiteral("PESSOA"), Acesso.Valor(QStringLiteral("IDC_PESSOA")).toLongLong());
        if (!Pessoa) {
            Resultado.Deixados << QStringLiteral("%1: a pessoa não foi copiada").arg(Login);
            continue;
        }
        if (ServidorTem(Servidor, QStringLiteral("SELECT 1 FROM USUARIO_ACESSO WHERE IDC_PESSOA = ?"),
                        *Pessoa)) {
            Resultado.Deixados << QStringLiteral("%1: a pessoa já tem acesso no servidor").arg(Login);
            continue;
        }
        // The checks see rows this transaction inserted: file logins "joao" and "JOAO" for two
        // persons give one copy and one left out, since the comparison ignores case.
        if (ServidorTem(Servidor,
                        QStringLiteral("SELECT 1 FROM USUARIO_ACESSO WHERE upper(LOGIN_NOME) = upper(?)"),
                        Login)) {
            Resultado.Deixados << QStringLiteral("%1: o servidor já tem esse login").arg(Login);
            continue;
        }
        // Every other column goes in as the file has it; only the person is replaced by the
        // server's.
        Acesso[QStringLiteral("IDC_PESSOA")] = *Pessoa;
        Acessos.Insere(Acesso);
        ++Resultado.Copiados;
    }
    Transacao.Commit();
    return Resultado;
}

int MigraAuditoria(DbConnection& Arquivo, DbConnection& Servidor, TChavesMigradas& Chaves) {
    if (!Arquivo.HasTable(QStringLiteral("AUDITORIA"))) return 0;
    TTabelaCopiada Registros(Arquivo, Servidor, QStringLiteral("AUDITORIA"), QStringLiteral("IDC_AUDITORIA"),
                             QString());
    // The registers' and weighings' keys the rows name, as the copy mapped them.
    auto NoServidor = [&Chaves](const QString& Tabela, const QVariant& Chave) -> QVariant {
        bool Numero = false;
        // CHAVE is held as text. Example: TABELA PESAGEM, CHAVE "17", with 17 copied as 902, gives
        // "902"; a key that is not a number, or is unmapped, stays as written.
        const qint64 DoArquivo = Chave.toString().toLongLong(&Numero);
        if (!Numero) return Chave;
        const std::optional<qint64> Mapeada = Chaves.DoServidor(Tabela, DoArquivo);
        return Mapeada ? QVariant(QString::number(*Mapeada)) : Chave;
    };
    std::vector<TLinha> Linhas = Registros.Le();
    int Copiados = 0;
    for (std::size_t Inicio = 0; Inicio < Linhas.size();) {
        TransactionGuard Transacao(Servidor);
        for (int Vez = 0; Vez < AuditoriaPorTransacao && Inicio < Linhas.size(); ++Inicio) {
            TLinha& Linha = Linhas[Inicio];
            const qint64 DoArquivo = Linha.Valor(QStringLiteral("IDC_AUDITORIA")).toLongLong();
            // Rows already recorded are skipped, which is what lets a rerun carry on; they do not
            // count toward the batch size.
            if (Chaves.DoServidor(QStringLiteral("AUDITORIA"), DoArquivo)) continue;
            // ESTACAO must be among the columns both databases have, or operator[] throws.
            Linha[QStringLiteral("ESTACAO")] = Chaves.Estacao();
            const QVariant Usuario = Linha.Valor(QStringLiteral("IDC_USUARIO"));
            if (!Usuario.isNull()) {
                const std::optional<qint64> Pessoa =
                    Chaves.DoServidor(QStringLiteral("PESSOA"), Usuario.toLongLong());
                // A user the copy did not map becomes null; a null user stays null.
                Linha[QStringLiteral("IDC_USUARIO")] = Pessoa ? QVariant(*Pessoa) : QVariant();
            }
            const QString Tabela = Linha.Valor(QStringLiteral("TABELA")).toString();
            if (!Tabela.isEmpty() && !Linha.Valor(QStringLiteral("CHAVE")).isNull())
                Linha[QStringLiteral("CHAVE")] = NoServidor(Tabela, Linha.Valor(QStringLiteral("CHAVE")));
            Chaves.Registra(QStringLiteral("AUDITORIA"), DoArquivo, Registros.Insere(Linha));
            ++Copiados;
            ++Vez;
        }
        Transacao.Commit();
    }
    return Copiados;
}
