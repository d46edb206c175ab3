/*
 * Ti420 indicators use the 2180 reader under their own model.
 */
#include "VtmBALToledoTi420.h"

#include "VtmBAL.h"

TVtmBALToledoTi420::TVtmBALToledoTi420(TVtmBAL* AOwner) : TVtmBALToledo2180(AOwner, balToledoTi420) {}
