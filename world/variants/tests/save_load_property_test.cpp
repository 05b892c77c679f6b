// Save and load agree on every state the world program's edition of the
// network reaches: what save writes as text, load accepts, saves again to
// the same text, and continues from as any network loaded from that text.
#include <gtest/gtest.h>

#include "network/tests/operation_driver.h"

namespace {

TEST(SaveLoadProperty50Test, EveryReachedStateLoadsAndContinues) {
  CheckSaveLoadAgreement(1, 80, 64);
}

}  // namespace
