// Kavra: a goal-seeking neural network.
//
// A network is built with a number of sensors, responses and needs. Every
// cycle takes one sensor vector and answers with one response: receptors
// match the sensors under each sensor mode, mediators (learned cause,
// response, effect sequences) fire and move their enablings, learning adds
// and prunes mediators, needs flow back as motives, and the response with
// the highest potential is chosen.
//
// A plain class with public members: callers read and write the parameters,
// the counts, the response override and the homeostats directly. The
// network owns everything its members point to. One thread at a time.
//
// Edition 5.2 (KAVRA_EDITION 52) is the Java binding's; edition 5.0 (50) is
// the world program's, with 14 parameters and no assertions. What differs is
// named in common/edition.h and network/parameters.h.
#ifndef KAVRA_NETWORK_KAVRA_H_
#define KAVRA_NETWORK_KAVRA_H_

#include <stdint.h>
#include <stdio.h>

#include <deque>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/edition.h"
#include "common/kavra_assert.h"
#include "common/kavra_types.h"
#include "common/random.h"
#include "common/RDtree.h"
#include "common/valueset.h"
#include "network/parameters.h"
#include "network/record_pool.h"

class Homeostat;

// The random seed type.
typedef kavra_ulong RANDOM;

// No response: the response override at rest, a goal without response.
const int NULL_RESPONSE = 2147483647;

// The kind of a neuron; stored in every neuron and saved with it.
enum NEURON_TYPE { RECEPTOR = 0, MOTOR = 1, MEDIATOR = 2 };

// "@(#)Kavra version 5.2" (5.0 in the world program's edition).
extern const char* KavraVersion;

class Kavra {
 public:
  typedef float SENSOR;
  typedef int SENSOR_MODE;
  typedef int RESPONSE;
  typedef double NEED;
  typedef double ENABLEMENT;

  // The identifier of no neuron (the same value as Homeostat::NULL_ID).
  static const uint64_t NULL_ID = 0xFFFFFFFFFFFFFFFFULL;

  // The role of a neuron in a mediator; saved as an int.
  enum EVENT_TYPE { CAUSE_EVENT = 0, RESPONSE_EVENT = 1, EFFECT_EVENT = 2 };

  // Outcome given to the enablement update.
  enum EVENT_OUTCOME { EXPIRE = 0, FIRE = 1 };

  class Neuron;
  class Receptor;
  class Motor;
  class Mediator;

  // A neuron's goal values: for each need, how much reaching the neuron
  // reduces it.
  class GoalValue {
   public:
    ValueSet values;       // numNeeds entries
    uint64_t updateCount;  // number of goal-value updates
    Kavra* kavra;          // the owning network, whose rates the update uses

    GoalValue() : updateCount(0), kavra(NULL) {}

    // The goal-value update rule, given the current needs and their
    // changes (one entry per need each). Edition 5.2 (goal_values.cpp).
    void update(const ValueSet& needs, const ValueSet& deltas);
  };

  // Entry of a neuron's notify list: a mediator that has the neuron as its
  // cause, response or effect, and which of the three.
  class Notify {
   public:
    Mediator* mediator;
    EVENT_TYPE eventType;
    // Drive scratch, not network state: the weight with which motive flows
    // from the list's owner to `mediator`, set by the owner's initDrive, so
    // that entries of weight 0 (the owner is the mediator's cause or
    // response) cost no visit to the mediator.
    double driveWeight;

    Notify() : mediator(NULL), eventType(CAUSE_EVENT), driveWeight(0.0) {}
    Notify(Mediator* m, EVENT_TYPE t)
        : mediator(m), eventType(t), driveWeight(0.0) {}
  };

  class EnablingSet;

  // A share of a mediator's enablement waiting for its response or effect.
  class Enabling {
   public:
    double value;
    double motive;
    uint64_t age;
    int timerIndex;  // -1 when unset
    EnablingSet* set;
    bool newInSet;
    uint64_t causeBegin;
    ValueSet needs;  // every homeostat's need when the cause fired

    Enabling()
        : value(0.0), motive(0.0), age(0), timerIndex(-1), set(NULL),
          newInSet(false), causeBegin(0) {}

    // Fields to 0, -1, null and false; needs emptied.
    void reset();
  };

  // An ordered set of enablings that owns them.
  class EnablingSet {
   public:
    std::vector<Enabling*> enablings;  // in insertion order

