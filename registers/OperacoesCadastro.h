#pragma once

#include "ValidacaoCadastro.h"

class DbConnection;

// What a register's window does with one row: read it for editing, save it, delete it, make a
// driver inactive. Each runs in its own transaction and raises EVtmError with the sentence to show
// (one per refused value, on its own line) when it is refused; nothing is then saved.
class TOperacoesCadastro {
public:
    TOperacoesCadastro(DbConnection& Conexao, TTipoCadastro Tipo);
    const TCadastro& Definicao() const { return FCadastro; }

    // Every field's text, as the window edits it.
    TTextosCadastro Le(qint64 Chave);
    // Checks Textos and saves them: a new row when Chave is 0, else the row of that key. A second
    // row with the same natural key is refused, naming the row that has it. Returns the key.
    qint64 Grava(qint64 Chave, const TTextosCadastro& Textos);
    // How many weighings name the row.
    int Pesagens(qint64 Chave);
    // The sentence refusing to delete a row weighings name, saying in how many; empty for a row
    // that can go. Lets the window refuse before asking.
    QString RecusaExclusao(qint64 Chave);
    // Deletes a row no weighing names; refuses with RecusaExclusao's sentence one they do.
    void Exclui(qint64 Chave);
    // An inactive driver is no longer offered in the weighing window; the drivers' register only.
    void Inativa(qint64 Chave, bool Inativo);

private:
    DbConnection& FConexao;
    const TCadastro& FCadastro;
};
