// Enable phase: mediators fire. A firing cause moves part of a mediator's
// enablement into enablings, which wait for the response (if any) and then
// for the effect; an effect in time fires them and raises the enablement,
// an enabling whose time is up expires and lowers it.
#include "network/homeostat.h"
#include "network/kavra.h"
#include "network/negligible.h"

namespace {

// Wait limit of a timer at a level. The tables may be resized from outside
// after enablings were made; a timer the table no longer has waits 0
// cycles (it expires at once) instead of reading past the table.
uint64_t intervalOf(const Kavra* k, int level, int timerIndex) {
  if (level < 0 || level >= (int)k->effectEventIntervals.size()) return 0;
  const std::vector<uint64_t>& row = k->effectEventIntervals[level];
  if (timerIndex < 0 || timerIndex >= (int)row.size()) return 0;
  return row[timerIndex];
}

// An enabling that leaves its set returns its value to the base and is
// reset and kept in `pool` for reuse.
void removeEnabling(RecordPool<Kavra::Enabling>& pool, Kavra::Mediator* m,
                    Kavra::Enabling* e) {
  m->baseEnablement += e->value;
  e->reset();
  pool.put(e);
}

}  // namespace

void Kavra::enable() {
  // Each mediator's reset and response firing touch only that mediator, so
  // one walk does both. The motors still hold the firing of the previous
  // respond phase.
  for (Mediator* m : mediators) {
    m->firingStrength = 0.0;
    std::vector<Enabling*>& re = m->responseEnablings.enablings;
    for (size_t i = 0; i < re.size(); i++) re[i]->newInSet = false;
    std::vector<Enabling*>& ee = m->effectEnablings.enablings;
    for (size_t i = 0; i < ee.size(); i++) ee[i]->newInSet = false;
    if (!re.empty() && m->response != NULL) {
      m->responseFiring(m->response->firingStrength);
    }
  }
  pendingCauseFirings.clear();

  // Effects before causes: an enabling made in this phase can be fired no
  // earlier than the next one.
  // (A receptor's list does not change while the mediators fire, and a
  // list in rank order holds its effect entries first, its cause entries
  // last.)
  for (size_t i = 0; i < receptors.size(); i++) {
    Receptor* r = receptors[i];
    const size_t end = r->effectEntriesEnd();
    for (size_t j = 0; j < end; j++) {
      Notify* n = r->notifyList[j];
      if (n->eventType == EFFECT_EVENT) {
        n->mediator->effectFiring(r->firingStrength);
      }
    }
  }
  for (size_t i = 0; i < receptors.size(); i++) {
    Receptor* r = receptors[i];
    if (r->firingStrength <= 0.0) continue;
    for (size_t j = r->causeEntriesBegin(); j < r->notifyList.size(); j++) {
      Notify* n = r->notifyList[j];
      if (n->eventType == CAUSE_EVENT) {
        n->mediator->causeFiring(r->firingStrength, eventClock);
      }
    }
  }
  // Cause firing queues nothing, so the list does not grow while walked.
  for (size_t i = 0; i < pendingCauseFirings.size(); i++) {
    const PendingCauseFiring& p = pendingCauseFirings[i];
    p.notify->mediator->causeFiring(p.strength, p.time);
  }
  pendingCauseFirings.clear();

  for (Mediator* m : mediators) {
    if (!m->responseEnablings.enablings.empty() ||
        !m->effectEnablings.enablings.empty()) {
      m->retireEnablings(false);
    }
    m->effectiveEnablementValid = false;
  }
  // Effective enablement looks at the parents, so it follows a whole walk.
  for (Mediator* m : mediators) m->updateEffectiveEnablement();
}

double Kavra::Mediator::getEnablement() {
  return baseEnablement + responseEnablings.getValue() +
         effectEnablings.getValue();
}

