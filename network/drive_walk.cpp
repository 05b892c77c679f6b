// The drive graph's walk: every seed in the network's order, each followed
// step by step with one record of need changes per depth.
#include <stddef.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <vector>

#include "common/edition.h"
#include "network/drive_graph.h"
#include "network/negligible.h"
#include "network/worker_pool.h"

namespace {

// The need changes of a record held in registers: a double for one need
// (the walk of any number of needs does not use them), a vector of two for
// two needs. Every operation works lane by lane with the operations and
// rounding of the scalar code.
template <int kNeeds>
struct Lanes {
  using V = double;
  static V load(const double* p) { return *p; }
  static void store(double* p, V v) { *p = v; }
  static V splat(double x) { return x; }
  static double sum(V v) { return 0.0 + v; }
};

#if defined(__GNUC__)
template <>
struct Lanes<2> {
  typedef double V __attribute__((vector_size(16)));
  static V load(const double* p) {
    V v;
    memcpy(&v, p, sizeof v);
    return v;
  }
  static void store(double* p, V v) { memcpy(p, &v, sizeof v); }
  static V splat(double x) { return V{x, x}; }
  static double sum(V v) { return (0.0 + v[0]) + v[1]; }
};
#endif

}  // namespace

// One seed's propagation after another. kNeeds > 0 fixes the number of
// needs at compile time; 0 takes the graph's. A walk of one seat of a
// parallel phase (kParallel) keeps what it marks and folds per node in its
// lane, and is given its seeds.
template <int kNeeds, bool kParallel>
class Kavra::DriveGraph::Walk {
 public:
  Walk(DriveGraph& graph, const double* needs, Lane* lane = NULL)
      : graph_(graph),
        lane_(lane),
        store_(kParallel ? &lane->records : &graph.records_),
        nodes_(graph.nodes_.data()),
        neurons_(graph.neurons_.data()),
        steps_(graph.steps_.data()),
        goals_(graph.goals_.data()),
        needs_(needs),
        numNeeds_(kNeeds > 0 ? kNeeds : graph.numNeeds_),
        ragged_(kNeeds == 0 && graph.ragged_),
        stride_(static_cast<size_t>(numNeeds_) + 1) {
    reserve(16);
    ceilings_.resize(numNeeds_);
    for (int i = 0; i < numNeeds_; i++) ceilings_[i] = -(1.0 - needs_[i]);
    for (int i = 0; i < kNeeds; i++) {
      fixedNeeds_[i] = needs_[i];
      fixedCeilings_[i] = ceilings_[i];
    }
  }

  // Every seed in neuron order, then the seeds a neuron missed.
  //
  // The records fold every neuron's held need reduction into its motive
  // once its seed's propagation ends (a neuron the seed did not reach holds
  // the reduction of no change, `idle_`). Here a neuron folds each record
  // it accepts as it accepts it, and the idle value once for the seeds that
  // missed it: the records a seed makes a neuron accept improve on each
  // other, so the largest is the last, and folding one value again changes
  // nothing.
  void run() {
    const int n = needs();
    double* idle = records_;
    for (int i = 0; i < n; i++) idle[i] = 0.0;
    idle_ = reduction(idle);
    for (uint32_t s : graph_.order_) {
      if (!qualifies(s)) continue;
      double* root = records_;
      for (int i = 0; i < n; i++) root[i] = 0.0;
      root[n] = 1.0;
      ++seed_;
      driveAt(s, 1);
    }
    if (seed_ == 0) return;
    for (uint32_t s : graph_.order_) {
      if (nodes_[s].seed < seed_) fold(&nodes_[s], idle_);
    }
  }

  // The seeds in neuron order, and the reduction of no change.
  void seeds(std::vector<uint32_t>* seeds, double* idle) {
    const int n = needs();
    double* none = records_;
    for (int i = 0; i < n; i++) none[i] = 0.0;
    *idle = reduction(none);
    for (uint32_t s : graph_.order_) {
      if (qualifies(s)) seeds->push_back(s);
    }
  }

  // The propagation of seed s, the number-th of the phase (from 1).
  void seedAt(uint32_t s, uint32_t number) {
    const int n = needs();
    double* root = records_;
    for (int i = 0; i < n; i++) root[i] = 0.0;
    root[n] = 1.0;
    seed_ = number;
    driveAt(s, 1);
  }

  // Steps looked at so far.
  size_t work() const { return work_; }

 private:
  int needs() const { return kNeeds > 0 ? kNeeds : numNeeds_; }

