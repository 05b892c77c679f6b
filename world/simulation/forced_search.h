// The forced-response search: on simulated copies of a creature, a greedy
// best-first search for a sequence of responses that gets it food and
// water. Forced training makes the brain perform that sequence at the start
// of every trial.
//
// Each node is one simulated situation of the creature. Expanding a node
// tries FORWARD, RIGHT, LEFT, EAT and DRINK in that order (never WAIT): for
// each, the world is set to the node's situation, the creature's slot holds
// a copy of the node's creature, and the world step's own animateJozz,
// senseJozz and respondJozz carry the response out. Open nodes are taken
// lowest cost first, and nodes of equal cost in the order they were made.
// The cost is the cell distance to the nearest needed target plus 10000 per
// unmet need (see SearchNode::computeCost); the depth is not part of it. A
// node is not expanded again for a situation already taken off the open
// list (same cell, heading, pending move, food and water flags).
//
// The situations reached are kept in a hash set, and a new node whose
// situation was reached before is not kept: it would never be expanded
// (the earlier node, of the same cost, is taken first), nor could it end
// the search (the earlier node holds the same flags). The search thus
// expands the same nodes in the same order as one that keeps every node and
// looks its closed list through; that plain form is kept too
// (LINEAR_CLOSED_LIST), to check and measure the indexed one against.
//
// The search leaves the world as it found it: the creature in its slot, its
// state record, every mushroom's alive flag and the creature id counter.
// It ends without a path once it has expanded maxExpansions nodes, so a
// target that cannot be reached costs bounded time and memory.
#ifndef KAVRA_WORLD_SIMULATION_FORCED_SEARCH_H_
#define KAVRA_WORLD_SIMULATION_FORCED_SEARCH_H_

#include <stdint.h>

#include <utility>
#include <vector>

#include "world/geometry/pose.h"
#include "world/simulation/world.h"

// The default bound on the nodes a search expands.
const int64_t kMaxSearchExpansions = 400000;

// What a node's cost is measured against: the cells of the mushrooms and
// pools, and every set of mushroom alive flags the search has met (a node
// names its set by index).
struct SearchTargets {
  float blockSize = 0.0f;
  std::vector<std::pair<int, int>> mushroomCells;
  std::vector<std::pair<int, int>> poolCells;
  std::vector<std::vector<char>> aliveSets;
};

// One simulated situation of the creature.
struct SearchNode {
  int response = kNoResponse;  // that led here (FORWARD..DRINK); kNoResponse for the root
  int parent = -1;             // the node expanded to make this one; -1 for the root
  // The creature's cell and heading when the response was chosen, and the
  // pending move the response started.
  int cellX = 0, cellZ = 0, heading = 0;
  int upRampDirection = 0, downRampDirection = 0;
  int moveKind = MOVE_FORWARD;
  float moveRemaining = 0.0f;
  // What the simulation changes of the creature: its pose and its flags.
  Pose pose;
  bool gotFood = false, gotWater = false;
  int aliveSet = 0;    // this node's mushroom alive flags, in SearchTargets
  int depth = 0;       // 0 for the root
  int cost = -1;       // -1 until computed, or when it cannot be
  int64_t serial = 0;  // the order made, the root 0

  // Cost 0 when the creature holds food and water. Otherwise the smallest
  // cell distance (|dx| + |dz|) from the creature's cell (its position over
  // the block size, truncated) to a mushroom alive in this node when it
  // holds no food, and to a pool when it holds no water, plus 10000 for
  // each need not met. False, cost -1, when a needed kind of target is
  // missing: no mushroom alive, or no pool at all.
  bool computeCost(const SearchTargets& targets);
  // Same cell, heading, pending move and flags.
  bool sameState(const SearchNode& other) const;
};

// Whether a has the lower cost.
inline bool compareCost(const SearchNode& a, const SearchNode& b) { return a.cost < b.cost; }

// One node as the search expanded it, for comparing searches.
struct SearchExpansion {
  int cellX, cellZ, heading, moveKind;
  float moveRemaining;
  bool gotFood, gotWater;
  int depth, cost, response;
  int64_t serial;
  float x, y, z;  // the creature's position

  bool operator==(const SearchExpansion& o) const;
};

struct SearchSettings {
  enum ClosedSet {
    INDEXED,             // a hash set of the situations taken
    LINEAR_CLOSED_LIST,  // every node kept, the closed list looked through
  };
  bool sortByCost = true;  // false: nodes are taken in the order made
  int depthLimit = -1;     // nodes at this depth or deeper are not expanded; -1 none
  int64_t maxExpansions = kMaxSearchExpansions;
  ClosedSet closedSet = INDEXED;
};

// What a search did; filled anew by every search given one.
struct SearchReport {
  int64_t expanded = 0;    // nodes whose five children were made
  int64_t made = 0;        // nodes made, the root included
  int64_t kept = 0;        // nodes made and not let go as reached before
  bool exhausted = false;  // ended by maxExpansions
  // When given, each expanded node in order.
  std::vector<SearchExpansion>* expansions = nullptr;
};

// Searches for creature i: on success `path` holds the responses from the
// creature's situation to food and water, then WAIT, and true is returned;
// otherwise `path` is empty.
bool searchForcedPath(World& w, int i, std::vector<int>& path, bool sortByCost = true,
                      int depthLimit = -1);
bool searchForcedPath(World& w, int i, std::vector<int>& path, const SearchSettings& settings,
                      SearchReport* report);

#endif  // KAVRA_WORLD_SIMULATION_FORCED_SEARCH_H_
