#include "world/simulation/forced_search.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <queue>
#include <unordered_set>

#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/objects/pool.h"
#include "world/simulation/world_step.h"
#include "world/terrain/terrain.h"

namespace {

const int kUnmetNeedCost = 10000;

int cellOf(float coordinate, float blockSize) { return static_cast<int>(coordinate / blockSize); }

// The part of a node that sameState compares, packed for hashing. A move
// remaining of -0 is stored as 0, which it equals.
struct Situation {
  int cellX, cellZ;
  uint32_t remaining;
  int heading, moveKind;
  bool food, water;

  explicit Situation(const SearchNode& n)
      : cellX(n.cellX),
        cellZ(n.cellZ),
        heading(n.heading),
        moveKind(n.moveKind),
        food(n.gotFood),
        water(n.gotWater) {
    const float r = n.moveRemaining + 0.0f;
    memcpy(&remaining, &r, sizeof remaining);
  }
  bool operator==(const Situation& o) const {
    return cellX == o.cellX && cellZ == o.cellZ && remaining == o.remaining &&
           heading == o.heading && moveKind == o.moveKind && food == o.food && water == o.water;
  }
};

struct SituationHash {
  size_t operator()(const Situation& s) const {
    uint64_t h = static_cast<uint32_t>(s.cellX);
    h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(s.cellZ);
    h = h * 0x9E3779B97F4A7C15ull + s.remaining;
    h = h * 0x9E3779B97F4A7C15ull +
        static_cast<uint32_t>((s.heading & 0xFF) | (s.moveKind & 0xFF) << 8 | s.food << 16 |
                              s.water << 17);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<size_t>(h);
  }
};

// One search run on creature i of a world: it takes the creature out of its
// slot, simulates on a stand-in and puts everything back when it ends.
class ForcedSearch {
 public:
  ForcedSearch(World& w, int i, const SearchSettings& settings, SearchReport* report)
      : w_(w),
        i_(i),
        settings_(settings),
        report_(report),
        creature_(w.jozzes[i]),
        savedState_(w.states[i]),
        savedNextId_(Jozz::nextId),
        savedAnimate_(w.animate) {
    for (const Mushroom* m : w.mushrooms) savedAlive_.push_back(m->alive ? 1 : 0);
    // A light creature (its id is given back below): the simulation reads
    // and changes only its pose and its flags, which each node sets.
    stand_.reset(new Jozz(w.terrain));
    // Training does not animate: every simulated move ends at once.
    w.animate = false;
    w.jozzes[i] = stand_.get();

    targets_.blockSize = w.terrain->blockSize;
    for (const Mushroom* m : w.mushrooms) targets_.mushroomCells.push_back(cellPair(*m));
    for (const Pool* p : w.pools) targets_.poolCells.push_back(cellPair(*p));
    targets_.aliveSets.push_back(savedAlive_);
    worldAliveSet_ = 0;
  }

  ~ForcedSearch() {
    w_.jozzes[i_] = creature_;
    w_.states[i_] = savedState_;
    for (size_t k = 0; k < w_.mushrooms.size(); k++) w_.mushrooms[k]->alive = savedAlive_[k] != 0;
    w_.animate = savedAnimate_;
    Jozz::nextId = savedNextId_;
  }

  bool run(std::vector<int>& path) {
    path.clear();
    SearchNode root = rootNode();
    const bool goOn = root.computeCost(targets_);
    made_ = 1;
    const int found = settings_.closedSet == SearchSettings::INDEXED ? runIndexed(root, goOn)
                                                                     : runLinear(root, goOn);
    if (found < 0) return false;
    for (int n = found; links_[n].parent >= 0; n = links_[n].parent) {
      path.push_back(links_[n].response);
    }
    std::reverse(path.begin(), path.end());
    path.push_back(WAIT);
    return true;
  }

 private:
  struct Link {
    int parent;
    int response;
  };
  // An open node of the indexed search: lower cost first, then the order
  // made (its link index).
  struct Open {
    int cost;
    int link;
    int slot;  // where its node waits
    // std::priority_queue keeps the largest on top.
    bool operator<(const Open& o) const { return cost != o.cost ? cost > o.cost : link > o.link; }
  };

  std::pair<int, int> cellPair(const WorldObject& o) const {
    int x, z;
    objectCell(*w_.terrain, o, &x, &z);
    return std::make_pair(x, z);
  }

  SearchNode rootNode() const {
    SearchNode root;
    root.pose = creature_->pose.clone();
    root.gotFood = creature_->gotFood;
    root.gotWater = creature_->gotWater;
    root.cellX = cellOf(root.pose.x, targets_.blockSize);
    root.cellZ = cellOf(root.pose.z, targets_.blockSize);
    float forward[3];
    creature_->getForward(forward);
    float yaw;
    root.heading = headingOfForward(forward, &yaw);
    root.upRampDirection = root.heading;
    root.downRampDirection = behind(root.heading);
    root.moveKind = savedState_.moveKind;
    root.moveRemaining = savedState_.moveRemaining;
    root.aliveSet = 0;
    return root;
  }