  // Room for the records of depths 0 to `depths` - 1: the need changes,
  // then the weight. Growing the stack moves it, so a call looks its
  // records up afresh after every step it takes.
  void reserve(size_t depths) {
    if (depths <= depths_) return;
    size_t grown = depths_ * 2 > depths ? depths_ * 2 : depths;
    store_->resize(grown * stride_);
    records_ = store_->data();
    depths_ = grown;
  }

  // A need falls by at most its value and rises by at most 1 - its value:
  // a fall contributes b + d < 0 ? b : -d, a rise b + d > 1 ? -(1 - b) : -d.
  // The fall is written b < -d ? b : -d, which is the same (a sum of two
  // doubles is negative exactly when its rounded value is) and needs no
  // branch.
  double reduction(const double* delta) const {
    const double* needs = kNeeds > 0 ? fixedNeeds_ : needs_;
    const double* ceilings = kNeeds > 0 ? fixedCeilings_ : ceilings_.data();
    double sum = 0.0;
    for (int i = 0; i < this->needs(); i++) {
      const double b = needs[i];
      const double d = delta[i];
      const double fallen = -d;
      const double fall = b < fallen ? b : fallen;
      const double rise = b + d > 1.0 ? ceilings[i] : fallen;
      sum += d < 0.0 ? fall : rise;
    }
    return sum;
  }

  // The same for a record held in lanes (kNeeds > 0).
  double reduction(typename Lanes<kNeeds>::V d) const {
    using L = Lanes<kNeeds>;
    using V = typename L::V;
    const V b = L::load(fixedNeeds_);
    const V fallen = -d;
    const V fall = b < fallen ? b : fallen;
    const V rise = b + d > L::splat(1.0) ? L::load(fixedCeilings_) : fallen;
    return L::sum(d < L::splat(0.0) ? fall : rise);
  }

  static void fold(Node* node, double v) {
    if (!node->motiveValid || v > node->motive) {
      node->motive = v;
      node->motiveValid = true;
    }
  }

  bool subsumed(uint32_t s) {
    Node& node = nodes_[s];
    if (!edition::kSubsumesGoals || node.type != MEDIATOR) return false;
    if constexpr (kParallel) return node.subsumed == 2;  // marked before
    if (node.subsumed == 0) {
      Mediator* m = static_cast<Mediator*>(neurons_[s]);
      node.subsumed = m->goalValueSubsumed() ? 2 : 1;
    }
    return node.subsumed == 2;
  }

  // A seed has goal values of a non-zero sum, is not subsumed, and its own
  // goal values reduce the needs.
  bool qualifies(uint32_t s) {
    const int n = needs();
    double sum = 0.0;
    if (ragged_) {
      const ValueSet& goals = neurons_[s]->goals.values;
      if (goals.size() == 0) return false;
      sum = goals.sum();
    } else {
      const double* goals = goals_ + static_cast<size_t>(s) * n;
      for (int i = 0; i < n; i++) sum += goals[i];
    }
    if (sum == 0.0 || subsumed(s)) return false;
    double* test = records_;
    for (int i = 0; i < n; i++) test[i] = 0.0;
    addGoals(s, test, 1.0);
    return reduction(test) != 0.0;
  }

  // d minus the goal values of node t times `weight`. Goal values of
  // another size than the needs are subtracted as the need vector
  // subtracts them: with its assertion (edition 5.2), or over the shorter
  // set (5.0).
  void addGoals(uint32_t t, double* d, double weight) {
    const int n = needs();
    if (!ragged_) {
      const double* goals = goals_ + static_cast<size_t>(t) * n;
      for (int i = 0; i < n; i++) d[i] -= goals[i] * weight;
      return;
    }
    const ValueSet& goals = neurons_[t]->goals.values;
    if constexpr (edition::kChecksPreconditions) {
      if (goals.size() != n) {
        ValueSet changes;
        changes.alloc(n);
        changes.subtract(goals);
      }
    }
    const int count = goals.size() < n ? goals.size() : n;
    for (int i = 0; i < count; i++) d[i] -= goals.values[i] * weight;
  }

  // The first record of a seed is always accepted; a later one only when
  // it improves the held need reduction by more than the threshold.
  bool accept(uint32_t t, Node& node, double v) {
    if constexpr (kParallel) {
      // A lane folds no idle value: the seeds that missed a node are
      // counted when the lanes are folded together.
      Lane::Mark& mark = lane_->marks[t];
      uint32_t& seed = mark.seed;
      double& held = mark.held;
      if (seed == seed_) {
        if (!(v >= kNegligible && v - held > kNegligible)) return false;
      } else {
        seed = seed_;
        mark.reached++;
      }
      held = v;
      double& best = mark.best;
      if (v == v && !(v <= best)) best = v;
      return true;
    }
    if (node.seed == seed_) {
      if (!(v >= kNegligible && v - node.held > kNegligible)) return false;
    } else {
      if (node.seed + 1 < seed_) fold(&node, idle_);
      node.seed = seed_;
    }
    node.held = v;
    fold(&node, v);
    return true;
  }

