// The network object: construction, parameters and derived tables, net
// building and clearing, the cycle driver, the version banner, and the
// network's need and goal operations.
#include "network/kavra.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "network/drive_walk.h"
#include "network/homeostat.h"
#include "network/negligible.h"

// Builds and clears the network, derives its per-level interval tables, runs its cycle and passes
// need and goal calls to the homeostats. Construction goes from clearVars to initParms, which
// fills the tables, and then to initNet, which checks the table sizes before startNet empties the
// old net. cycle copies the sensors in and runs the five phases that end in a response. The
// network owns its neurons, homeostats and event lists, and clear frees them before the counters
// are reset.
const char* KavraVersion = edition::kVersionBanner;

// Gives the constant storage of its own, needed wherever its address is taken or it is bound to a
// reference.
const uint64_t KavraState::NULL_ID;

namespace {

// Bound of the derived tables: levels above 30 would overflow 2^level in
// an int, so a higher MAX_MEDIATOR_LEVEL leaves the tables short, which
// initNet's size assertions then report. A row holds as many intervals as
// asked for; a negative count gives none.
const int kMaxTableLevels = 31;

// A top level of 7 gives 8 rows, for levels 0 to 7; a negative one gives none, and 31 or more
// gives 31 rows, for levels 0 to 30. The upper test comes before the addition, which therefore
// cannot overflow.
int tableRows(int maxMediatorLevel) {
  if (maxMediatorLevel < 0) return 0;
  if (maxMediatorLevel >= kMaxTableLevels) return kMaxTableLevels;
  return maxMediatorLevel + 1;
}

// A negative count passed on to resize would turn into an enormous unsigned size.
int clampCount(int count) { return count < 0 ? 0 : count; }

// 2 to the power `level`, computed in floating point, truncated to int.
int levelPower(int level) { return static_cast<int>(pow(2.0, level)); }

}  // namespace

// Sets parameters and tables but builds no net; initNet does that. If MAX_MEDIATOR_LEVEL is
// changed in between, the tables must be derived again, because initNet compares their sizes with
// it.
Kavra::Kavra() {
  clearVars();
  initParms();
}

Kavra::Kavra(int numSensors, int numResponses, int numNeeds,
             RANDOM randomSeed) {
  clearVars();
  initParms();
  initNet(numSensors, numResponses, numNeeds, randomSeed);
}

// clear frees the net itself; the generalization events that remain are freed here.
Kavra::~Kavra() {
  clear();
  for (size_t i = 0; i < generalizationEvents.size(); i++) {
    delete generalizationEvents[i];
  }
  generalizationEvents.clear();
  pendingCauseFirings.clear();
  randomizer.RAND_CLEAR();
}

// Resets plain values only and frees nothing. As nextNeuronId starts again at 0, old neurons and
// their index entries must be gone by then or ids would repeat; clear therefore calls this last.
void Kavra::clearVars() {
  numSensors = 0;
  numResponses = 0;
  numNeeds = 0;
  responseOverride = NULL_RESPONSE;
  responseOverridePotential = -1.0;
  responseRandomness = 0.0;
  randomSeed = 4294967295UL;
  nextNeuronId = 0;
}

