// The drive graph: kept from phase to phase and patched where the network
// changed; walked once per seed (drive_walk.cpp).
#include "network/drive_graph.h"

#include <string.h>

#include <algorithm>

#include "network/negligible.h"

namespace {

// The same bits: what the steps are made from is compared so, and a value
// that is not a number stays the same while its bits do.
inline bool same(double a, double b) { return memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void Kavra::DriveGraph::run(Kavra& net, const ValueSet& needs) {
  update(net, needs);
  walk(net, needs);
}

void Kavra::DriveGraph::reset() {
  nodes_.clear();
  neurons_.clear();
  sources_.clear();
  seen_.clear();
  free_.clear();
  order_.clear();
  dirty_.clear();
  marked_.clear();
  steps_.clear();
  goals_.clear();
  holes_ = 0;
}

void Kavra::DriveGraph::update(Kavra& net, const ValueSet& needs) {
  const double pass = 1.0 - net.DRIVE_ATTENUATION;
  if (needs.size() != numNeeds_ || !same(pass, pass_)) {
    reset();
    numNeeds_ = needs.size();
    pass_ = pass;
  }
  phase_++;
  made_ = 0;
  ragged_ = false;
  order_.clear();
  const size_t numNeeds = static_cast<size_t>(numNeeds_);
  net.forEachNeuron([&](Neuron* n) {
    bool fresh;
    uint32_t slot = slotOf(n, &fresh);
    seen_[slot] = phase_;
    order_.push_back(slot);
    const std::vector<double>& goals = n->goals.values.values;
    if (goals.size() == numNeeds) {
      std::copy(goals.begin(), goals.end(),
                goals_.begin() + static_cast<ptrdiff_t>(slot * numNeeds));
    } else {
      ragged_ = true;
    }
    if (n->type == MEDIATOR) {
      noteMediator(static_cast<Mediator*>(n), slot, fresh);
    } else if (n->type == RECEPTOR && !fresh &&
               !subModesHold(static_cast<Receptor*>(n), slot)) {
      markDirty(slot);
    }
  });
  dropGone();
  makeDirtySteps();
}

uint32_t Kavra::DriveGraph::slotOf(Neuron* n, bool* fresh) {
  uint32_t slot = n->driveSlot_;
  if (slot < neurons_.size() && neurons_[slot] == n) {
    *fresh = false;
    return slot;
  }
  *fresh = true;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(neurons_.size());
    nodes_.emplace_back();
    neurons_.push_back(NULL);
    sources_.emplace_back();
    seen_.push_back(0);
    marked_.push_back(0);
    goals_.resize(goals_.size() + static_cast<size_t>(numNeeds_), 0.0);
  }
  neurons_[slot] = n;
  n->driveSlot_ = slot;
  nodes_[slot] = Node();
  nodes_[slot].type = static_cast<uint8_t>(n->type);
  sources_[slot] = Source();
  for (uint32_t& part : sources_[slot].partSlots) part = kNoSlot;
  markDirty(slot);
  return slot;
}

void Kavra::DriveGraph::noteMediator(Mediator* m, uint32_t slot, bool fresh) {
  Source& source = sources_[slot];
  const double effective = m->effectiveEnablement;
  const double base = m->baseEnablement;
  const double responseShare = m->responseEnablings.getValue();
  const double effectShare = m->effectEnablings.getValue();
  const double enablingWeight = m->effectiveEnablingWeight;
  // The parts' nodes (a part comes before the mediator in the network's
  // order, so it has its node already).
  uint32_t partSlots[3];
  const Neuron* parts[3] = {m->cause, m->response, m->effect};
  bool rewired = fresh;
  for (int i = 0; i < 3; i++) {
    partSlots[i] = kNoSlot;
    if (parts[i] != NULL) {
      uint32_t part = parts[i]->driveSlot_;
      if (part < neurons_.size() && neurons_[part] == parts[i]) {
        partSlots[i] = part;
      }
    }
    if (partSlots[i] != source.partSlots[i]) rewired = true;
  }
  if (rewired || !same(effective, source.effective) ||
      !same(base, source.base) ||
      !same(responseShare, source.responseShare) ||
      !same(effectShare, source.effectShare)) {
    markDirty(slot);
  }
  if (rewired) {
    // The old parts lost an entry, the new ones gained one.
    for (int i = 0; i < 3; i++) {
      uint32_t old = source.partSlots[i];
      if (old != kNoSlot && neurons_[old] != NULL) markDirty(old);
      if (partSlots[i] != kNoSlot) markDirty(partSlots[i]);
      source.partSlots[i] = partSlots[i];
    }
  } else if (!same(enablingWeight, source.enablingWeight)) {
    // It weighs the step to it from its effect.
    if (partSlots[2] != kNoSlot) markDirty(partSlots[2]);
  }
  source.effective = effective;
  source.base = base;
  source.responseShare = responseShare;
  source.effectShare = effectShare;
  source.enablingWeight = enablingWeight;
}

bool Kavra::DriveGraph::subModesHold(const Receptor* r, uint32_t slot) const {
  const Node& node = nodes_[slot];
  const std::vector<Receptor*>& subs = r->subSensorModes;
  if (subs.size() != node.causeEnd - node.begin) return false;
  for (size_t i = 0; i < subs.size(); i++) {
    if (neurons_[steps_[node.begin + i].target] != subs[i]) return false;
  }
  return true;
}

void Kavra::DriveGraph::markDirty(uint32_t slot) {
  if (marked_[slot]) return;
  marked_[slot] = 1;
  dirty_.push_back(slot);
}

void Kavra::DriveGraph::dropGone() {
  for (uint32_t slot = 0; slot < neurons_.size(); slot++) {
    if (neurons_[slot] == NULL || seen_[slot] == phase_) continue;
    if (nodes_[slot].type == MEDIATOR) {
      // Its parts lost an entry.
      for (uint32_t part : sources_[slot].partSlots) {
        if (part != kNoSlot && neurons_[part] != NULL &&
            seen_[part] == phase_) {
          markDirty(part);
        }
      }
    }
    holes_ += sources_[slot].room;
    sources_[slot].room = 0;
    neurons_[slot] = NULL;
    free_.push_back(slot);
  }
}

void Kavra::DriveGraph::makeDirtySteps() {
  for (uint32_t slot : dirty_) {
    marked_[slot] = 0;
    if (neurons_[slot] == NULL) continue;
    makeSteps(slot);
    made_++;
  }
  dirty_.clear();
  if (holes_ > 64 && holes_ > steps_.size() / 2) packSteps();
}

void Kavra::DriveGraph::packSteps() {
  std::vector<Step> packed;
  packed.reserve(steps_.size() - holes_);
  for (uint32_t slot = 0; slot < neurons_.size(); slot++) {
    if (neurons_[slot] == NULL) continue;
    Node& node = nodes_[slot];
    const uint32_t begin = static_cast<uint32_t>(packed.size());
    packed.insert(packed.end(), steps_.begin() + node.begin,
                  steps_.begin() + node.end);
    node.causeEnd = begin + (node.causeEnd - node.begin);
    node.notify = begin + (node.notify - node.begin);
    node.end = begin + (node.end - node.begin);
    node.begin = begin;
    sources_[slot].room = node.end - begin;
  }
  steps_.swap(packed);
  holes_ = 0;
}

void Kavra::DriveGraph::makeSteps(uint32_t slot) {
  Neuron* n = neurons_[slot];
  scratch_.clear();
  scratchCauseEnd_ = 0;
  scratchNotify_ = 0;
  if (n->type != MOTOR) {
    double rest = 1.0;
    if (n->type == MEDIATOR) {
      Mediator* m = static_cast<Mediator*>(n);
      const Source& source = sources_[slot];
      double E = source.effective;
      double r = source.responseShare;
      double f = source.effectShare;
      double T = source.base + r + f;  // getEnablement()
      // An enablement of 0 has no shares to split. A share of no enablings
      // (x = 0, so x / T = x) needs no division.
      auto share = [T, E](double x) {
        if (!(T > 0.0)) return 0.0;
        return x == 0.0 ? x * E : x / T * E;
      };
      double c = share(r);
      double d = share(f);
      double causeWeight = E - (c + d);
      auto weightOf = [m, c, d, causeWeight](const Neuron* part) {
        if (part == m->cause) return causeWeight;
        if (part == m->effect) return d;
        return c;
      };
      for (Neuron* part : {m->cause, static_cast<Neuron*>(m->response)}) {
        if (part == NULL) continue;
        double w = weightOf(part);
        if (w > kNegligible) addStep(part, false, w * pass_);
      }
      scratchCauseEnd_ = static_cast<uint32_t>(scratch_.size());
      if (m->effect != NULL) {
        double w = weightOf(m->effect);
        if (w > kNegligible) addStep(m->effect, false, w * pass_);
      }
      rest = 1.0 - E;
    } else {
      for (Receptor* sub : static_cast<Receptor*>(n)->subSensorModes) {
        addStep(sub, false, 1.0);
      }
      scratchCauseEnd_ = static_cast<uint32_t>(scratch_.size());
    }
    scratchNotify_ = static_cast<uint32_t>(scratch_.size());
    addParentSteps(n, rest);
  }

  Node& node = nodes_[slot];
  Source& source = sources_[slot];
  const uint32_t count = static_cast<uint32_t>(scratch_.size());
  if (count > source.room) {
    holes_ += source.room;
    node.begin = static_cast<uint32_t>(steps_.size());
    source.room = count;
    steps_.resize(steps_.size() + count);
  }
  std::copy(scratch_.begin(), scratch_.end(), steps_.begin() + node.begin);
  node.causeEnd = node.begin + scratchCauseEnd_;
  node.notify = node.begin + scratchNotify_;
  node.end = node.begin + count;
}

// A step to a neuron the graph holds no node of (one outside the
// network's lists, which only a caller writing links directly makes) is
// left out.
inline void Kavra::DriveGraph::addStep(const Neuron* target, bool toCause,
                                       double factor) {
  const uint32_t t = target->driveSlot_;
  if (t >= neurons_.size() || neurons_[t] != target) return;
  Step step;
  step.target = t;
  step.toCause = toCause;
  step.factor = factor;
  scratch_.push_back(step);
}

// The drive weights. A mediator splits its effective enablement E in the
// shares of its enablement T: its response gets r / T x E (r the response
// enablings), its effect f / T x E (f the effect enablings), its cause the
// rest, E - (c + d); a cause that is also the effect weighs as the cause.
// A neuron passes motive to each mediator it is the effect of with
// (1 - that mediator's effective enabling weight) x (1 - E) for a mediator,
// x 1 for a receptor; to a receptor of a sub-mode with factor 1 and no
// threshold; a motor passes nothing on. A step is taken when its weight
// exceeds the threshold; its factor is the weight times 1 - attenuation.
//
// The mediators n notifies: one step per entry of its notify list, in list
// order. An entry weighs as its mediator's entries do together: a mediator
// that has n as its effect and nothing else weighs (1 - its effective
// enabling weight) x rest; one that has n as its cause and its effect
// weighs, for both its entries, what its later entry gives (0 for the cause
// entry); every other entry weighs 0. In a list in rank order (effects,
// responses, causes) only the first effect entries can weigh anything.
void Kavra::DriveGraph::addParentSteps(Neuron* n, double rest) {
  const std::vector<Notify*>& list = n->notifyList;
  auto weightOf = [rest](const Notify* entry) {
    return entry->eventType == EFFECT_EVENT
               ? (1.0 - entry->mediator->effectiveEnablingWeight) * rest
               : 0.0;
  };
  auto roles = [n](const Mediator* m) {
    return (m->cause == n) + (m->response == n) + (m->effect == n);
  };
  const bool ranked = n->notifyRanksHold();
  const size_t end = ranked ? n->notifyRanks_[0] : list.size();
  for (size_t i = 0; i < end; i++) {
    Mediator* parent = list[i]->mediator;
    double w = weightOf(list[i]);
    if (roles(parent) > 1) {
      if (ranked) continue;  // its cause entry comes later
      for (size_t j = list.size(); j-- > 0;) {
        if (list[j]->mediator == parent) {
          w = weightOf(list[j]);
          break;
        }
      }
    }
    if (w > kNegligible) addStep(parent, true, w * pass_);
  }
}
