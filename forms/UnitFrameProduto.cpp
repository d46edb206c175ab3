#include "UnitFrameProduto.h"

#include "UnitDataPesagem.h"
#include "UnitPesagem.h"

#include <QLabel>

TFrameProduto::TFrameProduto(QWidget* Parent) : TFrameProduto(Parent, Edicao(QStringLiteral("Nome"), true, nullptr)) {}

TFrameProduto::TFrameProduto(QWidget* Parent, QLineEdit* Nome)
    : TFrameEntrada(Parent, &DataPesagem->CdsProduto, {{QStringLiteral("Produto"), Nome, "NOME", 0}}),
      EditNome(Nome), CaptProduto(new QLabel(QStringLiteral("Produto:"), this)) {
    CaptProduto->setVisible(false);
    LigaPesquisaNome(EditNome, 8);
}
