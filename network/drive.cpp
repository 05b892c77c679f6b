// Drive phase: needs become motives. Every neuron with goal values seeds a
// record of the expected change of the needs that travels backward from
// effects to the mediators that lead to them and on to their causes and
// responses, weakened at each step by the mediators' enablements. A
// neuron's motive is the largest need reduction any seed leaves at it.
//
// The records are passed by value in concept; here each propagation depth
// owns one reusable record of the network's driveWork, so a step copies
// into storage that is already there instead of allocating.
#include "network/homeostat.h"
#include "network/kavra.h"
#include "network/negligible.h"

// The steps of the propagation. A nested class of Kavra, so that they
// reach the network's working storage and the records' drive memos.
class Kavra::Drive {
 public:
  // The reusable record of a depth, made when the propagation first gets
  // that deep. A deque keeps the records of shallower depths in place.
  static MotiveAccum& workAt(Kavra* k, size_t depth) {
    std::deque<MotiveAccum>& work = k->scratch_.driveWork;
    while (work.size() <= depth) work.emplace_back();
    return work[depth];
  }

  // The need reduction of n's work. Within the drive phase only accept and
  // the clearing change the work, so the value is kept between them; a
  // drive started from outside may find work set by its caller.
  static double heldReduction(Neuron* n) {
    if (!n->kavra->scratch_.driveMemo) return n->motiveWork.needReduction();
    if (!n->driveMemo_.workReductionKnown) {
      n->driveMemo_.workReduction = n->motiveWork.needReduction();
      n->driveMemo_.workReductionKnown = true;
    }
    return n->driveMemo_.workReduction;
  }

  // Accepts the record at n unless an earlier record of the same seed was
  // as good; the first record of a seed is always accepted, and puts n on
  // the list of neurons this seed reached.
  static bool accept(Neuron* n, MotiveAccum& accum) {
    bool known = false;
    double v = 0.0;
    if (n->motiveWorkValid) {
      v = accum.needReduction();
      if (!(v >= kNegligible && v - heldReduction(n) > kNegligible))
        return false;
      known = true;
    } else {
      n->kavra->scratch_.driveTouched.push_back(n);
    }
    n->motiveWorkValid = true;
    n->motiveWork.takeDelta(accum);
    // The accepted record and the neuron's work now hold the same delta over
    // the same needs, so they have the same reduction.
    n->driveMemo_.workReduction = v;
    n->driveMemo_.workReductionKnown = known;
    return true;
  }

  static bool isSubsumed(Neuron* n) {
    if (!edition::kSubsumesGoals || n->type != MEDIATOR) return false;
    Mediator* m = static_cast<Mediator*>(n);
    if (!m->kavra->scratch_.driveMemo) return m->goalValueSubsumed();
    if (!m->memo_.subsumedKnown) {
      m->memo_.subsumed = m->goalValueSubsumed();
      m->memo_.subsumedKnown = true;
    }
    return m->memo_.subsumed;
  }

  // Marks the neurons already on a record's path given from outside, so
  // that the propagation does not enter them (`on` false unmarks them).
  static void markPath(std::vector<Neuron*>& path, bool on) {
    for (size_t i = 0; i < path.size(); i++) path[i]->driveMemo_.onPath = on;
  }

  // `accum` belongs to this call; the records of the neighbours go to depth.
  // A record's path is the chain of neurons driven from the seed down to
  // this call, which are exactly the neurons whose driveAt is still running:
  // a mark on each stands for the path, instead of a list copied into every
  // record and searched at every step.
  static void driveAt(Neuron* n, MotiveAccum& accum, size_t depth) {
    if (n->driveMemo_.onPath) return;
    n->driveMemo_.onPath = true;
    driveFrom(n, accum, depth);
    n->driveMemo_.onPath = false;
  }

