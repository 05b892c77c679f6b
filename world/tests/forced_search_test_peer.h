// Reaches into a ForcedSearch for tests: the nodes it expands, in order,
// and how many it made, kept and expanded.
#ifndef KAVRA_WORLD_TESTS_FORCED_SEARCH_TEST_PEER_H_
#define KAVRA_WORLD_TESTS_FORCED_SEARCH_TEST_PEER_H_

#include <stdint.h>

#include <vector>

#include "world/simulation/forced_search.h"
#include "world/tests/plain_forced_search.h"

class ForcedSearchTestPeer {
 public:
  struct Counts {
    int64_t expanded = 0;
    int64_t made = 0;
    int64_t kept = 0;
  };

  // searchForcedPath, telling `trace` (when given) of each node expanded
  // and `counts` (when given) what the search did.
  static bool search(World& w, int i, std::vector<int>& path, bool sortByCost = true,
                     int depthLimit = -1, std::vector<SearchExpansion>* trace = nullptr,
                     Counts* counts = nullptr) {
    path.clear();
    if (trace != nullptr) trace->clear();
    ForcedSearch search(w, i, sortByCost, depthLimit);
    if (trace != nullptr) {
      search.onExpand_ = [trace](const SearchNode& n, const Pose& p) {
        trace->push_back(SearchExpansion(n, p));
      };
    }
    const bool found = search.run(path);
    if (counts != nullptr) {
      counts->expanded = search.expanded_;
      counts->made = search.made_;
      counts->kept = search.kept_;
    }
    return found;
  }
};

#endif  // KAVRA_WORLD_TESTS_FORCED_SEARCH_TEST_PEER_H_
