// Goal-value learning (edition 5.2; the world program's edition learns no
// goal values): the update rule, and its use by a receptor that fired,
// against the homeostats' need deltas, and by a mediator whose effect fired,
// against the needs when its cause fired.
#include "network/homeostat.h"
#include "network/kavra.h"

void Kavra::GoalValue::update(const ValueSet& needs, const ValueSet& deltas) {
  updateCount += 1;
  double c = static_cast<double>(updateCount);
  double down = kavra->LEARNING_DECREASE_VELOCITY;
  double up = kavra->LEARNING_INCREASE_VELOCITY;
  size_t n = values.values.size();
  if (needs.values.size() < n) n = needs.values.size();
  if (deltas.values.size() < n) n = deltas.values.size();
  for (size_t i = 0; i < n; i++) {
    double& g = values.values[i];
    double need = needs.values[i];
    double delta = deltas.values[i];
    if (delta > 0.0 || (delta == 0.0 && need > 0.0)) {
      g = g - (g / c) * down;
    } else if (delta < 0.0) {
      double t = delta + g;
      if (need != 0.0 || t < 0.0) g = g + (-t / c) * up;
    }
  }
}

void Kavra::Receptor::updateGoalValue() {
  if (!kavra->LEARN_RECEPTOR_GOAL_VALUE) return;
  int n = kavra->numNeeds;
  ValueSet& needs = kavra->scratch_.goalNeeds;
  ValueSet& deltas = kavra->scratch_.goalDeltas;
  needs.alloc(n);
  deltas.alloc(n);
  for (int i = 0; i < n && i < (int)kavra->homeostats.size(); i++) {
    Homeostat* h = kavra->homeostats[i];
    needs.values[i] = h->need;
    deltas.values[i] = h->needDelta;
    h->needDelta = 0.0;
  }
  goals.update(needs, deltas);
}

void Kavra::Mediator::updateGoalValue(ValueSet& needs) {
  if (level < kavra->LEARN_MEDIATOR_GOAL_VALUE_MIN_LEVEL) return;
  int count = kavra->numNeeds;
  ValueSet& N = kavra->scratch_.goalNeeds;
  ValueSet& D = kavra->scratch_.goalDeltas;
  N.alloc(count);
  D.alloc(count);
  for (int i = 0; i < count && i < (int)kavra->homeostats.size(); i++) {
    double now = kavra->homeostats[i]->need;
    // A snapshot shorter than the needs (a damaged file) reads as no change.
    double before = i < needs.size() ? needs.values[i] : now;
    double d = now - before;
    if (d < -1.0) d = -1.0;
    if (d > 1.0) d = 1.0;
    N.values[i] = now;
    D.values[i] = d;
  }
  goals.update(N, D);
}