    EnablingSet() {}
    ~EnablingSet() { clear(); }

    // Appends e and makes this its set.
    void insert(Enabling* e);
    // Resets and frees every enabling.
    void clear();
    // Sum of the values, in order.
    double getValue() const;
    int size() const { return static_cast<int>(enablings.size()); }

    EnablingSet(const EnablingSet&) = delete;
    EnablingSet& operator=(const EnablingSet&) = delete;
  };

  // Work record of the drive phase: the cycle's needs, their expected
  // change, the weight of the path so far and the neurons on it. Passed by
  // value from neuron to neuron.
  class MotiveAccum {
   public:
    ValueSet base;
    ValueSet delta;
    double weight;
    std::vector<Neuron*> path;

    MotiveAccum() : weight(1.0) {}
    ~MotiveAccum() { clear(); }

    // base and delta emptied, weight 1.0, path emptied.
    void clear() {
      base.clear();
      delta.clear();
      weight = 1.0;
      path.clear();
    }
    void start(ValueSet& needs);
    void derive(MotiveAccum& from, double factor);
    bool visit(Neuron* n);
    void addGoals(ValueSet& goals);
    double needReduction();
    void reset();
    void takeDelta(MotiveAccum& from);
  };

  // Weights with which motive flows from a neuron to its neighbours. A small
  // flat map: a neuron has a handful of neighbours, and clearing keeps the
  // storage so the drive phase does not allocate in the steady state.
  class DriveWeights {
   public:
    std::vector<std::pair<Neuron*, double> > entries;

    // The weight of n; 0 when n has none.
    double get(const Neuron* n) const {
      for (size_t i = 0; i < entries.size(); i++) {
        if (entries[i].first == n) return entries[i].second;
      }
      return 0.0;
    }
    // Sets or replaces the weight of n.
    void set(Neuron* n, double w) {
      for (size_t i = 0; i < entries.size(); i++) {
        if (entries[i].first == n) {
          entries[i].second = w;
          return;
        }
      }
      entries.push_back(std::make_pair(n, w));
    }
    void clear() { entries.clear(); }
    bool empty() const { return entries.empty(); }
    size_t size() const { return entries.size(); }
  };

  // Common part of receptors, motors and mediators. No virtual operations:
  // `type` tells which record a Neuron* is.
  class Neuron {
   public:
    uint64_t id;
    int type;  // NEURON_TYPE
    uint64_t creationTime;
    double firingStrength;
    GoalValue goals;
    double motive;
    bool motiveValid;
    MotiveAccum motiveWork;
    bool motiveWorkValid;
    DriveWeights driveWeights;
    bool instinct;
    std::vector<Notify*> notifyList;  // effect, then response, then cause
    Kavra* kavra;
    // Drive scratch, not network state: the number of the last seed of this
    // drive phase whose record was folded into `motive`.
    uint64_t driveSeed;
    // Drive scratch: the neuron is on the path of the record being driven.
    bool driveOnPath;
    // Drive scratch: the need reduction of motiveWork, when known.
    double workReduction;
    bool workReductionKnown;

    // Clears the neuron, then binds it and its goals to the network with
    // numNeeds zero goal values.
    void init(Kavra* kavra);
    // Identifier, creation time, firing, goals, motive and drive state
    // back to their cleared values; frees the notify entries.
    void clear();
    bool hasParentInstinct();

    // Drive phase.
    void initDrive(ValueSet& needs);
    void clearMotiveWork();
    void drive(MotiveAccum accum);
    void setMotive();
    void finalizeMotive();

    // Removes and frees the first notify entry of mediator m, if any.
    void removeNotify(Mediator* m);

    bool isReceptor() const { return type == RECEPTOR; }
    bool isMotor() const { return type == MOTOR; }
    bool isMediator() const { return type == MEDIATOR; }

   protected:
    Neuron()
        : id(NULL_ID), type(RECEPTOR), creationTime(NULL_ID),
          firingStrength(0.0), motive(0.0), motiveValid(false),
          motiveWorkValid(false), instinct(false), kavra(NULL),
          driveSeed(0), driveOnPath(false), workReduction(0.0),
          workReductionKnown(false) {}
    ~Neuron();
    Neuron(const Neuron&) = delete;
    Neuron& operator=(const Neuron&) = delete;
  };