  bool expandable(const SearchNode& n) const {
    return settings_.depthLimit == -1 || n.depth < settings_.depthLimit;
  }

  bool mayExpandMore() {
    if (expanded_ < settings_.maxExpansions) return true;
    if (report_ != nullptr) report_->exhausted = true;
    return false;
  }

  void noteExpansion(const SearchNode& n) {
    expanded_++;
    if (report_ == nullptr || report_->expansions == nullptr) return;
    SearchExpansion e;
    e.cellX = n.cellX;
    e.cellZ = n.cellZ;
    e.heading = n.heading;
    e.moveKind = n.moveKind;
    e.moveRemaining = n.moveRemaining;
    e.gotFood = n.gotFood;
    e.gotWater = n.gotWater;
    e.depth = n.depth;
    e.cost = n.cost;
    e.response = n.response;
    e.serial = n.serial;
    e.x = n.pose.x;
    e.y = n.pose.y;
    e.z = n.pose.z;
    report_->expansions->push_back(e);
  }

  void finish(size_t kept) {
    if (report_ == nullptr) return;
    report_->expanded = expanded_;
    report_->made = made_;
    report_->kept = static_cast<int64_t>(kept);
  }

  // The child that response r makes from node n: the world is put in n's
  // situation with the stand-in in the creature's slot, and the step's own
  // operations finish n's pending move, sense and carry out r.
  void makeChild(const SearchNode& n, int nIndex, int r, SearchNode& child) {
    Jozz& stand = *stand_;
    stand.pose = n.pose.clone();
    stand.gotFood = n.gotFood;
    stand.gotWater = n.gotWater;
    JozzState& s = w_.states[i_];
    s.moveKind = n.moveKind;
    s.moveRemaining = n.moveRemaining;
    setWorldAlive(n.aliveSet);

    animateJozz(w_, i_);
    senseJozz(w_, i_);
    respondJozz(w_, i_, r);

    child.response = r;
    child.parent = nIndex;
    child.cellX = s.cellX;
    child.cellZ = s.cellZ;
    child.heading = s.heading;
    child.upRampDirection = s.upRampDirection;
    child.downRampDirection = s.downRampDirection;
    child.moveKind = s.moveKind;
    child.moveRemaining = s.moveRemaining;
    child.pose = stand.pose;
    child.gotFood = stand.gotFood;
    child.gotWater = stand.gotWater;
    child.depth = n.depth + 1;
    // Only an EAT that gave food kills mushrooms.
    child.aliveSet = r == EAT && !n.gotFood && stand.gotFood ? worldAliveSetNow() : n.aliveSet;
    child.cost = -1;
    child.serial = made_++;
  }

  void setWorldAlive(int set) {
    if (set == worldAliveSet_) return;
    const std::vector<char>& flags = targets_.aliveSets[set];
    for (size_t k = 0; k < flags.size(); k++) w_.mushrooms[k]->alive = flags[k] != 0;
    worldAliveSet_ = set;
  }

  // The set the world's alive flags now hold, added when new.
  int worldAliveSetNow() {
    std::vector<char> flags;
    flags.reserve(w_.mushrooms.size());
    for (const Mushroom* m : w_.mushrooms) flags.push_back(m->alive ? 1 : 0);
    std::vector<std::vector<char>>& sets = targets_.aliveSets;
    int set = static_cast<int>(std::find(sets.begin(), sets.end(), flags) - sets.begin());
    if (set == static_cast<int>(sets.size())) sets.push_back(flags);
    worldAliveSet_ = set;
    return set;
  }

  // The search as plainly stated: every node kept, the open list sorted
  // whole (stably) after each expansion, the closed list looked through.
  int runLinear(const SearchNode& root, bool goOn) {
    std::vector<SearchNode> nodes(1, root);
    std::vector<int> open(1, 0), closed;
    size_t head = 0;  // open[head..] is the open list
    int found = -1;
    while (head < open.size() && goOn) {
      const int n = open[head++];
      if (nodes[n].gotFood && nodes[n].gotWater) {
        closed.push_back(n);
        found = n;
        break;
      }
      bool canExpand = expandable(nodes[n]);
      for (size_t k = 0; canExpand && k < closed.size(); k++) {
        if (nodes[closed[k]].sameState(nodes[n])) canExpand = false;
      }
      closed.push_back(n);
      if (canExpand) {
        if (!mayExpandMore()) break;
        noteExpansion(nodes[n]);
        for (int r = FORWARD; r <= DRINK; r++) {
          SearchNode child;
          makeChild(nodes[n], n, r, child);
          goOn = child.computeCost(targets_);
          nodes.push_back(child);
          open.push_back(static_cast<int>(nodes.size()) - 1);
        }
      }
      if (settings_.sortByCost) {
        std::stable_sort(open.begin() + head, open.end(),
                         [&nodes](int a, int b) { return compareCost(nodes[a], nodes[b]); });
      }
    }
    links_.reserve(nodes.size());
    for (const SearchNode& node : nodes) links_.push_back(Link{node.parent, node.response});
    finish(nodes.size());
    return found;
  }

