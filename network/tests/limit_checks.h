// Checks that a network's cost follows the mediators it holds, not its
// MAX_MEDIATORS, shared by the tests of both editions. The program must
// count its allocations (bench/counting_new.h, included once).
#ifndef KAVRA_NETWORK_TESTS_LIMIT_CHECKS_H_
#define KAVRA_NETWORK_TESTS_LIMIT_CHECKS_H_

#include <gtest/gtest.h>
#include <stdio.h>

#include <memory>
#include <string>

#include "bench/counting_new.h"
#include "bench/sim_env.h"
#include "common/tests/written_by.h"
#include "network/kavra.h"

namespace limit_checks {

// What loading a network file and running cycles on it asked of the heap.
struct Cost {
  long long loadBytes = 0;
  long long loadAllocations = 0;
  long long cycleBytes = 0;
  long long cycleAllocations = 0;
  size_t mediators = 0;
};

// Loads `file` into a fresh network, sets its limit, and runs `cycles`
// cycles of the environment of configuration 0 on it.
inline Cost CostOf(const std::string& file, int maxMediators, int cycles) {
  Cost cost;
  sim::GridWorld world(7);
  std::unique_ptr<Kavra> net(new Kavra());
  long long bytes = benchalloc::bytes, allocations = benchalloc::allocations;
  FILE* fp = fmemopen(const_cast<char*>(file.data()), file.size(), "rb");
  EXPECT_TRUE(fp != NULL && net->load(fp));
  if (fp != NULL) fclose(fp);
  cost.loadBytes = benchalloc::bytes - bytes;
  cost.loadAllocations = benchalloc::allocations - allocations;
  net->MAX_MEDIATORS = maxMediators;
  bytes = benchalloc::bytes;
  allocations = benchalloc::allocations;
  for (int i = 0; i < cycles; i++) world.act(*net, net->cycle(world.sense()));
  cost.cycleBytes = benchalloc::bytes - bytes;
  cost.cycleAllocations = benchalloc::allocations - allocations;
  cost.mediators = net->mediators.size();
  return cost;
}

// A full network of configuration 0 (MAX_MEDIATORS 200), saved with its
// limit raised to a million, loaded back and run for a cycle, costs what
// the same network with its limit of 200 costs: the cycle makes the same
// mediators (it only does not prune them), and a store, a table or a loop
// sized by the limit would ask for megabytes more.
inline void ExpectCostFollowsTheMediators() {
  sim::Scenario run(0);
  while (run.cycles() < 3000) run.step();
  ASSERT_GE(run.net().mediators.size(), 150u);  // pruned to its limit
  const std::string at200 =
      WrittenBy([&run](FILE* fp) { run.net().save(fp); });
  run.net().MAX_MEDIATORS = 1000000;
  const std::string atMillion =
      WrittenBy([&run](FILE* fp) { run.net().save(fp); });
  ASSERT_NE(at200, atMillion);  // the limit is in the file

  const Cost small = CostOf(at200, 200, 1);
  const Cost large = CostOf(atMillion, 1000000, 1);
  EXPECT_LE(small.mediators, 200u);
  EXPECT_GE(large.mediators, small.mediators);
  // Loading the two files is the same work.
  EXPECT_EQ(small.loadAllocations, large.loadAllocations);
  EXPECT_LE(large.loadBytes, small.loadBytes + 1024);
  EXPECT_LE(large.cycleBytes, small.cycleBytes + 64 * 1024)
      << "small " << small.cycleBytes << " bytes, large " << large.cycleBytes;
  EXPECT_LE(large.cycleAllocations, small.cycleAllocations + 100);
}

}  // namespace limit_checks

#endif  // KAVRA_NETWORK_TESTS_LIMIT_CHECKS_H_
