// Homeostat: a need, its periodic reset, its goals and their checks, and
// its record in network files.
#include "network/homeostat.h"

#include <stdlib.h>

#include <utility>

#include "common/file_replace.h"
#include "common/fileio.h"

// Keeps one need and its goals, and shows them to the network as entries at needIndex in the goal
// values of receptors and motors. putGoal masks a pattern, finds or makes its receptor and puts
// the goal value there. On a match, sensorsUpdate moves the value to the motor, or lowers the need
// at once if the goal has no response. responseUpdate then takes the motor's entry off the need
// and moves the value back to the receptor. The two must alternate, sensory check first, since the
// motor entry is what carries the match from one to the other.
const uint64_t Homeostat::NULL_ID;

// Without a network only the need and its periodic reset can be used: goal operations that mask or
// compare patterns go through kavra, and load refuses a record that holds goals.
Homeostat::Homeostat()
    : need(0.0), needIndex(0), needDelta(0.0), kavra(NULL), periodicNeed(0.0), frequency(0), periodicTimer(0) {
}

Homeostat::Homeostat(int needIndex, Kavra* kavra)
    : need(0.0), needIndex(needIndex), needDelta(0.0), kavra(kavra), periodicNeed(0.0), frequency(0), periodicTimer(0) {
}

Homeostat::~Homeostat() { goals.clear(); }

void Homeostat::setPeriodicNeed(int frequency, NEED periodicNeed) {
  this->frequency = frequency;
  this->periodicNeed = periodicNeed;
  // Where the timer is not restarted, the old count runs on under the new period. With a timer of
  // 7 and a new frequency of 5, 7 + 1 is not below 5, so the next respond phase resets the need.
  if constexpr (edition::kPeriodicNeedRestartsTimer) periodicTimer = 0;
}


// A null neuron, or one whose values have no entry for this need, is left alone, so callers can
// pass a goal's motor without testing it first.
void Homeostat::setGoalEntry(Kavra::Neuron* neuron, NEED value) {
  if (neuron == NULL) return;
  ValueSet& values = neuron->goals.values;
  if (needIndex >= 0 && needIndex < values.size()) {
    values.values[needIndex] = value;
  }
}

// The 0.0 for a missing neuron or entry lets responseUpdate subtract the result without a test:
// the need then stays as it was.
double Homeostat::getGoalEntry(Kavra::Neuron* neuron) {
  if (neuron == NULL) return 0.0;
  ValueSet& values = neuron->goals.values;
  if (needIndex >= 0 && needIndex < values.size()) {
    return values.values[needIndex];
  }
  return 0.0;
}

// Masks a copy in `work`, so the network's live sensors keep their unmasked values for the next
// goal, which may use another mode. The goal's own pattern was masked when it was added, so both
// sides compare under the same mask. A distance equal to the resolution still matches.
bool Homeostat::matches(Goal& goal, std::vector<SENSOR>& sensors,
                        std::vector<SENSOR>& work) {
  if (!kavra->isSensorMode(goal.sensorMode)) return false;
  kavra->applySensorMode(sensors, work, goal.sensorMode);
  float d = Kavra::Receptor::sensorDistance(&goal.sensors, &work);
  return d <= kavra->sensorModes[goal.sensorMode]->resolution;
}