  // The same search with the situations reached in a hash set: a node whose
  // situation was reached before is not kept, and an expanded node's data
  // is let go, only its link staying for the path.
  int runIndexed(const SearchNode& root, bool goOn) {
    std::unordered_set<Situation, SituationHash> reached;
    std::priority_queue<Open> open;
    std::vector<SearchNode> slots;
    std::vector<int> freeSlots;
    auto keep = [&](const SearchNode& node) {
      int slot;
      if (freeSlots.empty()) {
        slot = static_cast<int>(slots.size());
        slots.push_back(node);
      } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
        slots[slot] = node;
      }
      links_.push_back(Link{node.parent, node.response});
      open.push(Open{settings_.sortByCost ? node.cost : 0, static_cast<int>(links_.size()) - 1,
                     slot});
    };
    reached.insert(Situation(root));
    keep(root);
    int found = -1;
    SearchNode n;
    while (!open.empty() && goOn) {
      const Open top = open.top();
      open.pop();
      n = slots[top.slot];
      freeSlots.push_back(top.slot);
      if (n.gotFood && n.gotWater) {
        found = top.link;
        break;
      }
      if (!expandable(n)) continue;
      if (!mayExpandMore()) break;
      noteExpansion(n);
      for (int r = FORWARD; r <= DRINK; r++) {
        SearchNode child;
        makeChild(n, top.link, r, child);
        goOn = child.computeCost(targets_);
        if (reached.insert(Situation(child)).second) keep(child);
      }
    }
    finish(links_.size());
    return found;
  }

  World& w_;
  const int i_;
  const SearchSettings settings_;
  SearchReport* const report_;
  Jozz* const creature_;
  const JozzState savedState_;
  std::vector<char> savedAlive_;
  const int savedNextId_;
  const bool savedAnimate_;
  std::unique_ptr<Jozz> stand_;  // stands in the creature's slot
  SearchTargets targets_;
  int worldAliveSet_;  // the set the world's mushrooms hold now
  std::vector<Link> links_;
  int64_t expanded_ = 0;
  int64_t made_ = 0;
};

}  // namespace

bool SearchNode::computeCost(const SearchTargets& targets) {
  cost = -1;
  if (gotFood && gotWater) {
    cost = 0;
    return true;
  }
  const int x = cellOf(pose.x, targets.blockSize);
  const int z = cellOf(pose.z, targets.blockSize);
  int best = -1;
  auto consider = [&](const std::pair<int, int>& cell) {
    const int d = abs(cell.first - x) + abs(cell.second - z);
    if (best == -1 || d < best) best = d;
  };
  if (!gotFood) {
    const std::vector<char>& alive = targets.aliveSets[aliveSet];
    bool any = false;
    for (size_t k = 0; k < targets.mushroomCells.size(); k++) {
      if (alive[k] == 0) continue;
      any = true;
      consider(targets.mushroomCells[k]);
    }
    if (!any) return false;
  }
  if (!gotWater) {
    if (targets.poolCells.empty()) return false;
    for (const std::pair<int, int>& cell : targets.poolCells) consider(cell);
  }
  cost = best + (gotFood ? 0 : kUnmetNeedCost) + (gotWater ? 0 : kUnmetNeedCost);
  return true;
}

bool SearchNode::sameState(const SearchNode& other) const {
  return cellX == other.cellX && cellZ == other.cellZ && heading == other.heading &&
         moveKind == other.moveKind && moveRemaining == other.moveRemaining &&
         gotFood == other.gotFood && gotWater == other.gotWater;
}

bool SearchExpansion::operator==(const SearchExpansion& o) const {
  return cellX == o.cellX && cellZ == o.cellZ && heading == o.heading && moveKind == o.moveKind &&
         moveRemaining == o.moveRemaining && gotFood == o.gotFood && gotWater == o.gotWater &&
         depth == o.depth && cost == o.cost && response == o.response && serial == o.serial &&
         x == o.x && y == o.y && z == o.z;
}

bool searchForcedPath(World& w, int i, std::vector<int>& path, const SearchSettings& settings,
                      SearchReport* report) {
  path.clear();
  if (report != nullptr) {
    std::vector<SearchExpansion>* expansions = report->expansions;
    *report = SearchReport();
    report->expansions = expansions;
    if (expansions != nullptr) expansions->clear();
  }
  if (i < 0 || i >= static_cast<int>(w.jozzes.size()) || w.terrain == nullptr) return false;
  ForcedSearch search(w, i, settings, report);
  return search.run(path);
}

bool searchForcedPath(World& w, int i, std::vector<int>& path, bool sortByCost, int depthLimit) {
  SearchSettings settings;
  settings.sortByCost = sortByCost;
  settings.depthLimit = depthLimit;
  return searchForcedPath(w, i, path, settings, nullptr);
}
