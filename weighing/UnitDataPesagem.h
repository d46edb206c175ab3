#pragma once

#include "CachedRecordSet.h"
#include "DbProvider.h"
#include "DbQuery.h"
#include "SituacaoPesagem.h"
#include "uAux.h"

#include <QObject>

#include <array>
#include <memory>
#include <vector>

class TDataLocal;

// The registers the weighing window's search picks from, numbered as the program always has.
enum class TTipoPesquisa { Motorista = 5, Pessoa = 6, Local = 7, Produto = 8 };

// A register field copied into the snapshot when the operator picks a row; keys and codes are
// copied as integers.
struct TCampoCopiado {
    const char* Instantaneo;
    const char* Registro;
    bool Inteiro;
};

// Why the last save of a weighing failed.
enum class TFalhaGravacao {
    Nenhuma,
    Recusada,    // refused or failed: the operator was told why
    SemServidor, // the server could not be reached or dropped the connection: nothing was saved
    Alterada,    // another station saved the weighing meanwhile: what it holds is not what is shown
};

// Who saves a reading (the station's user at that moment, 0 for none) and, for a weight typed by
// hand, why it was typed.
struct TAutorLeitura {
    int IdcUsuario = 0;
    QString MotivoDigitado;
};

// What the operator is told when a save could not reach the server: nothing was saved, and the
// weighing waits in its window to be saved again.
QString GravacaoSemServidor();

// One weighing in memory while the weighing window is open: the weighing row, one snapshot row
// per party or thing weighed, and the reading being taken, each in a cached record set fed by
// its own query and provider on the database connection. Loads, completes and saves them.
class TDataPesagem : public QObject {
    Q_OBJECT
public:
    // Works on Local's connection. The program-wide DataPesagem names it while it exists.
    explicit TDataPesagem(TDataLocal& Local, QObject* Owner = nullptr);
    ~TDataPesagem() override;

    // The updatable record sets, in the order they are completed, linked and written.
    CachedRecordSet CdsPesagem, CdsEmpresa, CdsUsuario, CdsOperador, CdsVeiculo, CdsMotorista, CdsPessoa,
        CdsLocal, CdsProduto, CdsLeitura;
    // The registers the search panel picks from.
    CachedRecordSet CdsPesqMotorista, CdsPesqPessoa, CdsPesqLocal, CdsPesqProduto;

    bool PesagemDados(int FIdPesagem, TPesagemTipo FTpPesagem, TPsgLeituraTipo FTpLeitura);
    bool EmpresaDados(int FIdPesagem);
    bool UsuarioDados(int FIdPesagem);
    bool OperadorDados(int FIdPesagem);
    bool VeiculoDados(int FIdPesagem);
    bool MotoristaDados(int FIdPesagem);
    bool PessoaDados(int FIdPesagem);
    bool LocalDados(int FIdPesagem);
    bool ProdutoDados(int FIdPesagem);
    bool LeituraDados(int FIdPesLeit, TPsgLeituraTipo FTpLeitura);

    bool PesagemDadosOK();
    // The newest entry/exit weighing of the plate still waiting for its exit weight (the plate
    // compared without case and surrounding spaces): its key, 0 when there is none, and its number.
    int PesagemAbertaDaPlaca(const QString& Placa, qint64* Numero = nullptr);
    // The vehicle snapshot takes the register's vehicle of its plate: key, plate as registered,
    // state, RENAVAM, tare, capacities and types. A plate the register does not hold stays as
    // typed, and what was taken from the register for another plate is cleared. Returns whether
    // the register holds the plate.
    bool VeiculoDaPlaca();
    // Writes the weighing in one transaction. A weighing the file holds complete, or holding the
    // reading's type already, is refused there as a whole, whoever completed it meanwhile. A
    // failure is told to the operator, and FalhaGravacao says what kind it was. In the same
    // transaction: a new weighing's user and operator snapshots name Autor's user, the reading
    // names them as its author and keeps the reason of a typed weight, and the trail records the
    // entry or exit saved (and the typed weight), so that a save rolled back leaves none of it.
    bool PesagemGravaDados(const TAutorLeitura& Autor = {});
    TFalhaGravacao FalhaGravacao() const { return FFalha; }
    // The weighing in memory as the file holds it now (not stored while it is new).
    TSituacaoPesagem SituacaoGravada();

    // What each kind of search works on: the register listed, the snapshot a pick is copied
    // into, the query that loads the register and the fields copied.
    struct TPesquisa {
        TTipoPesquisa Tipo;
        CachedRecordSet TDataPesagem::*Registro;
        CachedRecordSet TDataPesagem::*Instantaneo;
        const char* Comando;
        std::vector<TCampoCopiado> Campos;
    };
    static const TPesquisa& Pesquisa(TTipoPesquisa Tipo);
    CachedRecordSet& ConjuntoPesquisa(TTipoPesquisa Tipo) { return this->*Pesquisa(Tipo).Registro; }
    CachedRecordSet& InstantaneoPesquisa(TTipoPesquisa Tipo) { return this->*Pesquisa(Tipo).Instantaneo; }
    static QString ComandoPesquisa(TTipoPesquisa Tipo) { return QString::fromUtf8(Pesquisa(Tipo).Comando); }
    // Copies the register's current row into the weighing's snapshot of that kind.
    void CopiaPesquisa(TTipoPesquisa Tipo);

    // The record sets in table order: CdsPesagem first, CdsLeitura last.
    std::array<CachedRecordSet*, 10> Conjuntos();

private:
    struct Componentes {
        std::unique_ptr<DbQuery> Qry;
        std::unique_ptr<DbProvider> Dsp;
    };
    void Prepara(CachedRecordSet& Cds, const QString& Nome, const QString& Tabela, const QString& Chave,
                 int FlagsChave, void (TDataPesagem::*AfterUpdateRecord)());
    bool CarregaInstantaneo(CachedRecordSet& Cds, const QString& Tabela, int FIdPesagem);

    void DspPesagemAfterUpdateRecord();
    void DspEmpresaAfterUpdateRecord();
    void DspUsuarioAfterUpdateRecord();
    void DspOperadorAfterUpdateRecord();
    void DspVeiculoAfterUpdateRecord();
    void DspMotoristaAfterUpdateRecord();
    void DspPessoaAfterUpdateRecord();
    void DspLocalAfterUpdateRecord();
    void DspProdutoAfterUpdateRecord();
    void DspLeituraAfterUpdateRecord();
    // A new weighing's user and operator snapshots take the user's register (a stored one keeps
    // whom it was recorded by).
    void InstantaneosDoUsuario(int IdcUsuario);
    // After the sets were written: the reading's author and typed weight's reason, and the trail.
    void RegistraLeitura(const TAutorLeitura& Autor);
    // Keeps the stored weighing's row from other writers until the save's transaction ends.
    void TrancaPesagem();
    // Writes the connection's last generated key into a record set's own key when it has none;
    // returns whether it wrote one.
    bool GravaChaveGerada(CachedRecordSet& Cds, const QString& Chave);

    TDataLocal& FLocal;
    std::vector<Componentes> FComponentes;
    TFalhaGravacao FFalha = TFalhaGravacao::Nenhuma;
};

// The module of the open weighing window; empty while no weighing window exists.
extern TDataPesagem* DataPesagem;

// A key counts as missing when it is null or below 1 (a set without records holds a null key).
bool ChaveAusente(CachedRecordSet& Cds, const QString& Campo);
