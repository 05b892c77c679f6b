// Neuron records and the neuron store: creation with identifiers, wiring a
// mediator to its parts, utility, deletion with everything that depends on
// a neuron, and the best and worst mediator selection used for pruning.
#include <string.h>

#include <algorithm>

#include "network/homeostat.h"
#include "network/kavra.h"
#include "network/negligible.h"

// ---- Enablings. ----

void Kavra::Enabling::reset() {
  value = 0.0;
  motive = 0.0;
  age = 0;
  timerIndex = -1;
  set = NULL;
  newInSet = false;
  causeBegin = 0;
  needs.clear();
}

void Kavra::EnablingSet::insert(Enabling* e) {
  e->set = this;
  enablings.push_back(e);
}

void Kavra::EnablingSet::clear() {
  for (size_t i = 0; i < enablings.size(); i++) {
    enablings[i]->reset();
    delete enablings[i];
  }
  enablings.clear();
}

// ---- Neuron. ----

namespace {

// Frees a notify entry taken out of its list, unless its mediator holds it.
void freeNotify(Kavra::Notify* entry) {
  if (!entry->embedded()) delete entry;
}

}  // namespace

Kavra::Neuron::~Neuron() {
  for (size_t i = 0; i < notifyList.size(); i++) freeNotify(notifyList[i]);
  notifyList.clear();
}

namespace {

// Effect entries rank first, then response entries, then cause entries.
int notifyRank(const Kavra::Notify* n) {
  switch (n->eventType) {
    case Kavra::EFFECT_EVENT:
      return 0;
    case Kavra::RESPONSE_EVENT:
      return 1;
    default:
      return 2;
  }
}

}  // namespace

void Kavra::Neuron::countNotifyRanks(size_t n) {
  notifyRanks_[0] = notifyRanks_[1] = notifyRanks_[2] = 0;
  notifyRanked_ = true;
  int previous = 0;
  for (size_t i = 0; i < n; i++) {
    int rank = notifyRank(notifyList[i]);
    notifyRanks_[rank]++;
    if (rank < previous) notifyRanked_ = false;
    previous = rank;
  }
}

size_t Kavra::Neuron::insertNotify(Notify* entry) {
  std::vector<Notify*>& list = notifyList;
  size_t before = list.size();
  if (before >= 65535) {
    notifyRanks_[0] = notifyRanks_[1] = notifyRanks_[2] = 0;
    list.push_back(entry);
    Mediator::sortNotifyList(list);
    for (size_t i = 0; i < list.size(); i++) {
      if (list[i] == entry) return i;
    }
    return list.size() - 1;
  }
  if (static_cast<size_t>(notifyRanks_[0]) + notifyRanks_[1] +
          notifyRanks_[2] != before) {
    countNotifyRanks(before);  // the list was filled otherwise (loading)
  }
  list.push_back(entry);
  if (!notifyRanked_) {
    Mediator::sortNotifyList(list);
    countNotifyRanks(list.size());
    for (size_t i = 0; i < list.size(); i++) {
      if (list[i] == entry) return i;
    }
    return list.size() - 1;
  }
  // The entries before it are in rank order: sortNotifyList swaps the new
  // last entry into the first place of a higher rank, which moves that
  // entry to the end, and so on for each higher rank.
  const size_t effects = notifyRanks_[0];
  const size_t responses = notifyRanks_[1];
  const size_t causes = notifyRanks_[2];
  const size_t last = list.size() - 1;
  int rank = notifyRank(entry);
  notifyRanks_[rank]++;
  switch (rank) {
    case 0:
      if (responses + causes > 0) std::swap(list[effects], list[last]);
      if (responses > 0 && causes > 0) {
        std::swap(list[effects + responses], list[last]);
      }
      return effects;
    case 1:
      if (causes > 0) std::swap(list[effects + responses], list[last]);
      return effects + responses;
    default:
      return last;
  }
}

