#pragma once

#include "Motores.h"
#include "ServerSchema.h"
#include "UnitDataLocal.h"

// An empty database on Motor with the program's schema, as the program leaves it at its start.
struct BaseComEsquema : BaseVazia {
    explicit BaseComEsquema(TMotor Motor) : BaseVazia(Motor) {
        if (Motor == TMotor::Arquivo)
            PreparaEsquemaLocal(Db);
        else
            PreparaEsquemaServidor(Db);
    }
};
