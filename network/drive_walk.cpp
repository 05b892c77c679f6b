// The drive walk: every seed in the network's order, each followed step by
// step with one record of need changes per depth, on the records or on the
// phase's graph.
#include "network/drive_walk.h"

#include <stddef.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <vector>

#include "common/edition.h"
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

// The seed marks of a neuron whose motive is set for the phase, and of one
// whose motive the seeds' lanes folded whole.
constexpr uint32_t kMotiveSet = UINT32_MAX;
constexpr uint32_t kFolded = UINT32_MAX - 1;

inline void fold(double v, double* motive, bool* valid) {
  if (!*valid || v > *motive) {
    *motive = v;
    *valid = true;
  }
}

// What a walk on one thread marks per node, wherever it keeps it: the need
// reduction held in the current seed, the last seed that reached it, and
// the motive folded so far.
struct SerialMarks {
  double* held;
  uint32_t* seed;
  double* motive;
  bool* valid;

  // The first record of a seed is always accepted; a later one only when
  // it improves the held need reduction by more than the threshold. A
  // neuron folds each record it accepts as it accepts it, and the reduction
  // of no change once for the seeds that missed it: the records a seed
  // makes a neuron accept improve on each other, so the largest is the
  // last, and folding one value again changes nothing.
  bool accept(double v, uint32_t current, double idle) const {
    if (*seed == current) {
      if (!(v >= kNegligible && v - *held > kNegligible)) return false;
    } else {
      if (*seed + 1 < current) fold(idle, motive, valid);
      *seed = current;
    }
    *held = v;
    fold(v, motive, valid);
    return true;
  }
};

}  // namespace

// ---- The steps: the rules of the weights. ----

void Kavra::DriveWalk::weighParts(Mediator* m, uint32_t phase) {
  // A mediator splits its effective enablement E in the shares of its
  // enablement T: its response gets r / T x E (r the response enablings),
  // its effect f / T x E (f the effect enablings), its cause the rest,
  // E - (c + d); a part in two roles weighs as the first of cause, effect,
  // response that it is. An enablement of 0 has no shares to split; a share
  // of no enablings (x = 0, so x / T = x) needs no division.
  const double E = m->effectiveEnablement;
  const double r = m->responseEnablings.getValue();
  const double f = m->effectEnablings.getValue();
  const double T = m->baseEnablement + r + f;  // getEnablement()
  auto share = [T, E](double x) {
    if (!(T > 0.0)) return 0.0;
    return x == 0.0 ? x * E : x / T * E;
  };
  const double c = share(r);
  const double d = share(f);
  const double causeWeight = E - (c + d);
  auto weightOf = [m, c, d, causeWeight](const Neuron* part) {
    if (part == m->cause) return causeWeight;
    if (part == m->effect) return d;
    return c;
  };
  m->driveWeights_[CAUSE_EVENT] = causeWeight;
  m->driveWeights_[RESPONSE_EVENT] = weightOf(m->response);
  m->driveWeights_[EFFECT_EVENT] = weightOf(m->effect);
  m->driveWeighed_ = phase;
}

template <typename Fn>
void Kavra::DriveWalk::causeSteps(Mediator* m, uint32_t phase, double pass,
                                  Fn fn) {
  if (m->driveWeighed_ != phase) weighParts(m, phase);
  const double* w = m->driveWeights_;
  if (m->cause != NULL && w[CAUSE_EVENT] > kNegligible) {
    fn(m->cause, false, w[CAUSE_EVENT] * pass);
  }
  if (m->response != NULL && w[RESPONSE_EVENT] > kNegligible) {
    fn(m->response, false, w[RESPONSE_EVENT] * pass);
  }
}

template <typename Fn>
void Kavra::DriveWalk::effectStep(Mediator* m, uint32_t phase, double pass,
                                  Fn fn) {
  if (m->driveWeighed_ != phase) weighParts(m, phase);
  const double w = m->driveWeights_[EFFECT_EVENT];
  if (m->effect != NULL && w > kNegligible) fn(m->effect, false, w * pass);
}