Kavra::Notify* Kavra::Neuron::takeNotifyAt(size_t i) {
  std::vector<Notify*>& list = notifyList;
  Notify* entry = list[i];
  if (static_cast<size_t>(notifyRanks_[0]) + notifyRanks_[1] +
          notifyRanks_[2] == list.size()) {
    notifyRanks_[notifyRank(entry)]--;
  }
  list.erase(list.begin() + i);
  // A list gives back the storage it no longer needs, once it holds a
  // quarter of it (not at half, where it would grow again soon).
  if (list.capacity() >= 4 && list.size() * 4 <= list.capacity()) {
    list.shrink_to_fit();
  }
  return entry;
}

void Kavra::Neuron::init(Kavra* kavra) {
  clear();
  this->kavra = kavra;
  goals.kavra = kavra;
  goals.values.alloc(kavra->numNeeds);
}

void Kavra::Neuron::clear() {
  id = NULL_ID;
  creationTime = NULL_ID;
  firingStrength = 0.0;
  goals.values.clear();
  goals.updateCount = 0;
  motive = 0.0;
  motiveValid = false;
  instinct = false;
  for (size_t i = 0; i < notifyList.size(); i++) freeNotify(notifyList[i]);
  notifyList.clear();
  countNotifyRanks(0);
}

bool Kavra::Neuron::hasParentInstinct() {
  for (size_t i = 0; i < notifyList.size(); i++) {
    Mediator* m = notifyList[i]->mediator;
    if (m == NULL) continue;
    if (m->instinct || m->hasParentInstinct()) return true;
  }
  return false;
}

void Kavra::Neuron::removeNotify(Mediator* m) {
  for (size_t i = 0; i < notifyList.size(); i++) {
    if (notifyList[i]->mediator == m) {
      freeNotify(takeNotifyAt(i));
      return;
    }
  }
}

// ---- Receptor. ----

Kavra::Receptor::Receptor(std::vector<SENSOR>& centroid,
                          SENSOR_MODE sensorMode, Kavra* kavra) {
  KAVRA_ASSERT((int)centroid.size() == kavra->numSensors);
  this->centroid = centroid;
  // Without the assertion a caller may pass any length; the centroid always
  // has one value per sensor, so distances never read past it.
  this->centroid.resize(kavra->numSensors > 0 ? kavra->numSensors : 0, 0.0f);
  this->sensorMode = sensorMode;
  init(kavra);
  type = RECEPTOR;
  motive = 0.0;
}

Kavra::Receptor::~Receptor() {
  subSensorModes.clear();
  superSensorModes.clear();
  Neuron::clear();
}

bool Kavra::Receptor::isDuplicate(Receptor* receptor) {
  return sensorMode == receptor->sensorMode &&
         sensorDistance(&centroid, &receptor->centroid) == 0.0f;
}

// ---- Motor. ----

Kavra::Motor::Motor(RESPONSE response, Kavra* kavra) {
  init(kavra);
  this->response = response;
  type = MOTOR;
}

Kavra::Motor::~Motor() { Neuron::clear(); }

bool Kavra::Motor::isDuplicate(Motor* motor) {
  return response == motor->response;
}

// ---- Mediator. ----

Kavra::Mediator::Mediator(ENABLEMENT enablement, Kavra* kavra) {
  init(kavra);
  type = MEDIATOR;
  level = 0;
  effectiveEnablementValid = false;
  baseEnablement = enablement;
  effectiveEnablement = 0.0;
  effectiveEnablingWeight = 0.0;
  utilityWeight = 0.0;
  utility = 0.0;
  cause = NULL;
  response = NULL;
  effect = NULL;
  updateUtility(0.0);
  causeBegin = 0;
  for (int role = CAUSE_EVENT; role <= EFFECT_EVENT; role++) {
    partEntries_[role].mediator = this;
    partEntries_[role].eventType = static_cast<EVENT_TYPE>(role);
    partEntries_[role].embedded_ = true;
  }
}

Kavra::Mediator::~Mediator() {
  if (cause != NULL) leavePart(cause, CAUSE_EVENT);
  if (response != NULL) leavePart(response, RESPONSE_EVENT);
  if (effect != NULL) leavePart(effect, EFFECT_EVENT);
  responseEnablings.clear();
  effectEnablings.clear();
  Neuron::clear();
}

