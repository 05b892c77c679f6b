// Respond phase of the world program's edition: the motors' motives become
// response potentials, normalised and mixed with the working share of random
// choice; the highest potential among the responses not inhibited is chosen
// unless the caller overrides it; its motor fires and the homeostats check
// their response goals.
#include "network/homeostat.h"
#include "network/kavra.h"
#include "network/negligible.h"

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
    if (sum > kNegligible) {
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

