#include "UnitPrincipal.h"
#include "VtmApplication.h"
#include "VtmDevice.h"

#include <QPrinterInfo>

int main(int argc, char** argv) {
    VtmApplication Application(argc, argv);
    // A port string naming an installed printer selects the raw printer.
    TVtmDevice::ListaImpressoras = [] { return QPrinterInfo::availablePrinterNames(); };
    FormPrincipal = new TFormPrincipal;
    FormPrincipal->show();
    const int Result = Application.exec();
    delete FormPrincipal;
    FormPrincipal = nullptr;
    return Result;
}