void Kavra::Mediator::leavePart(Neuron* part, EVENT_TYPE role) {
  // A part of one role holds one entry of this mediator, its own, which is
  // then the first: it is found by its address alone.
  int roles = (cause == part) + (response == part) + (effect == part);
  if (roles == 1) {
    const Notify* own = &partEntries_[role];
    std::vector<Notify*>& list = part->notifyList;
    for (size_t i = 0; i < list.size(); i++) {
      if (list[i] == own) {
        part->takeNotifyAt(i);
        return;
      }
    }
  }
  part->removeNotify(this);
}

bool Kavra::Mediator::isDuplicate(Mediator* mediator) {
  return cause == mediator->cause && response == mediator->response &&
         effect == mediator->effect;
}

void Kavra::Mediator::addEvent(EVENT_TYPE eventType, Neuron* neuron) {
  switch (eventType) {
    case CAUSE_EVENT:
      KAVRA_ASSERT(cause == NULL);
      // Without the assertion a second part replaces the first, which must
      // then forget this mediator, or its notify list would name it after it
      // is deleted.
      if (cause != NULL) cause->removeNotify(this);
      cause = neuron;
      break;
    case RESPONSE_EVENT:
      KAVRA_ASSERT(response == NULL);
      if (response != NULL) response->removeNotify(this);
      response = static_cast<Motor*>(neuron);
      break;
    case EFFECT_EVENT:
      KAVRA_ASSERT(effect == NULL);
      if (effect != NULL) effect->removeNotify(this);
      effect = neuron;
      break;
  }

  if (neuron->type == MEDIATOR) {
    Mediator* part = static_cast<Mediator*>(neuron);
    if (part->level >= level) {
      level = part->level + 1;
      KAVRA_ASSERT(level <= kavra->MAX_MEDIATOR_LEVEL);
    }
  }

  neuron->insertNotify(&partEntries_[eventType]);
}

void Kavra::Mediator::sortNotifyList(std::vector<Notify*>& list) {
  // The order is that of an exchange sort: for each position i - 1, every
  // later entry of a better rank is swapped into it in turn. The order it
  // leaves among entries of one rank is part of the network's behaviour.
  size_t n = list.size();
  if (n < 2) return;
  bool ranked = true;
  for (size_t i = 1; i + 1 < n && ranked; i++) {
    ranked = notifyRank(list[i - 1]) <= notifyRank(list[i]);
  }
  if (ranked) {
    // Everything but the new last entry is in rank order, so the exchange
    // only ever swaps with the last position: one pass gives the same
    // result.
    for (size_t i = 0; i + 1 < n; i++) {
      if (notifyRank(list[n - 1]) < notifyRank(list[i])) {
        std::swap(list[i], list[n - 1]);
      }
    }
    return;
  }
  for (size_t i = 1; i < n; i++) {
    for (size_t j = i; j < n; j++) {
      if (notifyRank(list[j]) < notifyRank(list[i - 1])) {
        std::swap(list[i - 1], list[j]);
      }
    }
  }
}

void Kavra::Mediator::updateUtility(double weight) {
  double asymptote = kavra->UTILITY_ASYMPTOTE;
  double w = utilityWeight + weight;
  double r;
  if (w + asymptote > w) {
    utilityWeight = w;
    r = w / (w + asymptote);
  } else {
    r = utilityWeight / (asymptote + utilityWeight);
  }
  utility = (getEnablement() + r) * 0.5;
}

double Kavra::Mediator::getEffectiveUtility() {
  double best = utility;
  for (size_t i = 0; i < notifyList.size(); i++) {
    Mediator* m = notifyList[i]->mediator;
    if (m == NULL) continue;
    double u = m->getEffectiveUtility();
    if (u > best) best = u;
  }
  return best;
}

// ---- Store. ----

Kavra::Receptor* Kavra::newReceptor(std::vector<SENSOR>& centroid,
                                    SENSOR_MODE sensorMode) {
  Receptor* r = new Receptor(centroid, sensorMode, this);
  KAVRA_ASSERT(r != NULL);
  r->id = nextNeuronId++;
  r->creationTime = eventClock;
  if (sensorMode >= 0 && sensorMode < (int)centroidTrees.size() &&
      centroidTrees[sensorMode] != NULL) {
    centroidTrees[sensorMode]->insert(new std::vector<SENSOR>(r->centroid), r);
  }
  receptors.push_back(r);
  neuronIndex.insert(r->id, r);
  return r;
}