  // A sensor pattern under a sensor mode.
  class Receptor : public Neuron {
   public:
    std::vector<SENSOR> centroid;  // numSensors values, masked by the mode
    SENSOR_MODE sensorMode;
    std::vector<Receptor*> subSensorModes;    // receptors of larger modes
    std::vector<Receptor*> superSensorModes;  // receptors of smaller modes

    Receptor(std::vector<SENSOR>& centroid, SENSOR_MODE sensorMode,
             Kavra* kavra);
    ~Receptor();

    bool isDuplicate(Receptor* receptor);

    // Sum of squared differences over the positions of `a`, in float.
    static float sensorDistance(const std::vector<SENSOR>* a,
                                const std::vector<SENSOR>* b);
    float centroidDistance(std::vector<SENSOR>& v);

    // Goal-value learning after the receptor fired (edition 5.2,
    // goal_values.cpp).
    void updateGoalValue();

    // Search-tree callbacks; a pattern is a std::vector<SENSOR>* and a
    // client a Receptor*.
    static float patternDistance(void* a, void* b);
    static void deletePattern(void* pattern);
    static void savePattern(void* pattern, FILE* fp);
    static void* loadPattern(void* kavra, FILE* fp);
    static void saveClient(void* client, FILE* fp);
    static void* loadClient(void* kavra, FILE* fp);

    void print(FILE* fp);
  };

  // The neuron of one response.
  class Motor : public Neuron {
   public:
    RESPONSE response;

    Motor(RESPONSE response, Kavra* kavra);
    ~Motor();

    bool isDuplicate(Motor* motor);
    void print(FILE* fp);
  };

  // A learned statement: the cause, optionally followed by the response, is
  // followed by the effect.
  class Mediator : public Neuron {
   public:
    int level;
    ENABLEMENT baseEnablement;
    double effectiveEnablement;
    double effectiveEnablingWeight;
    bool effectiveEnablementValid;
    double utility;
    double utilityWeight;
    Neuron* cause;
    Motor* response;  // null when the mediator has no response
    Neuron* effect;
    EnablingSet responseEnablings;
    EnablingSet effectEnablings;
    uint64_t causeBegin;

    // Memo of one best or worst mediator selection (valid while
    // selectStamp equals the network's selectEpoch); not network state.
    uint64_t selectStamp;
    double selectUtility;
    bool selectParentInstinct;
    // Memo of goalValueSubsumed within one drive phase, during which goal
    // values do not change; not network state.
    bool driveSubsumedKnown;
    bool driveSubsumed;
    // The mediator's place in the network's `mediators` while learning
    // prunes (valid while pruneStamp equals the network's pruneEpoch and
    // pruning runs); not network state.
    std::list<Mediator*>::iterator prunePlace;
    uint64_t pruneStamp;

    Mediator(ENABLEMENT enablement, Kavra* kavra);
    // Leaves its parts' notify lists and frees its enablings.
    ~Mediator();

    bool isDuplicate(Mediator* mediator);

    void addEvent(EVENT_TYPE eventType, Neuron* neuron);
    // Puts effect entries first, then response entries, then cause
    // entries, as addEvent does after appending.
    static void sortNotifyList(std::vector<Notify*>& list);
    void updateUtility(double weight);
    double getEffectiveUtility();

    // Enablement and firing.
    void causeFiring(double strength, uint64_t time);
    void responseFiring(double strength);
    void effectFiring(double strength);
    void retireEnablings(bool force);
    double getEnablement();
    void updateEnablement(EVENT_OUTCOME outcome, double strength);
    void updateEffectiveEnablement();
    // Goal-value learning from the needs when the cause fired (edition 5.2,
    // goal_values.cpp).
    void updateGoalValue(ValueSet& needs);

    // Drive phase.
    void driveCause(MotiveAccum accum);
    bool goalValueSubsumed();

    void print(bool brief, int depth, FILE* fp);
    void print(FILE* fp);
    void printBrief(FILE* fp);
  };

  // A sensor mode: the sensors it selects and the resolution at which a
  // masked pattern matches one of its receptors.
  class SensorMode {
   public:
    SENSOR_MODE mode;  // index in sensorModes
    std::vector<bool> mask;
    SENSOR resolution;
    std::vector<int> subsets;    // modes whose masks properly contain this
    std::vector<int> supersets;  // modes this mode's mask properly contains

    SensorMode() : mode(0), resolution(0.0f) {}

