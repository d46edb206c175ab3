/*
 * Builds the place panel: one name edit, made without a parent, is handed to TFrameEntrada bound
 * to field NOME.
 */
#include "UnitFrameLocal.h"

#include <QLabel>

TFrameLocal::TFrameLocal(QWidget* Parent, CachedRecordSet& DataSet)
    : TFrameLocal(Parent, DataSet, Edicao(QStringLiteral("Nome"), true, nullptr)) {}

TFrameLocal::TFrameLocal(QWidget* Parent, CachedRecordSet& DataSet, QLineEdit* Nome)
    : TFrameEntrada(Parent, DataSet, {{QStringLiteral("Destino/Procedência"), Nome, "NOME", 0}}),
      EditNome(Nome), CaptLocal(new QLabel(QStringLiteral("Local:"), this)) {
    // The "Local:" caption exists but starts hidden.
    CaptLocal->setVisible(false);
}
