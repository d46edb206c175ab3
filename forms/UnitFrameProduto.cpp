/*
 * Builds the product panel: one parentless name edit is handed to TFrameEntrada, bound to NOME
 * under the caption "Produto".
 */
#include "UnitFrameProduto.h"

#include <QLabel>

TFrameProduto::TFrameProduto(QWidget* Parent, CachedRecordSet& DataSet)
    : TFrameProduto(Parent, DataSet, Edicao(QStringLiteral("Nome"), true, nullptr)) {}

TFrameProduto::TFrameProduto(QWidget* Parent, CachedRecordSet& DataSet, QLineEdit* Nome)
    : TFrameEntrada(Parent, DataSet, {{QStringLiteral("Produto"), Nome, "NOME", 0}}), EditNome(Nome),
      CaptProduto(new QLabel(QStringLiteral("Produto:"), this)) {
    // The "Produto:" caption exists but starts hidden.
    CaptProduto->setVisible(false);
}
