// Drive phase: needs become motives. Every neuron with goal values seeds a
// record of the expected change of the needs that travels backward from
// effects to the mediators that lead to them and on to their causes and
// responses, weakened at each step by the mediators' enablements. A
// neuron's motive is the largest need reduction any seed leaves at it.
//
// Kavra::drive walks the propagation on the neuron records
// (network/drive_walk.h).
#include <vector>

#include "network/drive_walk.h"
#include "network/homeostat.h"
#include "network/kavra.h"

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

void Kavra::drive() { driveBy(DRIVE_CHOSEN); }

void Kavra::driveBy(DriveWay way) {
  ValueSet& needs = scratch_.driveNeeds;
  needs.alloc(numNeeds);
  for (int i = 0; i < numNeeds && i < (int)homeostats.size(); i++) {
    needs.values[i] = homeostats[i]->need;
  }
  if (!scratch_.driveWalk) scratch_.driveWalk.reset(new DriveWalk);
  scratch_.driveWalk->run(*this, needs, way);
}

size_t Kavra::driveWorkRecords() const {
  return scratch_.driveWalk ? scratch_.driveWalk->depthRecords() : 0;
}
