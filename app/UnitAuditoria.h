#pragma once

#include "Acesso.h"
#include "ConsultaAuditoria.h"
#include "ModalForm.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class DbConnection;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressDialog;
class QPushButton;
class QTableView;
class TAuditoriaListModel;
class TCampoData;

// "Auditoria": the trail of who did what, newest first, filtered by period, user, action and
// weighing number, and exported to CSV. Administrators only. The row under the cursor shows whole
// below the list.
class TFormAuditoria : public ModalForm {
    Q_OBJECT
public:
    // Where the CSV goes: a file name, empty when the operator gave up.
    using TEscolheArquivo = std::function<QString(QWidget* Pai)>;
    static QString EscolheArquivoCsv(QWidget* Pai);

    // Raises EVtmError for a user who is not an administrator: no window is made.
    TFormAuditoria(DbConnection& Conexao, const TUsuarioConectado& Usuario,
                   TEscolheArquivo EscolheArquivo = EscolheArquivoCsv, QWidget* Parent = nullptr);
    ~TFormAuditoria() override;

    // The filter as the fields give it.
    TFiltroAuditoria FiltroNaTela() const;
    TAuditoriaListModel* Modelo() const { return FModelo; }
    bool Exportando() const { return bool(FExportacao); }

    TCampoData* EditDe;
    TCampoData* EditAte;
    QComboBox* CboxUsuario;
    QComboBox* CboxAcao;
    QLineEdit* EditPesagem;
    QPushButton* BtnFiltrar;
    QTableView* GridAuditoria;
    QPlainTextEdit* MemoDetalhe;
    QLabel* TextSituacao;
    QPushButton* BtnExportar;
    QPushButton* BtnFechar;

signals:
    // An export ended: its message, as TextSituacao shows it.
    void ExportacaoTerminou(const QString& Texto);

protected:
    void FormShow() override;
    void FormKeyDown(QKeyEvent* Event) override;
    void FormCloseQuery(bool& CanClose) override;

private:
    void BtnFiltrarClick();
    void BtnExportarClick();
    void MostraSituacao();
    void MostraDetalhe();
    void UsuariosLidos(const std::vector<TUsuarioAuditoria>& Usuarios);
    void Exportada(qint64 Linhas, const QString& Arquivo, const QString& Erro);

    DbConnection& FConexao;
    TEscolheArquivo FEscolheArquivo;
    TAuditoriaListModel* FModelo;
    std::unique_ptr<QThread> FExportacao;
    std::atomic<bool> FPararExportacao{false};
    QProgressDialog* FProgresso = nullptr;
};
