#include "world/simulation/forced_search.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <unordered_set>

#include "world/geometry/pose.h"
#include "world/objects/jozz.h"
#include "world/objects/mushroom.h"
#include "world/objects/pool.h"
#include "world/simulation/world_step.h"
#include "world/terrain/terrain.h"

namespace {

const int kUnmetNeedCost = 10000;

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

// The situations reached. A situation on the terrain with one of the
// pending moves a response leaves (a forward move of one of the four
// lengths or none, a turn of kTurnDegrees or none) is a bit of a flat
// table, 128 bits a cell: 4 headings x 8 pending moves x 2 flags x 2
// flags. The table is held in tiles of 16 x 16 cells, each made when the
// search first reaches it, so that a search that stays in a corridor of a
// large terrain takes little of it. Any other situation (the root's move,
// taken from the creature's state, can be anything the world file holds)
// goes into a hash set.
class SituationTable {
 public:
  explicit SituationTable(const Terrain& t) : width_(t.width), depth_(t.depth) {
    const float b = t.blockSize;
    forward_[0] = 0.0f;
    forward_[1] = b;
    forward_[2] = kLandingRampRun * b;
    forward_[3] = kRampRun * b;
    tilesAlongZ_ = (depth_ + kTileCells - 1) / kTileCells;
    const size_t tilesAlongX = (static_cast<size_t>(width_) + kTileCells - 1) / kTileCells;
    tiles_.resize(tilesAlongX * tilesAlongZ_);
  }

  // Marks the node's situation; true when it was not marked before.
  bool insert(const SearchNode& n) {
    const int move = moveIndex(n.moveKind, n.moveRemaining);
    if (move < 0 || n.cellX < 0 || n.cellX >= width_ || n.cellZ < 0 || n.cellZ >= depth_ ||
        n.heading < 0 || n.heading > 3) {
      // A move remaining that is not a number equals no other.
      if (n.moveRemaining != n.moveRemaining) return true;
      return others_.insert(Situation(n)).second;
    }
    std::unique_ptr<uint64_t[]>& tile =
        tiles_[static_cast<size_t>(n.cellX / kTileCells) * tilesAlongZ_ + n.cellZ / kTileCells];
    if (tile == nullptr) tile.reset(new uint64_t[kTileCells * kTileCells * kWordsPerCell]());
    const int cell = (n.cellX % kTileCells) * kTileCells + n.cellZ % kTileCells;
    const int bit = ((n.heading * kMoves + move) << 2) | (n.gotFood ? 2 : 0) | (n.gotWater ? 1 : 0);
    uint64_t& word = tile[cell * kWordsPerCell + (bit >> 6)];
    const uint64_t mask = uint64_t(1) << (bit & 63);
    if ((word & mask) != 0) return false;
    word |= mask;
    return true;
  }

 private:
  static const int kMoves = 8;
  static const int kWordsPerCell = 2;
  static const int kTileCells = 16;  // along each side

  int moveIndex(int kind, float remaining) const {
    if (kind == MOVE_FORWARD) {
      for (int k = 0; k < 4; k++) {
        if (remaining == forward_[k]) return k;
      }
      return -1;
    }
    if (kind != MOVE_RIGHT && kind != MOVE_LEFT) return -1;
    const int base = kind == MOVE_RIGHT ? 4 : 6;
    if (remaining == 0.0f) return base;
    if (remaining == kTurnDegrees) return base + 1;
    return -1;
  }

  int width_, depth_;
  float forward_[4];
  size_t tilesAlongZ_;
  std::vector<std::unique_ptr<uint64_t[]>> tiles_;
  std::unordered_set<Situation, SituationHash> others_;
};

}  // namespace

