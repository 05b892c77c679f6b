// Learn phase: neurons that fired become learning events; a new effect
// event may give rise to mediators whose cause is an earlier event (and,
// below a level, whose response fired right after that cause); mediators
// whose receptor effect failed to come are generalised to receptors of
// more general sensor modes; duplicates are dropped, the worst mediators
// pruned, and the event clock advances.
#include <math.h>

#include "network/homeostat.h"
#include "network/kavra.h"
#include "network/negligible.h"

// The learn phase's steps. A nested class of Kavra, so that they reach the
// network's working storage.
class Kavra::Learning {
 public:
  typedef Scratch::LearnSource LearnSource;
  typedef Scratch::LearnSources LearnSources;

  // A learning event for neuron n at the current clock.
  static LearningEvent* newEvent(Kavra* k, Neuron* n) {
    LearningEvent* e = k->scratch_.learningEventPool.get();
    e->neuron = n;
    e->firingStrength = n->firingStrength;
    e->begin = n->type == MEDIATOR ? static_cast<Mediator*>(n)->causeBegin
                                   : k->eventClock;
    e->end = k->eventClock;
    e->probability =
        e->firingStrength > kNegligible
            ? pow(e->firingStrength, k->FIRING_STRENGTH_LEARNING_DAMPER)
            : 0.0;
    if constexpr (edition::kLearnsGoalValues) {
      k->snapshotNeeds(e->needs);
    } else {
      e->needs.clear();
    }
    return e;
  }

  // Frees an event into the network's pool.
  static void freeEvent(Kavra* k, LearningEvent* e) {
    e->neuron = NULL;
    k->scratch_.learningEventPool.put(e);
  }

  // Weighted draw without replacement over the learning candidates of the
  // machine room. Start with resetDraw, then call draw until it gives null.
  // The probabilities sit beside the candidates in one array, a drawn one
  // as 0: adding 0 leaves a sum of probabilities as it is (none is below 0,
  // so the sum is never -0), so a draw sums the same values in the same
  // order as a walk that skips the drawn candidates, and never takes one.
  static double resetDraw(Kavra* k) {
    std::vector<LearningEvent*>& candidates = k->scratch_.learnCandidates;
    std::vector<double>& weights = k->scratch_.learnWeights;
    k->scratch_.learnTaken.assign(candidates.size(), 0);
    weights.resize(candidates.size());
    double total = 0.0;
    for (size_t i = 0; i < candidates.size(); i++) {
      weights[i] = candidates[i]->probability;
      total += weights[i];
    }
    return total;
  }

  static LearningEvent* draw(Kavra* k, double& total) {
    std::vector<double>& weights = k->scratch_.learnWeights;
    std::vector<char>& taken = k->scratch_.learnTaken;
    double x = k->randomizer.RAND_INTERVAL(0.0, total);
    double sum = 0.0;
    const size_t n = weights.size();
    for (size_t i = 0; i < n; i++) {
      sum += weights[i];
      if (sum >= x && !taken[i]) {
        taken[i] = 1;
        total -= weights[i];
        weights[i] = 0.0;
        return k->scratch_.learnCandidates[i];
      }
    }
    return NULL;
  }

  // What list `list` offers of the kind sought: 0 receptor effects' causes
  // (no motors), 1 mediator effects' causes (mediators), 2 the motors that
  // fired. The events that fired with a neuron of that kind, in order.
  static const std::vector<LearnSource>& sources(Kavra* k, size_t list,
                                                 int kind) {
    LearnSources& held = kind == 2 ? k->scratch_.motorSources
                                   : k->scratch_.causeSources;
    const std::vector<LearningEvent*>& events = k->learningEvents[list];
    if (k->scratch_.learnSourcesHold && held.list == list &&
        held.kind == kind && held.length == events.size()) {
      return held.events;
    }
    held.events.clear();
    held.list = list;
    held.kind = kind;
    held.length = events.size();
    for (LearningEvent* c : events) {
      if (c->neuron == NULL || c->firingStrength <= kNegligible) continue;
      const int type = c->neuron->type;
      bool withResponse = false;
      if (kind == 0) {
        if (type == MOTOR) continue;
      } else if (kind == 1) {
        if (type != MEDIATOR) continue;
        withResponse = static_cast<Mediator*>(c->neuron)->response != NULL;
      } else if (type != MOTOR) {
        continue;
      }
      held.events.push_back(LearnSource{c->end, c, withResponse});
    }
    return held.events;
  }