void Kavra::initNet(int numSensors, int numResponses, int numNeeds,
                    RANDOM randomSeed) {
  KAVRA_ASSERT(numSensors > 0);
  KAVRA_ASSERT(numResponses >= 0);
  KAVRA_ASSERT(numNeeds > 0);
  // The equipped and unequipped level ranges must leave no gap. With a highest equipped level of
  // 5, a lowest unequipped level of 6 passes, while 7 would leave level 6 in neither.
  KAVRA_ASSERT((MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL + 1) >= MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL);
  KAVRA_ASSERT((int)effectEventIntervals.size() == MAX_MEDIATOR_LEVEL + 1);
  KAVRA_ASSERT((int)maxLearningEffectEventIntervals.size() == MAX_MEDIATOR_LEVEL + 1);
  if constexpr (!edition::kChecksPreconditions) {
    // Without the checks, the net is kept sound whatever it is given.
    if (numSensors < 0) numSensors = 0;
    if (numResponses < 0) numResponses = 0;
    if (numNeeds < 0) numNeeds = 0;
    // Tables of the wrong size are derived again from the present parameters, which also drops
    // intervals set by hand.
    if ((int)effectEventIntervals.size() != MAX_MEDIATOR_LEVEL + 1 ||
        (int)effectEventIntervalWeights.size() != MAX_MEDIATOR_LEVEL + 1) {
      initEffectEventIntervals();
    }
    if ((int)maxLearningEffectEventIntervals.size() != MAX_MEDIATOR_LEVEL + 1) {
      initMaxLearningEffectEventIntervals();
    }
  }

  startNet(randomSeed);
  // The counts are stored only now because startNet calls clear, which sets them to 0. The
  // parameters hide the members of the same name, so the values clamped above are the ones kept.
  this->numSensors = numSensors;
  this->numResponses = numResponses;
  this->numNeeds = numNeeds;

  sensors.assign(numSensors, 0.0f);

  responsePotentials.resize(numResponses);
  motors.reserve(numResponses);
  for (int j = 0; j < numResponses; j++) {
    responsePotentials[j] = 0.0;
    // One motor is made for each response number from 0 up, so findMotorByResponse has a motor to
    // find for each of them.
    newMotor(j);
  }

  homeostats.reserve(numNeeds);
  for (int i = 0; i < numNeeds; i++) {
    // The position in the list equals the homeostat's needIndex. homeostatAt looks up by position
    // and goal entries are stored by needIndex, so the order must not change.
    homeostats.push_back(new Homeostat(i, this));
    KAVRA_ASSERT(homeostats[i] != NULL);
  }

  motiveNormaliser = static_cast<double>(numNeeds);
}

void Kavra::startNet(RANDOM randomSeed) {
  // Must come first: clear empties the randomizer and resets the seed and the response fields, so
  // anything set before it would be lost.
  clear();

  this->randomSeed = randomSeed;
  randomizer.SRAND(randomSeed);
  response = 0;

  responseOverride = NULL_RESPONSE;
  responseOverridePotential = -1.0;
  responseInhibitors.clear();
  responseRandomness = randomnessParameter();

  eventClock = 0;
  motiveNormaliser = 0.0;
  // One list per mediator level, each empty, since clear has just freed the old ones.
  learningEvents.resize(tableRows(MAX_MEDIATOR_LEVEL));
}

void Kavra::clear() {
  randomizer.RAND_CLEAR();
  sensors.clear();

  for (size_t i = 0; i < sensorModes.size(); i++) delete sensorModes[i];
  sensorModes.clear();
  for (size_t i = 0; i < centroidTrees.size(); i++) delete centroidTrees[i];
  centroidTrees.clear();

  // Every mediator rests on receptors, so this deletes them all.
  while (!receptors.empty()) deleteNeuron(receptors.front());
  // Only a damaged net has mediators left here; they go before the motors
  // they may name.
  while (!mediators.empty()) {
    size_t before = mediators.size();
    deleteNeuron(mediators.front());
    if (mediators.size() == before) mediators.pop_front();
  }

  responsePotentials.clear();

  for (size_t i = 0; i < motors.size(); i++) delete motors[i];
  motors.clear();

  for (size_t i = 0; i < homeostats.size(); i++) delete homeostats[i];
  homeostats.clear();

  for (size_t i = 0; i < learningEvents.size(); i++) {
    std::vector<LearningEvent*>& list = learningEvents[i];
    for (size_t j = 0; j < list.size(); j++) delete list[j];
  }
  learningEvents.clear();

  neuronIndex.clear();
  resetSelection();
  clearVars();
}

void Kavra::initParms() {
// KAVRA_PARAMETERS applies this macro to each parameter in its list, so a parameter added there
// gets its default here too. The tables below are computed from these values and must follow.
#define KAVRA_SET_DEFAULT(type, name, value) name = value;
  KAVRA_PARAMETERS(KAVRA_SET_DEFAULT)
#undef KAVRA_SET_DEFAULT
  initEffectEventIntervals();
  initMaxLearningEffectEventIntervals();
  // The audit changes nothing, so the result is the same in a build where assertions are not
  // evaluated.
  KAVRA_ASSERT(auditDefaultEffectEventIntervals());
}

