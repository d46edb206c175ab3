#pragma once

#include "VtmBALWeightechWT1000.h"

// Weightech WT3000 ABS indicators: as the WT1000, with a 16-character record whose weight is in
// its characters 8 to 14.
class TVtmBALWeightechWT3000_ABS : public TVtmBALWeightechWT1000 {
public:
    explicit TVtmBALWeightechWT3000_ABS(TVtmBAL* AOwner);
};
