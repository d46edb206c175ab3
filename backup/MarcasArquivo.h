#pragma once

#include <QString>

// Marks beside the station's file telling the next start to check it in full: one left while the
// program runs (a stop that was not clean leaves it behind), one left when the engine reported the
// file damaged while the program ran.

// ArquivoBase's mark of a program running on it: ArquivoBase + ".em-uso".
QString MarcaEmUso(const QString& ArquivoBase);
// ArquivoBase's mark of damage reported while running: ArquivoBase + ".verificar".
QString MarcaDano(const QString& ArquivoBase);

// Whether the last run on ArquivoBase did not end cleanly or reported it damaged.
bool PedeExameCompleto(const QString& ArquivoBase);

// Leaves the damage mark of ArquivoBase; logs when it cannot.
void MarcaDanoRelatado(const QString& ArquivoBase);
// The file the marks spoke of was checked in full, or replaced: they are taken away.
void LimpaMarcas(const QString& ArquivoBase);

// The mark of a program running on ArquivoBase, for the object's lifetime: made by the constructor,
// taken away by the destructor (a clean end); a stop that was not clean leaves it.
class TMarcaEmUso {
public:
    explicit TMarcaEmUso(QString ArquivoBase);
    ~TMarcaEmUso();
    TMarcaEmUso(const TMarcaEmUso&) = delete;
    TMarcaEmUso& operator=(const TMarcaEmUso&) = delete;

private:
    QString FArquivoBase;
};
