// Kavra: a goal-seeking neural network.
//
// A network is built with a number of sensors, responses and needs. Every
// cycle takes one sensor vector and answers with one response: receptors
// match the sensors under each sensor mode, mediators (learned cause,
// response, effect sequences) fire and move their enablings, learning adds
// and prunes mediators, needs flow back as motives, and the response with
// the highest potential is chosen.
//
// Kavra is the network's state (network/kavra_state.h: the records and the
// public members that callers read and write, such as the parameters, the
// counts, the response override and the homeostats) with the operations on
// it. Its private part is the machine room: working storage that the
// phases reuse every cycle, which is not network state. The network owns
// everything its members point to. One thread at a time.
//
// Edition 5.2 (KAVRA_EDITION 52) is the Java binding's; edition 5.0 (50) is
// the world program's, with 14 parameters and no assertions. What differs is
// named in common/edition.h and network/parameters.h.
#ifndef KAVRA_NETWORK_KAVRA_H_
#define KAVRA_NETWORK_KAVRA_H_

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <memory>
#include <vector>

#include "common/kavra_assert.h"
#include "network/kavra_state.h"
#include "network/min_tree.h"
#include "network/record_pool.h"

// "@(#)Kavra version 5.2" (5.0 in the world program's edition).
extern const char* KavraVersion;

class Kavra : public KavraState {
 public:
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
  // Entry `index` of row `level` of the effect event intervals and of their
  // weights; nothing is recomputed. False, with nothing changed, for an
  // entry that either table lacks.
  bool setEffectEventInterval(int level, int index, uint64_t interval,
                              double weight);
  // Row `level` of the intervals made `count` entries of 2 to the power
  // `level`, then every weight row recomputed from the intervals. False,
  // with nothing changed, for a row the table lacks or a negative count.
  bool setEffectEventIntervalCount(int level, int count);

  // One cycle: sense, enable, learn, drive, respond. Returns the response.
  RESPONSE cycle(std::vector<SENSOR>& sensors);

  // "Kavra version 5.2" and a newline.
  static void printVersion(FILE* out);

  // fn(Neuron*) for every receptor, then every motor, then every mediator,
  // the order in which every phase visits the neurons.
  template <typename Fn>
  void forEachNeuron(Fn fn) {
    for (Receptor* r : receptors) fn(r);
    for (Motor* m : motors) fn(m);
    for (Mediator* m : mediators) fn(m);
  }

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

  // The new mode's index, or that of an identical mode (edition 5.2); -1
  // once receptors exist, or for a mask that is not one flag per sensor.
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

  // The phase: every neuron's motive and motiveValid from the needs.
  void drive();

  Kavra(const Kavra&) = delete;
  Kavra& operator=(const Kavra&) = delete;

 private:
  friend class KavraTestPeer;
  friend class KavraState::Neuron;
  friend class KavraState::Receptor;
  friend class KavraState::Mediator;
  // The drive phase's walk (drive_walk.h) and the learn phase's own
  // helpers (learning.cpp).
  class DriveWalk;
  class Learning;

  // A mediator's entry in the selection table, at its slot in `mediators`:
  // its getEffectiveUtility and hasParentInstinct once memoised, with what
  // they were computed from (its own utility, instinct flag, level and
  // number of parents), so that a change made to the mediator since, by
  // the network or by a caller, is noticed and the memo computed again.
  struct Selectable {
    double utility = 0.0;
    double ownUtility = 0.0;
    uint32_t parents = 0;
    int level = 0;
    bool held = false;  // a mediator holds the slot
    bool instinct = false;
    bool memoised = false;
    bool parentInstinct = false;
    bool notNumber = false;  // its utility is not a number
  };

  // A neuron deleted whose learning events wait to be dropped.
  struct DroppedNeuron {
    uintptr_t neuron;
    size_t list;
  };