template <typename Fn>
void Kavra::DriveWalk::subModeSteps(Receptor* r, Fn fn) {
  // No weight, no threshold, no attenuation.
  for (Receptor* sub : r->subSensorModes) fn(sub, false, 1.0);
}

// A neuron passes motive to each mediator it is the effect of with
// (1 - that mediator's effective enabling weight) x `rest`: one step per
// entry of its notify list, in list order. An entry weighs as its
// mediator's entries do together: a mediator that has n as its effect and
// nothing else weighs as above; one that has n in two roles weighs, for both
// its entries, what its later entry gives (0 for a cause or response
// entry); every other entry weighs 0. In a list in rank order (effects,
// responses, causes) only the first effect entries can weigh anything.
template <typename Fn>
void Kavra::DriveWalk::parentSteps(Neuron* n, double rest, double pass,
                                   Fn fn) {
  const std::vector<Notify*>& list = n->notifyList;
  auto weightOf = [rest](const Notify* entry) {
    return entry->eventType == EFFECT_EVENT
               ? (1.0 - entry->mediator->effectiveEnablingWeight) * rest
               : 0.0;
  };
  const bool ranked = n->notifyRanksHold();
  const size_t end = ranked ? n->notifyRanks_[0] : list.size();
  for (size_t i = 0; i < end; i++) {
    Mediator* parent = list[i]->mediator;
    double w = weightOf(list[i]);
    if ((parent->cause == n) + (parent->response == n) +
            (parent->effect == n) > 1) {
      if (ranked) continue;  // its later entry weighs 0
      for (size_t j = list.size(); j-- > 0;) {
        if (list[j]->mediator == parent) {
          w = weightOf(list[j]);
          break;
        }
      }
    }
    if (w > kNegligible) fn(parent, true, w * pass);
  }
}

// ---- The two views of the steps. ----

// The steps read on the records as the walk reaches them; the marks in the
// records, for the phase stamped on them.
class Kavra::DriveWalk::RecordView {
 public:
  typedef Neuron* Node;

  explicit RecordView(const DriveWalk& walk)
      : phase_(walk.phase_), pass_(walk.pass_) {}

  // A neuron of the network's lists (marked for the phase).
  bool listed(Node n) const { return n->drivePhase_ == phase_; }
  // The neuron's marks belong to this phase from now on.
  void mark(Node n) const {
    n->drivePhase_ = phase_;
    n->driveHeld_ = 0.0;
    n->driveSeed_ = 0;
    n->driveSubsumed_ = 0;
    n->driveOnPath_ = false;
    n->motive = 0.0;
    n->motiveValid = false;
  }
  int type(Node n) const { return n->type; }
  const ValueSet& goalSet(Node n) const { return n->goals.values; }
  // The goal values when there are `count`, else null.
  const double* goals(Node n, int count) const {
    const ValueSet& g = n->goals.values;
    return g.size() == count ? g.values.data() : NULL;
  }
  bool subsumed(Node n) const {
    if (!edition::kSubsumesGoals || n->type != MEDIATOR) return false;
    if (n->driveSubsumed_ == 0) {
      n->driveSubsumed_ =
          static_cast<Mediator*>(n)->goalValueSubsumed() ? 2 : 1;
    }
    return n->driveSubsumed_ == 2;
  }
  bool accept(Node n, double v, uint32_t seed, double idle) const {
    SerialMarks marks = {&n->driveHeld_, &n->driveSeed_, &n->motive,
                         &n->motiveValid};
    return marks.accept(v, seed, idle);
  }
  bool onPath(Node n) const { return n->driveOnPath_; }
  void setOnPath(Node n, bool on) const { n->driveOnPath_ = on; }

  // fn(target, toCause, factor) for each step of n: entered as a neuron
  // (asNeuron), a mediator's cause, response and effect, a receptor's
  // sub-mode receptors; from its effect side, a mediator's cause and
  // response only; then the mediators n notifies.
  template <typename Fn>
  void steps(Node n, bool asNeuron, Fn fn) const {
    double rest = 1.0;
    if (n->type == MEDIATOR) {
      Mediator* m = static_cast<Mediator*>(n);
      causeSteps(m, phase_, pass_, fn);
      if (asNeuron) effectStep(m, phase_, pass_, fn);
      rest = 1.0 - m->effectiveEnablement;
    } else {
      subModeSteps(static_cast<Receptor*>(n), fn);
    }
    parentSteps(n, rest, pass_, fn);
  }