Kavra::Motor* Kavra::newMotor(RESPONSE response) {
  Motor* m = new Motor(response, this);
  KAVRA_ASSERT(m != NULL);
  m->id = nextNeuronId++;
  m->creationTime = eventClock;
  motors.push_back(m);
  neuronIndex.insert(m->id, m);
  return m;
}

Kavra::Mediator* Kavra::newMediator(ENABLEMENT enablement) {
  Mediator* m = new Mediator(enablement, this);
  KAVRA_ASSERT(m != NULL);
  m->id = nextNeuronId++;
  m->creationTime = eventClock;
  mediators.push_back(m);
  neuronIndex.insert(m->id, m);
  return m;
}

Kavra::Motor* Kavra::findMotorByResponse(RESPONSE response) {
  for (size_t i = 0; i < motors.size(); i++) {
    if (motors[i]->response == response) return motors[i];
  }
  return NULL;
}

Kavra::Neuron* Kavra::findByID(uint64_t id) {
  return neuronIndex.find(id);
}

void Kavra::rebuildNeuronIndex() {
  // Later neurons of the same identifier never win: the first one found in
  // the search order receptors, motors, mediators is the one kept.
  neuronIndex.clear();
  neuronIndex.reserve(receptors.size() + motors.size() + mediators.size());
  for (size_t i = 0; i < receptors.size(); i++) {
    neuronIndex.emplace(receptors[i]->id, receptors[i]);
  }
  for (size_t i = 0; i < motors.size(); i++) {
    neuronIndex.emplace(motors[i]->id, motors[i]);
  }
  for (Mediator* m : mediators) neuronIndex.emplace(m->id, m);
}

namespace {

template <typename T>
void eraseFirst(std::vector<T*>& v, T* item) {
  typename std::vector<T*>::iterator it = std::find(v.begin(), v.end(), item);
  if (it != v.end()) v.erase(it);
}

}  // namespace

void Kavra::deleteNeuron(Neuron* n) {
  deleteDependents(n);
  dropLearningEvents(n);
  switch (n->type) {
    case RECEPTOR: {
      Receptor* r = static_cast<Receptor*>(n);
      unlinkReceptor(r);
      unindex(r);
      delete r;
      break;
    }
    case MOTOR: {
      Motor* m = static_cast<Motor*>(n);
      eraseFirst(motors, m);
      for (Homeostat* h : homeostats) h->removeNeuron(m);
      unindex(m);
      delete m;
      break;
    }
    case MEDIATOR: {
      Mediator* m = static_cast<Mediator*>(n);
      // Its parts lose a parent: their memos go, and so does its entry.
      if (Selectable* e = selectableOf(m)) {
        uint32_t slot = SlotList<Mediator>::placeOf(m);
        forgetSelectMemo(m->cause);
        forgetSelectMemo(m->effect);
        if (e->notNumber) scratch_.notNumbers--;
        *e = Selectable();
        if (slot < scratch_.worst.size()) scratch_.worst.drop(slot);
      }
      mediators.erase(m);
      unindex(m);
      delete m;
      break;
    }
    default:
      break;
  }
}

// Only the part itself: the mediators below it rest on what its memo says,
// and selectMemo forgets theirs when that changes.
void Kavra::forgetSelectMemo(Neuron* part) {
  if (part == NULL || part->type != MEDIATOR) return;
  Mediator* m = static_cast<Mediator*>(part);
  Selectable* e = selectableOf(m);
  if (e == NULL || !e->memoised) return;
  e->memoised = false;
  scratch_.stale.push_back(SlotList<Mediator>::placeOf(m));
}

void Kavra::deleteDependents(Neuron* n) {
  // Each mediator leaves n's list as it goes.
  while (!n->notifyList.empty()) {
    Notify* first = n->notifyList.front();
    Mediator* m = first->mediator;
    if (m == NULL) {
      freeNotify(n->takeNotifyAt(0));
      continue;
    }
    const bool embedded = first->embedded();  // it may go with m
    deleteNeuron(m);
    // An entry whose mediator does not name n (only a damaged net has
    // one) would stay; drop it so the loop ends.
    if (!n->notifyList.empty() && n->notifyList.front() == first) {
      Notify* stale = n->takeNotifyAt(0);
      if (!embedded) delete stale;
    }
  }
}

