/*
 * Holds the record sets of one weighing and saves them: the weighing row, its snapshot rows for
 * company, user, operator, vehicle, driver, person, place and product, and its reading. Each set
 * is built from a query, a provider and a cached set. PesagemDados loads a weighing and its
 * snapshots, then a blank reading and the search sets. CopiaPesquisa copies a chosen register row
 * into its snapshot, and PesagemGravaDados locks, rechecks and applies every set in one
 * transaction. Each provider's after-update handler writes the generated key back, and the
 * weighing's handler hands its key to the other sets.
 */
#include "UnitDataPesagem.h"

#include "UnitDataLocal.h"

#include "Auditoria.h"
#include "DbError.h"
#include "PesoDigitado.h"
#include "ServerSchema.h"

#include "Placa.h"
#include "ProcuraCadastro.h"

#include <QDateTime>

// Set by the constructor to the newest instance. The destructor clears it only while it still
// points at that instance.
TDataPesagem* DataPesagem = nullptr;

namespace {
const QString IdcPesagem = QStringLiteral("IDC_PESAGEM");

QString Texto(const char* Text) { return QString::fromUtf8(Text); }
} // namespace

// A key counts as absent when the set is closed, the field is null, or it holds less than 1. A 0
// written into a new record therefore still reads as not stored.
bool ChaveAusente(CachedRecordSet& Cds, const QString& Campo) {
    if (!Cds.Active()) return true;
    const DbField& Field = Cds.FieldByName(Campo);
    return Field.IsNull() || Field.AsLargeInt() < 1;
}

TDataPesagem::TDataPesagem(TDataLocal& Local, QObject* Owner) : QObject(Owner), FLocal(Local) {
    // A snapshot's key locates rows but is not written by an update. Only the weighing's key below
    // also carries pfInUpdate.
    const int Chave = pfInWhere | pfInKey;
    Prepara(CdsPesagem, Texto("Pesagem"), Texto("PESAGEM"), IdcPesagem, pfInUpdate | pfInWhere | pfInKey,
            &TDataPesagem::DspPesagemAfterUpdateRecord);
    Prepara(CdsEmpresa, Texto("Empresa"), Texto("PESAGEM_EMPRESA"), Texto("IDC_PESAGEMPRESA"), Chave,
            &TDataPesagem::DspEmpresaAfterUpdateRecord);
    // The user snapshot is never updated, so its key does not locate rows.
    Prepara(CdsUsuario, Texto("Usuario"), Texto("PESAGEM_USUARIO"), Texto("IDC_PESAGUSUARIO"), pfInKey,
            &TDataPesagem::DspUsuarioAfterUpdateRecord);
    Prepara(CdsOperador, Texto("Operador"), Texto("PESAGEM_OPERADOR"), Texto("IDC_PESAGOPERADOR"), Chave,
            &TDataPesagem::DspOperadorAfterUpdateRecord);
    Prepara(CdsVeiculo, Texto("Veiculo"), Texto("PESAGEM_VEICULO"), Texto("IDC_PESAGVEICULO"), Chave,
            &TDataPesagem::DspVeiculoAfterUpdateRecord);
    Prepara(CdsMotorista, Texto("Motorista"), Texto("PESAGEM_MOTORISTA"), Texto("IDC_PESAGMOTORISTA"), Chave,
            &TDataPesagem::DspMotoristaAfterUpdateRecord);
    Prepara(CdsPessoa, Texto("Pessoa"), Texto("PESAGEM_PESSOA"), Texto("IDC_PESAGPESSOA"), Chave,
            &TDataPesagem::DspPessoaAfterUpdateRecord);
    Prepara(CdsLocal, Texto("Local"), Texto("PESAGEM_LOCAL"), Texto("IDC_PESAGLOCAL"), Chave,
            &TDataPesagem::DspLocalAfterUpdateRecord);
    Prepara(CdsProduto, Texto("Produto"), Texto("PESAGEM_PRODUTO"), Texto("IDC_PESAGPRODUTO"), Chave,
            &TDataPesagem::DspProdutoAfterUpdateRecord);
    Prepara(CdsLeitura, Texto("Leitura"), Texto("PESAGEM_LEITURA"), Texto("IDC_PESAGLEITURA"), Chave,
            &TDataPesagem::DspLeituraAfterUpdateRecord);
    // NUMERO shows padded to nine digits, so 42 shows as 000000042.
    CdsPesagem.SetDisplayFormat(Texto("NUMERO"), Texto("000000000"));

    Prepara(CdsPesqMotorista, Texto("PesqMotorista"), Texto("PESSOA"), Texto("IDC_PESSOA"), Chave, nullptr);
    Prepara(CdsPesqPessoa, Texto("PesqPessoa"), Texto("PESSOA"), Texto("IDC_PESSOA"), Chave, nullptr);
    Prepara(CdsPesqLocal, Texto("PesqLocal"), Texto("LOCAL"), Texto("IDC_LOCAL"), Chave, nullptr);
    Prepara(CdsPesqProduto, Texto("PesqProduto"), Texto("PRODUTO"), Texto("IDC_PRODUTO"), Chave, nullptr);
    // The search sets filter without regard to case and refuse a record that lacks its key.
    for (auto [Cds, Chave] : {std::pair{&CdsPesqMotorista, Texto("IDC_PESSOA")},
                              {&CdsPesqPessoa, Texto("IDC_PESSOA")},
                              {&CdsPesqLocal, Texto("IDC_LOCAL")},
                              {&CdsPesqProduto, Texto("IDC_PRODUTO")}}) {
        Cds->FilterCaseInsensitive = true;
        Cds->SetRequired(Chave, true);
    }
    DataPesagem = this;
}

