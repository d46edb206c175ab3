#pragma once

#include "ImportacaoCadastro.h"
#include "ListaCadastro.h"
#include "ModalForm.h"
#include "OperacoesCadastro.h"
#include "Permissoes.h"

class DbConnection;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCadastroListModel;

// A register's window: its rows in a list searched as the operator types (any part of a listed
// field, letter case and accents ignored), and the row's actions: Insert adds, Enter edits, Delete
// deletes, Esc clears the search or, with none, closes. "Importar CSV…" reads a CSV file into the
// register (TFormImportacao). Deleting is an administrator's: for anyone else it is shown disabled
// and refused.
class TFormCadastro : public ModalForm {
    Q_OBJECT
public:
    TFormCadastro(DbConnection& Conexao, TTipoCadastro Tipo, TPerfil Perfil, QWidget* Parent = nullptr);

    TCadastroListModel* Modelo() const { return FModelo; }
    // Reads the file into the register with the progress shown, then shows what came of it; raises
    // EVtmError, saying that nothing was imported, for a file refused whole.
    void ImportaArquivo(const QString& Caminho, TDecimalCsv Decimal);

    QLineEdit* EditBusca;
    QLabel* TextTotal;
    QTableView* Grade;
    QPushButton* BtnNovo;
    QPushButton* BtnEditar;
    QPushButton* BtnExcluir;
    QPushButton* BtnInativar = nullptr; // drivers only
    QPushButton* BtnImportar;
    QPushButton* BtnFechar;

protected:
    void FormKeyDown(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BtnNovoClick();
    void BtnEditarClick();
    void BtnExcluirClick();
    void BtnInativarClick();
    void BtnImportarClick();
    void Edita(qint64 Chave);
    void LimpaBusca();
    // The current row's key; 0, after saying so, when no row is current.
    qint64 ChaveAtual();
    // Reads the list anew and makes the key's row current, the search cleared if it hides it; no
    // row for 0.
    void Mostra(qint64 Chave);
    void AtualizaTotal();

    TListaCadastro FLista;
    TOperacoesCadastro FOperacoes;
    DbConnection& FConexao;
    TPerfil FPerfil;
    TCadastroListModel* FModelo;
};

// What an import came to, as the operator is told: the counts, then what was ignored and the
// refused lines, the first of them when there are many.
QString ResumoImportacao(const TResultadoImportacao& Resultado);
