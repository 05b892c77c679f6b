// The drive phase on the neuron records, step by step as the algorithm is
// stated: each neuron's drive weights in a map, a motive accumulator passed
// by value from neuron to neuron (the needs, their expected change, the
// weight of the path so far and the neurons on it), every neuron's work
// record cleared before each seed and folded into its motive after it.
//
// It is slow and plain on purpose, and shares no code with the library's
// drive beyond the records and the subsumption test: it is the independent
// form that the tests hold the library's drive against, in both editions.
#ifndef KAVRA_NETWORK_TESTS_RECORDS_DRIVE_H_
#define KAVRA_NETWORK_TESTS_RECORDS_DRIVE_H_

#include <stddef.h>

#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/edition.h"
#include "common/valueset.h"
#include "network/homeostat.h"
#include "network/kavra.h"

namespace records_drive {

typedef Kavra::Neuron Neuron;
typedef Kavra::Mediator Mediator;
typedef Kavra::Receptor Receptor;

// A weight must exceed it for motive to flow; a later record must reach it
// and improve on the accepted one by more than it.
constexpr double kThreshold = 0.0001;

// The motive accumulator: the cycle's needs, the expected change of each,
// the product of the factors applied since the seed, and the neurons whose
// drive it has passed through.
class MotiveAccum {
 public:
  ValueSet base;
  ValueSet delta;
  double weight = 1.0;
  std::vector<Neuron*> path;

  void start(const ValueSet& needs) {
    base.copy(needs);
    delta.alloc(base.size());
    weight = 1.0;
    path.clear();
  }

  void derive(const MotiveAccum& from, double factor) {
    start(from.base);
    delta.copy(from.delta);
    delta.multiply(factor);
    weight = from.weight * factor;
    path = from.path;
  }

  bool visit(Neuron* n) {
    for (Neuron* p : path) {
      if (p == n) return false;
    }
    path.push_back(n);
    return true;
  }

  // Sets of different sizes fail the need vector's own assertion (edition
  // 5.2); edition 5.0 adds over the shorter one.
  void addGoals(const ValueSet& goals) {
    if constexpr (edition::kChecksPreconditions) {
      if (delta.size() != goals.size()) delta.subtract(goals);
    }
    int n = delta.size() < goals.size() ? delta.size() : goals.size();
    for (int i = 0; i < n; i++) delta.values[i] -= goals.values[i] * weight;
  }

  // A need falls by at most its value and rises by at most 1 - its value.
  double needReduction() const {
    double sum = 0.0;
    for (int i = 0; i < delta.size(); i++) {
      double b = base.get(i);
      double d = delta.values[i];
      if (d < 0.0) {
        sum += b + d < 0.0 ? b : -d;
      } else {
        sum += b + d > 1.0 ? -(1.0 - b) : -d;
      }
    }
    return sum;
  }

  void reset() {
    delta.zero();
    weight = 1.0;
  }

  void takeDelta(const MotiveAccum& from) { delta.copy(from.delta); }
};

// The phase over one network's records.
class RecordsDrive {
 public:
  explicit RecordsDrive(Kavra& net) : net_(net) {}

  // The whole phase: sets every neuron's motive and motiveValid.
  void run() {
    ValueSet needs;
    needs.alloc(net_.numNeeds);
    for (int i = 0; i < net_.numNeeds && i < (int)net_.homeostats.size();
         i++) {
      needs.values[i] = net_.homeostats[i]->need;
    }
    net_.forEachNeuron([&](Neuron* n) { initDrive(n, needs); });
    MotiveAccum root;
    net_.forEachNeuron([&](Neuron* seed) {
      const ValueSet& goals = seed->goals.values;
      if (goals.size() == 0 || goals.sum() == 0.0) return;
      if (subsumed(seed)) return;
      root.start(needs);
      root.addGoals(goals);
      if (root.needReduction() == 0.0) return;
      root.start(needs);
      net_.forEachNeuron([this](Neuron* n) {
        Work& w = work_[n];
        w.accum.reset();
        w.valid = false;
      });
      drive(seed, root);
      net_.forEachNeuron([this](Neuron* n) {
        double v = work_[n].accum.needReduction();
        if (!n->motiveValid || v > n->motive) {
          n->motive = v;
          n->motiveValid = true;
        }
      });
    });
    double normaliser = net_.motiveNormaliser;
    net_.forEachNeuron([normaliser](Neuron* n) {
      if (normaliser != 0.0) n->motive = n->motive / normaliser;
      if (n->motive > 1.0) n->motive = 1.0;
      if (n->motive < -1.0) n->motive = -1.0;
    });
  }