    // The relation to mode e is implied through an existing link.
    bool subTransitive(int e, std::vector<SensorMode*>* sensorModes);
    bool superTransitive(int e, std::vector<SensorMode*>* sensorModes);

    // Every sensor flagged here is flagged in `other`, over this length.
    bool isSubset(const SensorMode& other) const;
    bool isSubset(const std::vector<bool>& otherMask) const;
  };

  // A neuron that fired, kept for learning.
  class LearningEvent {
   public:
    Neuron* neuron;
    double firingStrength;
    uint64_t begin;
    uint64_t end;
    double probability;
    ValueSet needs;

    LearningEvent()
        : neuron(NULL), firingStrength(0.0), begin(0), end(0),
          probability(0.0) {}
  };

  // An expired enabling of a mediator whose effect is a receptor; learning
  // generalises the mediator from it.
  class GeneralizationEvent {
   public:
    Mediator* mediator;
    double enablingValue;
    uint64_t begin;
    uint64_t end;
    ValueSet needs;

    GeneralizationEvent()
        : mediator(NULL), enablingValue(0.0), begin(0), end(0) {}
  };

  // A cause firing queued for the enable phase.
  class PendingCauseFiring {
   public:
    Notify* notify;
    double strength;
    uint64_t time;

    PendingCauseFiring() : notify(NULL), strength(0.0), time(0) {}
    PendingCauseFiring(Notify* n, double s, uint64_t t)
        : notify(n), strength(s), time(t) {}
  };

  // ---- Members, in declaration (and file) order. ----

  // Parameters (network/parameters.h).
#define KAVRA_DECLARE_PARAMETER(type, name, value) type name;
  KAVRA_PARAMETERS(KAVRA_DECLARE_PARAMETER)
#undef KAVRA_DECLARE_PARAMETER
  KAVRA_PARAMETER_ROLES

  std::vector<SENSOR> sensors;
  int numSensors;
  std::vector<SensorMode*> sensorModes;
  std::vector<RDtree*> centroidTrees;  // entry i: the tree of mode i
  RESPONSE response;
  int numResponses;
  std::vector<double> responsePotentials;
  RESPONSE responseOverride;
  // -1.0: the override is unconditional; otherwise it wins only over a
  // chosen response of lower potential (edition 5.2).
  double responseOverridePotential;
  int numNeeds;
  std::vector<Homeostat*> homeostats;
  std::vector<std::vector<uint64_t> > effectEventIntervals;
  std::vector<std::vector<double> > effectEventIntervalWeights;
  std::vector<uint64_t> maxLearningEffectEventIntervals;
  std::vector<PendingCauseFiring> pendingCauseFirings;
  double motiveNormaliser;
  uint64_t nextNeuronId;
  uint64_t eventClock;
  // MAX_MEDIATOR_LEVEL + 1 lists: list 0 for receptors and motors, list
  // L + 1 for mediators of level L. Appends go to the end; iterate by index
  // so that events appended meanwhile are reached.
  std::vector<std::vector<LearningEvent*> > learningEvents;
  std::vector<GeneralizationEvent*> generalizationEvents;
  RANDOM randomSeed;
  Random randomizer;
  std::vector<Receptor*> receptors;  // creation order
  std::vector<Motor*> motors;        // motor i has response i
  std::list<Mediator*> mediators;    // creation order
  // Edition 5.0's respond phase: the responses it never chooses by
  // potential (each once, in the order inhibited; empty in 5.2), and its
  // working copy of RESIDUAL_RESPONSE_RANDOMNESS.
  std::vector<int> responseInhibitors;
  double responseRandomness;

  // Every neuron by identifier. Kept by newReceptor, newMotor, newMediator
  // and deleteNeuron; code that fills the neuron vectors itself (loading)
  // calls rebuildNeuronIndex afterwards.
  std::unordered_map<uint64_t, Neuron*> neuronIndex;

  // Scratch storage reused every cycle so that the phases do not allocate
  // in the steady state. Not part of the network's state.
  std::vector<SENSOR> senseWork;
  std::vector<Receptor*> senseFound;
  std::vector<Receptor*> senseCreated;
  ValueSet goalNeeds;
  ValueSet goalDeltas;
  std::vector<Mediator*> mediatorCandidates;
  std::vector<std::list<Mediator*>::iterator> candidatePlaces;  // theirs
  uint64_t selectEpoch;  // advanced by every best or worst selection