void Kavra::Mediator::causeFiring(double strength, uint64_t time) {
  double a = strength * baseEnablement;
  if (!(a > 0.0)) return;
  baseEnablement -= a;
  if (level < 0 || level >= (int)kavra->effectEventIntervalWeights.size()) {
    // No timers for this level: the share stays in the base.
    baseEnablement += a;
    return;
  }
  const std::vector<double>& weights = kavra->effectEventIntervalWeights[level];
  EnablingSet& target = response != NULL ? responseEnablings : effectEnablings;
  for (size_t i = 0; i < weights.size(); i++) {
    double v = a * weights[i];
    if (!(v > 0.0)) continue;
    Enabling* e = kavra->scratch_.enablingPool.get();
    e->value = v;
    e->motive = motive;
    e->age = 0;
    e->timerIndex = static_cast<int>(i);
    e->causeBegin = time;
    if constexpr (edition::kLearnsGoalValues) {
      kavra->snapshotNeeds(e->needs);
    } else {
      e->needs.clear();
    }
    e->newInSet = true;
    target.insert(e);
  }
}

void Kavra::Mediator::responseFiring(double strength) {
  std::vector<Enabling*>& set = responseEnablings.enablings;
  for (size_t i = 0; i < set.size(); i++) {
    Enabling* e = set[i];
    double f = strength * e->value;
    baseEnablement += e->value - f;
    e->value = 0.0;
    if (f > 0.0) {
      Enabling* moved = kavra->scratch_.enablingPool.get();
      moved->value = f;
      moved->motive = motive;
      moved->age = 1;
      moved->timerIndex = e->timerIndex;
      moved->causeBegin = e->causeBegin;
      moved->needs.copy(e->needs);
      moved->newInSet = true;
      effectEnablings.insert(moved);
    }
  }
}

void Kavra::Mediator::effectFiring(double strength) {
  if (effectEnablings.enablings.empty()) {
    // Nothing fires or expires: the cause begin is reset as the walk of the
    // enablings resets it, and the parents are told a ratio of 0 (a firing
    // strength of 0 over any enablement).
    causeBegin =
        edition::kCauseBeginFromLatestEnabling ? NULL_ID : kavra->eventClock;
    firingStrength = 0.0;
    notifyParents(0.0);
    return;
  }
  // Awaited as the effect of a parent, this mediator's own enablement stays:
  // the parent learns from this firing.
  bool learns = !awaitedAsEffect();
  double E = getEnablement();
  firingStrength = 0.0;
  fireEffectEnablings(strength, E, learns);
  applyFiringRatios();
  notifyParents(E > 0.0 ? firingStrength / E : 0.0);
}

bool Kavra::Mediator::awaitedAsEffect() const {
  const size_t end = effectEntriesEnd();
  for (size_t i = 0; i < end; i++) {
    const Notify* n = notifyList[i];
    if (n->eventType != EFFECT_EVENT) continue;
    const std::vector<Enabling*>& pe = n->mediator->effectEnablings.enablings;
    double sum = 0.0;
    for (size_t j = 0; j < pe.size(); j++) {
      if (!pe[j]->newInSet) sum += pe[j]->value;
    }
    if (sum > 0.0) return true;
  }
  return false;
}

void Kavra::Mediator::fireEffectEnablings(double strength, double E,
                                          bool learns) {
  // The ratios are applied after the walk, each against the same E.
  std::vector<double>& fired = kavra->scratch_.firedRatios;
  std::vector<double>& expired = kavra->scratch_.expiredRatios;
  fired.clear();
  expired.clear();
  causeBegin =
      edition::kCauseBeginFromLatestEnabling ? NULL_ID : kavra->eventClock;
  std::vector<Enabling*>& set = effectEnablings.enablings;
  const size_t n = set.size();

  for (size_t i = 0; i < n; i++) {
    Enabling* e = set[i];
    // Each generalization event takes the cause begin as it stands when
    // its enabling expires.
    if constexpr (edition::kCauseBeginFromLatestEnabling) {
      if (e->value > 0.0 && (causeBegin == NULL_ID || causeBegin < e->causeBegin))
        causeBegin = e->causeBegin;
    } else if (e->causeBegin < causeBegin) {
      causeBegin = e->causeBegin;
    }
    double f = strength * e->value;
    if (f > 0.0) {
      firingStrength += f;
      e->value -= f;
      baseEnablement += f;
      if (learns) fired.push_back(E > 0.0 ? f / E : 0.0);
      if constexpr (edition::kLearnsGoalValues) updateGoalValue(e->needs);
    }
    if (e->value > 0.0 && e->age >= intervalOf(kavra, level, e->timerIndex)) {
      if (learns) expired.push_back(E > 0.0 ? e->value / E : 0.0);
      if (!instinct && effect != NULL && effect->type == RECEPTOR) {
        noteGeneralization(e->value);
      }
      baseEnablement += e->value;
      e->value = 0.0;
    }
  }
}

