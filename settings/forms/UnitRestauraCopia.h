#pragma once

#include "ModalForm.h"
#include "RotacaoCopias.h"
#include "TrocaPelaCopia.h"

#include <atomic>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QTreeWidget;

// "Restaurar…": the copies in the backup folder, newest first, with their size, weighings and newest
// weighing. Each copy is opened and counted off the window's thread, one after the other (a copy of
// a million weighings takes a while), the list filling in as they come; a copy that cannot be read
// is listed as such and cannot be restored. "Restaurar" (Enter) asks to confirm, saying under which
// name the current file is kept aside and that the program restarts; the window then closes with
// the restore asked for (Pedido), which the program carries out once it has let go of its file.
class TFormRestauraCopia : public ModalForm {
    Q_OBJECT
public:
    // Pasta: the backup folder; ArquivoBase: the station's file a copy would replace.
    TFormRestauraCopia(const QString& Pasta, const QString& ArquivoBase, QWidget* Parent = nullptr);
    ~TFormRestauraCopia() override;

    // The copy chosen and confirmed; empty until then.
    const TPedidoRestauracao& Pedido() const { return FPedido; }
    // Whether every copy has been read.
    bool Lidas() const { return FLidas == int(FCopias.size()); }

    QTreeWidget* ListaCopias;
    QLabel* TextSituacao;
    QProgressBar* BarraLeitura;
    QPushButton* BtnRestaurar;
    QPushButton* BtnFechar;

protected:
    void FormKeyDown(QKeyEvent* Event) override;

private:
    void Lida(int Indice, const TCopiaVerificada& Verificacao);
    void CopiaAtualMudou();
    void BtnRestaurarClick();

    QString FArquivoBase;
    std::vector<TCopiaNaPasta> FCopias;
    std::vector<TCopiaVerificada> FVerificacoes;
    int FLidas = 0;
    std::atomic<bool> FParar{false};
    std::unique_ptr<QThread> FLeitura;
    TPedidoRestauracao FPedido;
};