  // Age limit of an event in list `list`; an event whose limit the table
  // does not hold (the table resized from outside) is past its age.
  static bool isExpired(Kavra* k, LearningEvent* e, int list, int motorLevel) {
    if (e->firingStrength <= kNegligible) return true;
    int level = list;
    if (edition::kMotorEventsAgeAtResponseLevel && e->neuron != NULL &&
        e->neuron->type == MOTOR) {
      level = motorLevel;
    }
    if (level < 0 || level >= (int)k->maxLearningEffectEventIntervals.size()) {
      return true;
    }
    return k->eventClock - e->end > k->maxLearningEffectEventIntervals[level];
  }

  // A mediator with these parts exists. Each one is on every part's notify
  // list, so the shortest list is searched.
  static bool hasMediator(Neuron* cause, Motor* response, Neuron* effect) {
    std::vector<Notify*>* list = &cause->notifyList;
    if (effect->notifyList.size() < list->size()) list = &effect->notifyList;
    if (response != NULL && response->notifyList.size() < list->size()) {
      list = &response->notifyList;
    }
    for (size_t i = 0; i < list->size(); i++) {
      Mediator* m = (*list)[i]->mediator;
      if (m != NULL && m->cause == cause && m->response == response &&
          m->effect == effect) {
        return true;
      }
    }
    return false;
  }

  // Takes a stand-in entry out of a notify list again.
  static void unwire(Neuron* n, Notify* entry) {
    for (size_t i = 0; i < n->notifyList.size(); i++) {
      if (n->notifyList[i] == entry) {
        n->takeNotifyAt(i);
        return;
      }
    }
  }

  // What a duplicate leaves behind that is made and at once deleted again,
  // without making it: the identifier counter advances by one, and each
  // part's notify list is ordered as wiring a new entry would order it (the
  // stand-in entry is then taken out without moving the others).
  static void passDuplicate(Kavra* k, Neuron* cause, Motor* response,
                            Neuron* effect) {
    Notify asCause(NULL, CAUSE_EVENT);
    Notify asResponse(NULL, RESPONSE_EVENT);
    Notify asEffect(NULL, EFFECT_EVENT);
    k->nextNeuronId++;
    cause->insertNotify(&asCause);
    if (response != NULL) response->insertNotify(&asResponse);
    effect->insertNotify(&asEffect);
    unwire(cause, &asCause);
    if (response != NULL) unwire(response, &asResponse);
    unwire(effect, &asEffect);
  }

  // Wires a new mediator unless it duplicates another, and records it as
  // fired so that mediators above it can be built in turn.
  static void addLearnedMediator(Kavra* k, Neuron* cause, Motor* response,
                                 Neuron* effect, ValueSet& needs,
                                 uint64_t causeBegin, double firingStrength) {
    if (hasMediator(cause, response, effect)) {
      passDuplicate(k, cause, response, effect);
      return;
    }
    Mediator* m = k->newMediator(k->INITIAL_ENABLEMENT);
    m->addEvent(CAUSE_EVENT, cause);
    if (response != NULL) m->addEvent(RESPONSE_EVENT, response);
    m->addEvent(EFFECT_EVENT, effect);
    if constexpr (edition::kLearnsGoalValues) m->updateGoalValue(needs);
    size_t list = static_cast<size_t>(m->level + 1);
    if (list < k->learningEvents.size()) {
      m->causeBegin = causeBegin;
      m->firingStrength = firingStrength;
      k->learningEvents[list].push_back(newEvent(k, m));
    }
  }
};