 private:
  const uint32_t phase_;
  const double pass_;
};

// The steps read from the phase's graph; the marks in its nodes, or those
// of a seat of a parallel walk in the seat's lane.
template <bool kParallel>
class Kavra::DriveWalk::GraphView {
 public:
  typedef uint32_t Node;

  GraphView(DriveWalk& walk, Lane* lane)
      : nodes_(walk.nodes_.data()),
        steps_(walk.steps_.data()),
        goals_(walk.goals_.data()),
        numNeeds_(static_cast<size_t>(walk.numNeeds_)),
        lane_(lane) {}

  bool listed(Node) const { return true; }
  int type(Node n) const { return nodes_[n].type; }
  const ValueSet& goalSet(Node n) const {
    return nodes_[n].neuron->goals.values;
  }
  const double* goals(Node n, int) const { return goals_ + n * numNeeds_; }
  bool subsumed(Node n) const { return nodes_[n].subsumed == 2; }
  bool accept(Node n, double v, uint32_t seed, double idle) const {
    if constexpr (kParallel) {
      // A lane folds no idle value: the seeds that missed a node are
      // counted when the lanes are folded together.
      Lane::Mark& mark = lane_->marks[n];
      if (mark.seed == seed) {
        if (!(v >= kNegligible && v - mark.held > kNegligible)) return false;
      } else {
        mark.seed = seed;
        mark.reached++;
      }
      mark.held = v;
      if (v == v && !(v <= mark.best)) mark.best = v;
      return true;
    }
    Node_& node = nodes_[n];
    SerialMarks marks = {&node.held, &node.seed, &node.motive,
                         &node.motiveValid};
    return marks.accept(v, seed, idle);
  }
  bool onPath(Node n) const {
    if constexpr (kParallel) return lane_->marks[n].onPath;
    return nodes_[n].onPath;
  }
  void setOnPath(Node n, bool on) const {
    if constexpr (kParallel) {
      lane_->marks[n].onPath = on;
    } else {
      nodes_[n].onPath = on;
    }
  }

  template <typename Fn>
  void steps(Node n, bool asNeuron, Fn fn) const {
    const Node_& node = nodes_[n];
    if (asNeuron) {
      follow(node.begin, node.end, fn);
    } else {
      follow(node.begin, node.causeEnd, fn);
      follow(node.notify, node.end, fn);
    }
  }

 private:
  typedef DriveWalk::Node Node_;

  template <typename Fn>
  void follow(uint32_t begin, uint32_t end, Fn fn) const {
    for (uint32_t i = begin; i < end; i++) {
      const Step& step = steps_[i];
      fn(step.target, step.toCause, step.factor);
    }
  }

  Node_* const nodes_;
  const Step* const steps_;
  const double* const goals_;
  const size_t numNeeds_;
  Lane* const lane_;
};

// ---- The walk. ----

// One seed's propagation after another. kNeeds > 0 fixes the number of
// needs at compile time; 0 takes the walk's.
template <int kNeeds, typename View>
class Kavra::DriveWalk::Walk {
 public:
  typedef typename View::Node Node;

  Walk(const View& view, std::vector<double>* store, const double* needs,
       int numNeeds)
      : view_(view),
        store_(store),
        needs_(needs),
        numNeeds_(kNeeds > 0 ? kNeeds : numNeeds),
        stride_(static_cast<size_t>(numNeeds_) + 1) {
    reserve(16);
    ceilings_.resize(numNeeds_);
    for (int i = 0; i < numNeeds_; i++) ceilings_[i] = -(1.0 - needs_[i]);
    for (int i = 0; i < kNeeds; i++) {
      fixedNeeds_[i] = needs_[i];
      fixedCeilings_[i] = ceilings_[i];
    }
    double* none = records_;
    for (int i = 0; i < numNeeds_; i++) none[i] = 0.0;
    idle_ = reduction(none);
  }