TDataPesagem::~TDataPesagem() {
    // If a later instance has taken the global, that pointer is left untouched.
    if (DataPesagem == this) DataPesagem = nullptr;
}

// The four components of one record set, named after it (QryPesagem, DspPesagem, CdsPesagem):
// a query holding the template that names the table, a provider on it, and the set itself.
void TDataPesagem::Prepara(CachedRecordSet& Cds, const QString& Nome, const QString& Tabela,
                           const QString& Chave, int FlagsChave, void (TDataPesagem::*AfterUpdateRecord)()) {
    Componentes Parts;
    Parts.Qry = std::make_unique<DbQuery>(&FLocal.Conexao);
    // The template selects only rows whose key is null and serves to name the table. The load
    // methods set CommandText on the set to give it a real filter.
    Parts.Qry->SQL = QStringList{QStringLiteral("SELECT * FROM %1 WHERE %2 IS NULL;").arg(Tabela, Chave)};
    Parts.Dsp = std::make_unique<DbProvider>(Parts.Qry.get());
    Parts.Dsp->SetProviderFlags(Chave, FlagsChave);
    // Every other field is written on insert and update, and never locates a row.
    Parts.Dsp->DefaultFlags = pfInUpdate;
    // The search sets are built without a handler and get no after-update action.
    if (AfterUpdateRecord)
        Parts.Dsp->AfterUpdateRecord = [this, AfterUpdateRecord](UpdateKind) {
            (this->*AfterUpdateRecord)();
        };
    Cds.setObjectName(QStringLiteral("Cds") + Nome);
    Cds.SetProvider(Parts.Dsp.get());
    // FComponentes keeps the query and the provider alive as long as this object, which owns the
    // set that uses them.
    FComponentes.push_back(std::move(Parts));
}

const TDataPesagem::TPesquisa& TDataPesagem::Pesquisa(TTipoPesquisa Tipo) {
    // Built once, on the first call. Each entry names the search set, the weighing's snapshot set,
    // a query, and which search field copies into which snapshot field, with a flag for integer
    // copies.
    static const TPesquisa Pesquisas[] = {
        {TTipoPesquisa::Motorista,
         &TDataPesagem::CdsPesqMotorista,
         &TDataPesagem::CdsMotorista,
         // An inactive driver stays in the register for the weighings that name him, and is
         // no longer offered.
         "SELECT * FROM PESSOA WHERE IDC_PESSOA IN (SELECT IDC_PESSOA FROM PESSOA_MOTORISTA"
         " WHERE coalesce(INATIVO, 0) = 0) ORDER BY NOME; ",
         {{"IDC_MOTORISTA", "IDC_PESSOA", true},
          {"CPF", "CPFCNPJ", false},
          {"NOME", "NOME", false},
          {"RG", "RG", false},
          {"CEP", "CEP", true},
          {"RUA", "RUA", false},
          {"NRO", "NRO", false},
          {"CPL", "CPL", false},
          {"BAIRRO", "BAIRRO", false},
          {"CMUN", "CMUN", true},
          {"TELEFONE", "TELEFONE", false},
          {"EMAIL", "EMAIL", false}}},
        {TTipoPesquisa::Pessoa,
         &TDataPesagem::CdsPesqPessoa,
         &TDataPesagem::CdsPessoa,
         "SELECT * FROM PESSOA ORDER BY NOME; ",
         {{"IDC_PESSOA", "IDC_PESSOA", true},
          {"NOME", "NOME", false},
          {"CNPJCPF", "CPFCNPJ", false},
          {"INSCRICAO", "INSCRICAO", false}}},
        {TTipoPesquisa::Local,
         &TDataPesagem::CdsPesqLocal,
         &TDataPesagem::CdsLocal,
         "SELECT * FROM LOCAL ORDER BY NOME; ",
         {{"IDC_LOCAL", "IDC_LOCAL", true},
          {"NOME", "NOME", false},
          {"DESCRICAO", "DESCRICAO", false},
          {"LOCALIZACAO", "LOCALIZACAO", false}}},
        {TTipoPesquisa::Produto,
         &TDataPesagem::CdsPesqProduto,
         &TDataPesagem::CdsProduto,
         "SELECT * FROM PRODUTO ORDER BY NOME; ",
         {{"IDC_PRODUTO", "IDC_PRODUTO", true}, {"NOME", "NOME", false}, {"DESCRICAO", "DESCRICAO", false}}},
    };
    // A linear search over the four entries. A type missing from the table raises an error rather
    // than returning nothing.
    for (const TPesquisa& Entrada : Pesquisas)
        if (Entrada.Tipo == Tipo) return Entrada;
    throw EVtmError(QStringLiteral("Tipo de pesquisa desconhecido: %1").arg(int(Tipo)));
}

