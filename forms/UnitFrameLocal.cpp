#include "UnitFrameLocal.h"

#include "UnitDataPesagem.h"
#include "UnitPesagem.h"

#include <QLabel>

TFrameLocal::TFrameLocal(QWidget* Parent) : TFrameLocal(Parent, Edicao(QStringLiteral("Nome"), true, nullptr)) {}

TFrameLocal::TFrameLocal(QWidget* Parent, QLineEdit* Nome)
    : TFrameEntrada(Parent, &DataPesagem->CdsLocal, {{QStringLiteral("Destino/Procedência"), Nome, "NOME", 0}}),
      EditNome(Nome), CaptLocal(new QLabel(QStringLiteral("Local:"), this)) {
    CaptLocal->setVisible(false);
    LigaPesquisaNome(EditNome, 7);
}
