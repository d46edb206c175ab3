#include "InicioPrograma.h"
#include "VtmApplication.h"
#include "VtmDevice.h"

#include <QPrinterInfo>

int main(int argc, char** argv) {
    DispensaTelaSemJanela(argc, argv);
    VtmApplication Application(argc, argv);
    const TOpcoesPrograma Opcoes = LeOpcoes(Application);
    if (Opcoes.SoVerificar) MensagensNoTerminal();
    // A port string naming an installed printer selects the raw printer.
    TVtmDevice::ListaImpressoras = [] { return QPrinterInfo::availablePrinterNames(); };
    return ExecutaPrograma(Opcoes);
}
