// The forced-response search as plainly stated, for tests to check the
// library's search against: every node made is kept with its own copy of
// the creature's pose; each child is made on its own, by putting the world
// in its parent's situation (the stand-in creature takes a copy of the
// parent's pose and flags) and running animateJozz, senseJozz and
// respondJozz for that one response; the cost is measured from the cell of
// the child's position; the open list is kept sorted by cost, stably, so
// that nodes of equal cost stay in the order made; and the closed list is
// looked through, node by node, for one in the same situation.
//
// With `hashedClosedList` the closed list is looked up by situation instead:
// the same answers, in time for the large worlds.
#ifndef KAVRA_WORLD_TESTS_PLAIN_FORCED_SEARCH_H_
#define KAVRA_WORLD_TESTS_PLAIN_FORCED_SEARCH_H_

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "world/geometry/pose.h"
#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/objects/pool.h"
#include "world/simulation/forced_search.h"
#include "world/simulation/world_step.h"
#include "world/terrain/terrain.h"

// A node as a search expanded it, with the creature's pose there (its
// composition count set to 0, as a search's copy starts it); equal when
// every field but the parent's index holds the same bits.
struct SearchExpansion {
  SearchNode node;
  Pose pose;

  SearchExpansion(const SearchNode& n, const Pose& p) : node(n), pose(p.clone()) {}
  bool operator==(const SearchExpansion& o) const {
    const SearchNode& a = node;
    const SearchNode& b = o.node;
    return a.response == b.response && a.cellX == b.cellX && a.cellZ == b.cellZ &&
           a.heading == b.heading && a.upRampDirection == b.upRampDirection &&
           a.downRampDirection == b.downRampDirection && a.moveKind == b.moveKind &&
           memcmp(&a.moveRemaining, &b.moveRemaining, sizeof(float)) == 0 &&
           a.gotFood == b.gotFood && a.gotWater == b.gotWater && a.aliveSet == b.aliveSet &&
           a.depth == b.depth && a.cost == b.cost && a.serial == b.serial &&
           memcmp(&pose, &o.pose, sizeof(Pose)) == 0;
  }
};

struct PlainSearch {
  bool sortByCost = true;
  int depthLimit = -1;
  bool hashedClosedList = false;
  std::vector<SearchExpansion>* trace = nullptr;  // when given, each node expanded

  // Filled by run.
  int64_t expanded = 0;
  int64_t made = 0;

  // The search for creature i; leaves the world as it found it.
  bool run(World& w, int i, std::vector<int>& path) {
    path.clear();
    expanded = made = 0;
    if (trace != nullptr) trace->clear();
    if (i < 0 || i >= static_cast<int>(w.jozzes.size()) || w.terrain == nullptr) return false;
    Jozz* const creature = w.jozzes[i].get();
    const JozzState savedState = w.states[i];
    std::vector<char> savedAlive;
    for (const auto& m : w.mushrooms) savedAlive.push_back(m->alive ? 1 : 0);
    const int savedNextId = Jozz::nextId;
    const bool savedAnimate = w.animate;
    Jozz* const stand = new Jozz(w.terrain.get());  // owned by the creature's slot
    std::unique_ptr<Jozz> held = std::move(w.jozzes[i]);
    w.animate = false;
    w.jozzes[i].reset(stand);

    SearchTargets targets;
    for (const auto& m : w.mushrooms) targets.mushroomCells.push_back(cellOf(w, *m));
    for (const auto& p : w.pools) targets.poolCells.push_back(cellOf(w, *p));
    targets.aliveSets.push_back(savedAlive);

    Node root;
    root.pose = creature->pose.clone();
    const std::pair<int, int> cell = cellOf(w, *creature);
    root.node.cellX = cell.first;
    root.node.cellZ = cell.second;
    float forward[3], yaw;
    creature->getForward(forward);
    root.node.heading = headingOfForward(forward, &yaw);
    root.node.upRampDirection = root.node.heading;
    root.node.downRampDirection = behind(root.node.heading);
    root.node.moveKind = savedState.moveKind;
    root.node.moveRemaining = savedState.moveRemaining;
    root.node.gotFood = creature->gotFood;
    root.node.gotWater = creature->gotWater;
    bool goOn = costOf(w, targets, root);
    nodes_.assign(1, root);
    made = 1;

    std::vector<int> open(1, 0), closed;
    size_t head = 0;  // open[head..] is the open list
    int found = -1;
    while (head < open.size() && goOn) {
      const int n = open[head++];
      if (nodes_[n].node.gotFood && nodes_[n].node.gotWater) {
        closed.push_back(n);
        found = n;
        break;
      }
      const bool seen = inClosedList(closed, n);
      const bool canExpand = (depthLimit == -1 || nodes_[n].node.depth < depthLimit) && !seen;
      closed.push_back(n);
      if (!canExpand) continue;
      expanded++;
      if (trace != nullptr) trace->push_back(SearchExpansion(nodes_[n].node, nodes_[n].pose));
      const size_t firstChild = open.size();
      for (int r = FORWARD; r <= DRINK; r++) {
        Node child = makeChild(w, i, *stand, targets, n, r);
        goOn = costOf(w, targets, child);
        nodes_.push_back(child);
        open.push_back(static_cast<int>(nodes_.size()) - 1);
      }
      if (sortByCost) {
        // The open list was sorted: a stable sort of it with the children
        // appended is the stable merge of the two.
        auto byCost = [this](int a, int b) { return compareCost(nodes_[a].node, nodes_[b].node); };
        std::stable_sort(open.begin() + firstChild, open.end(), byCost);
        std::inplace_merge(open.begin() + head, open.begin() + firstChild, open.end(), byCost);
      }
    }
    if (found >= 0) {
      for (int n = found; nodes_[n].node.parent >= 0; n = nodes_[n].node.parent) {
        path.push_back(nodes_[n].node.response);
      }
      std::reverse(path.begin(), path.end());
      path.push_back(WAIT);
    }
    nodes_.clear();
    closedSet_.clear();
    w.jozzes[i] = std::move(held);
    w.states[i] = savedState;
    for (size_t k = 0; k < w.mushrooms.size(); k++) w.mushrooms[k]->alive = savedAlive[k] != 0;
    w.animate = savedAnimate;
    Jozz::nextId = savedNextId;
    return found >= 0;
  }

