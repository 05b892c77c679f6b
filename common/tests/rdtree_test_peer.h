// What the tests read of an RDtree's private state.
#ifndef KAVRA_COMMON_TESTS_RDTREE_TEST_PEER_H_
#define KAVRA_COMMON_TESTS_RDTREE_TEST_PEER_H_

#include "common/RDtree.h"

class RDtreeTestPeer {
 public:
  // Work blocks the tree holds for reuse by its searches.
  static int searchWorkBlocks(const RDtree& t) {
    return static_cast<int>(t.srchCtl_.srchWork.size());
  }
};

#endif  // KAVRA_COMMON_TESTS_RDTREE_TEST_PEER_H_