// Interval k of a level is (k + 1) times 2^level: with three intervals, level 3 gets 8, 16 and 24.
void Kavra::initEffectEventIntervals() {
  int rows = tableRows(MAX_MEDIATOR_LEVEL);
  int count = clampCount(DEFAULT_NUM_EFFECT_EVENT_INTERVALS);
  effectEventIntervals.resize(rows);
  for (int level = 0; level < rows; level++) {
    std::vector<uint64_t>& row = effectEventIntervals[level];
    row.resize(count, 0);
    int power = levelPower(level);
    for (int k = 0; k < count; k++) {
      row[k] = static_cast<uint64_t>(k + 1) * static_cast<uint64_t>(power);
    }
  }
  // The weights are derived from the intervals, so they are computed after them.
  initEffectEventIntervalWeights();
}

// Rebuilds a single level with its own number of intervals and leaves the others alone. A level
// outside the table is ignored, and a negative count empties the row.
void Kavra::initEffectEventInterval(int level, int count) {
  if (level < 0 || level >= (int)effectEventIntervals.size()) return;
  count = clampCount(count);
  std::vector<uint64_t>& row = effectEventIntervals[level];
  row.resize(count, 0);
  int power = levelPower(level);
  for (int k = 0; k < count; k++) {
    row[k] = static_cast<uint64_t>(k + 1) * static_cast<uint64_t>(power);
  }
  if (level < (int)effectEventIntervalWeights.size()) {
    initEffectEventIntervalWeight(level);
  }
}

// The weight is stored as given and the rest of the row is not rescaled, so a caller that wants a
// sum of 1 has to set every weight to suit. All indices are tested before anything is written.
bool Kavra::setEffectEventInterval(int level, int index, uint64_t interval,
                                   double weight) {
  if (level < 0 || index < 0 ||
      static_cast<size_t>(level) >= effectEventIntervals.size() ||
      static_cast<size_t>(level) >= effectEventIntervalWeights.size()) {
    return false;
  }
  std::vector<uint64_t>& intervals = effectEventIntervals[level];
  std::vector<double>& weights = effectEventIntervalWeights[level];
  if (static_cast<size_t>(index) >= intervals.size() ||
      static_cast<size_t>(index) >= weights.size()) {
    return false;
  }
  intervals[index] = interval;
  weights[index] = weight;
  return true;
}

bool Kavra::setEffectEventIntervalCount(int level, int count) {
  if (level < 0 || count < 0 ||
      static_cast<size_t>(level) >= effectEventIntervals.size()) {
    return false;
  }
  // Every interval starts at 2^level, not at multiples of it, so the weights come out equal: four
  // intervals get 0.25 each.
  effectEventIntervals[level].assign(static_cast<size_t>(count),
                                     static_cast<uint64_t>(levelPower(level)));
  // Recomputes the weights of all levels, so weights given to setEffectEventInterval are replaced.
  // Set the counts first and the single intervals afterwards.
  initEffectEventIntervalWeights();
  return true;
}

void Kavra::initEffectEventIntervalWeights() {
  effectEventIntervalWeights.resize(effectEventIntervals.size());
  for (size_t level = 0; level < effectEventIntervals.size(); level++) {
    initEffectEventIntervalWeight(static_cast<int>(level));
  }
}

// Weights each interval by its reciprocal, scaled so the row sums to 1; short intervals weigh
// most. Intervals 8, 16 and 24 give about 0.545, 0.273 and 0.182, and so do 1, 2 and 3, because a
// common factor cancels. Intervals must not be 0, which would bring infinities into the sum.
void Kavra::initEffectEventIntervalWeight(int level) {
  if (level < 0 || level >= (int)effectEventIntervals.size() ||
      level >= (int)effectEventIntervalWeights.size()) {
    return;
  }
  const std::vector<uint64_t>& intervals = effectEventIntervals[level];
  std::vector<double>& weights = effectEventIntervalWeights[level];
  weights.resize(intervals.size());
  double sum = 0.0;
  for (size_t k = 0; k < intervals.size(); k++) {
    sum += 1.0 / static_cast<double>(intervals[k]);
  }
  for (size_t k = 0; k < intervals.size(); k++) {
    weights[k] = (1.0 / static_cast<double>(intervals[k])) / sum;
  }
}

void Kavra::initMaxLearningEffectEventIntervals() {
  maxLearningEffectEventIntervals.clear();
  int rows = tableRows(MAX_MEDIATOR_LEVEL);
  for (int level = 0; level < rows; level++) {
    // Held in 64 bits because the product below can exceed an int: 2^30 times 4 is already 2^32.
    int64_t value = levelPower(level);
    // Levels up to the highest response-equipped one keep a limit of 2^level; only those above it
    // get the longer one.
    if (level > MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL) {
      value *= DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL;
    }
    maxLearningEffectEventIntervals.push_back(static_cast<uint64_t>(value));
  }
}

