#pragma once

#include <QFrame>

class CachedRecordSet;
class QLabel;
class QLineEdit;

// A panel of the weighing window: grey, rounded, 800 wide, with white captions. The title row
// (CaptFrame) shows only where the panel wants it.
class TFramePainel : public QFrame {
    Q_OBJECT
public:
    TFramePainel(const QString& Titulo, int Altura, QWidget* Parent);

    QLabel* CaptFrame;

    // A caption above a control, as one box; Largura 0 lets the box fill what is left.
    static QWidget* Caixa(const QString& Caption, QWidget* Controle, int Largura = 0);
    // An edit with a prompt shown while it is empty; Maiusculas turns typed letters into capitals
    // (UpperCaseInput).
    static QLineEdit* Edicao(const QString& Prompt, bool Maiusculas, QWidget* Parent);
    static QFont FonteFixa(int PointSize);

protected:
    QWidget* Corpo;
};

struct CampoEntrada {
    QString Caption;
    QLineEdit* Edit;
    const char* Field;
    int Largura; // 0 fills what is left
};

// An entry panel: a row of captioned edits bound to one record set (typed values reach their
// fields at Enter or on leaving the edit), typed in capitals, in a fixed-width font.
class TFrameEntrada : public TFramePainel {
    Q_OBJECT
public:
    TFrameEntrada(QWidget* Parent, CachedRecordSet& DataSet, const QList<CampoEntrada>& Campos);
};