  static void driveFrom(Neuron* n, MotiveAccum& accum, size_t depth) {
    if (!isSubsumed(n)) accum.addGoals(n->goals.values);
    if (!accept(n, accum)) return;
    if (n->type == MOTOR) return;

    Kavra* k = n->kavra;
    double pass = 1.0 - k->DRIVE_ATTENUATION;
    // Every neighbour's record is made in turn in this depth's one record.
    MotiveAccum& next = workAt(k, depth);
    if (n->type == MEDIATOR) {
      Mediator* m = static_cast<Mediator*>(n);
      Neuron* parts[3] = {m->cause, m->response, m->effect};
      for (int i = 0; i < 3; i++) {
        if (parts[i] == NULL) continue;
        double w = n->driveWeights.get(parts[i]);
        if (w > kNegligible) {
          next.derive(accum, w * pass);
          driveAt(parts[i], next, depth + 1);
        }
      }
    } else {
      std::vector<Receptor*>& subs = static_cast<Receptor*>(n)->subSensorModes;
      for (size_t i = 0; i < subs.size(); i++) {
        next.derive(accum, 1.0);
        driveAt(subs[i], next, depth + 1);
      }
    }
    for (size_t i = 0; i < n->notifyList.size(); i++) {
      Notify* entry = n->notifyList[i];
      double w = entry->driveWeight_;
      if (w > kNegligible) {
        next.derive(accum, w * pass);
        driveCauseAt(entry->mediator, next, depth + 1);
      }
    }
  }

  // Motive reaching a mediator from its effect flows on to what must happen
  // first: its cause and response, and the mediators it is the effect of.
  static void driveCauseAt(Mediator* m, MotiveAccum& accum, size_t depth) {
    if (!accept(m, accum)) return;
    Kavra* k = m->kavra;
    double pass = 1.0 - k->DRIVE_ATTENUATION;
    MotiveAccum& next = workAt(k, depth);
    Neuron* parts[2] = {m->cause, m->response};
    for (int i = 0; i < 2; i++) {
      if (parts[i] == NULL) continue;
      double w = m->driveWeights.get(parts[i]);
      if (w > kNegligible) {
        next.derive(accum, w * pass);
        driveAt(parts[i], next, depth + 1);
      }
    }
    for (size_t i = 0; i < m->notifyList.size(); i++) {
      Notify* entry = m->notifyList[i];
      double w = entry->driveWeight_;
      if (w > kNegligible) {
        next.derive(accum, w * pass);
        driveCauseAt(entry->mediator, next, depth + 1);
      }
    }
  }

  // Folds one seed's need reduction v into n's motive: the first seed sets
  // it, later seeds raise it.
  static void foldMotive(Neuron* n, double v) {
    if (!n->motiveValid || v > n->motive) {
      n->motive = v;
      n->motiveValid = true;
    }
  }
};

// ---- Motive accumulator. ----

void Kavra::MotiveAccum::start(ValueSet& needs) {
  base.copy(needs);
  delta.alloc(base.size());
  weight = 1.0;
  path.clear();
}

void Kavra::MotiveAccum::derive(MotiveAccum& from, double factor) {
  base.copy(from.base);
  delta.copy(from.delta);
  delta.multiply(factor);
  weight = from.weight * factor;
  path = from.path;
}

bool Kavra::MotiveAccum::visit(Neuron* n) {
  for (size_t i = 0; i < path.size(); i++) {
    if (path[i] == n) return false;
  }
  path.push_back(n);
  return true;
}

void Kavra::MotiveAccum::addGoals(ValueSet& goals) {
  // Sets of different sizes end the process with the need vector's own
  // assertion (edition 5.2); edition 5.0 adds over the shorter one.
  if constexpr (edition::kChecksPreconditions) {
    if (delta.size() != goals.size()) delta.subtract(goals);
  }
  int n = delta.size() < goals.size() ? delta.size() : goals.size();
  for (int i = 0; i < n; i++) delta.values[i] -= goals.values[i] * weight;
}

