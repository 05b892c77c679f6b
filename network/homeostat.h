// Homeostat: one need of a network, with its goals.
//
// The need is a value from 0 (satisfied) to 1. A goal is a sensor pattern
// under a sensor mode, optionally followed by a response, that lowers the
// need by its goal value when it is met. The homeostat checks the sensory
// goals in every sense phase and the response goals in every respond phase,
// and places each goal's value on the neuron that the drive phase is to
// seek: the goal's receptor while the goal waits for its sensory part, its
// motor once the sensory part is met and the response is due. It can also
// reset the need to a periodic value every `frequency` respond phases.
//
// Owned by its network; goals do not own their neurons.
#ifndef KAVRA_NETWORK_HOMEOSTAT_H_
#define KAVRA_NETWORK_HOMEOSTAT_H_

#include <stdint.h>
#include <stdio.h>

#include <vector>

#include "network/kavra.h"

class Homeostat {
 public:
  typedef Kavra::SENSOR SENSOR;
  typedef Kavra::SENSOR_MODE SENSOR_MODE;
  typedef Kavra::RESPONSE RESPONSE;
  typedef Kavra::NEED NEED;

  static const uint64_t NULL_ID = Kavra::NULL_ID;

  class Goal {
   public:
    std::vector<SENSOR> sensors;  // masked by its mode, numSensors values
    SENSOR_MODE sensorMode;
    Kavra::Receptor* receptor;
    RESPONSE response;  // NULL_RESPONSE for a goal without response
    Kavra::Motor* motor;  // null without response
    NEED goalValue;
    bool enabled;

    Goal()
        : sensorMode(0), receptor(NULL), response(NULL_RESPONSE), motor(NULL),
          goalValue(0.0), enabled(true) {}
  };

  NEED need;
  int needIndex;
  // Change made by the last setNeed or inflateNeed, for goal-value
  // learning (edition 5.2).
  NEED needDelta;
  Kavra* kavra;
  NEED periodicNeed;
  int frequency;  // period in respond phases; 0 or less: none
  int periodicTimer;
  std::vector<Goal> goals;

  Homeostat();
  Homeostat(int needIndex, Kavra* kavra);
  ~Homeostat();

  void setPeriodicNeed(int frequency, NEED periodicNeed);

  // Adds a goal, or updates the goal with the same pattern, mode and
  // response. Edition 5.2 returns its index, or -1 for a mode that does not
  // exist or a pattern of another length; the world program's edition
  // returns nothing and has a form that also sets the periodic need.
#if KAVRA_EDITION != 50  // the binding's forms, or the world program's
  int addGoal(std::vector<SENSOR>& sensors, SENSOR_MODE sensorMode,
              RESPONSE response, NEED goalValue);
  int addGoal(std::vector<SENSOR>& sensors, SENSOR_MODE sensorMode,
              NEED goalValue);
  void clearPeriodicNeed();
#else
  void addGoal(std::vector<SENSOR>& sensors, SENSOR_MODE sensorMode,
               RESPONSE response, NEED goalValue);
  void addGoal(std::vector<SENSOR> sensors, SENSOR_MODE sensorMode,
               RESPONSE response, NEED goalValue, int frequency,
               NEED periodicNeed);
#endif
  // Index of the first goal whose pattern matches, -1 if none (or, with a
  // response, if that first match has another response).
  int findGoal(std::vector<SENSOR>& sensors, SENSOR_MODE sensorMode);
  int findGoal(std::vector<SENSOR>& sensors, SENSOR_MODE sensorMode,
               RESPONSE response);
  bool getGoalInfo(int goalIndex, std::vector<SENSOR>& sensors,
                   int& sensorMode, RESPONSE& response, NEED& goalValue,
                   bool& enabled);
  bool isGoalEnabled(int goalIndex);
  bool enableGoal(int goalIndex);
  bool disableGoal(int goalIndex);
  bool removeGoal(int goalIndex);

  // Removes every goal whose receptor or motor is `neuron`.
  void removeNeuron(const Kavra::Neuron* neuron);

  // Sensory goal check (sense phase) and response goal check with the
  // periodic need (respond phase).
  void sensorsUpdate();
  void responseUpdate();

  // The homeostat record of the network file. load replaces the record
  // only when it is whole and every goal names an existing receptor, mode
  // and motor; otherwise it returns false and changes nothing.
  bool save(FILE* fp);
  bool load(FILE* fp);
  // Path forms: a file that cannot be opened ends the process (status 1).
  void save(char* filename);
  void load(char* filename);

  void print(FILE* fp);

  Homeostat(const Homeostat&) = delete;
  Homeostat& operator=(const Homeostat&) = delete;

 private:
  // addGoal in both editions: the goal's index, or -1.
  int putGoal(std::vector<SENSOR>& sensors, SENSOR_MODE sensorMode,
              RESPONSE response, NEED goalValue);
  // `sensors` masked by the mode the way goal operations mask.
  std::vector<SENSOR> maskedPattern(const std::vector<SENSOR>& sensors,
                                    SENSOR_MODE sensorMode);
  // The entry of this need in a neuron's goal values (nothing for null).
  void setGoalEntry(Kavra::Neuron* neuron, NEED value);
  double getGoalEntry(Kavra::Neuron* neuron);
  // The goal's pattern lies within its mode's resolution of `sensors`
  // masked by that mode; work is scratch storage.
  bool matches(Goal& goal, std::vector<SENSOR>& sensors,
               std::vector<SENSOR>& work);
  std::vector<SENSOR> work_;  // masking scratch, reused every cycle
};

#endif  // KAVRA_NETWORK_HOMEOSTAT_H_