  // The seed's own visit: its goal values are added to the record of
  // depth 0, which it always accepts.
  void driveAt(uint32_t s, size_t depth) {
    const int n = needs();
    double* accum = records_ + (depth - 1) * stride_;
    addGoals(s, accum, accum[n]);
    Node& node = nodes_[s];
    accept(s, node, reduction(accum));
    if (node.type == MOTOR) return;
    setOnPath(s, node, true);
    follow(node.begin, node.end, depth);
    setOnPath(s, node, false);
  }

  // The steps [begin, end) of the neuron whose accepted record is that of
  // depth - 1. Each step makes its target's record, with the target's goal
  // values added when it is entered as a neuron (and not subsumed), and
  // continues from the target only when the target accepts it. A neuron
  // entered as a neuron is on the path while the walk goes on from it, and
  // is not entered again meanwhile; a mediator entered from its effect side
  // goes on to its cause, its response and the mediators it is the effect
  // of; a motor passes nothing on.
  void follow(uint32_t begin, uint32_t end, size_t depth) {
    const int n = needs();
    work_ += end - begin;
    for (uint32_t i = begin; i < end; i++) {
      const Step& step = steps_[i];
      const uint32_t t = step.target;
      Node& target = nodes_[t];
      if (!step.toCause && onPath(t, target)) continue;
      const double* accum = records_ + (depth - 1) * stride_;
      const double factor = step.factor;
      const double weight = accum[n] * factor;
      const bool entered = !step.toCause && !subsumed(t);
      using L = Lanes<kNeeds>;
      typename L::V lanes = typename L::V();
      double* d = NULL;
      double v;
      if constexpr (kNeeds > 0) {
        lanes = L::load(accum) * L::splat(factor);
        if (entered) {
          const double* goals = goals_ + static_cast<size_t>(t) * n;
          lanes -= L::load(goals) * L::splat(weight);
        }
        v = reduction(lanes);
      } else {
        d = scratch(depth);
        for (int j = 0; j < n; j++) d[j] = accum[j] * factor;
        if (entered) addGoals(t, d, weight);
        v = reduction(d);
      }
      if (!accept(t, target, v)) continue;
      if (!step.toCause && target.type == MOTOR) continue;
      reserve(depth + 1);
      double* record = records_ + depth * stride_;
      if constexpr (kNeeds > 0) {
        L::store(record, lanes);
      } else {
        for (int j = 0; j < n; j++) record[j] = d[j];
      }
      record[n] = weight;
      if (step.toCause) {
        follow(target.begin, target.causeEnd, depth + 1);
        follow(target.notify, target.end, depth + 1);
      } else {
        setOnPath(t, target, true);
        follow(target.begin, target.end, depth + 1);
        setOnPath(t, target, false);
      }
    }
  }

  bool onPath(uint32_t t, const Node& node) const {
    if constexpr (kParallel) return lane_->marks[t].onPath;
    return node.onPath;
  }
  void setOnPath(uint32_t t, Node& node, bool on) {
    if constexpr (kParallel) {
      lane_->marks[t].onPath = on;
    } else {
      node.onPath = on;
    }
  }

  // Working room for a record of any number of needs, past the stack.
  double* scratch(size_t depth) {
    if (scratch_.size() < stride_) scratch_.resize(stride_);
    (void)depth;
    return scratch_.data();
  }

  DriveGraph& graph_;
  Lane* const lane_;
  std::vector<double>* const store_;  // of the records
  Node* nodes_;
  Neuron* const* neurons_;
  const Step* steps_;
  const double* goals_;
  const double* needs_;
  const int numNeeds_;
  const bool ragged_;
  const size_t stride_;
  double* records_ = NULL;
  size_t depths_ = 0;
  std::vector<double> scratch_;
  std::vector<double> ceilings_;  // -(1 - need) of each need
  // The same, held in the walk itself when their number is fixed.
  double fixedNeeds_[kNeeds > 0 ? kNeeds : 1];
  double fixedCeilings_[kNeeds > 0 ? kNeeds : 1];
  double idle_ = 0.0;
  uint32_t seed_ = 0;  // seeds so far; the current one
  size_t work_ = 0;
};

