/*
 * WT3000 ABS uses the WT1000 reader with a 16-character record whose weight starts at position 8.
 */
#include "VtmBALWeightechWT3000_ABS.h"

#include "VtmBAL.h"

TVtmBALWeightechWT3000_ABS::TVtmBALWeightechWT3000_ABS(TVtmBAL* AOwner)
    : TVtmBALWeightechWT1000(AOwner, balWeightechWT3000_ABS, 16, 8) {}