bool Kavra::auditDefaultEffectEventIntervals() {
  if (DEFAULT_NUM_EFFECT_EVENT_INTERVALS <= 0 ||
      DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL <= 0) {
    return false;
  }
  // Taken from the parameter itself and not from tableRows, so a level too high for the tables
  // shows up as a size mismatch.
  int rows = MAX_MEDIATOR_LEVEL + 1;
  if ((int)effectEventIntervals.size() != rows ||
      (int)effectEventIntervalWeights.size() != rows ||
      (int)maxLearningEffectEventIntervals.size() != rows) {
    return false;
  }
  for (int level = 0; level < rows; level++) {
    const std::vector<uint64_t>& row = effectEventIntervals[level];
    if ((int)row.size() != DEFAULT_NUM_EFFECT_EVENT_INTERVALS) return false;
    uint64_t least = static_cast<uint64_t>(levelPower(level));
    for (size_t k = 0; k < row.size(); k++) {
      // No interval may be shorter than 2^level, the first default interval of its level.
      if (row[k] < least) return false;
    }
  }
  for (int level = 0; level < rows; level++) {
    const std::vector<double>& row = effectEventIntervalWeights[level];
    if ((int)row.size() != DEFAULT_NUM_EFFECT_EVENT_INTERVALS) return false;
    double sum = 0.0;
    for (size_t k = 0; k < row.size(); k++) sum += row[k];
    // The weights are rounded quotients, so their sum may miss 1 by a tiny amount; an exact
    // comparison could reject good tables.
    if (fabs(sum - 1.0) > kNegligible) return false;
  }
  return true;
}

// Runs one full step. The order matters for goals: the sense phase has to move a matched goal's
// value to its motor before the drive phase seeks it, and the respond phase then settles it
// against the chosen response.
Kavra::RESPONSE Kavra::cycle(std::vector<SENSOR>& sensors) {
  KAVRA_ASSERT((int)sensors.size() == numSensors);
  if constexpr (edition::kChecksPreconditions) {
    this->sensors.assign(sensors.begin(), sensors.end());
  } else {
    // Any length is taken: the first numSensors values are used, missing
    // ones read as 0.
    size_t n = sensors.size() < this->sensors.size() ? sensors.size()
                                                     : this->sensors.size();
    // With three sensors, an input of 5, 6 is stored as 5, 6, 0, and a fourth input value would be
    // ignored. The stored vector keeps its length, on which pattern comparisons rely.
    for (size_t i = 0; i < n; i++) this->sensors[i] = sensors[i];
    for (size_t i = n; i < this->sensors.size(); i++) this->sensors[i] = 0.0f;
  }
  sense();
  enable();
  learn();
  drive();
  respond();
  return response;
}

// Leaves out the first four characters of the banner, so the banner must be at least that long.
void Kavra::printVersion(FILE* out) { fprintf(out, "%s\n", KavraVersion + 4); }

// ---- Needs and goals. ----

Homeostat& Kavra::homeostatAt(int needIndex) {
  KAVRA_ASSERT(needIndex >= 0 && needIndex < (int)homeostats.size());
  if (needIndex < 0 || needIndex >= (int)homeostats.size()) {
    // Without the assertion, the range-tested access ends the process.
    fprintf(stderr, "need index %d out of range\n", needIndex);
    abort();
  }
  // The reference is valid until clear deletes the homeostats, which initNet also causes.
  return *homeostats[needIndex];
}

Kavra::NEED Kavra::getNeed(int needIndex) { return homeostatAt(needIndex).need; }

void Kavra::setNeed(int needIndex, NEED value) {
  KAVRA_ASSERT(value >= 0.0 && value <= 1.0);
  Homeostat& h = homeostatAt(needIndex);
  // Taken before the need is overwritten: going from 0.2 to 0.7 records 0.5, and a falling need
  // records a negative change.
  h.needDelta = value - h.need;
  h.need = value;
}

void Kavra::printNeed(int needIndex) { homeostatAt(needIndex).print(stdout); }

