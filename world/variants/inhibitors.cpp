// Response inhibitors and the goal operations of the world program's
// edition, one of which also sets a periodic need.
//
// An inhibited response is never chosen by potential in the respond phase
// (an override still wins). The list holds each response at most once, in
// the order inhibited; it is saved with the network.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "network/homeostat.h"
#include "network/kavra.h"

bool Kavra::inhibitResponse(RESPONSE response) {
  if (response < 0 || response >= numResponses) return false;
  if (std::find(responseInhibitors.begin(), responseInhibitors.end(),
                response) != responseInhibitors.end()) {
    return true;
  }
  responseInhibitors.push_back(response);
  return true;
}

void Kavra::clearResponseInhibitors() { responseInhibitors.clear(); }

// A need index outside the homeostats ends the process, as the edition's
// other need operations do.
void Kavra::addGoal(int needIndex, std::vector<SENSOR>& sensors,
                    SENSOR_MODE sensorMode, RESPONSE response,
                    NEED goalValue) {
  homeostatAt(needIndex).addGoal(sensors, sensorMode, response, goalValue);
}

// Adds the goal and sets the need's periodic need.
void Kavra::addGoal(int needIndex, std::vector<SENSOR>& sensors,
                    SENSOR_MODE sensorMode, RESPONSE response, NEED goalValue,
                    int frequency, NEED periodicNeed) {
  homeostatAt(needIndex).addGoal(sensors, sensorMode, response, goalValue,
                                 frequency, periodicNeed);
}

void Homeostat::addGoal(std::vector<SENSOR>& sensors, SENSOR_MODE sensorMode,
                        RESPONSE response, NEED goalValue) {
  putGoal(sensors, sensorMode, response, goalValue);
}

void Homeostat::addGoal(std::vector<SENSOR> sensors, SENSOR_MODE sensorMode,
                        RESPONSE response, NEED goalValue, int frequency,
                        NEED periodicNeed) {
  putGoal(sensors, sensorMode, response, goalValue);
  setPeriodicNeed(frequency, periodicNeed);
}
