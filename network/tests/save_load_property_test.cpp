// Save and load agree on every state the network's operations reach: what
// save writes, load accepts, saves again to the same bytes, and continues
// from exactly as the network itself does.
#include <gtest/gtest.h>

#include "network/tests/operation_driver.h"

namespace {

TEST(SaveLoadPropertyTest, EveryReachedStateLoadsAndContinues) {
  CheckSaveLoadAgreement(1, 150, 64);
}

}  // namespace