  // Scratch of the enable, learn, drive and respond phases, reused every
  // cycle; not part of the network's state.
  std::vector<double> firedRatios;    // effect firing, applied before recursing
  std::vector<double> expiredRatios;
  std::vector<LearningEvent*> learnCandidates;  // weighted draw
  std::vector<char> learnTaken;
  std::vector<LearningEvent*> motorCandidates;
  ValueSet driveNeeds;
  std::deque<MotiveAccum> driveWork;  // one record per propagation depth
  std::vector<Neuron*> driveTouched;  // neurons the current seed reached
  bool driveMemo = false;  // the drive phase runs: subsumption is memoised
  bool pruning = false;     // learning prunes: mediators know their places
  uint64_t pruneEpoch = 0;
  std::vector<char> goalBlocks;
  std::vector<double> responseWeightTable;
  // Freed enablings and events kept for reuse by the phases that make them.
  RecordPool<Enabling> enablingPool;
  RecordPool<LearningEvent> learningEventPool;
  RecordPool<GeneralizationEvent> generalizationEventPool;

  // ---- Construction and net building. ----

  Kavra();
  Kavra(int numSensors, int numResponses, int numNeeds, RANDOM randomSeed);
  ~Kavra();

  void initNet(int numSensors, int numResponses, int numNeeds,
               RANDOM randomSeed);
  // The part of initNet that the counts do not size: the net is cleared and
  // seeded, its response, override, event clock and learning-event lists
  // set, and it holds no sensors, motors or homeostats (counts 0). The
  // network reader adds those as their records arrive.
  void startNet(RANDOM randomSeed);
  void clear();

  // Parameters and derived tables.
  void initParms();
  void initEffectEventIntervals();
  void initEffectEventInterval(int level, int count);
  void initEffectEventIntervalWeights();
  void initEffectEventIntervalWeight(int level);
  void initMaxLearningEffectEventIntervals();
  bool auditDefaultEffectEventIntervals();

  // One cycle: sense, enable, learn, drive, respond. Returns the response.
  RESPONSE cycle(std::vector<SENSOR>& sensors);

  // "Kavra version 5.2" and a newline.
  static void printVersion(FILE* out);

  // ---- Neuron store. ----

  Receptor* newReceptor(std::vector<SENSOR>& centroid, SENSOR_MODE sensorMode);
  Motor* newMotor(RESPONSE response);
  Mediator* newMediator(ENABLEMENT enablement);
  Neuron* findByID(uint64_t id);
  void deleteNeuron(Neuron* neuron);
  Mediator* getBestMediator(int minLevel);
  Mediator* getWorstMediator(int minLevel);
  // Refills neuronIndex from receptors, motors and mediators.
  void rebuildNeuronIndex();

  // ---- Persistence and dump. ----

  bool save(FILE* fp);
  bool save(const char* filename);
  bool load(FILE* fp);
  bool load(const char* filename);

  void print(bool brief, FILE* out);
  void print(FILE* out);
  void printBrief(FILE* out);
  bool print(const char* filename);
  void printParms(FILE* out);

  // ---- Sensing. ----

  int addSensorMode(std::vector<bool>& mask, SENSOR resolution);
  int addSensorMode(std::vector<bool>& mask);
#if KAVRA_EDITION != 50  // the binding's mode resolution
  bool setSensorResolution(SENSOR resolution);
#endif
  void applySensorMode(std::vector<SENSOR>& sensors,
                       std::vector<SENSOR>& output, SENSOR_MODE sensorMode);
  void applySensorMode(std::vector<SENSOR>& sensors, SENSOR_MODE sensorMode);
  Receptor* getCentroidReceptor(std::vector<SENSOR>& sensors,
                                SENSOR_MODE sensorMode, float& distance);
  // A mode index that names an existing mode.
  bool isSensorMode(SENSOR_MODE sensorMode) const {
    return sensorMode >= 0 && sensorMode < (int)sensorModes.size();
  }
  void sense();

  // ---- Enablement and firing. ----

  void enable();
#if KAVRA_EDITION != 50  // the binding's forced expiry
  void expireMediatorEnablings(Mediator* mediator);
  void expireResponseEnablings(RESPONSE response);
#endif

  // ---- Learning. ----

  void learn();
  void createMediator(LearningEvent* effectEvent);
  void generalizeMediator(GeneralizationEvent* generalizationEvent);
  bool isDuplicateMediator(Mediator* mediator);
  void clearWorkingMemory();
  void clearLongTermMemory();