void TDataPesagem::CopiaPesquisa(TTipoPesquisa Tipo) {
    const TPesquisa& Entrada = Pesquisa(Tipo);
    // Origem is the search set the operator picked from, and Destino is the weighing's snapshot,
    // which is left posted.
    CachedRecordSet& Origem = this->*Entrada.Registro;
    CachedRecordSet& Destino = this->*Entrada.Instantaneo;
    Destino.Edit();
    for (const TCampoCopiado& Campo : Entrada.Campos) {
        const DbField& De = Origem.FieldByName(QLatin1String(Campo.Registro));
        DbField& Para = Destino.FieldByName(QLatin1String(Campo.Instantaneo));
        // Keys and codes marked Inteiro copy as integers, for example IDC_PESSOA into
        // IDC_MOTORISTA. All the others copy as text.
        if (Campo.Inteiro)
            Para.SetAsInteger(De.AsInteger());
        else
            Para.SetAsString(De.AsString());
    }
    Destino.Post();
}

// The ten sets a save writes, with the weighing first. PesagemGravaDados applies them in this
// order, so the weighing's after-update handler has put its key into the rest before they are
// applied. The vehicle also comes before the driver, which the driver's handler relies on.
std::array<CachedRecordSet*, 10> TDataPesagem::Conjuntos() {
    return {&CdsPesagem,   &CdsEmpresa, &CdsUsuario, &CdsOperador, &CdsVeiculo,
            &CdsMotorista, &CdsPessoa,  &CdsLocal,   &CdsProduto,  &CdsLeitura};
}

// The key is written into the SQL as a number, and a key with no row opens an empty set.
bool TDataPesagem::CarregaInstantaneo(CachedRecordSet& Cds, const QString& Tabela, int FIdPesagem) {
    Cds.Close();
    Cds.CommandText = QStringLiteral("SELECT * FROM %1 WHERE IDC_PESAGEM = %2;").arg(Tabela).arg(FIdPesagem);
    Cds.Open();
    // Always true, so the chain of loads in PesagemDados runs to its end.
    return true;
}

bool TDataPesagem::EmpresaDados(int FIdPesagem) {
    return CarregaInstantaneo(CdsEmpresa, Texto("PESAGEM_EMPRESA"), FIdPesagem);
}
bool TDataPesagem::UsuarioDados(int FIdPesagem) {
    return CarregaInstantaneo(CdsUsuario, Texto("PESAGEM_USUARIO"), FIdPesagem);
}
bool TDataPesagem::OperadorDados(int FIdPesagem) {
    return CarregaInstantaneo(CdsOperador, Texto("PESAGEM_OPERADOR"), FIdPesagem);
}
bool TDataPesagem::MotoristaDados(int FIdPesagem) {
    return CarregaInstantaneo(CdsMotorista, Texto("PESAGEM_MOTORISTA"), FIdPesagem);
}
bool TDataPesagem::PessoaDados(int FIdPesagem) {
    return CarregaInstantaneo(CdsPessoa, Texto("PESAGEM_PESSOA"), FIdPesagem);
}
bool TDataPesagem::LocalDados(int FIdPesagem) {
    return CarregaInstantaneo(CdsLocal, Texto("PESAGEM_LOCAL"), FIdPesagem);
}
bool TDataPesagem::ProdutoDados(int FIdPesagem) {
    return CarregaInstantaneo(CdsProduto, Texto("PESAGEM_PRODUTO"), FIdPesagem);
}

