#pragma once

#include "VtmBALToledo2180.h"

// Toledo Ti420 indicators: they answer as the 2180 does.
class TVtmBALToledoTi420 : public TVtmBALToledo2180 {
public:
    explicit TVtmBALToledoTi420(TVtmBAL* AOwner);
};
