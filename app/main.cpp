#include "UnitPrincipal.h"
#include "VtmApplication.h"

int main(int argc, char** argv) {
    VtmApplication Application(argc, argv);
    FormPrincipal = new TFormPrincipal;
    FormPrincipal->show();
    const int Result = Application.exec();
    delete FormPrincipal;
    FormPrincipal = nullptr;
    return Result;
}
