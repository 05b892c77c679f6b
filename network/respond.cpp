// Respond phase: the motors' motives become response potentials, one
// response is chosen (the highest potential, with a configurable share of
// random choice) unless the caller overrides it, its motor fires and the
// homeostats check their response goals.
#include "network/homeostat.h"
#include "network/kavra.h"

namespace {
const double kNone = 0.0001;  // values at or below count as none
}  // namespace

#if KAVRA_EDITION == 50

void Kavra::respond() {
  for (size_t i = 0; i < responsePotentials.size(); i++) {
    responsePotentials[i] = 0.0;
  }
  for (size_t i = 0; i < motors.size(); i++) {
    RESPONSE r = motors[i]->response;
    if (r >= 0 && r < (int)responsePotentials.size()) {
      responsePotentials[r] += motors[i]->motive;
    }
  }
  const size_t n = responsePotentials.size();
  if (n > 0) {
    double least = responsePotentials[0];
    for (size_t i = 1; i < n; i++) {
      if (responsePotentials[i] < least) least = responsePotentials[i];
    }
    if (least < 0.0) {
      for (size_t i = 0; i < n; i++) responsePotentials[i] -= least;
    }
    double sum = 0.0;
    for (size_t i = 0; i < n; i++) sum += responsePotentials[i];
    if (sum > kNone) {
      for (size_t i = 0; i < n; i++) responsePotentials[i] /= sum;
    }
  }
  double r = responseRandomness;
  for (size_t i = 0; i < n; i++) {
    responsePotentials[i] =
        randomizer.RAND_PROB() * r + (1.0 - r) * responsePotentials[i];
  }

  // The highest potential among the responses not inhibited; ties keep the
  // lower index, and with every response inhibited the response is 0.
  response = 0;
  bool found = false;
  for (size_t i = 0; i < n; i++) {
    bool inhibited = false;
    for (size_t j = 0; j < responseInhibitors.size() && !inhibited; j++) {
      inhibited = responseInhibitors[j] == (int)i;
    }
    if (inhibited) continue;
    if (!found || responsePotentials[i] > responsePotentials[response]) {
      response = (RESPONSE)i;
      found = true;
    }
  }

  if (responseOverride != NULL_RESPONSE) {
    if (responseOverride >= 0 && responseOverride < numResponses) {
      response = responseOverride;
    }
    responseOverride = NULL_RESPONSE;
  }

  for (size_t i = 0; i < motors.size(); i++) {
    motors[i]->firingStrength = motors[i]->response == response ? 1.0 : 0.0;
  }
  for (size_t i = 0; i < homeostats.size(); i++) homeostats[i]->responseUpdate();
}

bool Kavra::overrideResponse(RESPONSE response) {
  if (response < 0 || response >= numResponses) return false;
  responseOverride = response;
  return true;
}

void Kavra::clearResponseOverride() { responseOverride = NULL_RESPONSE; }

#else

void Kavra::respond() {
  const int n = (int)responsePotentials.size();
  for (int i = 0; i < n; i++) responsePotentials[i] = 0.0;
  for (size_t i = 0; i < motors.size(); i++) {
    RESPONSE r = motors[i]->response;
    if (r >= 0 && r < n) responsePotentials[r] += motors[i]->motive;
  }
  for (int i = 0; i < n; i++) {
    if (responsePotentials[i] <= kNone) {
      responsePotentials[i] = randomizer.RAND_PROB() * RESPONSE_RANDOMNESS;
    }
  }

  if (!randomizer.RAND_CHANCE(RESPONSE_RANDOMNESS)) {
    // The highest potential; ties go to the first in circular order from a
    // random start.
    if (n == 0) {
      response = 0;
    } else {
      int start = randomizer.RAND_CHOICE(n);
      response = start;
      for (int k = 1; k < n; k++) {
        int i = (start + k) % n;
        if (responsePotentials[i] > responsePotentials[response]) response = i;
      }
    }
  } else if (n == 0) {
    response = 0;
  } else {
    // Roulette over the cumulative potentials.
    responseWeightTable.resize(n);
    double* responseWeights = responseWeightTable.data();
    KAVRA_ASSERT(responseWeights != NULL);
    double* weights = responseWeights;
    double sum = 0.0;
    for (int i = 0; i < n; i++) {
      sum += responsePotentials[i];
      weights[i] = sum;
    }
    double x = randomizer.RAND_INTERVAL(0.0, weights[n - 1]);
    response = n - 1;
    for (int i = 0; i < n; i++) {
      if (weights[i] >= x) {
        response = i;
        break;
      }
    }
  }

  if (responseOverride != NULL_RESPONSE) {
    // An override written directly outside the responses is dropped: the
    // cycle never answers with a response the network does not have.
    if (responseOverride >= 0 && responseOverride < numResponses &&
        (responseOverridePotential < 0.0 ||
         (response < n && responsePotentials[response] <
                              responseOverridePotential))) {
      response = responseOverride;
    }
    responseOverride = NULL_RESPONSE;
    responseOverridePotential = -1.0;
  }

  for (size_t i = 0; i < motors.size(); i++) {
    motors[i]->firingStrength = motors[i]->response == response ? 1.0 : 0.0;
  }
  for (size_t i = 0; i < homeostats.size(); i++) homeostats[i]->responseUpdate();
}

double Kavra::getResponsePotential(RESPONSE response) {
  if (response < 0 || response >= numResponses ||
      response >= (int)responsePotentials.size()) {
    return 0.0;
  }
  return responsePotentials[response];
}

bool Kavra::overrideResponse(RESPONSE response) {
  if (response < 0 || response >= numResponses) return false;
  responseOverride = response;
  responseOverridePotential = -1.0;
  return true;
}

bool Kavra::overrideResponseConditional(RESPONSE response, double potential) {
  if (response < 0 || response >= numResponses) return false;
  responseOverride = response;
  responseOverridePotential = potential;
  return true;
}

void Kavra::clearResponseOverride() {
  responseOverride = NULL_RESPONSE;
  responseOverridePotential = -1.0;
}

int Kavra::addResponse() {
  numResponses += 1;
  responsePotentials.assign(numResponses, 0.0);
  newMotor(numResponses - 1);
  return numResponses - 1;
}

#endif

Kavra::Motor* Kavra::findMotorByResponse(RESPONSE response) {
  for (size_t i = 0; i < motors.size(); i++) {
    if (motors[i]->response == response) return motors[i];
  }
  return NULL;
}