// Entry i holds the need of homeostat i. The vector is resized only when its length differs, so
// repeated snapshots reuse their storage.
void Kavra::snapshotNeeds(ValueSet& needs) const {
  if (needs.values.size() != homeostats.size()) {
    needs.values.resize(homeostats.size());
  }
  for (size_t i = 0; i < homeostats.size(); i++) {
    needs.values[i] = homeostats[i]->need;
  }
}

#if KAVRA_EDITION != 50  // the binding's need operations
void Kavra::inflateNeed(int needIndex) {
  Homeostat& h = homeostatAt(needIndex);
  NEED r = 1.0 - h.need;
  NEED old = h.need;
  h.need = h.need + r;
  h.needDelta = h.need - old;

  // The need snapshots rise with it.
  auto raise = [needIndex, r](ValueSet& needs) {
    // A snapshot too short to hold this need is skipped.
    if (needIndex < needs.size()) needs.values[needIndex] += r;
  };
  // Snapshots are reached through response enablings, learning events and generalization events.
  // Another kind of record that holds one would need its own loop here.
  for (Mediator* m : mediators) {
    for (Enabling* e : m->responseEnablings.enablings) raise(e->needs);
  }
  for (std::vector<LearningEvent*>& list : learningEvents) {
    for (LearningEvent* e : list) raise(e->needs);
  }
  for (GeneralizationEvent* g : generalizationEvents) raise(g->needs);
}

void Kavra::setPeriodicNeed(int needIndex, int frequency, NEED periodicNeed) {
  // The range is asserted only on this path; the homeostat's own method takes any value.
  KAVRA_ASSERT(periodicNeed >= 0.0 && periodicNeed <= 1.0);
  homeostatAt(needIndex).setPeriodicNeed(frequency, periodicNeed);
}

void Kavra::clearPeriodicNeed(int needIndex) {
  homeostatAt(needIndex).clearPeriodicNeed();
}

int Kavra::addGoal(int needIndex, std::vector<SENSOR>& sensors,
                   SENSOR_MODE sensorMode, RESPONSE response,
                   NEED goalValue) {
  return homeostatAt(needIndex).addGoal(sensors, sensorMode, response,
                                        goalValue);
}

// Adds a goal met by the pattern alone, which the homeostat stores with NULL_RESPONSE.
int Kavra::addGoal(int needIndex, std::vector<SENSOR>& sensors,
                   SENSOR_MODE sensorMode, NEED goalValue) {
  return homeostatAt(needIndex).addGoal(sensors, sensorMode, goalValue);
}
#endif

int Kavra::findGoal(int needIndex, std::vector<SENSOR>& sensors,
                    SENSOR_MODE sensorMode, RESPONSE response) {
  return homeostatAt(needIndex).findGoal(sensors, sensorMode, response);
}

int Kavra::findGoal(int needIndex, std::vector<SENSOR>& sensors,
                    SENSOR_MODE sensorMode) {
  return homeostatAt(needIndex).findGoal(sensors, sensorMode);
}

// Goal indices run from 0 to one less than this. Since removal shifts later goals down, a caller
// removing several should work from the highest index to the lowest.
int Kavra::getNumGoals(int needIndex) {
  return static_cast<int>(homeostatAt(needIndex).goals.size());
}

// The two indices fail differently: a bad goal index returns false, while a bad need index ends
// the process in homeostatAt. The same holds for the goal calls below.
bool Kavra::getGoalInfo(int needIndex, int goalIndex,
                        std::vector<SENSOR>& sensors, SENSOR_MODE& sensorMode,
                        RESPONSE& response, NEED& goalValue, bool& enabled) {
  return homeostatAt(needIndex).getGoalInfo(goalIndex, sensors, sensorMode,
                                            response, goalValue, enabled);
}

bool Kavra::isGoalEnabled(int needIndex, int goalIndex) {
  return homeostatAt(needIndex).isGoalEnabled(goalIndex);
}

bool Kavra::enableGoal(int needIndex, int goalIndex) {
  return homeostatAt(needIndex).enableGoal(goalIndex);
}

bool Kavra::disableGoal(int needIndex, int goalIndex) {
  return homeostatAt(needIndex).disableGoal(goalIndex);
}

bool Kavra::removeGoal(int needIndex, int goalIndex) {
  return homeostatAt(needIndex).removeGoal(goalIndex);
}
