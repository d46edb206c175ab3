#pragma once

#include "VtmBALRinnert.h"

// Muller indicators: they answer as the Rinnert do, but a weight without its closing ETX keeps
// only its digits.
class TVtmBALMuller : public TVtmBALRinnert {
public:
    explicit TVtmBALMuller(TVtmBAL* AOwner);
};