  // A seed has goal values of a non-zero sum, is not subsumed, and its own
  // goal values reduce the needs.
  bool qualifies(Node s) {
    const int n = needs();
    double sum = 0.0;
    if (const double* g = view_.goals(s, n)) {
      for (int i = 0; i < n; i++) sum += g[i];
    } else {
      const ValueSet& goals = view_.goalSet(s);
      if (goals.size() == 0) return false;
      sum = goals.sum();
    }
    if (sum == 0.0 || view_.subsumed(s)) return false;
    double* test = records_;
    for (int i = 0; i < n; i++) test[i] = 0.0;
    addGoals(s, test, 1.0);
    return reduction(test) != 0.0;
  }

  // The propagation of seed s, the number-th of the phase (from 1): its
  // goal values are added to the record of depth 0, which it always
  // accepts.
  void seedAt(Node s, uint32_t number) {
    const int n = needs();
    double* accum = records_;
    for (int i = 0; i < n; i++) accum[i] = 0.0;
    accum[n] = 1.0;
    seed_ = number;
    addGoals(s, accum, accum[n]);
    view_.accept(s, reduction(accum), seed_, idle_);
    if (view_.type(s) == MOTOR) return;
    view_.setOnPath(s, true);
    followFrom(s, true, 1);
    view_.setOnPath(s, false);
  }

  // The need reduction of no change.
  double idle() const { return idle_; }
  // Steps followed so far.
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

  // d minus the goal values of t times `weight`. Goal values of another
  // size than the needs are subtracted as the need vector subtracts them:
  // with its assertion (edition 5.2), or over the shorter set (5.0).
  void addGoals(Node t, double* d, double weight) const {
    const int n = needs();
    if (const double* g = view_.goals(t, n)) {
      for (int i = 0; i < n; i++) d[i] -= g[i] * weight;
      return;
    }
    const ValueSet& goals = view_.goalSet(t);
    if constexpr (edition::kChecksPreconditions) {
      ValueSet changes;
      changes.alloc(n);
      changes.subtract(goals);
    }
    const int count = goals.size() < n ? goals.size() : n;
    for (int i = 0; i < count; i++) d[i] -= goals.values[i] * weight;
  }

  void followFrom(Node n, bool asNeuron, size_t depth) {
    view_.steps(n, asNeuron, [this, depth](Node t, bool toCause, double f) {
      take(t, toCause, f, depth);
    });
  }

  // One step to t with `factor`, from the neuron whose accepted record is
  // that of depth - 1. It makes t's record, with t's goal values added when
  // t is entered as a neuron (and not subsumed), and continues from t only
  // when t accepts it. A neuron entered as a neuron is on the path while the
  // walk goes on from it, and is not entered again meanwhile; a mediator
  // entered from its effect side goes on to its cause, its response and the
  // mediators it is the effect of; a motor passes nothing on.
  void take(Node t, bool toCause, double factor, size_t depth) {
    if (!view_.listed(t)) return;
    const int n = needs();
    work_++;
    if (!toCause && view_.onPath(t)) return;
    const double* accum = records_ + (depth - 1) * stride_;
    const double weight = accum[n] * factor;
    const bool entered = !toCause && !view_.subsumed(t);
    using L = Lanes<kNeeds>;
    typename L::V lanes = typename L::V();
    double* d = NULL;
    double v;
    if constexpr (kNeeds > 0) {
      lanes = L::load(accum) * L::splat(factor);
      if (entered) {
        if (const double* g = view_.goals(t, n)) {
          lanes -= L::load(g) * L::splat(weight);
        } else {
          double ragged[kNeeds];
          L::store(ragged, lanes);
          addGoals(t, ragged, weight);
          lanes = L::load(ragged);
        }
      }
      v = reduction(lanes);
    } else {
      d = scratch();
      for (int j = 0; j < n; j++) d[j] = accum[j] * factor;
      if (entered) addGoals(t, d, weight);
      v = reduction(d);
    }
    if (!view_.accept(t, v, seed_, idle_)) return;
    if (!toCause && view_.type(t) == MOTOR) return;
    reserve(depth + 1);
    double* record = records_ + depth * stride_;
    if constexpr (kNeeds > 0) {
      L::store(record, lanes);
    } else {
      for (int j = 0; j < n; j++) record[j] = d[j];
    }
    record[n] = weight;
    if (toCause) {
      followFrom(t, false, depth + 1);
    } else {
      view_.setOnPath(t, true);
      followFrom(t, true, depth + 1);
      view_.setOnPath(t, false);
    }
  }

