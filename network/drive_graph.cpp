// The drive graph: built once per drive phase, walked once per seed.
#include "network/drive_graph.h"

#include <utility>

#include "network/negligible.h"

void driveWeightsOf(Kavra::Neuron* n, Kavra::DriveWeights* weights,
                    std::vector<double>* entryWeights) {
  weights->clear();
  if (entryWeights != NULL) entryWeights->clear();
  if (n->type == MOTOR) return;

  double rest = 1.0;
  if (n->type == MEDIATOR) {
    Kavra::Mediator* m = static_cast<Kavra::Mediator*>(n);
    double E = m->effectiveEnablement;
    double T = m->getEnablement();
    double r = m->responseEnablings.getValue();
    double f = m->effectEnablings.getValue();
    // An enablement of 0 has no shares to split.
    double c = T > 0.0 ? r / T * E : 0.0;
    double d = T > 0.0 ? f / T * E : 0.0;
    if (m->response != NULL) weights->set(m->response, c);
    if (m->effect != NULL) weights->set(m->effect, d);
    if (m->cause != NULL) weights->set(m->cause, E - (c + d));
    rest = 1.0 - E;
  }
  bool multiRole = false;
  for (Kavra::Notify* entry : n->notifyList) {
    Kavra::Mediator* m = entry->mediator;
    double w = entry->eventType == Kavra::EFFECT_EVENT
                   ? (1.0 - m->effectiveEnablingWeight) * rest
                   : 0.0;
    int roles = (m->cause == n) + (m->response == n) + (m->effect == n);
    if (entryWeights != NULL) entryWeights->push_back(w);
    if (roles > 1) {
      weights->set(m, w);  // a later entry replaces the earlier
      multiRole = true;
    } else {
      weights->entries.push_back(
          std::make_pair(static_cast<Kavra::Neuron*>(m), w));
    }
  }
  // A mediator that has n in more than one role weighs what its last entry
  // set, for each of its entries.
  if (multiRole && entryWeights != NULL) {
    for (size_t i = 0; i < n->notifyList.size(); i++) {
      Kavra::Mediator* m = n->notifyList[i]->mediator;
      int roles = (m->cause == n) + (m->response == n) + (m->effect == n);
      if (roles > 1) (*entryWeights)[i] = weights->get(m);
    }
  }
}

// One seed's propagation after another. kNeeds > 0 fixes the number of
// needs at compile time; 0 takes the graph's.
template <int kNeeds>
class Kavra::DriveGraph::Walk {
 public:
  Walk(DriveGraph& graph, const double* needs)
      : graph_(graph),
        nodes_(graph.nodes_.data()),
        steps_(graph.steps_.data()),
        goals_(graph.goals_.data()),
        needs_(needs),
        numNeeds_(kNeeds > 0 ? kNeeds : graph.numNeeds_),
        stride_(static_cast<size_t>(numNeeds_) + 1) {}

  // Every seed in neuron order, each folded into the motives after its
  // propagation, then the seeds a neuron missed.
  void run() {
    const int n = needs();
    double* idle = record(0);
    for (int i = 0; i < n; i++) idle[i] = 0.0;
    const double idleReduction = reduction(idle);
    const uint32_t count = static_cast<uint32_t>(graph_.nodes_.size());
    uint32_t seeds = 0;
    for (uint32_t s = 0; s < count; s++) {
      if (!qualifies(s)) continue;
      double* root = record(0);
      for (int i = 0; i < n; i++) root[i] = 0.0;
      root[n] = 1.0;
      graph_.touched_.clear();
      seed_ = ++seeds;
      driveAt(s, 1);
      for (uint32_t t : graph_.touched_) {
        Node& node = nodes_[t];
        if (node.foldedSeed + 1 < seeds) fold(&node, idleReduction);
        fold(&node, node.held);
        node.foldedSeed = seeds;
      }
    }
    if (seeds == 0) return;
    for (uint32_t s = 0; s < count; s++) {
      if (nodes_[s].foldedSeed < seeds) fold(&nodes_[s], idleReduction);
    }
  }

