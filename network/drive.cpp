// Drive phase: needs become motives. Every neuron with goal values seeds a
// record of the expected change of the needs that travels backward from
// effects to the mediators that lead to them and on to their causes and
// responses, weakened at each step by the mediators' enablements. A
// neuron's motive is the largest need reduction any seed leaves at it.
//
// Kavra::drive builds, once per phase, a contiguous graph of the steps the
// propagation can take (network/drive_graph.h) and walks it; the neurons'
// own drive operations (initDrive, drive, driveCause, setMotive) walk the
// records as the algorithm states them, and serve as the phase for the odd
// networks the graph does not take.
#include <utility>

#include "network/drive_graph.h"
#include "network/homeostat.h"
#include "network/kavra.h"
#include "network/negligible.h"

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
  motiveWork->start(needs);
  motiveWorkValid = false;
  driveWeightsOf(this, &driveWeights, NULL);
}

void Kavra::Neuron::clearMotiveWork() {
  motiveWork->reset();
  motiveWorkValid = false;
}

void Kavra::Neuron::drive(MotiveAccum accum) {
  if (!accum.visit(this)) return;
  bool subsumed = edition::kSubsumesGoals && type == MEDIATOR &&
                  static_cast<Mediator*>(this)->goalValueSubsumed();
  if (!subsumed) accum.addGoals(goals.values);
  if (!acceptRecord(accum)) return;
  if (type == MOTOR) return;

  double pass = 1.0 - kavra->DRIVE_ATTENUATION;
  if (type == MEDIATOR) {
    Mediator* m = static_cast<Mediator*>(this);
    Neuron* parts[3] = {m->cause, m->response, m->effect};
    driveParts(parts, 3, accum, pass);
  } else {
    MotiveAccum next;
    for (Receptor* sub : static_cast<Receptor*>(this)->subSensorModes) {
      next.derive(accum, 1.0);
      sub->drive(next);
    }
  }
  driveParents(accum, pass);
}

bool Kavra::Neuron::acceptRecord(MotiveAccum& accum) {
  double v = accum.needReduction();
  if (motiveWorkValid &&
      !(v >= kNegligible && v - motiveWork->needReduction() > kNegligible)) {
    return false;
  }
  motiveWorkValid = true;
  motiveWork->takeDelta(accum);
  return true;
}

void Kavra::Neuron::driveParts(Neuron* const* parts, int count,
                               MotiveAccum& accum, double pass) {
  MotiveAccum next;
  for (int i = 0; i < count; i++) {
    if (parts[i] == NULL) continue;
    double w = driveWeights.get(parts[i]);
    if (w > kNegligible) {
      next.derive(accum, w * pass);
      parts[i]->drive(next);
    }
  }
}

void Kavra::Neuron::driveParents(MotiveAccum& accum, double pass) {
  MotiveAccum next;
  for (Notify* entry : notifyList) {
    double w = driveWeights.get(entry->mediator);
    if (w > kNegligible) {
      next.derive(accum, w * pass);
      entry->mediator->driveCause(next);
    }
  }
}

void Kavra::Neuron::setMotive() {
  double v = motiveWork->needReduction();
  if (!motiveValid || v > motive) {
    motive = v;
    motiveValid = true;
  }
}

void Kavra::Neuron::finalizeMotive() {
  double normaliser = kavra->motiveNormaliser;
  if (normaliser != 0.0) motive = motive / normaliser;
  if (motive > 1.0) motive = 1.0;
  if (motive < -1.0) motive = -1.0;
}

void Kavra::Mediator::driveCause(MotiveAccum accum) {
  if (!acceptRecord(accum)) return;
  double pass = 1.0 - kavra->DRIVE_ATTENUATION;
  Neuron* parts[2] = {cause, response};
  driveParts(parts, 2, accum, pass);
  driveParents(accum, pass);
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
  ValueSet& needs = driveNeeds();
  if (!scratch_.driveGraph) scratch_.driveGraph.reset(new DriveGraph);
  if (!scratch_.driveGraph->run(*this, needs)) driveByRecords(needs);
}

void Kavra::driveByRecords() { driveByRecords(driveNeeds()); }

ValueSet& Kavra::driveNeeds() {
  ValueSet& needs = scratch_.driveNeeds;
  needs.alloc(numNeeds);
  for (int i = 0; i < numNeeds && i < (int)homeostats.size(); i++) {
    needs.values[i] = homeostats[i]->need;
  }
  return needs;
}

size_t Kavra::driveWorkRecords() const {
  return scratch_.driveGraph ? scratch_.driveGraph->depthRecords() : 0;
}

void Kavra::driveByRecords(ValueSet& needs) {
  forEachNeuron([&needs](Neuron* n) { n->initDrive(needs); });
  MotiveAccum root;
  forEachNeuron([&](Neuron* seed) {
    ValueSet& goalValues = seed->goals.values;
    if (goalValues.size() == 0 || goalValues.sum() == 0.0) return;
    if (edition::kSubsumesGoals && seed->type == MEDIATOR &&
        static_cast<Mediator*>(seed)->goalValueSubsumed()) {
      return;
    }
    root.start(needs);
    root.addGoals(goalValues);
    if (root.needReduction() == 0.0) return;
    root.start(needs);
    clearMotiveWork();
    seed->drive(root);
    setMotives();
  });
  finalizeMotives();
}

void Kavra::clearMotiveWork() {
  forEachNeuron([](Neuron* n) { n->clearMotiveWork(); });
}

void Kavra::setMotives() {
  forEachNeuron([](Neuron* n) { n->setMotive(); });
}

void Kavra::finalizeMotives() {
  forEachNeuron([](Neuron* n) { n->finalizeMotive(); });
}