class ForcedSearch::Impl {
 public:
  Impl(ForcedSearch& owner, World& w, int i, bool sortByCost, int depthLimit)
      : owner_(owner),
        w_(w),
        i_(i),
        sortByCost_(sortByCost),
        depthLimit_(depthLimit),
        creature_(w.jozzes[i].get()),
        savedState_(w.states[i]),
        savedNextId_(Jozz::nextId),
        savedAnimate_(w.animate),
        reached_(*w.terrain) {
    for (const auto& m : w.mushrooms) savedAlive_.push_back(m->alive ? 1 : 0);
    // A light creature (its id is given back below): the simulation reads
    // and changes only its pose and its flags, which each expansion sets.
    stand_ = new Jozz(w.terrain.get());
    // Training does not animate: every simulated move ends at once.
    w.animate = false;
    held_ = std::move(w.jozzes[i]);
    w.jozzes[i].reset(stand_);

    for (const auto& m : w.mushrooms) targets_.mushroomCells.push_back(cellPair(*m));
    for (const auto& p : w.pools) targets_.poolCells.push_back(cellPair(*p));
    targets_.aliveSets.push_back(savedAlive_);
    worldAliveSet_ = 0;
    rootPose_ = creature_->pose.clone();
  }

  ~Impl() {
    w_.jozzes[i_] = std::move(held_);  // the stand-in goes
    w_.states[i_] = savedState_;
    for (size_t k = 0; k < w_.mushrooms.size(); k++) w_.mushrooms[k]->alive = savedAlive_[k] != 0;
    w_.animate = savedAnimate_;
    Jozz::nextId = savedNextId_;
  }

  // The link of the node that ended the search, or -1.
  int search() {
    SearchNode root = rootNode();
    bool goOn = root.computeCost(targets_);
    owner_.made_ = 1;
    reached_.insert(root);
    keep(root, storePose(rootPose_));
    while (open_.size() > 0 && goOn) {
      const Open n = open_.pop();
      if (n.gotFood && n.gotWater) return n.link;
      if (depthLimit_ != kNoLimit && n.depth >= depthLimit_) {
        releasePose(n.pose);
        continue;
      }
      goOn = expand(n);
    }
    return -1;
  }

  void path(int link, std::vector<int>& out) const {
    for (int n = link; parents_[n] >= 0; n = parents_[n]) out.push_back(responses_[n]);
    std::reverse(out.begin(), out.end());
    out.push_back(WAIT);
  }

 private:
  // What an open node needs to be expanded.
  struct Open {
    int64_t serial;
    int link;   // into parents_ and responses_
    int pose;   // into poses_: the creature's pose in this node
    int depth;
    int aliveSet;
    float moveRemaining;
    int moveKind;
    int cost;
    bool gotFood, gotWater;
  };

  // Open nodes by cost, each cost's in the order made.
  class OpenQueue {
   public:
    void push(int key, const Open& n) {
      buckets_[key].nodes.push_back(n);
      size_++;
    }
    Open pop() {
      auto lowest = buckets_.begin();
      Bucket& b = lowest->second;
      const Open n = b.nodes[b.head++];
      if (b.head == b.nodes.size()) {
        buckets_.erase(lowest);
      } else if (b.head >= 4096 && b.head * 2 >= b.nodes.size()) {
        b.nodes.erase(b.nodes.begin(), b.nodes.begin() + static_cast<ptrdiff_t>(b.head));
        b.head = 0;
      }
      size_--;
      return n;
    }
    size_t size() const { return size_; }

   private:
    struct Bucket {
      std::vector<Open> nodes;
      size_t head = 0;  // nodes before it are taken
    };
    std::map<int, Bucket> buckets_;  // by cost; none empty
    size_t size_ = 0;
  };

  // A pose as the numbers that change during the search: the position and
  // the orientation. The rates, scale and speed are the creature's
  // throughout, and a pose taken up again starts its composition count at
  // 0, as a copy made by Pose::clone does.
  struct PoseNumbers {
    float x, y, z;
    float q[4];
    int users;  // open nodes in this pose
  };

  std::pair<int, int> cellPair(const WorldObject& o) const {
    int x, z;
    objectCell(*w_.terrain, o, &x, &z);
    return std::make_pair(x, z);
  }

