/*
 * Reads a CSV through TLeitorCsv and maps its header to the register's fields. For each record it
 * validates the texts, looks the natural key up and either updates the row found or inserts a new
 * one, all in one transaction committed at the end. A bad record is collected with its line and
 * reason and the import goes on; an exception from the reader or a write leaves the loop before
 * Commit.
 */
#include "ImportacaoCadastro.h"

#include "GravacaoCadastro.h"
#include "LeitorCsv.h"
#include "ProcuraCadastro.h"

#include "DbConnection.h"
#include "uAux.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {
// Progress is told every so many records, in bytes of the file read.
constexpr int PassoProgresso = 1000;

// The register's field each column of the header stands for; null for the columns ignored.
QList<const TCampoCadastro*> CamposDoCabecalho(const TCadastro& Cadastro, const QStringList& Cabecalho,
                                               QStringList& Avisos) {
    // One entry per header column, in its position, so Campos[i] pairs with Registro.Campos[i] in
    // ImportaCadastro.
    QList<const TCampoCadastro*> Campos;
    QSet<QString> Avisadas;
    for (const QString& Nome : Cabecalho) {
        QString Coluna = Nome;
        // The header name is matched against the synonyms case-insensitively: a "cpf" column in
        // the Pessoas register becomes CPFCNPJ.
        for (const auto& [Sinonimo, Verdadeira] : Cadastro.Sinonimos)
            if (Nome.compare(QLatin1String(Sinonimo), Qt::CaseInsensitive) == 0)
                Coluna = QLatin1String(Verdadeira);
        const TCampoCadastro* Campo = Cadastro.Campo(Coluna);
        // Warnings are keyed by the upper-cased header name, so headers "rg", "RG" and "Rg" after
        // a first RG column give one warning, not two.
        const bool Nova = !Avisadas.contains(Nome.toUpper());
        if (Campo && Campos.contains(Campo)) {
            if (Nova)
                Avisos << QStringLiteral(
                              "A coluna %1 repete o campo %2 de outra coluna: só a primeira foi lida.")
                              .arg(ValorCitado(Nome), Campo->Rotulo);
            Avisadas.insert(Nome.toUpper());
            Campo = nullptr;
        } else if (!Campo && !Nome.isEmpty()) {
            if (Nova)
                Avisos << QStringLiteral("A coluna %1 não faz parte do cadastro de %2 e foi ignorada.")
                              .arg(ValorCitado(Nome), Cadastro.NomeTitulo().toLower());
            Avisadas.insert(Nome.toUpper());
        }
        Campos << Campo;
    }
    return Campos;
}

// True when every field is empty or whitespace, and for a record with no fields.
bool EmBranco(const QStringList& Campos) {
    for (const QString& Campo : Campos)
        if (!Campo.trimmed().isEmpty()) return false;
    return true;
}
} // namespace

TResultadoImportacao ImportaCadastro(DbConnection& Conexao, TTipoCadastro Tipo, QIODevice& Arquivo,
                                     TDecimalCsv Decimal, const TProgressoImportacao& Progresso) {
    const TCadastro& Definicao = Cadastro(Tipo);
    TLeitorCsv Leitor(Arquivo);
    TResultadoImportacao Resultado;
    // An empty header means there is nothing to read, which is a warning and not an error.
    if (Leitor.Cabecalho().isEmpty()) {
        Resultado.Avisos << QStringLiteral("O arquivo está vazio: nada foi importado.");
        return Resultado;
    }
    const QList<const TCampoCadastro*> Campos =
        CamposDoCabecalho(Definicao, Leitor.Cabecalho(), Resultado.Avisos);
    const TCampoCadastro& Natural = Definicao.CampoNatural();
    // Without the natural key no line could be matched to a row, so the whole file is refused
    // before any write.
    if (!Campos.contains(&Natural))
        throw EVtmError(
            QStringLiteral("O arquivo não tem a coluna %1 (%2), pela qual cada linha é comparada ao "
                           "cadastro: inclua-a no cabeçalho.")
                .arg(Natural.Coluna, Natural.Rotulo));
    QStringList Colunas;
    for (const TCampoCadastro* Campo : Campos)
        if (Campo) Colunas << Campo->Coluna;

    TransactionGuard Transacao(Conexao);
    TProcuraCadastro Procura(Conexao, Definicao);
    // Each row added or changed has its row in the trail, saying where it came from.
    const auto* Disco = qobject_cast<const QFile*>(&Arquivo);
    TGravacaoCadastro Gravacao(
        Conexao, Definicao, Colunas,
        Disco ? QStringLiteral("Importação do arquivo %1").arg(QFileInfo(Disco->fileName()).fileName())
              : QStringLiteral("Importação de arquivo CSV"));
    qint64 Lidos = 0;
    for (TLeitorCsv::TRegistro Registro; Leitor.Proximo(Registro);) {
        // Reported every 1000 records (at 1000, 2000, …) as the byte position against the file
        // size.
        if (Progresso && ++Lidos % PassoProgresso == 0) Progresso(Leitor.Posicao(), Leitor.Tamanho());
        if (!Registro.Recusa.isEmpty()) {
            Resultado.Rejeitadas.append({Registro.Linha, Registro.Recusa});
            continue;
        }
        // Spreadsheets save rows left blank as a line of separators.
        if (EmBranco(Registro.Campos)) continue;
        // Checked after the blank test, so a blank line with fewer separators is skipped, not
        // rejected.
        if (Registro.Campos.size() != Leitor.Cabecalho().size()) {
            Resultado.Rejeitadas.append(
                {Registro.Linha,
                 QStringLiteral("A linha tem %1 campos e o cabeçalho tem %2: confira as aspas e "
                                "os separadores.")
                     .arg(Registro.Campos.size())
                     .arg(Leitor.Cabecalho().size())});
            continue;
        }
        TTextosCadastro Textos;
        for (int Indice = 0; Indice < Campos.size(); ++Indice)
            if (Campos[Indice]) Textos.insert(Campos[Indice]->Coluna, Registro.Campos[Indice]);
        const TValidacao Validacao = ValidaCadastro(Definicao, Textos, Decimal);
        QStringList Erros = Validacao.Erros;
        const auto Valor = Validacao.Valores.constFind(Natural.Coluna);
        // Looked up only when the natural key passed validation; otherwise the line counts as new
        // and is rejected with its errors.
        const std::optional<TLinhaCadastro> Existente =
            Valor != Validacao.Valores.constEnd() ? Procura.Procura(*Valor) : std::nullopt;
        // Required fields are asked for only on new rows, since an update leaves the columns the
        // file lacks as they are.
        if (!Existente) Erros << FaltamObrigatorios(Definicao, Textos);
        if (!Erros.isEmpty()) {
            // All the line's reasons go into one sentence, joined by spaces.
            Resultado.Rejeitadas.append({Registro.Linha, Erros.join(QLatin1Char(' '))});
        } else if (Existente) {
            Gravacao.Atualiza(Existente->Chave, Validacao.Valores);
            ++Resultado.Atualizados;
        } else {
            Gravacao.Insere(Validacao.Valores);
            ++Resultado.Adicionados;
        }
    }
    Transacao.Commit();
    if (Leitor.LinhasWindows1252())
        Resultado.Avisos << QStringLiteral("Linhas lidas como Windows-1252: %1 (as demais, como UTF-8).")
                                .arg(Leitor.LinhasWindows1252());
    // A last call at full size, so progress ends at the total even when the count is not a
    // multiple of 1000.
    if (Progresso) Progresso(Leitor.Tamanho(), Leitor.Tamanho());
    return Resultado;
}
