#pragma once

#include "MarcasArquivo.h"
#include "uAux.h"

#include <memory>

// The station's file at the program's start, before anything opens it for writing: checked (in
// full when the last run did not end cleanly or reported damage), a damaged one put aside and never
// written to, a lost or damaged one replaced by a backup copy the operator agrees to. On the
// company's server (Base/SERVIDOR.ini) none of this applies.

// While the program runs on the station's file: its mark that the program runs (a stop that is not
// clean leaves it); damage the engine finds in the file marks it for the next start's full check,
// wherever the error goes, and the report of such an error tells the operator what to do.
class TVigiaArquivo {
public:
    explicit TVigiaArquivo(const QString& ArquivoBase);
    ~TVigiaArquivo();
    TVigiaArquivo(const TVigiaArquivo&) = delete;
    TVigiaArquivo& operator=(const TVigiaArquivo&) = delete;

private:
    void Relata(const std::exception& E) const;
    void MarcaSeForDaEstacao(const QString& Arquivo) const;

    QString FArquivoBase;
    TMarcaEmUso FMarca;
    TRelatoErro FAnterior;
    std::function<void(const QString&)> FAvisoAnterior;
};

// How the start goes on: Segue, or the program ends with Status. Uso is kept while the program runs.
struct TArranqueArquivo {
    bool Segue = false;
    int Status = 0;
    std::unique_ptr<TVigiaArquivo> Uso;
};

// Checks the station's file and, when it is damaged or lost while copies of it exist, offers the
// newest good copy. SoVerificar (--verificar) asks nothing: the finding goes to Mensagem and the
// program ends with status 1, the file left where it is.
TArranqueArquivo PreparaArquivoEstacao(bool SoVerificar);