bool TDataPesagem::VeiculoDados(int FIdPesagem) {
    CarregaInstantaneo(CdsVeiculo, Texto("PESAGEM_VEICULO"), FIdPesagem);
    // Every saved weighing gets a vehicle row, with at least an empty plate.
    CdsVeiculo.Edit();
    DbField& Placa = CdsVeiculo.FieldByName(Texto("PLACA"));
    if (Placa.IsNull()) Placa.SetAsString(QString());
    return true;
}

// Loads a reading by key. With no row, a fresh record is prepared with the current time, order 1,
// the given type, weight 0, and the station's scale when it has one.
bool TDataPesagem::LeituraDados(int FIdPesLeit, TPsgLeituraTipo FTpLeitura) {
    CdsLeitura.Close();
    CdsLeitura.CommandText =
        QStringLiteral("SELECT * FROM PESAGEM_LEITURA WHERE IDC_PESAGLEITURA = %1;").arg(FIdPesLeit);
    CdsLeitura.Open();
    // A stored reading is returned as it is, with none of the defaults below.
    if (!CdsLeitura.IsEmpty()) return true;
    CdsLeitura.Edit();
    CdsLeitura.FieldByName(Texto("DATAHORA")).SetAsDateTime(QDateTime::currentDateTime());
    CdsLeitura.FieldByName(Texto("ORDEM")).SetAsInteger(1);
    CdsLeitura.FieldByName(Texto("TIPO")).SetAsInteger(int(FTpLeitura));
    CdsLeitura.FieldByName(Texto("PESO")).SetAsFloat(0);
    // A station whose scale reads as 0 leaves IDC_BALANCA unset.
    if (FLocal.BalancaDaEstacao())
        CdsLeitura.FieldByName(Texto("IDC_BALANCA")).SetAsInteger(FLocal.BalancaDaEstacao());
    return true;
}

// Reads the weighing by key, then loads every snapshot by the key read from it. After that come a
// blank reading of type FTpLeitura and the four search sets.
bool TDataPesagem::PesagemDados(int FIdPesagem, TPesagemTipo FTpPesagem, TPsgLeituraTipo FTpLeitura) {
    CdsPesagem.Close();
    CdsPesagem.CommandText = QStringLiteral("SELECT * FROM PESAGEM WHERE IDC_PESAGEM = %1;").arg(FIdPesagem);
    CdsPesagem.Open();
    CdsPesagem.Edit();
    // A stored weighing keeps the type it was saved with.
    if (CdsPesagem.FieldByName(IdcPesagem).IsNull())
        CdsPesagem.FieldByName(Texto("TIPO")).SetAsInteger(int(FTpPesagem));
    const int Chave = CdsPesagem.FieldByName(IdcPesagem).AsInteger();
    // The && chain would stop at the first load that returns false, but every loader shown here
    // returns true.
    const bool Carregou = EmpresaDados(Chave) && UsuarioDados(Chave) && OperadorDados(Chave) &&
                          VeiculoDados(Chave) && MotoristaDados(Chave) && PessoaDados(Chave) &&
                          LocalDados(Chave) && ProdutoDados(Chave);
    if (!Carregou) return false;
    // Key 0 reads as no reading, so the operator always starts from a blank reading, even on a
    // stored weighing that already has its entry.
    LeituraDados(0, FTpLeitura);
    for (CachedRecordSet* Pesquisa : {&CdsPesqMotorista, &CdsPesqPessoa, &CdsPesqLocal, &CdsPesqProduto})
        Pesquisa->Open();
    return true;
}

// Prepares the sets for a save and posts every pending edit. Nothing reaches the database until
// PesagemGravaDados applies the sets.
bool TDataPesagem::PesagemDadosOK() {
    if (CdsPesagem.FieldByName(IdcPesagem).IsNull()) {
        // A new weighing is dated at its first save.
        CdsPesagem.Edit();
        CdsPesagem.FieldByName(Texto("DATAHORA")).SetAsDateTime(QDateTime::currentDateTime());
    }
    if (CdsVeiculo.FieldByName(Texto("PLACA")).IsNull()) {
        CdsVeiculo.Edit();
        CdsVeiculo.FieldByName(Texto("PLACA")).SetAsString(QString());
    }
    // A stored weighing hands its key to snapshots added since it was loaded. A new weighing's key
    // reaches them later, in DspPesagemAfterUpdateRecord.
    if (!CdsPesagem.FieldByName(IdcPesagem).IsNull()) {
        const int Chave = CdsPesagem.FieldByName(IdcPesagem).AsInteger();
        for (CachedRecordSet* Cds : Conjuntos()) {
            if (Cds == &CdsPesagem || !Cds->FieldByName(IdcPesagem).IsNull()) continue;
            Cds->Edit();
            Cds->FieldByName(IdcPesagem).SetAsInteger(Chave);
        }
    }
    // Every set left in edit or insert is posted, including the plate and the reading prepared at
    // load.
    for (CachedRecordSet* Cds : Conjuntos())
        if (Cds->State() == DataSetState::Edit || Cds->State() == DataSetState::Insert) Cds->Post();
    return true;
}