void Kavra::DriveGraph::walk(Kavra& net, const ValueSet& needs) {
  for (uint32_t s : order_) {
    Node& node = nodes_[s];
    node.held = 0.0;
    node.motive = 0.0;
    node.seed = 0;
    node.subsumed = 0;
    node.onPath = false;
    node.motiveValid = false;
  }
  const double* values = needs.values.data();
  const int threads = !ragged_ && lastWork_ >= kParallelWork
                          ? WorkerPool::instance().threads()
                          : 1;
  switch (ragged_ ? 0 : numNeeds_) {
    case 1:
      walkOn<1>(values, threads);
      break;
#if defined(__GNUC__)
    case 2:
      walkOn<2>(values, threads);
      break;
#endif
    default:
      walkOn<0>(values, threads);
      break;
  }
  // The motives as finalizeMotive scales and clamps them.
  const double normaliser = net.motiveNormaliser;
  for (uint32_t s : order_) {
    double motive = nodes_[s].motive;
    if (normaliser != 0.0) motive = motive / normaliser;
    if (motive > 1.0) motive = 1.0;
    if (motive < -1.0) motive = -1.0;
    neurons_[s]->motive = motive;
    neurons_[s]->motiveValid = nodes_[s].motiveValid;
  }
}

template <int kNeeds>
void Kavra::DriveGraph::walkOn(const double* needs, int threads) {
  if (threads > 1) {
    walkInParallel<kNeeds>(needs, threads);
    return;
  }
  Walk<kNeeds, false> walk(*this, needs);
  walk.run();
  lastWork_ = walk.work();
}

template <int kNeeds>
void Kavra::DriveGraph::walkInParallel(const double* needs, int threads) {
  // The subsumption test uses the network's scratch: every mediator's is
  // made before the seats start.
  if constexpr (edition::kSubsumesGoals) {
    for (uint32_t s : order_) {
      Node& node = nodes_[s];
      if (node.type != MEDIATOR) continue;
      node.subsumed =
          static_cast<Mediator*>(neurons_[s])->goalValueSubsumed() ? 2 : 1;
    }
  }
  // The lanes last for the phase: between phases the network holds no
  // memory for its threads.
  const size_t slots = nodes_.size();
  std::vector<std::unique_ptr<Lane> > lanes;
  lanes.emplace_back(new Lane);
  Lane* first = lanes[0].get();
  first->prepare(slots);
  seeds_.clear();
  double idle = 0.0;
  size_t work = 0;
  {
    Walk<kNeeds, true> walk(*this, needs, first);
    walk.seeds(&seeds_, &idle);
    work = walk.work();
  }
  if (seeds_.empty()) {
    lastWork_ = work;
    return;
  }
  first_.resize(slots);

  const int seats = static_cast<int>(
      std::min(static_cast<size_t>(threads), seeds_.size()));
  while (static_cast<int>(lanes.size()) < seats) lanes.emplace_back(new Lane);
  std::vector<size_t> works(seats, 0);
  std::vector<uint8_t> joined(seats, 0);
  std::atomic<size_t> next(0);
  WorkerPool::instance().run(seats, [&](int seat) {
    Lane* lane = lanes[seat].get();
    if (seat != 0) lane->prepare(slots);
    Walk<kNeeds, true> walk(*this, needs, lane);
    for (size_t i = next.fetch_add(1); i < seeds_.size();
         i = next.fetch_add(1)) {
      walk.seedAt(seeds_[i], static_cast<uint32_t>(i + 1));
      if (i != 0) continue;
      // What the first seed left each node, before the lane goes on.
      for (uint32_t s : order_) {
        const Lane::Mark& mark = lane->marks[s];
        first_[s] = mark.seed == 1 ? mark.held : idle;
      }
    }
    works[seat] = walk.work();
    joined[seat] = 1;
  });

  const size_t count = seeds_.size();
  for (uint32_t s : order_) {
    double motive = first_[s];
    if (motive == motive) {
      size_t reached = 0;
      for (int seat = 0; seat < seats; seat++) {
        if (!joined[seat]) continue;
        const Lane* lane = lanes[seat].get();
        const Lane::Mark& mark = lane->marks[s];
        if (mark.best > motive) motive = mark.best;
        reached += mark.reached;
      }
      if (reached < count && idle > motive) motive = idle;
    }
    nodes_[s].motive = motive;
    nodes_[s].motiveValid = true;
  }
  lastWork_ = work;
  for (int seat = 0; seat < seats; seat++) lastWork_ += works[seat];
}

void Kavra::DriveGraph::Lane::prepare(size_t slots) {
  Mark none;
  none.held = 0.0;
  none.best = std::numeric_limits<double>::quiet_NaN();
  none.seed = 0;
  none.reached = 0;
  none.onPath = false;
  marks.assign(slots, none);
}

size_t Kavra::DriveGraph::depthRecords() const {
  return records_.size() / (static_cast<size_t>(numNeeds_ < 0 ? 0 : numNeeds_) + 1);
}