  // Working room for a record of any number of needs, past the stack.
  double* scratch() {
    if (scratch_.size() < stride_) scratch_.resize(stride_);
    return scratch_.data();
  }

  const View view_;
  std::vector<double>* const store_;  // of the records
  const double* needs_;
  const int numNeeds_;
  const size_t stride_;
  double* records_ = NULL;
  size_t depths_ = 0;
  std::vector<double> scratch_;
  std::vector<double> ceilings_;  // -(1 - need) of each need
  // The same, held in the walk itself when their number is fixed.
  double fixedNeeds_[kNeeds > 0 ? kNeeds : 1];
  double fixedCeilings_[kNeeds > 0 ? kNeeds : 1];
  double idle_ = 0.0;
  uint32_t seed_ = 0;  // the current seed
  size_t work_ = 0;
};

// ---- The phase. ----

void Kavra::DriveWalk::startPhase(Kavra& net) {
  if (++phase_ == 0) {
    // The stamps came round: no neuron may hold marks of an old phase.
    net.forEachNeuron([](Neuron* n) {
      n->drivePhase_ = 0;
      if (n->type == MEDIATOR) static_cast<Mediator*>(n)->driveWeighed_ = 0;
    });
    phase_ = 1;
  }
}

void Kavra::DriveWalk::run(Kavra& net, const ValueSet& needs, DriveWay way) {
  startPhase(net);
  numNeeds_ = needs.size();
  pass_ = 1.0 - net.DRIVE_ATTENUATION;
  const size_t neurons =
      net.receptors.size() + net.motors.size() + net.mediators.size();
  bool graph = way == DRIVE_CHOSEN
                   ? lastWork_ >= kGraphStepsPerNeuron * neurons
                   : way != DRIVE_ON_RECORDS;
  if (graph && !makeGraph(net)) {
    releaseGraph();
    startPhase(net);  // the records' marks start afresh
    graph = false;
  }
  const bool threaded = way == DRIVE_CHOSEN ? lastWork_ >= kParallelWork
                                            : way == DRIVE_ON_THREADS;
  const int threads = graph && threaded ? WorkerPool::instance().threads() : 1;
  const double* values = needs.values.data();
  switch (numNeeds_) {
    case 1:
      walkOn<1>(net, values, graph, threads);
      break;
#if defined(__GNUC__)
    case 2:
      walkOn<2>(net, values, graph, threads);
      break;
#endif
    default:
      walkOn<0>(net, values, graph, threads);
      break;
  }
  releaseGraph();
}

template <int kNeeds>
void Kavra::DriveWalk::markRecords(Kavra& net,
                                   Walk<kNeeds, RecordView>& walk) {
  const RecordView view(*this);
  seedNeurons_.clear();
  net.forEachNeuron([&](Neuron* n) {
    if (!view.listed(n)) view.mark(n);
    if (walk.qualifies(n)) seedNeurons_.push_back(n);
  });
}

template <int kNeeds>
void Kavra::DriveWalk::walkOn(Kavra& net, const double* needs, bool graph,
                              int threads) {
  if (!graph) {
    Walk<kNeeds, RecordView> walk(RecordView(*this), &records_, needs,
                                  numNeeds_);
    markRecords(net, walk);
    for (size_t i = 0; i < seedNeurons_.size(); i++) {
      walk.seedAt(seedNeurons_[i], static_cast<uint32_t>(i + 1));
    }
    lastWork_ = walk.work();
    finishMotives(net, static_cast<uint32_t>(seedNeurons_.size()),
                  walk.idle());
    return;
  }
  double idle;
  if (threads > 1) {
    idle = walkInParallel<kNeeds>(needs, threads);
  } else {
    Walk<kNeeds, GraphView<false> > walk(GraphView<false>(*this, NULL),
                                         &records_, needs, numNeeds_);
    seeds_.clear();
    for (uint32_t s : order_) {
      if (walk.qualifies(s)) seeds_.push_back(s);
    }
    for (size_t i = 0; i < seeds_.size(); i++) {
      walk.seedAt(seeds_[i], static_cast<uint32_t>(i + 1));
    }
    lastWork_ = walk.work();
    idle = walk.idle();
  }
  takeMotives();
  finishMotives(net, static_cast<uint32_t>(seeds_.size()), idle);
}