  // ---- Response selection. ----

  void respond();
  bool overrideResponse(RESPONSE response);
  void clearResponseOverride();
  Motor* findMotorByResponse(RESPONSE response);
#if KAVRA_EDITION == 50  // inhibitors, or the binding's response operations
  bool inhibitResponse(RESPONSE response);
  void clearResponseInhibitors();
#else
  double getResponsePotential(RESPONSE response);
  bool overrideResponseConditional(RESPONSE response, double potential);
  int addResponse();
#endif

#if KAVRA_EDITION == 50  // the world program's network graph
  // ---- Graphviz graph. ----

  // The graph without detail, to the file (created or truncated) or, for a
  // null file name, to standard output; false when the file cannot be
  // opened. A null title is written as "Network graph".
  bool dumpNetworkGraph(const char* title, const char* filename);
  void dumpNetworkGraph(const char* title, bool detail, FILE* fp);
  // The statements of one neuron and, for a mediator, of the parts it rests
  // on, for embedding in a graph.
  void dumpNeuronGraph(uint64_t id, bool detail, FILE* fp);
#endif

  // ---- Needs and goals. ----

  NEED getNeed(int needIndex);
  void setNeed(int needIndex, NEED value);
  void printNeed(int needIndex);
  // Every homeostat's need, in need order.
  void snapshotNeeds(ValueSet& needs) const;
#if KAVRA_EDITION != 50  // the binding's need operations, or the world's goals
  void inflateNeed(int needIndex);
  void setPeriodicNeed(int needIndex, int frequency, NEED periodicNeed);
  void clearPeriodicNeed(int needIndex);
  int addGoal(int needIndex, std::vector<SENSOR>& sensors,
              SENSOR_MODE sensorMode, RESPONSE response, NEED goalValue);
  int addGoal(int needIndex, std::vector<SENSOR>& sensors,
              SENSOR_MODE sensorMode, NEED goalValue);
#else
  void addGoal(int needIndex, std::vector<SENSOR>& sensors,
               SENSOR_MODE sensorMode, RESPONSE response, NEED goalValue);
  void addGoal(int needIndex, std::vector<SENSOR>& sensors,
               SENSOR_MODE sensorMode, RESPONSE response, NEED goalValue,
               int frequency, NEED periodicNeed);
#endif
  int findGoal(int needIndex, std::vector<SENSOR>& sensors,
               SENSOR_MODE sensorMode, RESPONSE response);
  int findGoal(int needIndex, std::vector<SENSOR>& sensors,
               SENSOR_MODE sensorMode);
  int getNumGoals(int needIndex);
  bool getGoalInfo(int needIndex, int goalIndex, std::vector<SENSOR>& sensors,
                   SENSOR_MODE& sensorMode, RESPONSE& response,
                   NEED& goalValue, bool& enabled);
  bool isGoalEnabled(int needIndex, int goalIndex);
  bool enableGoal(int needIndex, int goalIndex);
  bool disableGoal(int needIndex, int goalIndex);
  bool removeGoal(int needIndex, int goalIndex);

  // ---- Motive drive. ----

  void drive();
  void clearMotiveWork();
  void setMotives();
  void finalizeMotives();

  Kavra(const Kavra&) = delete;
  Kavra& operator=(const Kavra&) = delete;

 private:
  void clearVars();
  // Mode 0 with every sensor and the default resolution.
  void addDefaultSensorMode();
  // The homeostat of a need. An index outside the homeostats fails the
  // assertion (edition 5.2) or ends the process (edition 5.0).
  Homeostat& homeostatAt(int needIndex);
  // getEffectiveUtility and hasParentInstinct of m, computed once per
  // mediator within one selection.
  void selectMemo(Mediator* m);
  // getWorstMediator that also gives the chosen mediator's place in
  // `mediators`, for deleteNeuronAt.
  Mediator* getWorstMediator(int minLevel,
                             std::list<Mediator*>::iterator* place);
  // deleteNeuron; `place`, when given, is n's place in `mediators` (n a
  // mediator), which spares the search of the list.
  void deleteNeuronAt(Neuron* n, std::list<Mediator*>::iterator* place);
  // The place of m in `mediators`, searched from both ends; end() when m
  // is not there.
  std::list<Mediator*>::iterator findMediator(Mediator* m);
};

#endif  // KAVRA_NETWORK_KAVRA_H_
