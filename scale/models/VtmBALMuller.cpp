/*
 * Builds the Muller model as a Rinnert reader with its flag set true.
 */
#include "VtmBALMuller.h"

#include "VtmBAL.h"

TVtmBALMuller::TVtmBALMuller(TVtmBAL* AOwner) : TVtmBALRinnert(AOwner, balMuller, true) {}