void Kavra::dropLearningEvents(Neuron* n) {
  size_t list = n->type == MEDIATOR
                    ? static_cast<size_t>(static_cast<Mediator*>(n)->level + 1)
                    : 0;
  if (list >= learningEvents.size()) return;
  if (scratch_.dropsHeld) {
    scratch_.droppedNeurons.push_back(
        DroppedNeuron{reinterpret_cast<uintptr_t>(n), list});
    return;
  }
  std::vector<LearningEvent*>& events = learningEvents[list];
  size_t kept = 0;
  for (size_t i = 0; i < events.size(); i++) {
    if (events[i]->neuron == n) {
      delete events[i];
    } else {
      events[kept++] = events[i];
    }
  }
  events.resize(kept);
}

void Kavra::dropHeldLearningEvents() {
  scratch_.dropsHeld = false;
  std::vector<DroppedNeuron>& dropped = scratch_.droppedNeurons;
  if (dropped.empty()) return;
  // By list, then by address, so that each list is walked once and an
  // event's neuron is looked up among that list's neurons alone.
  std::sort(dropped.begin(), dropped.end(),
            [](const DroppedNeuron& a, const DroppedNeuron& b) {
              return a.list != b.list ? a.list < b.list : a.neuron < b.neuron;
            });
  for (size_t begin = 0; begin < dropped.size();) {
    const size_t list = dropped[begin].list;
    size_t end = begin;
    while (end < dropped.size() && dropped[end].list == list) end++;
    std::vector<LearningEvent*>& events = learningEvents[list];
    size_t kept = 0;
    for (size_t i = 0; i < events.size(); i++) {
      const uintptr_t neuron = reinterpret_cast<uintptr_t>(events[i]->neuron);
      const bool gone = std::binary_search(
          dropped.begin() + begin, dropped.begin() + end,
          DroppedNeuron{neuron, list},
          [](const DroppedNeuron& a, const DroppedNeuron& b) {
            return a.neuron < b.neuron;
          });
      if (gone) {
        delete events[i];
      } else {
        events[kept++] = events[i];
      }
    }
    events.resize(kept);
    begin = end;
  }
  // A burst of prunes would otherwise keep its notes' storage for good.
  std::vector<DroppedNeuron>().swap(dropped);
}

void Kavra::unlinkReceptor(Receptor* r) {
  eraseFirst(receptors, r);
  for (size_t i = 0; i < r->subSensorModes.size(); i++) {
    eraseFirst(r->subSensorModes[i]->superSensorModes, r);
  }
  for (size_t i = 0; i < r->superSensorModes.size(); i++) {
    eraseFirst(r->superSensorModes[i]->subSensorModes, r);
  }
  for (Homeostat* h : homeostats) h->removeNeuron(r);
  if (!centroidTrees.empty() && r->sensorMode >= 0 &&
      r->sensorMode < (int)centroidTrees.size() &&
      centroidTrees[r->sensorMode] != NULL) {
    centroidTrees[r->sensorMode]->remove(&r->centroid);
  }
}

void Kavra::unindex(Neuron* n) {
  neuronIndex.erase(n->id, n);
}

// ---- Best and worst selection. ----

namespace {

bool sameBits(double a, double b) { return memcmp(&a, &b, sizeof a) == 0; }

// The length of a notify list, as a selection entry notes it.
uint32_t parentCount(const Kavra::Mediator* m) {
  return static_cast<uint32_t>(m->notifyList.size());
}

}  // namespace