 private:
  struct Node {
    SearchNode node;
    Pose pose;
  };

  static std::pair<int, int> cellOf(const World& w, const WorldObject& o) {
    float p[3];
    o.getPosition(p);
    return std::make_pair(static_cast<int>(p[0] / w.terrain->blockSize),
                          static_cast<int>(p[2] / w.terrain->blockSize));
  }

  // The cost, from the cell that holds the node's position.
  static bool costOf(const World& w, const SearchTargets& targets, Node& n) {
    SearchNode measured = n.node;
    const std::pair<int, int> cell = cellOf(w, n);
    measured.cellX = cell.first;
    measured.cellZ = cell.second;
    const bool computed = measured.computeCost(targets);
    n.node.cost = measured.cost;
    return computed;
  }
  static std::pair<int, int> cellOf(const World& w, const Node& n) {
    return std::make_pair(static_cast<int>(n.pose.x / w.terrain->blockSize),
                          static_cast<int>(n.pose.z / w.terrain->blockSize));
  }

  Node makeChild(World& w, int i, Jozz& stand, SearchTargets& targets, int parent, int r) {
    const Node& n = nodes_[parent];
    stand.pose = n.pose.clone();
    stand.gotFood = n.node.gotFood;
    stand.gotWater = n.node.gotWater;
    JozzState& s = w.states[i];
    s.moveKind = n.node.moveKind;
    s.moveRemaining = n.node.moveRemaining;
    const std::vector<char>& alive = targets.aliveSets[n.node.aliveSet];
    for (size_t k = 0; k < w.mushrooms.size(); k++) w.mushrooms[k]->alive = alive[k] != 0;

    animateJozz(w, i);
    senseJozz(w, i);
    respondJozz(w, i, r);

    Node child;
    child.node.response = r;
    child.node.parent = parent;
    child.node.cellX = s.cellX;
    child.node.cellZ = s.cellZ;
    child.node.heading = s.heading;
    child.node.upRampDirection = s.upRampDirection;
    child.node.downRampDirection = s.downRampDirection;
    child.node.moveKind = s.moveKind;
    child.node.moveRemaining = s.moveRemaining;
    child.node.gotFood = stand.gotFood;
    child.node.gotWater = stand.gotWater;
    child.node.depth = n.node.depth + 1;
    child.node.serial = made++;
    child.pose = stand.pose;
    std::vector<char> flags;
    for (const auto& m : w.mushrooms) flags.push_back(m->alive ? 1 : 0);
    std::vector<std::vector<char>>& sets = targets.aliveSets;
    const auto set = std::find(sets.begin(), sets.end(), flags);
    child.node.aliveSet = static_cast<int>(set - sets.begin());
    if (set == sets.end()) sets.push_back(flags);
    return child;
  }

  bool inClosedList(const std::vector<int>& closed, int n) {
    const SearchNode& node = nodes_[n].node;
    if (!hashedClosedList) {
      for (int k : closed) {
        if (nodes_[k].node.sameState(node)) return true;
      }
      return false;
    }
    // The closed list holds every node taken before; n joins it next.
    float remaining = node.moveRemaining + 0.0f;
    uint32_t bits;
    memcpy(&bits, &remaining, sizeof bits);
    return !closedSet_
                .insert(std::make_tuple(node.cellX, node.cellZ, node.heading, node.moveKind, bits,
                                        node.gotFood, node.gotWater))
                .second;
  }

  std::vector<Node> nodes_;
  std::set<std::tuple<int, int, int, int, uint32_t, bool, bool>> closedSet_;
};

#endif  // KAVRA_WORLD_TESTS_PLAIN_FORCED_SEARCH_H_
