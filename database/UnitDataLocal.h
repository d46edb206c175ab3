#pragma once

#include "CachedRecordSet.h"
#include "DbConnection.h"
#include "DbQuery.h"
#include "uAux.h"

class TContextoTrabalho;

// The database module: the one connection to Base/LOCAL.DB, the start-up checks that seed the
// rows the program needs, the query helpers and the apply of a record set's changes.
class TDataLocal {
public:
    // Opens the database: the server Servidor names (a libpq connection string) when given, else
    // the one Base/SERVIDOR.ini names, else the station's file. A failure is logged and kept in ErroConexao,
    // and leaves the connection closed for VerificaConexao to try again. The caller decides what the operator
    // is told.
    explicit TDataLocal(TContextoTrabalho* Contexto, const QString& Servidor = QString());
    ~TDataLocal();
    TDataLocal(const TDataLocal&) = delete;
    TDataLocal& operator=(const TDataLocal&) = delete;

    DbConnection Conexao;
    DbQuery QryConsulta{&Conexao};
    QString LastException;
    // Why the database did not open at creation; empty when it did.
    const QString& ErroConexao() const { return FErroConexao; }

    // The station's scale, which its readings name: on a server, once VerificaEquipamento found
    // it; 0 on the file, whose readings name none.
    int BalancaDaEstacao() const { return FBalanca; }

    bool VerificaConexao();
    bool VerificaEquipamento();
    bool VerificaEmpresa();
    bool VerificaUsuario();

    bool Consulta(const QString& FSQL, bool FOpen);
    bool Consulta(DbQuery& FQuery, const QString& FSQL, bool FOpen);
    bool AplicaAtualizacoes(CachedRecordSet* FClient);
    void OnReconcileError(CachedRecordSet* DataSet, const QString& Message, UpdateKind Kind,
                          ReconcileAction& Action);

private:
    void DataModuleCreate();
    void ConexaoBeforeConnect();
    void ConexaoAfterConnect();
    bool ConsultaSemeando(const QString& Select, const QString& Insert, const QString& FaltaLog,
                          const QString& ChaveDada = {});
    qint64 LinhaDaEstacao(const QString& Tabela, const QString& Chave, const QString& Estacao);

    TContextoTrabalho* FContexto;
    bool FServidorDado;
    // Tells this program's own connections to the server from another PC's (ClaimStation).
    QString FSessao;
    QString FErroConexao;
    int FBalanca = 0;
};

extern TDataLocal* DataLocal;

// What the start-up checks seed under (DbConnection::SerializeTransaction), so that stations
// starting at once on one server seed one after the other, and once.
constexpr qint64 ChaveSemeadura = 4098;

// The station's database file: Base/LOCAL.DB under the working folder, as a full path.
QString ArquivoBaseLocal();

// A text as an SQL string literal: in single quotes, embedded quotes doubled.
QString QuotedStr(const QString& Text);

// Runs each statement on its own; one that fails is logged and skipped. For what only speeds
// things up, such as indexes.
void ExecutaTolerante(DbConnection& Conexao, const QStringList& Comandos);

// The file's schema as every opening leaves it: the documented statements, then what the program
// added, each addition on its own. (A server's is PreparaEsquemaServidor, ServerSchema.h.)
void PreparaEsquemaLocal(DbConnection& Conexao);