  // The machine room: the phases' working storage, and the flags that say
  // which memos hold. All of it is kept from cycle to cycle but the drive
  // walk's graph, which a large drive phase makes and gives back at its end.
  // None of it is network state: each network keeps its own when states are
  // swapped.
  struct Scratch {
    // Sensing: the masked sensors, the receptors found and made.
    std::vector<SENSOR> senseWork;
    std::vector<Receptor*> senseFound;
    std::vector<Receptor*> senseCreated;
    // Goal-value learning: the needs and their changes.
    ValueSet goalNeeds;
    ValueSet goalDeltas;
    // Effect firing: ratios applied once the enablings are walked.
    std::vector<double> firedRatios;
    std::vector<double> expiredRatios;
    // Learning: the weighted draw (the candidates, their probabilities and
    // which are drawn) and the motors that fired.
    std::vector<LearningEvent*> learnCandidates;
    std::vector<double> learnWeights;
    std::vector<char> learnTaken;
    std::vector<LearningEvent*> motorCandidates;
    // The events of one list that may be causes (or, of list 0, the motors
    // that fired), with what the choice of candidates reads of them, read
    // from the list once while the learn phase makes mediators: the list
    // then only grows, and a list of another length is read again.
    struct LearnSource {
      uint64_t end;
      LearningEvent* event;
      bool withResponse;  // a mediator's event whose mediator has a response
    };
    struct LearnSources {
      std::vector<LearnSource> events;
      size_t list = SIZE_MAX;
      size_t length = 0;
      int kind = -1;
    };
    LearnSources causeSources;
    LearnSources motorSources;
    bool learnSourcesHold = false;  // the learn phase is making mediators
    // Pruning: the neurons deleted while their learning events wait to be
    // dropped together (by address, never read through), with their list.
    bool dropsHeld = false;
    std::vector<DroppedNeuron> droppedNeurons;
    // Best and worst mediator selection, and pruning. The table has an
    // entry per slot of `mediators` and lasts from cycle to cycle: new
    // mediators get entries as they come, deleted ones lose theirs, and a
    // memo that a change made stale is computed again (`stale`, by slot).
    // The tree holds the utilities of the mediators a worst selection may
    // choose, by slot; a utility that is not a number (`notNumbers` of
    // them) makes the selection walk the table instead.
    std::vector<Selectable> selection;
    std::vector<uint32_t> candidates;  // slots
    MinTree worst;
    std::vector<uint32_t> stale;
    bool staleSpreads = true;  // a changed memo forgets those below it
    size_t notNumbers = 0;
    // Drive: the needs, the walk's stack and stamps, the subsumption test's
    // flags.
    ValueSet driveNeeds;
    std::unique_ptr<DriveWalk> driveWalk;
    std::vector<char> goalBlocks;
    // Response choice: the cumulative potentials of the roulette.
    std::vector<double> responseWeightTable;
    // Freed enablings and events kept for reuse by the phases that make them.
    RecordPool<Enabling> enablingPool;
    RecordPool<LearningEvent> learningEventPool;
    RecordPool<GeneralizationEvent> generalizationEventPool;
  };
  Scratch scratch_;

  // The ways the drive walk can take: as it chooses by the phase before,
  // on the records, on the phase's graph, on the graph and the pool's
  // threads (when it has more than one).
  enum DriveWay { DRIVE_CHOSEN, DRIVE_ON_RECORDS, DRIVE_ON_GRAPH,
                  DRIVE_ON_THREADS };
  void driveBy(DriveWay way);
  // Records of need changes the drive phase keeps for reuse: one per
  // propagation depth it has reached.
  size_t driveWorkRecords() const;

  void clearVars();
  // Mode 0 with every sensor and the default resolution.
  void addDefaultSensorMode();
  // The homeostat of a need. An index outside the homeostats fails the
  // assertion (edition 5.2) or ends the process (edition 5.0).
  Homeostat& homeostatAt(int needIndex);
  // Brings the selection table up to the mediators as they are: entries
  // for new slots, and the memos of mediators changed since forgotten.
  // Computes the memos that are stale and sets their entries in the tree.
  void syncSelection();
  // Forgets the whole table (after the slots of `mediators` changed).
  void resetSelection();
  // Closes the holes of `mediators`, moving the table's entries with their
  // mediators.
  void compactMediators();
  // The worst mediator of a prune, chosen as getWorstMediator(0) chooses.
  Mediator* pruneWorst();
  // Recomputes the stale memos and sets their entries in the tree of worst
  // candidates.
  void refreshWorst();
  // Entry `slot` may be chosen as the worst mediator (a utility that is not
  // a number aside).
  bool worstCandidate(uint32_t slot) const;
  void placeWorst(uint32_t slot);
  // m's entry in the selection table; null when it has none.
  Selectable* selectableOf(Mediator* m);
  // The getEffectiveUtility and hasParentInstinct of m, whose entry `e` is,
  // computed once and kept until a change makes them stale.
  void selectMemo(Selectable& e, Mediator* m);
  // The memo of `part` (a new or deleted mediator rests on it, or the part
  // itself changed) no longer holds; those of the mediators below it are
  // forgotten when its memo, computed again, comes out otherwise.
  void forgetSelectMemo(Neuron* part);
  // The walk of getWorstMediator and getBestMediator over the table.
  Mediator* walkWorst(int minLevel);
  // Deletes the mediators resting on n.  // Deletes the mediators resting on n.
  void deleteDependents(Neuron* n);
  // Deletes n's learning events; while drops are held (a prune), notes n
  // for dropHeldLearningEvents instead.
  void dropLearningEvents(Neuron* n);
  // Deletes the learning events of the neurons noted while drops were
  // held, each list walked once, and stops holding them.
  void dropHeldLearningEvents();
  // Takes r out of the receptors, its linked receptors, the goals and its
  // mode's tree.
  void unlinkReceptor(Receptor* r);
  // Takes n out of the identifier index, where n is the one it names.
  void unindex(Neuron* n);
};

#endif  // KAVRA_NETWORK_KAVRA_H_