  // The per-cycle reset of n and its drive weights.
  void initDrive(Neuron* n, const ValueSet& needs) {
    n->motive = 0.0;
    n->motiveValid = false;
    Work& w = work_[n];
    w.accum.start(needs);
    w.valid = false;
    w.weights.clear();
    if (n->type == MOTOR) return;
    double rest = 1.0;
    if (n->type == MEDIATOR) {
      Mediator* m = static_cast<Mediator*>(n);
      double E = m->effectiveEnablement;
      double T = m->getEnablement();
      double r = m->responseEnablings.getValue();
      double f = m->effectEnablings.getValue();
      // An enablement of 0 has no shares to split.
      double c = T > 0.0 ? r / T * E : 0.0;
      double d = T > 0.0 ? f / T * E : 0.0;
      if (m->response != NULL) setWeight(&w, m->response, c);
      if (m->effect != NULL) setWeight(&w, m->effect, d);
      if (m->cause != NULL) setWeight(&w, m->cause, E - (c + d));
      rest = 1.0 - E;
    }
    for (Kavra::Notify* entry : n->notifyList) {
      Mediator* m = entry->mediator;
      setWeight(&w, m,
                entry->eventType == Kavra::EFFECT_EVENT
                    ? (1.0 - m->effectiveEnablingWeight) * rest
                    : 0.0);
    }
  }

  // The weight with which motive flows from `from` to `to` (0 for none),
  // and how many neighbours `from` holds a weight for.
  double weight(Neuron* from, const Neuron* to) {
    for (const auto& e : work_[from].weights) {
      if (e.first == to) return e.second;
    }
    return 0.0;
  }
  size_t weights(Neuron* from) { return work_[from].weights.size(); }

 private:
  struct Work {
    MotiveAccum accum;  // the record last accepted during this seed
    bool valid = false;  // a record was accepted during this seed
    std::vector<std::pair<const Neuron*, double> > weights;
  };

  static void setWeight(Work* w, const Neuron* to, double weight) {
    for (auto& e : w->weights) {
      if (e.first == to) {
        e.second = weight;
        return;
      }
    }
    w->weights.push_back(std::make_pair(to, weight));
  }

  bool subsumed(Neuron* n) {
    return edition::kSubsumesGoals && n->type == MEDIATOR &&
           static_cast<Mediator*>(n)->goalValueSubsumed();
  }

  // The first record of a seed is always accepted, a later one only when
  // it improves the held need reduction by more than the threshold.
  bool accept(Neuron* n, const MotiveAccum& accum) {
    Work& w = work_[n];
    double v = accum.needReduction();
    if (w.valid &&
        !(v >= kThreshold && v - w.accum.needReduction() > kThreshold)) {
      return false;
    }
    w.valid = true;
    w.accum.takeDelta(accum);
    return true;
  }

  void drive(Neuron* n, MotiveAccum accum) {
    if (!accum.visit(n)) return;
    if (!subsumed(n)) accum.addGoals(n->goals.values);
    if (!accept(n, accum)) return;
    if (n->type == MOTOR) return;
    double pass = 1.0 - net_.DRIVE_ATTENUATION;
    if (n->type == MEDIATOR) {
      Mediator* m = static_cast<Mediator*>(n);
      driveParts(n, {m->cause, static_cast<Neuron*>(m->response), m->effect},
                 accum, pass);
    } else {
      for (Receptor* sub : static_cast<Receptor*>(n)->subSensorModes) {
        MotiveAccum next;
        next.derive(accum, 1.0);
        drive(sub, next);
      }
    }
    driveParents(n, accum, pass);
  }

  // Into a mediator from its effect side: on to what must happen first.
  void driveCause(Mediator* m, MotiveAccum accum) {
    if (!accept(m, accum)) return;
    double pass = 1.0 - net_.DRIVE_ATTENUATION;
    driveParts(m, {m->cause, static_cast<Neuron*>(m->response)}, accum, pass);
    driveParents(m, accum, pass);
  }

  void driveParts(Neuron* n, std::initializer_list<Neuron*> parts,
                  const MotiveAccum& accum, double pass) {
    for (Neuron* part : parts) {
      if (part == NULL) continue;
      double w = weight(n, part);
      if (w > kThreshold) {
        MotiveAccum next;
        next.derive(accum, w * pass);
        drive(part, next);
      }
    }
  }

  void driveParents(Neuron* n, const MotiveAccum& accum, double pass) {
    for (Kavra::Notify* entry : n->notifyList) {
      double w = weight(n, entry->mediator);
      if (w > kThreshold) {
        MotiveAccum next;
        next.derive(accum, w * pass);
        driveCause(entry->mediator, next);
      }
    }
  }

  Kavra& net_;
  std::unordered_map<const Neuron*, Work> work_;
};

// The phase on the records of `net`.
inline void DriveByRecords(Kavra& net) { RecordsDrive(net).run(); }

}  // namespace records_drive

#endif  // KAVRA_NETWORK_TESTS_RECORDS_DRIVE_H_