double Kavra::MotiveAccum::needReduction() {
  // A need falls by at most its value and rises by at most 1 - its value.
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

void Kavra::MotiveAccum::reset() {
  delta.zero();
  weight = 1.0;
}

void Kavra::MotiveAccum::takeDelta(MotiveAccum& from) { delta.copy(from.delta); }

// ---- Neurons. ----

void Kavra::Neuron::initDrive(ValueSet& needs) {
  motive = 0.0;
  motiveValid = false;
  motiveWork.start(needs);
  motiveWorkValid = false;
  driveWeights.clear();
  driveMemo_.seed = 0;
  driveMemo_.onPath = false;
  driveMemo_.workReductionKnown = false;
  if (type == MOTOR) return;

  double rest = 1.0;
  if (type == MEDIATOR) {
    Mediator* m = static_cast<Mediator*>(this);
    double E = m->effectiveEnablement;
    double T = m->getEnablement();
    double r = m->responseEnablings.getValue();
    double f = m->effectEnablings.getValue();
    // An enablement of 0 has no shares to split.
    double c = T > 0.0 ? r / T * E : 0.0;
    double d = T > 0.0 ? f / T * E : 0.0;
    if (m->response != NULL) driveWeights.set(m->response, c);
    if (m->effect != NULL) driveWeights.set(m->effect, d);
    if (m->cause != NULL) driveWeights.set(m->cause, E - (c + d));
    rest = 1.0 - E;
    m->memo_.subsumedKnown = false;
  }
  bool multiRole = false;
  for (size_t i = 0; i < notifyList.size(); i++) {
    Notify* entry = notifyList[i];
    Mediator* m = entry->mediator;
    double w = entry->eventType == EFFECT_EVENT
                   ? (1.0 - m->effectiveEnablingWeight) * rest
                   : 0.0;
    int roles = (m->cause == this) + (m->response == this) + (m->effect == this);
    entry->driveWeight_ = w;
    if (roles > 1) {
      driveWeights.set(m, w);  // a later entry replaces the earlier
      multiRole = true;
    } else {
      driveWeights.entries.push_back(std::make_pair(static_cast<Neuron*>(m), w));
    }
  }
  // A mediator that has this neuron in more than one role weighs what its
  // last entry set, for each of its entries.
  if (multiRole) {
    for (size_t i = 0; i < notifyList.size(); i++) {
      Notify* entry = notifyList[i];
      Mediator* m = entry->mediator;
      int roles = (m->cause == this) + (m->response == this) + (m->effect == this);
      if (roles > 1) entry->driveWeight_ = driveWeights.get(m);
    }
  }
}

void Kavra::Neuron::clearMotiveWork() {
  motiveWork.reset();
  motiveWorkValid = false;
  driveMemo_.workReductionKnown = false;
}

// The records below the caller's own go to depths 1 and on; depth 0 is
// the seed record of Kavra::drive, which does not call these.
void Kavra::Neuron::drive(MotiveAccum accum) {
  Kavra::Drive::markPath(accum.path, true);
  Kavra::Drive::driveAt(this, accum, 1);
  Kavra::Drive::markPath(accum.path, false);
}


void Kavra::Neuron::setMotive() {
  Kavra::Drive::foldMotive(this, motiveWork.needReduction());
}

void Kavra::Neuron::finalizeMotive() {
  double normaliser = kavra->motiveNormaliser;
  if (normaliser != 0.0) motive = motive / normaliser;
  if (motive > 1.0) motive = 1.0;
  if (motive < -1.0) motive = -1.0;
}

void Kavra::Mediator::driveCause(MotiveAccum accum) {
  Kavra::Drive::markPath(accum.path, true);
  Kavra::Drive::driveCauseAt(this, accum, 1);
  Kavra::Drive::markPath(accum.path, false);
}

bool Kavra::Mediator::goalValueSubsumed() {
  int count = kavra->numNeeds;
  std::vector<char>& blocks = kavra->scratch_.goalBlocks;
  blocks.assign(count > 0 ? count : 1, 0);
  char* goalBlocks = blocks.data();
  KAVRA_ASSERT(goalBlocks != NULL);

  Mediator* link = this;
  for (;;) {
    if (link->effect == NULL) return false;
    Neuron* parts[3] = {link->cause, link->effect, link->response};
    bool all = true;
    for (int i = 0; i < count; i++) {
      if (!goalBlocks[i]) {
        double g = goals.values.get(i);
        for (int p = 0; p < 3 && !goalBlocks[i]; p++) {
          if (parts[p] == NULL) continue;
          double v = parts[p]->goals.values.get(i);
          if (g > 0.0 ? v >= g : v <= g) goalBlocks[i] = 1;
        }
      }
      if (!goalBlocks[i]) all = false;
    }
    if (all) return true;
    if (link->effect->type != MEDIATOR) return false;
    Mediator* next = static_cast<Mediator*>(link->effect);
    // Effects lie strictly lower; a chain that does not descend (only a
    // damaged net has one) would never end.
    if (next->level >= link->level) return false;
    link = next;
  }
}

// ---- Network. ----

void Kavra::drive() {
  ValueSet& needs = scratch_.driveNeeds;
  needs.alloc(numNeeds);
  for (int i = 0; i < numNeeds && i < (int)homeostats.size(); i++) {
    needs.values[i] = homeostats[i]->need;
  }

  for (size_t i = 0; i < receptors.size(); i++) receptors[i]->initDrive(needs);
  for (size_t i = 0; i < motors.size(); i++) motors[i]->initDrive(needs);
  for (std::list<Mediator*>::iterator it = mediators.begin();
       it != mediators.end(); ++it) {
    (*it)->initDrive(needs);
  }

  // A neuron that a seed does not reach keeps a zero delta, whose need
  // reduction is the same for every neuron. Rather than clearing and
  // folding every neuron for every seed, each seed clears and folds the
  // neurons it reached, and a neuron folds the idle value once for the
  // seeds that missed it, before its next reached seed and at the end.
  // Repeated folds of one value change nothing, so the motives are those
  // of folding every neuron after every seed.
  MotiveAccum& idle = Drive::workAt(this, 0);
  idle.start(needs);
  double idleReduction = idle.needReduction();
  uint64_t seeds = 0;
  // What the last cycle reached may since have been deleted; initDrive has
  // cleared every neuron's work already.
  scratch_.driveTouched.clear();
  // initDrive has cleared the subsumption memos; goal values stay as they
  // are until the phase ends.
  scratch_.driveMemo = true;

  // Seeds in the order receptors, motors, mediators.
  std::list<Mediator*>::iterator next = mediators.begin();
  size_t index = 0;
  for (;;) {
    Neuron* seed;
    if (index < receptors.size()) {
      seed = receptors[index++];
    } else if (index < receptors.size() + motors.size()) {
      seed = motors[index++ - receptors.size()];
    } else if (next != mediators.end()) {
      seed = *next++;
    } else {
      break;
    }
    ValueSet& goalValues = seed->goals.values;
    if (goalValues.size() == 0 || goalValues.sum() == 0.0) continue;
    if (Drive::isSubsumed(seed)) continue;

    MotiveAccum& root = Drive::workAt(this, 0);
    root.start(needs);
    root.addGoals(goalValues);
    if (root.needReduction() == 0.0) continue;

    root.start(needs);
    std::vector<Neuron*>& touched = scratch_.driveTouched;
    for (size_t i = 0; i < touched.size(); i++) touched[i]->clearMotiveWork();
    touched.clear();
    seeds++;
    Drive::driveAt(seed, root, 1);
    for (size_t i = 0; i < touched.size(); i++) {
      Neuron* n = touched[i];
      if (n->driveMemo_.seed + 1 < seeds) Drive::foldMotive(n, idleReduction);
      Drive::foldMotive(n, Drive::heldReduction(n));
      n->driveMemo_.seed = seeds;
    }
  }

  scratch_.driveMemo = false;
  if (seeds > 0) {
    for (size_t i = 0; i < receptors.size(); i++) {
      if (receptors[i]->driveMemo_.seed < seeds) {
        Drive::foldMotive(receptors[i], idleReduction);
      }
    }
    for (size_t i = 0; i < motors.size(); i++) {
      if (motors[i]->driveMemo_.seed < seeds) {
        Drive::foldMotive(motors[i], idleReduction);
      }
    }
    for (std::list<Mediator*>::iterator it = mediators.begin();
         it != mediators.end(); ++it) {
      if ((*it)->driveMemo_.seed < seeds) Drive::foldMotive(*it, idleReduction);
    }
  }
  finalizeMotives();
}

void Kavra::clearMotiveWork() {
  for (size_t i = 0; i < receptors.size(); i++) receptors[i]->clearMotiveWork();
  for (size_t i = 0; i < motors.size(); i++) motors[i]->clearMotiveWork();
  for (std::list<Mediator*>::iterator it = mediators.begin();
       it != mediators.end(); ++it) {
    (*it)->clearMotiveWork();
  }
}

void Kavra::setMotives() {
  for (size_t i = 0; i < receptors.size(); i++) receptors[i]->setMotive();
  for (size_t i = 0; i < motors.size(); i++) motors[i]->setMotive();
  for (std::list<Mediator*>::iterator it = mediators.begin();
       it != mediators.end(); ++it) {
    (*it)->setMotive();
  }
}

void Kavra::finalizeMotives() {
  for (size_t i = 0; i < receptors.size(); i++) receptors[i]->finalizeMotive();
  for (size_t i = 0; i < motors.size(); i++) motors[i]->finalizeMotive();
  for (std::list<Mediator*>::iterator it = mediators.begin();
       it != mediators.end(); ++it) {
    (*it)->finalizeMotive();
  }
}