void Kavra::Mediator::noteGeneralization(double enablingValue) {
  GeneralizationEvent* g = kavra->scratch_.generalizationEventPool.get();
  g->mediator = this;
  g->enablingValue = enablingValue;
  g->begin = causeBegin;
  g->end = kavra->eventClock;
  if constexpr (edition::kLearnsGoalValues) {
    kavra->snapshotNeeds(g->needs);
  } else {
    g->needs.clear();
  }
  kavra->generalizationEvents.push_back(g);
}

void Kavra::Mediator::applyFiringRatios() {
  const std::vector<double>& fired = kavra->scratch_.firedRatios;
  const std::vector<double>& expired = kavra->scratch_.expiredRatios;
  for (size_t i = 0; i < fired.size(); i++) {
    updateEnablement(FIRE, fired[i]);
    updateUtility(fired[i]);
  }
  for (size_t i = 0; i < expired.size(); i++) {
    updateEnablement(EXPIRE, expired[i]);
  }
}

void Kavra::Mediator::notifyParents(double ratio) {
  // The parents that await this mediator as their effect fire now; those
  // it is the cause of fire once the effects are done. Past the effect
  // entries a ranked list holds none, so a ratio that queues nothing ends
  // the walk there.
  const size_t end = effectEntriesEnd();
  for (size_t i = 0; i < end; i++) {
    Notify* entry = notifyList[i];
    if (entry->eventType == EFFECT_EVENT) {
      entry->mediator->effectFiring(ratio);
    } else if (ratio > 0.0) {
      kavra->pendingCauseFirings.push_back(
          PendingCauseFiring(entry, ratio, causeBegin));
    }
  }
  if (!(ratio > 0.0)) return;
  for (size_t i = end; i < notifyList.size(); i++) {
    kavra->pendingCauseFirings.push_back(
        PendingCauseFiring(notifyList[i], ratio, causeBegin));
  }
}

void Kavra::Mediator::retireEnablings(bool force) {
  RecordPool<Enabling>& pool = kavra->scratch_.enablingPool;
  std::vector<Enabling*>& re = responseEnablings.enablings;
  std::vector<Enabling*>& ee = effectEnablings.enablings;
  if (force) {
    for (size_t i = 0; i < re.size(); i++) removeEnabling(pool, this, re[i]);
    re.clear();
    for (size_t i = 0; i < ee.size(); i++) removeEnabling(pool, this, ee[i]);
    ee.clear();
    return;
  }
  size_t kept = 0;
  for (size_t i = 0; i < re.size(); i++) {
    Enabling* e = re[i];
    e->age += 1;
    if (e->age >= 2) {
      removeEnabling(pool, this, e);
    } else {
      re[kept++] = e;
    }
  }
  re.resize(kept);
  kept = 0;
  for (size_t i = 0; i < ee.size(); i++) {
    Enabling* e = ee[i];
    e->age += 1;
    if (e->age > intervalOf(kavra, level, e->timerIndex)) {
      removeEnabling(pool, this, e);
    } else {
      ee[kept++] = e;
    }
  }
  ee.resize(kept);
}