bool Kavra::DriveWalk::makeGraph(Kavra& net) {
  nodes_.clear();
  order_.clear();
  steps_.clear();
  goals_.clear();
  const size_t numNeeds = static_cast<size_t>(numNeeds_);
  bool plain = true;
  net.forEachNeuron([&](Neuron* n) {
    if (n->drivePhase_ == phase_) {
      order_.push_back(n->drivePlace_);
      return;
    }
    n->drivePhase_ = phase_;
    n->drivePlace_ = static_cast<uint32_t>(nodes_.size());
    order_.push_back(n->drivePlace_);
    Node node;
    node.neuron = n;
    node.held = 0.0;
    node.motive = 0.0;
    node.begin = node.causeEnd = node.notify = node.end = 0;
    node.seed = 0;
    node.type = static_cast<uint8_t>(n->type);
    node.subsumed = 1;
    // The subsumption test uses the network's scratch: every mediator's is
    // made before a seat starts.
    if (edition::kSubsumesGoals && n->type == MEDIATOR &&
        static_cast<Mediator*>(n)->goalValueSubsumed()) {
      node.subsumed = 2;
    }
    node.onPath = false;
    node.motiveValid = false;
    nodes_.push_back(node);
    const std::vector<double>& goals = n->goals.values.values;
    if (goals.size() != numNeeds) plain = false;
    goals_.insert(goals_.end(), goals.begin(),
                  goals.size() == numNeeds ? goals.end() : goals.begin());
    goals_.resize(nodes_.size() * numNeeds, 0.0);
  });
  if (!plain) return false;
  const uint32_t phase = phase_;
  auto add = [this, phase](Neuron* target, bool toCause, double factor) {
    if (target->drivePhase_ != phase) return;  // outside the lists
    Step step;
    step.target = target->drivePlace_;
    step.toCause = toCause;
    step.factor = factor;
    steps_.push_back(step);
  };
  for (Node& node : nodes_) {
    Neuron* n = node.neuron;
    node.begin = static_cast<uint32_t>(steps_.size());
    double rest = 1.0;
    if (n->type == MEDIATOR) {
      Mediator* m = static_cast<Mediator*>(n);
      causeSteps(m, phase, pass_, add);
      node.causeEnd = static_cast<uint32_t>(steps_.size());
      effectStep(m, phase, pass_, add);
      node.notify = static_cast<uint32_t>(steps_.size());
      rest = 1.0 - m->effectiveEnablement;
    } else if (n->type == RECEPTOR) {
      subModeSteps(static_cast<Receptor*>(n), add);
      node.causeEnd = node.notify = static_cast<uint32_t>(steps_.size());
    } else {
      node.causeEnd = node.notify = node.end = node.begin;
      continue;  // a motor passes nothing on
    }
    parentSteps(n, rest, pass_, add);
    node.end = static_cast<uint32_t>(steps_.size());
  }
  return true;
}

void Kavra::DriveWalk::releaseGraph() {
  std::vector<Node>().swap(nodes_);
  std::vector<uint32_t>().swap(order_);
  std::vector<Step>().swap(steps_);
  std::vector<double>().swap(goals_);
  std::vector<uint32_t>().swap(seeds_);
  std::vector<double>().swap(first_);
}