 private:
  int needs() const { return kNeeds > 0 ? kNeeds : numNeeds_; }

  // The record of a depth: the need changes, then the weight. Growing the
  // stack moves it, so records are looked up afresh after every step.
  double* record(size_t depth) {
    size_t size = (depth + 1) * stride_;
    if (graph_.records_.size() < size) graph_.records_.resize(size);
    return &graph_.records_[depth * stride_];
  }

  // A need falls by at most its value and rises by at most 1 - its value.
  double reduction(const double* delta) const {
    double sum = 0.0;
    for (int i = 0; i < needs(); i++) {
      double b = needs_[i];
      double d = delta[i];
      if (d < 0.0) {
        sum += b + d < 0.0 ? b : -d;
      } else {
        sum += b + d > 1.0 ? -(1.0 - b) : -d;
      }
    }
    return sum;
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
    if (node.subsumed == 0) {
      node.subsumed =
          static_cast<Mediator*>(node.neuron)->goalValueSubsumed() ? 2 : 1;
    }
    return node.subsumed == 2;
  }

  // A seed has goal values of a non-zero sum, is not subsumed, and its own
  // goal values reduce the needs.
  bool qualifies(uint32_t s) {
    const int n = needs();
    if (n == 0) return false;
    const double* goals = goals_ + static_cast<size_t>(s) * n;
    double sum = 0.0;
    for (int i = 0; i < n; i++) sum += goals[i];
    if (sum == 0.0 || subsumed(s)) return false;
    double* test = record(0);
    for (int i = 0; i < n; i++) {
      test[i] = 0.0;
      test[i] -= goals[i] * 1.0;
    }
    return reduction(test) != 0.0;
  }

  // The first record of a seed is always accepted; a later one only when
  // it improves the held need reduction by more than the threshold.
  bool accept(uint32_t s, const double* record) {
    Node& node = nodes_[s];
    double v = reduction(record);
    if (node.acceptedSeed == seed_) {
      if (!(v >= kNegligible && v - node.held > kNegligible)) return false;
    } else {
      node.acceptedSeed = seed_;
      graph_.touched_.push_back(s);
    }
    node.held = v;
    return true;
  }

  // A call at `depth` works on the record of depth - 1 and makes the
  // records of its steps at `depth`. A neuron on the path of the record is
  // not entered again.
  void driveAt(uint32_t s, size_t depth) {
    if (nodes_[s].onPath) return;
    nodes_[s].onPath = true;
    driveFrom(s, depth);
    nodes_[s].onPath = false;
  }

  void driveFrom(uint32_t s, size_t depth) {
    const int n = needs();
    double* accum = record(depth - 1);
    if (!subsumed(s)) {
      const double* goals = goals_ + static_cast<size_t>(s) * n;
      const double weight = accum[n];
      for (int i = 0; i < n; i++) accum[i] -= goals[i] * weight;
    }
    if (!accept(s, accum)) return;
    const Node& node = nodes_[s];
    if (node.type == MOTOR) return;
    follow(node.begin, node.end, depth);
  }

  // Motive reaching a mediator from its effect flows on to what must happen
  // first: its cause and response, and the mediators it is the effect of.
  void driveCause(uint32_t s, size_t depth) {
    if (!accept(s, record(depth - 1))) return;
    const Node& node = nodes_[s];
    follow(node.begin, node.causeEnd, depth);
    follow(node.notify, node.end, depth);
  }

  void follow(uint32_t begin, uint32_t end, size_t depth) {
    const int n = needs();
    for (uint32_t i = begin; i < end; i++) {
      const Step& step = steps_[i];
      if (!step.toCause && nodes_[step.target].onPath) continue;
      double* next = record(depth);
      const double* accum = next - stride_;
      for (int j = 0; j <= n; j++) next[j] = accum[j] * step.factor;
      if (step.toCause) {
        driveCause(step.target, depth + 1);
      } else {
        driveAt(step.target, depth + 1);
      }
    }
  }

