// The forced-response search: on simulated copies of a creature, a greedy
// best-first search for a sequence of responses that gets it food and
// water. Forced training makes the brain perform that sequence at the start
// of every trial.
//
// Each node is one simulated situation of the creature. Expanding a node
// tries FORWARD, RIGHT, LEFT, EAT and DRINK in that order (never WAIT): the
// world is set to the node's situation, with a stand-in creature in the
// creature's slot, and the world step's own animateJozz, senseJozz and
// respondJozz carry each response out. Open nodes are taken lowest cost
// first, and nodes of equal cost in the order they were made. The cost is
// the cell distance to the nearest needed target plus 10000 per unmet need
// (see SearchNode::computeCost); the depth is not part of it. A node is not
// expanded again for a situation already taken off the open list (same
// cell, heading, pending move, food and water flags).
//
// What makes an expansion cheap, while every number stays what a search
// that simulates each child on its own copy of the creature computes:
// - Finishing the node's pending move and sensing do not depend on the
//   response tried next, so they run once per expansion, not once per
//   child; the five responses then only set the pending move and the
//   flags. The five children share the pose the move left, which the search
//   keeps as numbers (position and orientation; rates, scale and speed stay
//   the creature's) for as long as a child waits in the open list.
// - The situations reached are marked in a flat table by cell, heading,
//   pending move and flags, and a child whose situation was reached before
//   is not kept: it would never be expanded (the earlier node, of the same
//   cost, is taken first), nor could it end the search (the earlier node
//   holds the same flags).
// - Open nodes wait in one first-in first-out queue per cost.
// Memory thus grows with the situations the creature can reach on the
// terrain, which bound it; the search runs until it finds a path or has
// tried every reachable situation.
//
// The search leaves the world as it found it: the creature in its slot, its
// state record, every mushroom's alive flag and the creature id counter.
#ifndef KAVRA_WORLD_SIMULATION_FORCED_SEARCH_H_
#define KAVRA_WORLD_SIMULATION_FORCED_SEARCH_H_

#include <stdint.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "world/simulation/world.h"

class Pose;

// What a node's cost is measured against: the cells of the mushrooms and
// pools, and every set of mushroom alive flags the search has met (a node
// names its set by index).
struct SearchTargets {
  std::vector<std::pair<int, int>> mushroomCells;
  std::vector<std::pair<int, int>> poolCells;
  std::vector<std::vector<char>> aliveSets;
};

// One simulated situation of the creature.
struct SearchNode {
  int response = kNoResponse;  // that led here (FORWARD..DRINK); kNoResponse for the root
  int parent = kNoIndex;       // the node expanded to make this one; kNoIndex for the root
  // The creature's cell and heading when the response was chosen (the
  // cell holds its position), and the pending move the response started.
  int cellX = 0, cellZ = 0, heading = 0;
  int upRampDirection = 0, downRampDirection = 0;
  int moveKind = MOVE_FORWARD;
  float moveRemaining = 0.0f;
  bool gotFood = false, gotWater = false;
  int aliveSet = 0;    // this node's mushroom alive flags, in SearchTargets
  int depth = 0;       // 0 for the root
  int cost = -1;       // -1 until computed, or when it cannot be
  int64_t serial = 0;  // the order made, the root 0

  // Cost 0 when the creature holds food and water. Otherwise the smallest
  // cell distance (|dx| + |dz|) from the creature's cell to a mushroom
  // alive in this node when it holds no food, and to a pool when it holds
  // no water, plus 10000 for each need not met. False, cost -1, when a
  // needed kind of target is missing: no mushroom alive, or no pool at all.
  bool computeCost(const SearchTargets& targets);
  // Same cell, heading, pending move and flags.
  bool sameState(const SearchNode& other) const;
};

// Whether a has the lower cost.
inline bool compareCost(const SearchNode& a, const SearchNode& b) { return a.cost < b.cost; }

// One search for creature i of a world. It takes the creature out of its
// slot when made and puts everything back when destroyed.
class ForcedSearch {
 public:
  // sortByCost false takes nodes in the order made (breadth first); nodes
  // at depthLimit or deeper are not expanded, kNoLimit for no limit.
  ForcedSearch(World& w, int i, bool sortByCost, int depthLimit);
  ~ForcedSearch();
  ForcedSearch(const ForcedSearch&) = delete;
  ForcedSearch& operator=(const ForcedSearch&) = delete;

  // On success `path` holds the responses from the creature's situation to
  // food and water, then WAIT, and true is returned; otherwise `path` is
  // empty. Runs once.
  bool run(std::vector<int>& path);

 private:
  friend class ForcedSearchTestPeer;
  class Impl;

  // Told of each node as it is expanded, with the creature's pose there.
  std::function<void(const SearchNode&, const Pose&)> onExpand_;
  int64_t expanded_ = 0;  // nodes whose five children were made
  int64_t made_ = 0;      // nodes made, the root included
  int64_t kept_ = 0;      // nodes made and not let go as reached before
  std::unique_ptr<Impl> impl_;
};

// Searches for creature i (see ForcedSearch::run); false, with `path`
// empty, when there is no such creature or no terrain.
bool searchForcedPath(World& w, int i, std::vector<int>& path, bool sortByCost = true,
                      int depthLimit = kNoLimit);

#endif  // KAVRA_WORLD_SIMULATION_FORCED_SEARCH_H_
