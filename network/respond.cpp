// Respond phase (edition 5.2): the motors' motives become response
// potentials, one response is chosen (the highest potential, with a
// configurable share of random choice) unless the caller overrides it, its
// motor fires and the homeostats check their response goals. The world
// program's edition has its own (world/variants/respond50.cpp).
#include "network/homeostat.h"
#include "network/kavra.h"
#include "network/negligible.h"

void Kavra::respond() {
  const int n = (int)responsePotentials.size();
  for (int i = 0; i < n; i++) responsePotentials[i] = 0.0;
  for (size_t i = 0; i < motors.size(); i++) {
    RESPONSE r = motors[i]->response;
    if (r >= 0 && r < n) responsePotentials[r] += motors[i]->motive;
  }
  for (int i = 0; i < n; i++) {
    if (responsePotentials[i] <= kNegligible) {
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
    scratch_.responseWeightTable.resize(n);
    double* weights = scratch_.responseWeightTable.data();
    KAVRA_ASSERT_AS(weights != NULL, "responseWeights != __null");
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