void Kavra::syncSelection() {
  std::vector<Selectable>& table = scratch_.selection;
  const size_t slots = mediators.slotCount();
  if (table.size() < slots) {
    if (table.capacity() < slots) table.reserve(slots + slots / 8);
    table.resize(slots);
  }
  if (scratch_.worst.size() < slots) {
    // The tree grows by rebuilding it from the entries that hold.
    scratch_.worst.assign(
        slots > 2 * scratch_.worst.size() ? slots : 2 * scratch_.worst.size(),
        [this, &table](size_t i) {
          return i < table.size() && table[i].memoised && worstCandidate(i);
        },
        [&table](size_t i) { return table[i].utility; });
  }
  for (size_t i = 0; i < slots; i++) {
    Mediator* m = mediators.slot(i);
    Selectable& e = table[i];
    if (e.held != (m != NULL)) {
      // A slot made since the last selection (a freed one is reset).
      e = Selectable();
      e.held = m != NULL;
      if (m != NULL) scratch_.stale.push_back(static_cast<uint32_t>(i));
      continue;
    }
    if (m == NULL || !e.memoised) continue;
    if (!sameBits(e.ownUtility, m->utility) || e.instinct != m->instinct ||
        e.level != m->level || e.parents != parentCount(m)) {
      forgetSelectMemo(m);
    }
  }
  refreshWorst();
}

void Kavra::resetSelection() {
  std::vector<Selectable>().swap(scratch_.selection);
  std::vector<uint32_t>().swap(scratch_.stale);
  scratch_.worst.release();
  scratch_.notNumbers = 0;
}

void Kavra::compactMediators() {
  std::vector<Selectable>& table = scratch_.selection;
  mediators.compact([&table](size_t from, size_t to) {
    if (from < table.size()) {
      if (to >= table.size()) table.resize(to + 1);
      table[to] = table[from];
      table[from] = Selectable();
    }
  });
  // The stale slots moved: every entry not memoised is stale again, and the
  // tree is made anew.
  const size_t slots = mediators.slotCount();
  if (table.size() > slots) table.resize(slots);
  table.shrink_to_fit();
  scratch_.stale.clear();
  for (size_t i = 0; i < table.size(); i++) {
    if (table[i].held && !table[i].memoised) {
      scratch_.stale.push_back(static_cast<uint32_t>(i));
    }
  }
  scratch_.worst.assign(
      table.size(),
      [this, &table](size_t i) { return table[i].memoised && worstCandidate(i); },
      [&table](size_t i) { return table[i].utility; });
}

bool Kavra::worstCandidate(uint32_t slot) const {
  const Selectable& e = scratch_.selection[slot];
  return e.held && e.level >= 0 && !e.instinct &&
         !e.parentInstinct && !e.notNumber;
}

void Kavra::placeWorst(uint32_t slot) {
  if (worstCandidate(slot) && scratch_.selection[slot].memoised) {
    scratch_.worst.put(slot, scratch_.selection[slot].utility);
  } else {
    scratch_.worst.drop(slot);
  }
}

void Kavra::refreshWorst() {
  std::vector<uint32_t>& stale = scratch_.stale;
  std::vector<Selectable>& table = scratch_.selection;
  // A memo that changes forgets those of the parts below it, which join the
  // stale slots. Parts that loop (only a caller's own wiring makes them)
  // could keep that going, so past a bound every memo is computed afresh,
  // each once, as a table made anew would compute them.
  const size_t bound = stale.size() + 4 * table.size() + 64;
  for (size_t i = 0; i < stale.size(); i++) {
    if (i == bound) {
      scratch_.staleSpreads = false;
      for (uint32_t slot = 0; slot < table.size(); slot++) {
        if (!table[slot].held) continue;
        table[slot].memoised = false;
        stale.push_back(slot);
      }
    }
    uint32_t slot = stale[i];
    if (slot < table.size() && table[slot].held) {
      selectMemo(table[slot], mediators.slot(slot));
    }
  }
  scratch_.staleSpreads = true;
  for (size_t i = 0; i < stale.size(); i++) {
    if (stale[i] < table.size()) placeWorst(stale[i]);
  }
  stale.clear();
  scratch_.worst.settle();  // with the deletions' changes since the last
}

// The walk of getWorstMediator keeps the first place of the smallest
// utility and every later one within the threshold above it; the tree
// counts and finds the same places without the walk.
Kavra::Mediator* Kavra::pruneWorst() {
  refreshWorst();
  if (scratch_.notNumbers > 0) return walkWorst(0);
  const MinTree& worst = scratch_.worst;
  long first = worst.firstMin();
  if (first < 0) return NULL;
  std::vector<Selectable>& table = scratch_.selection;
  size_t after = static_cast<size_t>(first);
  double v = table[after].utility;
  size_t count = 1 + worst.countNear(after, v, kNegligible);
  size_t pick = static_cast<size_t>(randomizer.RAND_CHOICE((int)count));
  size_t chosen =
      pick == 0 ? after : worst.nthNear(after, v, kNegligible, pick - 1);
  return mediators.slot(chosen);
}