void Kavra::learn() {
  int motorLevel = MAX_MEDIATOR_LEVEL < MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL
                       ? MAX_MEDIATOR_LEVEL
                       : MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL;
  for (size_t i = 0; i < learningEvents.size(); i++) {
    std::vector<LearningEvent*>& list = learningEvents[i];
    size_t kept = 0;
    for (size_t j = 0; j < list.size(); j++) {
      if (Learning::isExpired(this, list[j], (int)i, motorLevel)) {
        Learning::freeEvent(this, list[j]);
      } else {
        list[kept++] = list[j];
      }
    }
    list.resize(kept);
  }

  if (!learningEvents.empty()) {
    for (size_t i = 0; i < receptors.size(); i++) {
      if (receptors[i]->firingStrength > kNegligible) {
        learningEvents[0].push_back(Learning::newEvent(this, receptors[i]));
      }
    }
    for (size_t i = 0; i < motors.size(); i++) {
      if (motors[i]->firingStrength > kNegligible) {
        learningEvents[0].push_back(Learning::newEvent(this, motors[i]));
      }
    }
  }
  for (Mediator* m : mediators) {
    if (m->instinct || m->firingStrength <= kNegligible) continue;
    size_t list = static_cast<size_t>(m->level + 1);
    if (m->level >= 0 && list < learningEvents.size()) {
      learningEvents[list].push_back(Learning::newEvent(this, m));
    }
  }

  // By index: events appended for mediators made here are reached when
  // their list comes up, so several levels can grow in one cycle.
  scratch_.causeSources.list = SIZE_MAX;
  scratch_.motorSources.list = SIZE_MAX;
  scratch_.learnSourcesHold = true;
  for (size_t i = 0; i < learningEvents.size(); i++) {
    for (size_t j = 0; j < learningEvents[i].size(); j++) {
      LearningEvent* e = learningEvents[i][j];
      if (e->end != eventClock || e->neuron == NULL) continue;
      Neuron* n = e->neuron;
      if (n->type == MEDIATOR ||
          (n->type == RECEPTOR && static_cast<Receptor*>(n)->sensorMode == 0)) {
        createMediator(e);
      }
    }
  }
  scratch_.learnSourcesHold = false;
  // Their storage follows the lists' lengths: give it back until the next
  // learn phase.
  std::vector<Scratch::LearnSource>().swap(scratch_.causeSources.events);
  std::vector<Scratch::LearnSource>().swap(scratch_.motorSources.events);

  for (size_t i = 0; i < generalizationEvents.size(); i++) {
    generalizeMediator(generalizationEvents[i]);
    generalizationEvents[i]->mediator = NULL;
    scratch_.generalizationEventPool.put(generalizationEvents[i]);
  }
  generalizationEvents.clear();

  if ((int)mediators.size() > MAX_MEDIATORS) {
    // The selection table lasts from prune to prune; deleting the worst
    // marks its entry and forgets the memos the deletion changed.
    syncSelection();
    // The deleted mediators' learning events go at the end, each list walked
    // once: nothing between the deletions reads them.
    scratch_.dropsHeld = true;
    while ((int)mediators.size() > MAX_MEDIATORS) {
      Mediator* worst = pruneWorst();
      if (worst == NULL) break;
      deleteNeuron(worst);
    }
    dropHeldLearningEvents();
  }
  if (mediators.holey()) compactMediators();

  eventClock += 1;
}

void Kavra::createMediator(LearningEvent* effectEvent) {
  LearningEvent* E = effectEvent;
  if (E->firingStrength <= kNegligible || E->neuron == NULL) return;

  int L;
  bool R;
  std::vector<LearningEvent*>& candidates = scratch_.learnCandidates;
  candidates.clear();
  if (E->neuron->type == MEDIATOR) {
    Mediator* em = static_cast<Mediator*>(E->neuron);
    L = em->level + 1;
    if (L > MAX_MEDIATOR_LEVEL) return;
    R = em->response != NULL;
    if (L >= 0 && L < (int)learningEvents.size()) {
      for (const Learning::LearnSource& c : Learning::sources(this, L, 1)) {
        if (c.end < E->begin && c.withResponse == R) {
          candidates.push_back(c.event);
        }
      }
    }
  } else if (E->neuron->type == RECEPTOR) {
    L = 0;
    R = true;
    if (!learningEvents.empty()) {
      for (const Learning::LearnSource& c : Learning::sources(this, 0, 0)) {
        if (c.end < E->begin) candidates.push_back(c.event);
      }
    }
  } else {
    return;  // motors are never effects
  }

  double total = Learning::resetDraw(this);
  for (;;) {
    LearningEvent* C = Learning::draw(this, total);
    if (C == NULL) break;
    if (!randomizer.RAND_CHANCE(E->probability * C->probability)) continue;

    bool withResponse;
    if (L < MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL) {
      withResponse = true;
    } else if (R && L <= MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL) {
      withResponse = randomizer.RAND_BOOL();
    } else {
      withResponse = false;
    }

    Motor* motor = NULL;
    if (withResponse) {
      // The response chosen at the end of the cause's cycle is recorded by
      // the next learn phase.
      std::vector<LearningEvent*>& motorsFired = scratch_.motorCandidates;
      motorsFired.clear();
      for (const Learning::LearnSource& me : Learning::sources(this, 0, 2)) {
        if (me.end == C->end + 1) motorsFired.push_back(me.event);
      }
      if (motorsFired.empty()) continue;
      int pick = randomizer.RAND_CHOICE((int)motorsFired.size());
      motor = static_cast<Motor*>(motorsFired[pick]->neuron);
    }

    Learning::addLearnedMediator(this, C->neuron, motor, E->neuron, C->needs,
                                 C->begin,
                                 C->firingStrength * E->firingStrength);
  }
}