// Finds the newest entry-and-exit weighing with an entry weight and no exit weight whose plate
// matches, ignoring case and spaces at the ends. For example, " abc1d23" is looked up as ABC1D23.
// Returns that weighing's key, and its number through Numero when Numero is given, or 0 when there
// is none or the plate is blank.
int TDataPesagem::PesagemAbertaDaPlaca(const QString& Placa, qint64* Numero) {
    const QString Procurada = Placa.trimmed().toUpper();
    if (Procurada.isEmpty()) return 0;
    DbQuery Qry(&FLocal.Conexao);
    Qry.SQL = QStringList{
        QStringLiteral("SELECT psg.IDC_PESAGEM, psg.NUMERO FROM PESAGEM psg"
                       " JOIN PESAGEM_VEICULO psgvei ON psgvei.IDC_PESAGEM = psg.IDC_PESAGEM"
                       " WHERE psg.TIPO = ? AND psg.ENTRADA_PESO IS NOT NULL AND psg.SAIDA_PESO IS NULL"
                       " AND upper(trim(psgvei.PLACA)) = ?"
                       " ORDER BY psg.IDC_PESAGEM DESC LIMIT 1;")};
    Qry.Params = {int(tippsgEntradaSaida), Procurada};
    Qry.Open();
    if (Qry.Eof()) return 0;
    if (Numero) *Numero = Qry.FieldByName(Texto("NUMERO")).AsLargeInt();
    return Qry.FieldByName(IdcPesagem).AsInteger();
}

// Fills the vehicle snapshot from the register, using the typed plate.
bool TDataPesagem::VeiculoDaPlaca() {
    const QString Placa = CdsVeiculo.FieldByName(Texto("PLACA")).AsString();
    std::optional<TLinhaCadastro> Veiculo;
    if (PlacaValida(Placa))
        Veiculo = TProcuraCadastro(FLocal.Conexao, Cadastro(TTipoCadastro::Veiculos))
                      .Procura(NormalizaPlaca(Placa));
    // With no register match and no vehicle key already in the snapshot, nothing changes and false
    // is returned.
    if (!Veiculo && ChaveAusente(CdsVeiculo, Texto("IDC_VEICULO"))) return false;
    // Without a vehicle the query has no row, and every column reads as empty.
    DbQuery Registro(&FLocal.Conexao);
    Registro.SQL = QStringList{QStringLiteral("SELECT * FROM VEICULO WHERE IDC_VEICULO = ?;")};
    // Key 0 is used when there is no match, so a snapshot that named a vehicle before its plate
    // was edited loses that vehicle's data.
    Registro.Params = {Veiculo ? Veiculo->Chave : 0};
    Registro.Open();
    CdsVeiculo.Edit();
    for (int Indice = 0; Indice < Registro.FieldCount(); ++Indice) {
        const DbField& De = Registro.Fields(Indice);
        DbField* Para = CdsVeiculo.FindField(De.FieldName());
        // Without a match the typed PLACA is kept, while every other vehicle field is cleared.
        if (Para && (Veiculo || De.FieldName() != Texto("PLACA"))) Para->SetAsVariant(De.AsVariant());
    }
    CdsVeiculo.Post();
    // True only when the plate named a registered vehicle.
    return Veiculo.has_value();
}