  SearchNode rootNode() const {
    SearchNode root;
    int x, z;
    objectCell(*w_.terrain, *creature_, &x, &z);
    root.cellX = x;
    root.cellZ = z;
    root.gotFood = creature_->gotFood;
    root.gotWater = creature_->gotWater;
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

  int storePose(const Pose& p) {
    int k;
    if (freePoses_.empty()) {
      k = static_cast<int>(poses_.size());
      poses_.emplace_back();
    } else {
      k = freePoses_.back();
      freePoses_.pop_back();
    }
    PoseNumbers& n = poses_[k];
    n.x = p.x;
    n.y = p.y;
    n.z = p.z;
    n.q[0] = p.orientation.x;
    n.q[1] = p.orientation.y;
    n.q[2] = p.orientation.z;
    n.q[3] = p.orientation.w;
    n.users = 0;
    return k;
  }

  void releasePose(int k) {
    if (--poses_[k].users == 0) freePoses_.push_back(k);
  }

  // The stand-in takes up the pose of open node n.
  void loadPose(const Open& n) {
    Pose& p = stand_->pose;
    p = rootPose_;
    if (n.link == 0) return;  // the root, in the creature's own pose
    const PoseNumbers& k = poses_[n.pose];
    p.x = k.x;
    p.y = k.y;
    p.z = k.z;
    p.orientation.x = k.q[0];
    p.orientation.y = k.q[1];
    p.orientation.z = k.q[2];
    p.orientation.w = k.q[3];
    p.rebuildRotation();
  }

  void keep(const SearchNode& node, int pose) {
    Open n;
    n.serial = node.serial;
    n.link = static_cast<int>(parents_.size());
    n.pose = pose;
    n.depth = node.depth;
    n.aliveSet = node.aliveSet;
    n.moveRemaining = node.moveRemaining;
    n.moveKind = node.moveKind;
    n.cost = node.cost;
    n.gotFood = node.gotFood;
    n.gotWater = node.gotWater;
    parents_.push_back(node.parent);
    responses_.push_back(static_cast<signed char>(node.response));
    poses_[pose].users++;
    open_.push(sortByCost_ ? node.cost : 0, n);
    owner_.kept_++;
  }

  // Makes the five children of open node n and keeps those whose situation
  // is new. Returns whether the cost of the last child made was computable.
  bool expand(const Open& n) {
    Jozz& stand = *stand_;
    JozzState& s = w_.states[i_];
    loadPose(n);
    releasePose(n.pose);
    stand.gotFood = n.gotFood;
    stand.gotWater = n.gotWater;
    s.moveKind = n.moveKind;
    s.moveRemaining = n.moveRemaining;
    setWorldAlive(n.aliveSet);
    if (owner_.onExpand_) owner_.onExpand_(asNode(n, s), stand.pose);
    owner_.expanded_++;

    // The pending move ends, and the creature senses, alike for every
    // response; the pose it leaves is every child's.
    animateJozz(w_, i_);
    senseJozz(w_, i_);
    const int kindAfter = s.moveKind;
    const float remainingAfter = s.moveRemaining;
    const int pose = storePose(stand.pose);
    bool goOn = true;
    for (int r = FORWARD; r <= DRINK; r++) {
      stand.gotFood = n.gotFood;
      stand.gotWater = n.gotWater;
      s.moveKind = kindAfter;
      s.moveRemaining = remainingAfter;
      setWorldAlive(n.aliveSet);
      respondJozz(w_, i_, r);

      SearchNode child;
      child.response = r;
      child.parent = n.link;
      child.cellX = s.cellX;
      child.cellZ = s.cellZ;
      child.heading = s.heading;
      child.upRampDirection = s.upRampDirection;
      child.downRampDirection = s.downRampDirection;
      child.moveKind = s.moveKind;
      child.moveRemaining = s.moveRemaining;
      child.gotFood = stand.gotFood;
      child.gotWater = stand.gotWater;
      child.depth = n.depth + 1;
      // Only an EAT that gave food kills mushrooms.
      child.aliveSet = r == EAT && !n.gotFood && stand.gotFood ? worldAliveSetNow() : n.aliveSet;
      child.serial = owner_.made_++;
      goOn = child.computeCost(targets_);
      if (reached_.insert(child)) keep(child, pose);
    }
    if (poses_[pose].users == 0) freePoses_.push_back(pose);
    return goOn;
  }

  // The node that open node n stands for, the stand-in in its pose and the
  // state record holding its pending move: its cell and heading are those
  // of the pose, as when it was made.
  SearchNode asNode(const Open& n, const JozzState& s) const {
    SearchNode node;
    node.response = responses_[n.link];
    node.parent = parents_[n.link];
    float forward[3];
    stand_->getForward(forward);
    float yaw;
    int x, z;
    objectCell(*w_.terrain, *stand_, &x, &z);
    node.cellX = x;
    node.cellZ = z;
    node.heading = headingOfForward(forward, &yaw);
    node.upRampDirection = node.heading;
    node.downRampDirection = behind(node.heading);
    node.moveKind = s.moveKind;
    node.moveRemaining = s.moveRemaining;
    node.gotFood = n.gotFood;
    node.gotWater = n.gotWater;
    node.aliveSet = n.aliveSet;
    node.depth = n.depth;
    node.cost = n.cost;
    node.serial = n.serial;
    return node;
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
    for (const auto& m : w_.mushrooms) flags.push_back(m->alive ? 1 : 0);
    std::vector<std::vector<char>>& sets = targets_.aliveSets;
    int set = static_cast<int>(std::find(sets.begin(), sets.end(), flags) - sets.begin());
    if (set == static_cast<int>(sets.size())) sets.push_back(flags);
    worldAliveSet_ = set;
    return set;
  }

  ForcedSearch& owner_;
  World& w_;
  const int i_;
  const bool sortByCost_;
  const int depthLimit_;
  Jozz* const creature_;  // held_ while the stand-in takes its slot
  const JozzState savedState_;
  std::vector<char> savedAlive_;
  const int savedNextId_;
  const bool savedAnimate_;
  std::unique_ptr<Jozz> held_;
  Jozz* stand_;    // stands in the creature's slot, which owns it
  Pose rootPose_;                // the creature's, with a composition count of 0
  SearchTargets targets_;
  int worldAliveSet_;  // the set the world's mushrooms hold now
  SituationTable reached_;
  OpenQueue open_;
  std::vector<PoseNumbers> poses_;
  std::vector<int> freePoses_;
  // Every node kept: the node it was made from and the response that made
  // it. They grow by blocks, never copied whole.
  std::deque<int> parents_;
  std::deque<signed char> responses_;
};

ForcedSearch::ForcedSearch(World& w, int i, bool sortByCost, int depthLimit)
    : impl_(new Impl(*this, w, i, sortByCost, depthLimit)) {}

ForcedSearch::~ForcedSearch() = default;

bool ForcedSearch::run(std::vector<int>& path) {
  path.clear();
  if (impl_ == nullptr) return false;
  const int found = impl_->search();
  if (found >= 0) impl_->path(found, path);
  impl_.reset();  // the world as it was
  return found >= 0;
}

bool SearchNode::computeCost(const SearchTargets& targets) {
  cost = -1;
  if (gotFood && gotWater) {
    cost = 0;
    return true;
  }
  int best = -1;
  auto consider = [&](const std::pair<int, int>& cell) {
    const int d = abs(cell.first - cellX) + abs(cell.second - cellZ);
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

bool searchForcedPath(World& w, int i, std::vector<int>& path, bool sortByCost, int depthLimit) {
  path.clear();
  if (i < 0 || i >= static_cast<int>(w.jozzes.size()) || w.terrain == nullptr) return false;
  ForcedSearch search(w, i, sortByCost, depthLimit);
  return search.run(path);
}
