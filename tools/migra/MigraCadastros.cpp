#include "MigraCadastros.h"

#include "ChavesMigradas.h"
#include "DbConnection.h"
#include "TabelaCopiada.h"
#include "uAux.h"

#include <QHash>
#include <QRegularExpression>

namespace {
QString SoDigitos(const QString& Texto) {
    static const QRegularExpression NaoDigito(QStringLiteral("[^0-9]"));
    return QString(Texto).remove(NaoDigito);
}

QString Nome(const QString& Texto) { return Texto.simplified().toUpper(); }

QString Placa(const QString& Texto) {
    static const QRegularExpression NaoAlfanumerico(QStringLiteral("[^0-9A-Z]"));
    return Texto.toUpper().remove(NaoAlfanumerico);
}

// A register, its key and the columns its natural keys come from.
struct TCadastro {
    const char* Tabela;
    const char* Chave;
    QStringList Campos;
    // Every natural key of a row, the one it is looked up by first; none for a row without any.
    QStringList (*Naturais)(const QStringList& Valores);
};

QStringList PorNome(const QStringList& Valores) {
    const QString Chave = Nome(Valores[0]);
    return Chave.isEmpty() ? QStringList() : QStringList{Chave};
}

QStringList PorPlaca(const QStringList& Valores) {
    const QString Chave = Placa(Valores[0]);
    return Chave.isEmpty() ? QStringList() : QStringList{Chave};
}

// A person with a CPF/CNPJ is the server's person with the same one, and no other; one without is
// the server's person of the same name.
QStringList PorDocumentoOuNome(const QStringList& Valores) {
    QStringList Chaves;
    if (const QString Documento = SoDigitos(Valores[0]); !Documento.isEmpty())
        Chaves << QStringLiteral("D:") + Documento;
    if (const QString Chave = Nome(Valores[1]); !Chave.isEmpty()) Chaves << QStringLiteral("N:") + Chave;
    return Chaves;
}

const TCadastro Cadastros[] = {
    {"PESSOA", "IDC_PESSOA", {QStringLiteral("CPFCNPJ"), QStringLiteral("NOME")}, PorDocumentoOuNome},
    {"VEICULO", "IDC_VEICULO", {QStringLiteral("PLACA")}, PorPlaca},
    {"PRODUTO", "IDC_PRODUTO", {QStringLiteral("NOME")}, PorNome},
    {"LOCAL", "IDC_LOCAL", {QStringLiteral("NOME")}, PorNome},
    {"EQUIPAMENTO", "IDC_EQUIPAMENTO", {QStringLiteral("DESCRICAO")}, PorNome},
    {"EQUIPAMENTO_BALANCA", "IDC_EQUIPBALANCA", {QStringLiteral("DESCRICAO")}, PorNome},
};

const char* const Papeis[] = {"PESSOA_EMPRESA", "PESSOA_MOTORISTA", "PESSOA_USUARIO"};

// The server's rows of the register by each of their natural keys; the first row of a key holds it.
QHash<QString, qint64> NoServidor(DbConnection& Servidor, const TCadastro& Cadastro) {
    StatementPtr Le =
        Servidor.Prepare(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                             .arg(QLatin1String(Cadastro.Chave), Cadastro.Campos.join(QStringLiteral(", ")),
                                  QLatin1String(Cadastro.Tabela)));
    QHash<QString, qint64> Chaves;
    while (Le->Step()) {
        QStringList Valores;
        for (int Campo = 0; Campo < Cadastro.Campos.size(); ++Campo)
            Valores << Le->Text(Campo + 1);
        for (const QString& Natural : Cadastro.Naturais(Valores))
            if (!Chaves.contains(Natural)) Chaves.insert(Natural, Le->Int64(0));
    }
    return Chaves;
}

// Inserts the file's row DoArquivo; a row the server refuses is named, for the operator to correct it
// in the station's program.
qint64 Insere(TTabelaCopiada& Copia, const TLinha& Linha, qint64 DoArquivo) {
    try {
        return Copia.Insere(Linha);
    } catch (const std::exception& E) {
        throw EVtmError(QStringLiteral("cadastro %1, chave %2 do arquivo: %3")
                            .arg(Copia.Tabela())
                            .arg(DoArquivo)
                            .arg(ExceptionText(E)));
    }
}

int Migra(DbConnection& Arquivo, DbConnection& Servidor, TChavesMigradas& Chaves, const TCadastro& Cadastro) {
    const QString Tabela = QLatin1String(Cadastro.Tabela), Chave = QLatin1String(Cadastro.Chave);
    TTabelaCopiada Copia(Arquivo, Servidor, Tabela, Chave, {});
    QHash<QString, qint64> Naturais = NoServidor(Servidor, Cadastro);
    int Registrados = 0;
    for (TLinha& Linha : Copia.Le()) {
        const qint64 DoArquivo = Linha[Chave].toLongLong();
        if (Chaves.DoServidor(Tabela, DoArquivo)) continue;
        QStringList Valores;
        for (const QString& Campo : Cadastro.Campos)
            Valores << Linha.Valor(Campo).toString();
        const QStringList DaLinha = Cadastro.Naturais(Valores);
        qint64 DoServidor = DaLinha.isEmpty() ? 0 : Naturais.value(DaLinha.constFirst());
        if (!DoServidor) {
            DoServidor = Insere(Copia, Linha, DoArquivo);
            for (const QString& Natural : DaLinha)
                Naturais.insert(Natural, DoServidor);
        }
        Chaves.Registra(Tabela, DoArquivo, DoServidor);
        ++Registrados;
    }
    return Registrados;
}

// The roles of the file's persons, for their persons on the server that lack them.
void MigraPapel(DbConnection& Arquivo, DbConnection& Servidor, const TChavesMigradas& Chaves,
                const QString& Tabela) {
    TTabelaCopiada Copia(Arquivo, Servidor, Tabela, {}, {});
    QSet<qint64> Tem = PessoasNoPapel(Servidor, Tabela);
    const QString Pessoa = QStringLiteral("IDC_PESSOA");
    for (TLinha& Linha : Copia.Le()) {
        const qint64 DoArquivo = Linha[Pessoa].toLongLong();
        const std::optional<qint64> DoServidor = Chaves.DoServidor(QStringLiteral("PESSOA"), DoArquivo);
        if (!DoServidor || Tem.contains(*DoServidor)) continue;
        Linha[Pessoa] = *DoServidor;
        Insere(Copia, Linha, DoArquivo);
        Tem.insert(*DoServidor);
    }
}
} // namespace

int MigraCadastros(DbConnection& Arquivo, DbConnection& Servidor, TChavesMigradas& Chaves) {
    TransactionGuard Transacao(Servidor);
    int Registrados = 0;
    for (const TCadastro& Cadastro : Cadastros)
        Registrados += Migra(Arquivo, Servidor, Chaves, Cadastro);
    for (const char* Papel : Papeis)
        MigraPapel(Arquivo, Servidor, Chaves, QLatin1String(Papel));
    Transacao.Commit();
    return Registrados;
}

QSet<qint64> PessoasNoPapel(DbConnection& Servidor, const QString& Tabela) {
    StatementPtr Le = Servidor.Prepare(QStringLiteral("SELECT IDC_PESSOA FROM %1").arg(Tabela));
    QSet<qint64> Pessoas;
    while (Le->Step())
        Pessoas.insert(Le->Int64(0));
    return Pessoas;
}