// Saves every set in one transaction and returns whether the commit went through. When it did not,
// FFalha tells why: Recusada for a set that is not open, Alterada when another station changed the
// weighing, SemServidor when the connection failed.
bool TDataPesagem::PesagemGravaDados(const TAutorLeitura& Autor) {
    // Assumed refused until a later step says otherwise, so the early return below reports
    // Recusada.
    FFalha = TFalhaGravacao::Recusada;
    if (!CdsPesagem.Active()) return false;
    bool Confirmando = false;
    try {
        // A failed save rolls the file back and, with it, the keys and saved marks the attempt
        // left in the sets, so that the next attempt starts from what the operator entered.
        TransactionGuard Transacao(FLocal.Conexao);
        // Read inside the transaction, with the weighing kept from every other writer until it
        // ends: a station saving it meanwhile is waited for, and what it saved is read.
        TrancaPesagem();
        // The reading's type is taken only when a reading record is present, and it decides which
        // side's refusal applies.
        std::optional<TPsgLeituraTipo> Leitura;
        if (CdsLeitura.Active() && !CdsLeitura.IsEmpty())
            Leitura = TPsgLeituraTipo(CdsLeitura.FieldByName(Texto("TIPO")).AsInteger());
        if (const std::optional<QString> Recusa = SituacaoGravada().RecusaGravacao(Leitura)) {
            // The window opens only a weighing that may still be saved: another station saved it since.
            FFalha = TFalhaGravacao::Alterada;
            throw EVtmError(*Recusa);
        }
        // The user and operator snapshots get the author before any set is applied.
        InstantaneosDoUsuario(Autor.IdcUsuario);
        for (CachedRecordSet* Cds : Conjuntos()) {
            if (!Cds->Active()) continue;
            // When AplicaAtualizacoes returns false, its text is left in LastException. A text
            // that starts with RegistroAlteradoPorOutro marks a conflict with another writer
            // rather than a plain failure.
            if (FLocal.AplicaAtualizacoes(Cds)) continue;
            if (FLocal.LastException.startsWith(RegistroAlteradoPorOutro)) FFalha = TFalhaGravacao::Alterada;
            throw EVtmError(FLocal.LastException);
        }
        // The reading's extra rows go in the same transaction, after every set has its generated
        // key.
        if (Leitura) RegistraLeitura(Autor);
        // Set just before Commit, so a connection lost from here on is reported as an unknown
        // outcome, not as a save known to have failed.
        Confirmando = true;
        Transacao.Commit();
        FFalha = TFalhaGravacao::Nenhuma;
        return true;
    } catch (const std::exception& E) {
        AdicionaLog(ExceptionText(E));
        const auto* Banco = dynamic_cast<const EDbError*>(&E);
        // Either the connection reports itself down, or the database error names a lost
        // connection.
        if (!FLocal.Conexao.Connected() || (Banco && Banco->Failure() == DbFailure::ConnectionLost)) {
            FFalha = TFalhaGravacao::SemServidor;
            // A connection lost while the commit was under way leaves unknown whether the server kept it.
            Mensagem(Confirmando
                         ? QStringLiteral(
                               "A ligação com o servidor de banco de dados caiu enquanto a gravação era "
                               "confirmada: não se sabe se a pesagem foi gravada. Ela continua nesta janela. "
                               "Quando o aviso \"Servidor indisponível\" sair da barra de status, confira na "
                               "lista de pesagens se ela está lá antes de gravar de novo.")
                         : GravacaoSemServidor());
            return false;
        }
        // Any other failure, a conflict included, is shown with its text. FFalha keeps whatever it
        // was set to before the throw.
        Mensagem(QStringLiteral("Não foi possível gravar as informações.\r\n") + ExceptionText(E));
        return false;
    }
}

// The message for a failure before the commit was reached, when nothing of the weighing was
// written.
QString GravacaoSemServidor() {
    return QStringLiteral("Não foi possível gravar: o servidor de banco de dados não está acessível, e nada "
                          "desta pesagem foi gravado. Ela continua nesta janela como está: grave de novo "
                          "quando o aviso \"Servidor indisponível\" sair da barra de status.");
}

void TDataPesagem::InstantaneosDoUsuario(int IdcUsuario) {
    // Only a weighing not stored yet, with a user key of 1 or more, takes its author here. A
    // stored weighing keeps the user and operator it was saved with.
    if (IdcUsuario < 1 || !ChaveAusente(CdsPesagem, IdcPesagem)) return;
    DbQuery Pessoa(&FLocal.Conexao);
    Pessoa.SQL = QStringList{QStringLiteral("SELECT NOME, CPFCNPJ, RG FROM PESSOA WHERE IDC_PESSOA = ?;")};
    Pessoa.Params = {IdcUsuario};
    // With no PESSOA row every copied column reads as empty, but the user key is still written
    // into both snapshots.
    Pessoa.Open();
    for (auto [Cds, Chave] :
         {std::pair{&CdsUsuario, Texto("IDC_USUARIO")}, {&CdsOperador, Texto("IDC_OPERADOR")}}) {
        Cds->Edit();
        Cds->FieldByName(Chave).SetAsInteger(IdcUsuario);
        Cds->FieldByName(Texto("NOME")).SetAsVariant(Pessoa.FieldByName(Texto("NOME")).AsVariant());
        Cds->FieldByName(Texto("CPF")).SetAsVariant(Pessoa.FieldByName(Texto("CPFCNPJ")).AsVariant());
        Cds->FieldByName(Texto("RG")).SetAsVariant(Pessoa.FieldByName(Texto("RG")).AsVariant());
        Cds->Post();
    }
}