void Kavra::generalizeMediator(GeneralizationEvent* generalizationEvent) {
  GeneralizationEvent* G = generalizationEvent;
  Mediator* m = G->mediator;
  if (m == NULL || m->cause == NULL || m->effect == NULL ||
      m->effect->type != RECEPTOR || learningEvents.empty()) {
    return;
  }
  std::vector<Receptor*>& general =
      static_cast<Receptor*>(m->effect)->superSensorModes;

  std::vector<LearningEvent*>& candidates = scratch_.learnCandidates;
  candidates.clear();
  std::vector<LearningEvent*>& list = learningEvents[0];
  for (size_t i = 0; i < list.size(); i++) {
    LearningEvent* d = list[i];
    if (d->firingStrength <= kNegligible || d->neuron == NULL) continue;
    if (d->end != eventClock || d->neuron->type != RECEPTOR) continue;
    bool isGeneral = false;
    for (size_t j = 0; j < general.size() && !isGeneral; j++) {
      isGeneral = general[j] == d->neuron;
    }
    if (isGeneral) candidates.push_back(d);
  }

  double total = Learning::resetDraw(this);
  for (;;) {
    LearningEvent* D = Learning::draw(this, total);
    if (D == NULL) break;
    if (!randomizer.RAND_CHANCE(G->enablingValue)) continue;
    Learning::addLearnedMediator(this, m->cause, m->response, D->neuron,
                                 G->needs, G->begin,
                                 G->enablingValue * D->firingStrength);
  }
}

bool Kavra::isDuplicateMediator(Mediator* m) {
  Neuron* c = m->cause;
  Neuron* r = m->response;
  Neuron* e = m->effect;
  if (c == NULL || e == NULL) return false;
  // Every duplicate is on each part's notify list: search the shortest.
  std::vector<Notify*>* list;
  if (c->notifyList.size() < e->notifyList.size()) {
    list = r != NULL && r->notifyList.size() <= c->notifyList.size()
               ? &r->notifyList
               : &c->notifyList;
  } else {
    list = r != NULL && r->notifyList.size() <= e->notifyList.size()
               ? &r->notifyList
               : &e->notifyList;
  }
  for (size_t i = 0; i < list->size(); i++) {
    Mediator* other = (*list)[i]->mediator;
    if (other == NULL || other == m) continue;
    if (other->cause == c && other->response == m->response &&
        other->effect == e) {
      return true;
    }
  }
  return false;
}

void Kavra::clearWorkingMemory() {
  for (size_t i = 0; i < receptors.size(); i++) {
    receptors[i]->firingStrength = 0.0;
    receptors[i]->motive = 0.0;
  }
  for (size_t i = 0; i < motors.size(); i++) {
    motors[i]->firingStrength = 0.0;
    motors[i]->motive = 0.0;
  }
  for (Mediator* m : mediators) {
    m->firingStrength = 0.0;
    m->motive = 0.0;
    m->retireEnablings(true);
  }
  for (size_t i = 0; i < learningEvents.size(); i++) {
    for (size_t j = 0; j < learningEvents[i].size(); j++) {
      Learning::freeEvent(this, learningEvents[i][j]);
    }
    learningEvents[i].clear();
  }
}

void Kavra::clearLongTermMemory() {
  clearWorkingMemory();
  // A mediator built on a deletable one is itself deletable (it would give
  // its part a parent instinct otherwise), so nothing set aside is deleted
  // with another.
  SlotList<Mediator> kept;
  while (!mediators.empty()) {
    Mediator* m = mediators.front();
    if (m->instinct || m->hasParentInstinct()) {
      mediators.pop_front();
      kept.push_back(m);
    } else {
      deleteNeuron(m);
    }
  }
  mediators.swap(kept);
  resetSelection();  // the mediators have new slots
}
