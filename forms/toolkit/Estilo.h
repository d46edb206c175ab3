#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

class QLabel;
class QWidget;

// The program's colours, named once: painted widgets use them as they are, and the style sheet
// (resources/style/vortim.qss) names them as @Name.
namespace Cor {
inline const QColor Seashell{0xFF, 0xF5, 0xEE};
inline const QColor DimGray{0x69, 0x69, 0x69};
inline const QColor DarkSlateGray{0x2F, 0x4F, 0x4F};
inline const QColor DarkGray{0xA9, 0xA9, 0xA9};
inline const QColor Gray{0x80, 0x80, 0x80};
inline const QColor Teal{0x00, 0x80, 0x80};
inline const QColor Firebrick{0xB2, 0x22, 0x22};
inline const QColor DarkGreen{0x00, 0x64, 0x00};
inline const QColor VerdeRealce{0x00, 0x7A, 0x00};   // a green button under the mouse
inline const QColor VerdeApagado{0x6E, 0x9E, 0x6E};  // a green button disabled
inline const QColor CinzaApagado{0xB0, 0xB0, 0xB0};  // a grey button disabled
inline const QColor TextoApagado{0xE8, 0xE8, 0xE8};  // text on a disabled button, scale messages
inline const QColor TextoEscuro{0x20, 0x20, 0x20};   // text of a disabled edit
inline const QColor EdicaoApagada{0xED, 0xED, 0xED}; // a disabled edit
inline const QColor BordaEdicao{0x5A, 0x5A, 0x5A};
inline const QColor FundoCartao{0x40, 0x40, 0x40}; // a weighing card
inline const QColor Foco{0xFF, 0xB0, 0x00};        // the outline of what has the keyboard
} // namespace Cor

// The program's style sheet with its colour names replaced; the application object applies it.
QString FolhaDeEstilo();

// Sets the property the style sheet colours Widget by, and has the sheet read again (it reads a
// widget's properties only when it polishes it).
void MarcaEstilo(QWidget* Widget, const char* Propriedade, const QVariant& Valor);

// Where a window says why it refused what was typed: hidden until it has something to say, in the
// warning colour, wrapped at LarguraMaxima.
QLabel* CriaTextoRecusa(QWidget* Parent, int LarguraMaxima);