// Adds what a saved reading needs beyond its own row: the weighing's number, the author row, the
// reason for a typed weight, and one or two trail rows.
void TDataPesagem::RegistraLeitura(const TAutorLeitura& Autor) {
    DbConnection& Conexao = FLocal.Conexao;
    const qint64 Pesagem = CdsPesagem.FieldByName(IdcPesagem).AsLargeInt();
    const qint64 Leitura = CdsLeitura.FieldByName(Texto("IDC_PESAGLEITURA")).AsLargeInt();
    // The number is the numbering trigger's, which the server gives at the commit unless asked now.
    NumeraPesagensNaTransacao(Conexao);
    StatementPtr Numero = Conexao.Prepare(QStringLiteral("SELECT NUMERO FROM PESAGEM WHERE IDC_PESAGEM = ?"));
    Numero->Bind(1, Pesagem, FieldKind::Integer);
    // A missing weighing row gives number 0.
    const qint64 NumeroGravado = Numero->Step() ? Numero->Int64(0) : 0;
    // An author without a user key gets no author row.
    if (Autor.IdcUsuario > 0) {
        StatementPtr Insere = Conexao.Prepare(
            QStringLiteral("INSERT INTO PESAGEM_LEITURA_AUTOR (IDC_PESAGLEITURA, IDC_USUARIO, NOME)"
                           " VALUES (?, ?, (SELECT NOME FROM PESSOA WHERE IDC_PESSOA = ?))"));
        Insere->Bind(1, Leitura, FieldKind::Integer);
        Insere->Bind(2, Autor.IdcUsuario, FieldKind::Integer);
        Insere->Bind(3, Autor.IdcUsuario, FieldKind::Integer);
        Insere->StepToEnd();
    }
    const double Peso = CdsLeitura.FieldByName(Texto("PESO")).AsFloat();
    // A weight counts as typed when the reading's message equals MensagemPesoDigitado.
    const bool Digitado = CdsLeitura.FieldByName(Texto("MENSAGEM")).AsString() == MensagemPesoDigitado;
    const QString Motivo = Autor.MotivoDigitado.trimmed();
    // A typed weight with a blank reason gets no reason row, but still gets its trail row below,
    // with an empty reason.
    if (Digitado && !Motivo.isEmpty()) {
        StatementPtr Insere = Conexao.Prepare(
            QStringLiteral("INSERT INTO PESAGEM_LEITURA_MOTIVO (IDC_PESAGLEITURA, MOTIVO) VALUES (?, ?)"));
        Insere->Bind(1, Leitura, FieldKind::Integer);
        Insere->Bind(2, Motivo.left(1024), FieldKind::String);
        Insere->StepToEnd();
    }
    // What the operator saved, as the ticket shows it.
    const bool Saida = CdsLeitura.FieldByName(Texto("TIPO")).AsInteger() == tpsleiFinal;
    TRegistroAuditoria Registro;
    Registro.Acao = Saida ? TAcaoAuditoria::PesagemSaida : TAcaoAuditoria::PesagemEntrada;
    Registro.Tabela = Texto("PESAGEM");
    Registro.Chave = QString::number(Pesagem);
    Registro.NumeroPesagem = NumeroGravado;
    Registro.Depois = {
        {Texto("numero"), NumeroGravado},
        {Texto("peso"), Peso},
        {Texto("datahora"),
         CdsLeitura.FieldByName(Texto("DATAHORA")).AsDateTime().toString(Texto("yyyy-MM-dd HH:mm:ss.zzz"))},
        {Texto("placa"), CdsVeiculo.FieldByName(Texto("PLACA")).AsString()},
        {Texto("produto"), CdsProduto.FieldByName(Texto("NOME")).AsString()},
        {Texto("pessoa"), CdsPessoa.FieldByName(Texto("NOME")).AsString()},
    };
    RegistraAuditoria(Conexao, Registro);
    // A weight from the scale ends here with one trail row. A typed weight adds a second row built
    // on the same record, so the weighing's number is carried over.
    if (!Digitado) return;
    Registro.Acao = TAcaoAuditoria::PesoDigitado;
    Registro.Tabela = Texto("PESAGEM_LEITURA");
    Registro.Chave = QString::number(Leitura);
    // Depois is replaced, so the second row holds only the weight.
    Registro.Depois = {{Texto("peso"), Peso}};
    Registro.Motivo = Motivo;
    RegistraAuditoria(Conexao, Registro);
}