void Kavra::Mediator::updateEnablement(EVENT_OUTCOME outcome,
                                       double strength) {
  if (instinct) return;
  double E = getEnablement();
  double minimum = kavra->MIN_ENABLEMENT;
  double N = E;
  if (outcome == FIRE) {
    if (strength > 0.0) {
      N = E + (1.0 - E) * strength * kavra->increaseVelocity();
    } else {
      N = E + (E - minimum) * strength * kavra->decreaseVelocity();
    }
  } else if (strength > 0.0) {
    N = E + (minimum - E) * strength * kavra->decreaseVelocity();
  }
  if (N < minimum) N = minimum;
  if (N > 1.0) N = 1.0;

  std::vector<Enabling*>& re = responseEnablings.enablings;
  std::vector<Enabling*>& ee = effectEnablings.enablings;
  if (E <= kNegligible) {
    baseEnablement = N;
    for (size_t i = 0; i < re.size(); i++) re[i]->value = 0.0;
    for (size_t i = 0; i < ee.size(); i++) ee[i]->value = 0.0;
  } else {
    double scale = N / E;
    baseEnablement *= scale;
    for (size_t i = 0; i < re.size(); i++) re[i]->value *= scale;
    for (size_t i = 0; i < ee.size(); i++) ee[i]->value *= scale;
  }
}

void Kavra::Mediator::updateEffectiveEnablement() {
  if (effectiveEnablementValid) return;
  effectiveEnablementValid = true;
  double w = 1.0;
  const size_t end = effectEntriesEnd();
  for (size_t i = 0; i < end; i++) {
    Notify* n = notifyList[i];
    if (n->eventType != EFFECT_EVENT) continue;
    Mediator* p = n->mediator;
    p->updateEffectiveEnablement();
    w *= 1.0 - p->effectiveEnablement * p->effectiveEnablingWeight;
  }
  double effectShare = effectEnablings.getValue();
  double E = baseEnablement + responseEnablings.getValue() +
             effectShare;  // getEnablement()
  double effective = 1.0 - (1.0 - E) * w;
  if (effective < 0.0) effective = 0.0;
  if (effective > 1.0) effective = 1.0;
  effectiveEnablement = effective;
  // An enablement of 0 (possible only with a zero floor and initial value)
  // has no enablings to weigh.
  effectiveEnablingWeight = E > 0.0 ? effectShare / E : 0.0;
}

#if KAVRA_EDITION != 50  // the binding's forced expiry
void Kavra::expireMediatorEnablings(Mediator* m) {
  double E = m->getEnablement();
  std::vector<Enabling*>& ee = m->effectEnablings.enablings;
  std::vector<double> ratios;
  for (size_t i = 0; i < ee.size(); i++) {
    Enabling* e = ee[i];
    if (e->value > 0.0) {
      ratios.push_back(E > 0.0 ? e->value / E : 0.0);
      m->baseEnablement += e->value;
      e->value = 0.0;
    }
  }
  for (size_t i = 0; i < ratios.size(); i++) m->updateEnablement(EXPIRE, ratios[i]);
  for (size_t i = 0; i < m->notifyList.size(); i++) {
    Notify* n = m->notifyList[i];
    if (n->eventType == EFFECT_EVENT) expireMediatorEnablings(n->mediator);
  }
}

void Kavra::expireResponseEnablings(RESPONSE response) {
  for (Mediator* m : mediators) {
    if (m->response == NULL || m->response->response != response) continue;
    double E = m->getEnablement();
    std::vector<Enabling*>& re = m->responseEnablings.enablings;
    std::vector<double> ratios;
    for (size_t i = 0; i < re.size(); i++) {
      Enabling* e = re[i];
      if (e->value > 0.0) {
        ratios.push_back(E > 0.0 ? e->value / E : 0.0);
        m->baseEnablement += e->value;
        e->value = 0.0;
      }
    }
    for (size_t i = 0; i < ratios.size(); i++) {
      m->updateEnablement(EXPIRE, ratios[i]);
    }
    for (size_t i = 0; i < m->notifyList.size(); i++) {
      Notify* n = m->notifyList[i];
      if (n->eventType == EFFECT_EVENT) expireMediatorEnablings(n->mediator);
    }
  }
}
#endif