Kavra::Selectable* Kavra::selectableOf(Mediator* m) {
  std::vector<Selectable>& table = scratch_.selection;
  uint32_t slot = SlotList<Mediator>::placeOf(m);
  return slot < table.size() && table[slot].held && mediators.contains(m)
             ? &table[slot]
             : NULL;
}

void Kavra::selectMemo(Selectable& e, Mediator* m) {
  if (e.memoised) return;
  e.memoised = true;
  // What the parts below read of this entry, as they last read it.
  const double wasUtility = e.utility;
  const bool wasParentInstinct = e.parentInstinct;
  const bool wasInstinct = e.instinct;
  double best = m->utility;
  bool parentInstinct = false;
  for (Notify* entry : m->notifyList) {
    Mediator* parent = entry->mediator;
    if (parent == NULL) continue;
    double utility;
    bool instinctAbove;
    if (Selectable* p = selectableOf(parent)) {
      selectMemo(*p, parent);
      utility = p->utility;
      instinctAbove = p->parentInstinct;
    } else {
      // A parent outside the mediators (a damaged net) is weighed unmemoised.
      utility = parent->getEffectiveUtility();
      instinctAbove = parent->hasParentInstinct();
    }
    if (utility > best) best = utility;
    if (parent->instinct || instinctAbove) parentInstinct = true;
  }
  e.utility = best;
  e.parentInstinct = parentInstinct;
  e.ownUtility = m->utility;
  e.instinct = m->instinct;
  e.level = m->level;
  e.parents = parentCount(m);
  bool notNumber = best != best;
  if (notNumber != e.notNumber) {
    if (notNumber) {
      scratch_.notNumbers++;
    } else {
      scratch_.notNumbers--;
    }
    e.notNumber = notNumber;
  }
  if (scratch_.staleSpreads &&
      (!sameBits(wasUtility, best) || wasParentInstinct != parentInstinct ||
       wasInstinct != m->instinct)) {
    forgetSelectMemo(m->cause);
    forgetSelectMemo(m->effect);
  }
}

Kavra::Mediator* Kavra::getBestMediator(int minLevel) {
  syncSelection();
  std::vector<uint32_t>& candidates = scratch_.candidates;
  candidates.clear();
  double v = 0.0;
  std::vector<Selectable>& table = scratch_.selection;
  for (uint32_t i = 0; i < table.size(); i++) {
    Selectable& e = table[i];
    if (!e.held) continue;
    selectMemo(e, mediators.slot(i));
    if (e.level < minLevel) continue;
    double x = e.utility;
    if (candidates.empty() || x > v) {
      candidates.clear();
      candidates.push_back(i);
      v = x;
    } else if (v - x <= kNegligible) {
      candidates.push_back(i);
    }
  }
  if (candidates.empty()) return NULL;
  uint32_t chosen = candidates[randomizer.RAND_CHOICE((int)candidates.size())];
  return mediators.slot(chosen);
}

Kavra::Mediator* Kavra::getWorstMediator(int minLevel) {
  syncSelection();
  return walkWorst(minLevel);
}

Kavra::Mediator* Kavra::walkWorst(int minLevel) {
  std::vector<uint32_t>& candidates = scratch_.candidates;
  candidates.clear();
  double v = 0.0;
  std::vector<Selectable>& table = scratch_.selection;
  for (uint32_t i = 0; i < table.size(); i++) {
    Selectable& e = table[i];
    if (!e.held) continue;
    selectMemo(e, mediators.slot(i));
    if (e.level < minLevel || e.instinct || e.parentInstinct) continue;
    double x = e.utility;
    if (candidates.empty() || x < v) {
      candidates.clear();
      candidates.push_back(i);
      v = x;
    } else if (x - v <= kNegligible) {
      candidates.push_back(i);
    }
  }
  if (candidates.empty()) return NULL;
  uint32_t chosen = candidates[randomizer.RAND_CHOICE((int)candidates.size())];
  return mediators.slot(chosen);
}