void TDataPesagem::TrancaPesagem() {
    // A weighing not stored yet has no row to lock, and the method returns without locking.
    if (ChaveAusente(CdsPesagem, IdcPesagem)) return;
    StatementPtr Tranca =
        FLocal.Conexao.Prepare(QStringLiteral("SELECT IDC_PESAGEM FROM PESAGEM WHERE IDC_PESAGEM = ?") +
                               FLocal.Conexao.Engine().RowLockClause());
    Tranca->Bind(1, CdsPesagem.FieldByName(IdcPesagem).AsLargeInt(), FieldKind::Integer);
    // The statement is run to its end only for the lock it takes; its row is not read.
    Tranca->StepToEnd();
}

TSituacaoPesagem TDataPesagem::SituacaoGravada() {
    // An unstored weighing reads as the default state, which RecusaGravacao never refuses.
    if (ChaveAusente(CdsPesagem, IdcPesagem)) return {};
    return SituacaoPesagem(FLocal.Conexao, CdsPesagem.FieldByName(IdcPesagem).AsLargeInt());
}

// Writes the key from the last generated value into a set that lacks one, and reports whether it
// did. A set that already holds a key keeps it.
bool TDataPesagem::GravaChaveGerada(CachedRecordSet& Cds, const QString& Chave) {
    if (!ChaveAusente(Cds, Chave)) return false;
    Cds.Edit();
    Cds.FieldByName(Chave).SetAsInteger(FLocal.Conexao.GetLastAutoGenValue());
    Cds.Post();
    return true;
}

void TDataPesagem::DspPesagemAfterUpdateRecord() {
    GravaChaveGerada(CdsPesagem, IdcPesagem);
    const qint64 Chave = CdsPesagem.FieldByName(IdcPesagem).AsLargeInt();
    // The weighing's key reaches every snapshot and the reading before they are written; a set
    // still empty gets a record holding only the key.
    for (CachedRecordSet* Cds : Conjuntos()) {
        // Closed sets, and sets already holding a key, are skipped.
        if (Cds == &CdsPesagem || !Cds->Active() || !ChaveAusente(*Cds, IdcPesagem)) continue;
        Cds->Edit();
        Cds->FieldByName(IdcPesagem).SetAsInteger(Chave);
        Cds->Post();
    }
}

void TDataPesagem::DspEmpresaAfterUpdateRecord() { GravaChaveGerada(CdsEmpresa, Texto("IDC_PESAGEMPRESA")); }
void TDataPesagem::DspUsuarioAfterUpdateRecord() { GravaChaveGerada(CdsUsuario, Texto("IDC_PESAGUSUARIO")); }
void TDataPesagem::DspOperadorAfterUpdateRecord() {
    GravaChaveGerada(CdsOperador, Texto("IDC_PESAGOPERADOR"));
}
void TDataPesagem::DspVeiculoAfterUpdateRecord() { GravaChaveGerada(CdsVeiculo, Texto("IDC_PESAGVEICULO")); }
void TDataPesagem::DspPessoaAfterUpdateRecord() { GravaChaveGerada(CdsPessoa, Texto("IDC_PESAGPESSOA")); }
void TDataPesagem::DspLocalAfterUpdateRecord() { GravaChaveGerada(CdsLocal, Texto("IDC_PESAGLOCAL")); }
void TDataPesagem::DspProdutoAfterUpdateRecord() { GravaChaveGerada(CdsProduto, Texto("IDC_PESAGPRODUTO")); }
void TDataPesagem::DspLeituraAfterUpdateRecord() { GravaChaveGerada(CdsLeitura, Texto("IDC_PESAGLEITURA")); }

void TDataPesagem::DspMotoristaAfterUpdateRecord() {
    // Only a driver whose key was generated here, on a vehicle snapshot that has its key, gets a
    // link row.
    if (!GravaChaveGerada(CdsMotorista, Texto("IDC_PESAGMOTORISTA"))) return;
    const qint64 Veiculo = CdsVeiculo.FieldByName(Texto("IDC_PESAGVEICULO")).AsLargeInt();
    // In Conjuntos the vehicle is applied before the driver, so during a save its generated key is
    // already in CdsVeiculo when this runs.
    if (Veiculo <= 0) return;
    // The driver's key was just generated, so the link is new.
    StatementPtr Ligacao = FLocal.Conexao.Prepare(QStringLiteral(
        "INSERT INTO PESAGEM_VEICULO_MOTORISTA (IDC_PESAGVEICULO,IDC_PESAGMOTORISTA) VALUES (?,?)"));
    Ligacao->Bind(1, Veiculo, FieldKind::Integer);
    Ligacao->Bind(2, CdsMotorista.FieldByName(Texto("IDC_PESAGMOTORISTA")).AsLargeInt(), FieldKind::Integer);
    Ligacao->StepToEnd();
}