namespace {

// Stands for every response in firstMatch.
const int kAnyResponse = -2147483647 - 1;

// Index of the first goal of mode m whose pattern lies within the mode's
// resolution of the masked pattern p; -1 if none. With `response` other
// than kAnyResponse, only goals of that response count.
int firstMatch(Kavra* kavra, std::vector<Homeostat::Goal>& goals,
               std::vector<Kavra::SENSOR>& p, int m, int response) {
  // This test has to come before the lookup below, which indexes sensorModes by m.
  if (!kavra->isSensorMode(m)) return -1;
  float resolution = kavra->sensorModes[m]->resolution;
  for (size_t k = 0; k < goals.size(); k++) {
    Homeostat::Goal& g = goals[k];
    if (g.sensorMode != m) continue;
    if (response != kAnyResponse && g.response != response) continue;
    // Both patterns must already be masked by mode m, or masked-out sensors would add to the
    // distance. When several goals lie within the resolution the lowest index wins, even if a
    // later one is closer.
    if (Kavra::Receptor::sensorDistance(&g.sensors, &p) <= resolution) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

}  // namespace

// Masks a copy because the two-argument applySensorMode works in place, and the caller's vector
// must not change.
std::vector<Homeostat::SENSOR> Homeostat::maskedPattern(
    const std::vector<SENSOR>& sensors, SENSOR_MODE sensorMode) {
  std::vector<SENSOR> pattern(sensors);
  kavra->applySensorMode(pattern, sensorMode);
  return pattern;
}

// A goal is identified by pattern, mode and response together, so one pattern may have several
// goals that differ in response. A match is updated in place and keeps its index; otherwise a goal
// is appended on the nearest receptor within the resolution, or on a new one.
int Homeostat::putGoal(std::vector<SENSOR>& sensors, SENSOR_MODE sensorMode,
                       RESPONSE response, NEED goalValue) {
  std::vector<SENSOR> pattern = maskedPattern(sensors, sensorMode);
  // A pattern of another length or a mode that does not exist would make a
  // goal that later checks cannot compare; refuse it.
  if (!kavra->isSensorMode(sensorMode) ||
      (int)sensors.size() != kavra->numSensors) {
    return -1;
  }

  // An existing goal of the same pattern, mode and response is updated.
  int goalIndex = firstMatch(kavra, goals, pattern, sensorMode, response);
  if (goalIndex >= 0) {
    Goal& g = goals[goalIndex];
    // Puts the goal back in its waiting state: the value is on the receptor and the motor entry is
    // cleared, so a match made under the old value is not paid out by the next responseUpdate.
    setGoalEntry(g.receptor, goalValue);
    if (g.response != NULL_RESPONSE) setGoalEntry(g.motor, 0.0);
    g.response = response;
    g.motor = response == NULL_RESPONSE ? NULL
                                        : kavra->findMotorByResponse(response);
    if (response != NULL_RESPONSE) {
      KAVRA_ASSERT_AS(g.motor != NULL, "goals[goalIndex].motor != __null");
    }
    setGoalEntry(g.motor, 0.0);
    g.goalValue = goalValue;
    return goalIndex;
  }

  // Receives the distance from the pattern to the receptor found. With a resolution of 0.5, a
  // receptor at 0.75 is too far and a new one is made, while one at exactly 0.5 is reused.
  float d = 0.0f;
  Kavra::Receptor* receptor =
      kavra->getCentroidReceptor(pattern, sensorMode, d);
  // A receptor at distance 0 is the same pattern whatever the resolution;
  // reusing it keeps two receptors of one centroid out of the tree.
  if (receptor == NULL ||
      (d > kavra->sensorModes[sensorMode]->resolution && d != 0.0f)) {
    receptor = kavra->newReceptor(pattern, sensorMode);
  }
  // Has to run before the new value is placed, because removeNeuron zeroes the receptor's entry
  // for each goal it drops. It also closes gaps in the list, so indices a caller holds may shift.
  if constexpr (edition::kNewGoalReplacesReceptorGoals) removeNeuron(receptor);
  setGoalEntry(receptor, goalValue);

  Goal goal;
  goal.receptor = receptor;
  goal.response = response;
  if (response != NULL_RESPONSE) {
    goal.motor = kavra->findMotorByResponse(response);
    KAVRA_ASSERT(goal.motor != NULL);
    setGoalEntry(goal.motor, 0.0);
  }
  // Leaves `pattern` empty, so this must stay after its last use, in newReceptor.
  goal.sensors.swap(pattern);
  goal.sensorMode = sensorMode;
  goal.goalValue = goalValue;
  goal.enabled = true;
  goals.push_back(goal);
  return static_cast<int>(goals.size()) - 1;
}

#if KAVRA_EDITION != 50  // the binding's forms
int Homeostat::addGoal(std::vector<SENSOR>& sensors, SENSOR_MODE sensorMode,
                       RESPONSE response, NEED goalValue) {
  return putGoal(sensors, sensorMode, response, goalValue);
}

int Homeostat::addGoal(std::vector<SENSOR>& sensors, SENSOR_MODE sensorMode,
                       NEED goalValue) {
  return putGoal(sensors, sensorMode, NULL_RESPONSE, goalValue);
}

// A frequency of 0 is what stops the reset in responseUpdate. The need itself keeps its present
// value.
void Homeostat::clearPeriodicNeed() {
  periodicNeed = 0.0;
  frequency = 0;
  periodicTimer = 0;
}
#endif

// The pattern is masked here, so callers pass raw sensor values just as they do to addGoal.
int Homeostat::findGoal(std::vector<SENSOR>& sensors, SENSOR_MODE sensorMode) {
  std::vector<SENSOR> pattern = maskedPattern(sensors, sensorMode);
  return firstMatch(kavra, goals, pattern, sensorMode, kAnyResponse);
}

int Homeostat::findGoal(std::vector<SENSOR>& sensors, SENSOR_MODE sensorMode,
                        RESPONSE response) {
  int k = findGoal(sensors, sensorMode);
  // Only the first match is looked at. If goals 0 and 1 share a pattern with responses 3 and 4,
  // asking for 3 gives 0 and asking for 4 gives -1.
  if (k < 0 || goals[k].response != response) return -1;
  return k;
}

bool Homeostat::getGoalInfo(int goalIndex, std::vector<SENSOR>& sensors,
                            int& sensorMode, RESPONSE& response,
                            NEED& goalValue, bool& enabled) {
  // The index is tested before the outputs are written, so on false the caller's variables keep
  // their old values.
  if (goalIndex < 0 || goalIndex >= (int)goals.size()) return false;
  Goal& g = goals[goalIndex];
  sensors = g.sensors;
  sensorMode = g.sensorMode;
  response = g.response;
  goalValue = g.goalValue;
  enabled = g.enabled;
  return true;
}

bool Homeostat::isGoalEnabled(int goalIndex) {
  // False therefore means either a disabled goal or an index that does not exist.
  if (goalIndex < 0 || goalIndex >= (int)goals.size()) return false;
  return goals[goalIndex].enabled;
}

bool Homeostat::enableGoal(int goalIndex) {
  if (goalIndex < 0 || goalIndex >= (int)goals.size()) return false;
  goals[goalIndex].enabled = true;
  setGoalEntry(goals[goalIndex].receptor, goals[goalIndex].goalValue);
  return true;
}

// The goal stays in the list with its goalValue, from which enableGoal can restore the receptor's
// entry. Indices do not change.
bool Homeostat::disableGoal(int goalIndex) {
  if (goalIndex < 0 || goalIndex >= (int)goals.size()) return false;
  goals[goalIndex].enabled = false;
  setGoalEntry(goals[goalIndex].receptor, 0.0);
  return true;
}

bool Homeostat::removeGoal(int goalIndex) {
  if (goalIndex < 0 || goalIndex >= (int)goals.size()) return false;
  Goal& g = goals[goalIndex];
  // The entries are cleared while `g` still refers to this goal; after the erase the reference
  // would name the next goal or nothing.
  setGoalEntry(g.receptor, 0.0);
  if (g.response != NULL_RESPONSE) setGoalEntry(g.motor, 0.0);
  // Later goals move down by one: removing goal 1 of three turns goal 2 into goal 1.
  goals.erase(goals.begin() + goalIndex);
  return true;
}

// Compacts the list in one pass, keeping the order of the remaining goals. The neuron must still
// exist when this is called, since its entry is written through the goal's pointer.
void Homeostat::removeNeuron(const Kavra::Neuron* neuron) {
  size_t kept = 0;
  for (size_t k = 0; k < goals.size(); k++) {
    Goal& g = goals[k];
    if (g.receptor == neuron || g.motor == neuron) {
      setGoalEntry(g.receptor, 0.0);
      if (g.response != NULL_RESPONSE) setGoalEntry(g.motor, 0.0);
    } else {
      // Skips the move while nothing has been dropped, as moving a goal onto itself could empty
      // its sensor vector.
      if (kept != k) goals[kept] = std::move(g);
      kept++;
    }
  }
  goals.resize(kept);
}

void Homeostat::sensorsUpdate() {
  for (size_t k = 0; k < goals.size(); k++) {
    Goal& g = goals[k];
    if (!matches(g, kavra->sensors, work_)) continue;
    if (g.response != NULL_RESPONSE) {
      // The motor's entry now marks that the sensory part was met. responseUpdate reads this
      // entry, not goalValue, so a response without a match lowers nothing.
      setGoalEntry(g.motor, g.goalValue);
      setGoalEntry(g.receptor, 0.0);
    } else {
      // A goal without response is met by the pattern alone. The need stops at 0: a need of 0.3
      // and a goal value of 0.5 give -0.2, which becomes 0.
      need -= g.goalValue;
      if (need < 0.0) need = 0.0;
    }
  }
}

void Homeostat::responseUpdate() {
  for (size_t k = 0; k < goals.size(); k++) {
    Goal& g = goals[k];
    if (g.response == NULL_RESPONSE) continue;
    if (g.response == kavra->response) {
      need -= getGoalEntry(g.motor);
      if (need < 0.0) need = 0.0;
    }
    // Done for every response goal, whichever response was made, so a match counts for one respond
    // phase only and the pattern must be sensed again.
    setGoalEntry(g.motor, 0.0);
    setGoalEntry(g.receptor, g.goalValue);
  }
  if (frequency > 0) {
    // With a frequency of 3 the timer goes 0, 1, 2 and the third phase resets it; a frequency of 1
    // resets the need in every phase. The reset comes after the goals, so reductions of the same
    // phase are overwritten.
    if (periodicTimer + 1 < frequency) {
      periodicTimer += 1;
    } else {
      periodicTimer = 0;
      need = periodicNeed;
    }
  }
}

// ---- Record. ----

bool Homeostat::save(FILE* fp) {
  // The fields are copied to fixed-width integers so the record has one layout. After a failed
  // write the rest is still attempted, but the result stays false. load reads in this same order,
  // so the two must change together.
  bool ok = true;
  int32_t index = needIndex;
  int32_t freq = frequency;
  int32_t timer = periodicTimer;
  int32_t count = static_cast<int32_t>(goals.size());
  ok &= myfwriteDouble(&need, fp) > 0;
  ok &= myfwriteInt(&index, fp) > 0;
  // Editions that learn goal values have one more field here, so their records differ in length;
  // load makes the same test.
  if constexpr (edition::kLearnsGoalValues) {
    ok &= myfwriteDouble(&needDelta, fp) > 0;
  }
  ok &= myfwriteDouble(&periodicNeed, fp) > 0;
  ok &= myfwriteInt(&freq, fp) > 0;
  ok &= myfwriteInt(&timer, fp) > 0;
  ok &= myfwriteInt(&count, fp) > 0;
  for (size_t k = 0; k < goals.size(); k++) {
    Goal& g = goals[k];
    int32_t s = static_cast<int32_t>(g.sensors.size());
    ok &= myfwriteInt(&s, fp) > 0;
    for (size_t i = 0; i < g.sensors.size(); i++) {
      ok &= myfwriteFloat(&g.sensors[i], fp) > 0;
    }
    int32_t mode = g.sensorMode;
    // Neurons are written by id because pointers mean nothing in another process. The motor is not
    // written, as load finds it again from the response.
    uint64_t id = g.receptor != NULL ? g.receptor->id : Kavra::NULL_ID;
    int32_t response = g.response;
    ok &= myfwriteInt(&mode, fp) > 0;
    ok &= myfwriteLongLong(&id, fp) > 0;
    ok &= myfwriteInt(&response, fp) > 0;
    ok &= myfwriteDouble(&g.goalValue, fp) > 0;
    ok &= myfwriteBool(&g.enabled, fp) > 0;
  }
  return ok;
}

// Reads everything into locals and assigns the members only at the end, so a failure halfway
// leaves the homeostat as it was. The network's sensor modes, receptors and motors must be in
// place first, because goals are resolved against them.
bool Homeostat::load(FILE* fp) {
  double loadedNeed = 0.0, loadedPeriodic = 0.0;
  int32_t index = 0, freq = 0, timer = 0, count = 0;
  if (myfreadDouble(&loadedNeed, fp) != 1 || myfreadInt(&index, fp) != 1) {
    return false;
  }
  double loadedDelta = 0.0;
  if (edition::kLearnsGoalValues && myfreadDouble(&loadedDelta, fp) != 1) {
    return false;
  }
  if (myfreadDouble(&loadedPeriodic, fp) != 1 || myfreadInt(&freq, fp) != 1 ||
      myfreadInt(&timer, fp) != 1 || myfreadInt(&count, fp) != 1) {
    return false;
  }
  // The need, its delta and the periodic need are taken as they stand:
  // goals of any value a caller gives, and periodic needs set on the
  // homeostat itself, reach values outside 0..1 (NaN included), and every
  // network that is saved must load again. Nothing indexes by them.
  if (index != needIndex || count < 0) return false;

  // Goals are read one by one, so a damaged count cannot allocate more than
  // the file holds.
  std::vector<Goal> loaded;
  for (int32_t k = 0; k < count; k++) {
    // A homeostat without a network has no neurons for goals to name.
    if (kavra == NULL) return false;
    int32_t s = 0;
    // Checking the length before the resize below keeps a damaged value from causing a huge or
    // negative allocation.
    if (myfreadInt(&s, fp) != 1 || s != kavra->numSensors) return false;
    Goal g;
    g.sensors.resize(s);
    for (int32_t i = 0; i < s; i++) {
      if (myfreadFloat(&g.sensors[i], fp) != 1) return false;
    }
    int32_t mode = 0, response = 0;
    uint64_t id = 0;
    if (myfreadInt(&mode, fp) != 1 || myfreadLongLong(&id, fp) != 1 ||
        myfreadInt(&response, fp) != 1 || myfreadDouble(&g.goalValue, fp) != 1 ||
        myfreadBool(&g.enabled, fp) != 1) {
      return false;
    }
    if (!kavra->isSensorMode(mode)) return false;
    g.sensorMode = mode;
    Kavra::Neuron* n = kavra->findByID(id);
    // The type test is what makes the cast below valid, since an id can name any kind of neuron.
    if (n == NULL || n->type != RECEPTOR) return false;
    g.receptor = static_cast<Kavra::Receptor*>(n);
    g.response = response;
    // A response without a motor is a goal whose response part does
    // nothing; edition 5.0 adds such goals.
    if (response != NULL_RESPONSE) g.motor = kavra->findMotorByResponse(response);
    loaded.push_back(g);
  }

  // Nothing from here on can fail. The goal entries on the neurons are not written by this method.
  need = loadedNeed;
  if constexpr (edition::kLearnsGoalValues) needDelta = loadedDelta;
  periodicNeed = loadedPeriodic;
  frequency = freq;
  periodicTimer = timer;
  goals.swap(loaded);
  return true;
}

void Homeostat::save(char* filename) {
  // A record that did not reach the file whole ends the process as a file
  // that cannot be opened does.
  if (!writeInPlace(filename, edition::kRecordWriteMode,
                    [this](FILE* fp) { return save(fp); })) {
    fprintf(stderr, "Cannot save homeostat to file %s\n", filename);
    exit(1);
  }
}

void Homeostat::load(char* filename) {
  FILE* fp = openRecordFileRead(filename);
  if (fp == NULL) {
    fprintf(stderr, "Cannot load homeostat from file %s\n", filename);
    exit(1);
  }
  load(fp);
  closeRecordFile(fp);
}

// Writes the whole element without line breaks, with `null` as the response of a goal that has
// none.
void Homeostat::print(FILE* fp) {
  fprintf(fp, "<homeostat>");
  fprintf(fp, "<need>%f</need>", need);
  fprintf(fp, "<needIndex>%d</needIndex>", needIndex);
  if constexpr (edition::kLearnsGoalValues) {
    fprintf(fp, "<needDelta>%f</needDelta>", needDelta);
  }
  fprintf(fp, "<periodicNeed>%f</periodicNeed>", periodicNeed);
  fprintf(fp, "<frequency>%d</frequency>", frequency);
  fprintf(fp, "<sensory_response_goals>");
  for (size_t k = 0; k < goals.size(); k++) {
    Goal& g = goals[k];
    fprintf(fp, "<sensory_response_goal>");
    fprintf(fp, "<sensors>");
    for (size_t i = 0; i < g.sensors.size(); i++) {
      fprintf(fp, "<value>%f</value>", g.sensors[i]);
    }
    fprintf(fp, "</sensors>");
    fprintf(fp, "<sensorMode>%d</sensorMode>", g.sensorMode);
    if (g.response != NULL_RESPONSE) {
      fprintf(fp, "<response>%d</response>", g.response);
    } else {
      fprintf(fp, "<response>null</response>");
    }
    fprintf(fp, "<%s>%f</%s>", edition::kGoalValueTag, g.goalValue,
            edition::kGoalValueTag);
    fprintf(fp, "<enabled>%s</enabled>", g.enabled ? "true" : "false");
    fprintf(fp, "</sensory_response_goal>");
  }
  fprintf(fp, "</sensory_response_goals>");
  fprintf(fp, "</homeostat>");
}