  DriveGraph& graph_;
  Node* nodes_;
  const Step* steps_;
  const double* goals_;
  const double* needs_;
  const int numNeeds_;
  const size_t stride_;
  uint32_t seed_ = 0;
};

bool Kavra::DriveGraph::run(Kavra& net, const ValueSet& needs) {
  if (!build(net, needs)) return false;
  const double* values = needs.values.data();
  switch (numNeeds_) {
    case 1:
      Walk<1>(*this, values).run();
      break;
    case 2:
      Walk<2>(*this, values).run();
      break;
    default:
      Walk<0>(*this, values).run();
      break;
  }
  for (const Node& node : nodes_) {
    node.neuron->motive = node.motive;
    node.neuron->motiveValid = node.motiveValid;
  }
  return true;
}

size_t Kavra::DriveGraph::depthRecords() const {
  return records_.size() / (static_cast<size_t>(numNeeds_) + 1);
}

bool Kavra::DriveGraph::build(Kavra& net, const ValueSet& needs) {
  numNeeds_ = needs.size();
  bool sized = true;
  net.forEachNeuron([this, &sized](Neuron* n) {
    if (n->goals.values.size() != numNeeds_) sized = false;
  });
  if (!sized) return false;

  nodes_.clear();
  steps_.clear();
  goals_.clear();
  uint32_t index = 0;
  net.forEachNeuron([this, &index](Neuron* n) {
    n->driveIndex_ = index++;
    Node node = Node();
    node.neuron = n;
    node.type = static_cast<uint8_t>(n->type);
    nodes_.push_back(node);
    goals_.insert(goals_.end(), n->goals.values.values.begin(),
                  n->goals.values.values.end());
  });
  const double pass = 1.0 - net.DRIVE_ATTENUATION;
  net.forEachNeuron([this, pass](Neuron* n) { addSteps(n, pass); });
  return true;
}

void Kavra::DriveGraph::addSteps(Neuron* n, double pass) {
  Node& node = nodes_[n->driveIndex_];
  auto add = [this](Neuron* target, bool toCause, double factor) {
    Step step;
    step.target = target->driveIndex_;
    step.toCause = toCause;
    step.factor = factor;
    steps_.push_back(step);
  };
  node.begin = static_cast<uint32_t>(steps_.size());
  node.causeEnd = node.begin;
  node.notify = node.begin;
  node.end = node.begin;
  if (n->type == MOTOR) return;  // a motor passes nothing on

  driveWeightsOf(n, &weights_, &entryWeights_);
  if (n->type == MEDIATOR) {
    Mediator* m = static_cast<Mediator*>(n);
    for (Neuron* part : {m->cause, static_cast<Neuron*>(m->response)}) {
      if (part == NULL) continue;
      double w = weights_.get(part);
      if (w > kNegligible) add(part, false, w * pass);
    }
    node.causeEnd = static_cast<uint32_t>(steps_.size());
    if (m->effect != NULL) {
      double w = weights_.get(m->effect);
      if (w > kNegligible) add(m->effect, false, w * pass);
    }
  } else {
    for (Receptor* sub : static_cast<Receptor*>(n)->subSensorModes) {
      add(sub, false, 1.0);
    }
    node.causeEnd = static_cast<uint32_t>(steps_.size());
  }
  node.notify = static_cast<uint32_t>(steps_.size());
  for (size_t i = 0; i < n->notifyList.size(); i++) {
    double w = entryWeights_[i];
    if (w > kNegligible) add(n->notifyList[i]->mediator, true, w * pass);
  }
  node.end = static_cast<uint32_t>(steps_.size());
}
