// Edition 5.0: a network's cost follows the mediators it holds, not its MAX_MEDIATORS.
#include "network/tests/limit_checks.h"

namespace {

TEST(LimitTest, ACycleCostsWhatTheNetworkHoldsNotItsLimit) {
  limit_checks::ExpectCostFollowsTheMediators();
}

}  // namespace