template <int kNeeds>
double Kavra::DriveWalk::walkInParallel(const double* needs, int threads) {
  // The lanes last for the phase: between phases the network holds no
  // memory for its threads.
  const size_t count = nodes_.size();
  std::vector<std::unique_ptr<Lane> > lanes;
  lanes.emplace_back(new Lane);
  Lane* firstLane = lanes[0].get();
  firstLane->prepare(count);
  seeds_.clear();
  double idle = 0.0;
  {
    Walk<kNeeds, GraphView<true> > walk(GraphView<true>(*this, firstLane),
                                        &firstLane->records, needs,
                                        numNeeds_);
    for (uint32_t s : order_) {
      if (walk.qualifies(s)) seeds_.push_back(s);
    }
    idle = walk.idle();
  }
  lastWork_ = 0;
  if (seeds_.empty()) return idle;
  first_.resize(count);

  const int seats = static_cast<int>(
      std::min(static_cast<size_t>(threads), seeds_.size()));
  while (static_cast<int>(lanes.size()) < seats) lanes.emplace_back(new Lane);
  std::vector<size_t> works(seats, 0);
  std::vector<uint8_t> joined(seats, 0);
  std::atomic<size_t> next(0);
  WorkerPool::instance().run(seats, [&](int seat) {
    Lane* lane = lanes[seat].get();
    if (seat != 0) lane->prepare(count);
    Walk<kNeeds, GraphView<true> > walk(GraphView<true>(*this, lane),
                                        &lane->records, needs, numNeeds_);
    for (size_t i = next.fetch_add(1); i < seeds_.size();
         i = next.fetch_add(1)) {
      walk.seedAt(seeds_[i], static_cast<uint32_t>(i + 1));
      if (i != 0) continue;
      // What the first seed left each node, before the lane goes on.
      for (size_t s = 0; s < count; s++) {
        const Lane::Mark& mark = lane->marks[s];
        first_[s] = mark.seed == 1 ? mark.held : idle;
      }
    }
    works[seat] = walk.work();
    joined[seat] = 1;
  });

  const size_t seeds = seeds_.size();
  for (size_t s = 0; s < count; s++) {
    double motive = first_[s];
    if (motive == motive) {
      size_t reached = 0;
      for (int seat = 0; seat < seats; seat++) {
        if (!joined[seat]) continue;
        const Lane::Mark& mark = lanes[seat]->marks[s];
        if (mark.best > motive) motive = mark.best;
        reached += mark.reached;
      }
      if (reached < seeds && idle > motive) motive = idle;
    }
    nodes_[s].motive = motive;
    nodes_[s].motiveValid = true;
    nodes_[s].seed = kFolded;
  }
  for (int seat = 0; seat < seats; seat++) lastWork_ += works[seat];
  return idle;
}

void Kavra::DriveWalk::takeMotives() {
  for (const Node& node : nodes_) {
    Neuron* n = node.neuron;
    n->motive = node.motive;
    n->motiveValid = node.motiveValid;
    n->driveSeed_ = node.seed;
  }
}

void Kavra::DriveWalk::finishMotives(Kavra& net, uint32_t seeds,
                                     double idle) {
  const double normaliser = net.motiveNormaliser;
  net.forEachNeuron([seeds, idle, normaliser](Neuron* n) {
    if (n->driveSeed_ == kMotiveSet) return;  // listed twice
    if (seeds > 0 && n->driveSeed_ != kFolded && n->driveSeed_ < seeds) {
      fold(idle, &n->motive, &n->motiveValid);
    }
    // The motives as finalizeMotive scales and clamps them.
    double motive = n->motive;
    if (normaliser != 0.0) motive = motive / normaliser;
    if (motive > 1.0) motive = 1.0;
    if (motive < -1.0) motive = -1.0;
    n->motive = motive;
    n->driveSeed_ = kMotiveSet;
  });
}

void Kavra::DriveWalk::Lane::prepare(size_t nodes) {
  Mark none;
  none.held = 0.0;
  none.best = std::numeric_limits<double>::quiet_NaN();
  none.seed = 0;
  none.reached = 0;
  none.onPath = false;
  marks.assign(nodes, none);
}

size_t Kavra::DriveWalk::depthRecords() const {
  return records_.size() / (static_cast<size_t>(numNeeds_ < 0 ? 0 : numNeeds_) + 1);
}
