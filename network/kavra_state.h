// KavraState: the records of a network and everything a network is.
//
// The record types (neurons, notify entries, enablings, sensor modes,
// learning and generalization events) and the members that make up one
// network's state: its parameters and derived tables, counts, sensors and
// response, sensor modes and their trees, neurons, homeostats, learning
// bookkeeping, event clock and generator. Kavra (network/kavra.h) is this
// state with the operations on it; callers name everything here through
// Kavra (Kavra::Receptor, kavra.numSensors) and read and write the members
// directly. The network owns everything the members point to.
//
// The state is one object: loading a network file swaps it whole, and only
// the network's working storage (Kavra's private part) stays behind. Memos
// of the network's optimisations sit in private parts of the records.
#ifndef KAVRA_NETWORK_KAVRA_STATE_H_
#define KAVRA_NETWORK_KAVRA_STATE_H_

#include <stdint.h>
#include <stdio.h>

#include <vector>

#include "common/edition.h"
#include "common/kavra_types.h"
#include "common/random.h"
#include "common/RDtree.h"
#include "common/valueset.h"
#include "network/neuron_index.h"
#include "network/parameters.h"
#include "network/slot_list.h"

class Homeostat;
class Kavra;

// The random seed type.
typedef kavra_ulong RANDOM;

// No response: the response override at rest, a goal without response.
const int NULL_RESPONSE = 2147483647;

// The kind of a neuron; stored in every neuron and saved with it.
enum NEURON_TYPE { RECEPTOR = 0, MOTOR = 1, MEDIATOR = 2 };

class KavraState {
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

    Notify() : mediator(NULL), eventType(CAUSE_EVENT) {}
    Notify(Mediator* m, EVENT_TYPE t) : mediator(m), eventType(t) {}

    // Held inside its mediator (Mediator::partEntry) rather than allocated
    // on its own: it goes with the mediator and is never freed alone.
    bool embedded() const { return embedded_; }

   private:
    friend class Mediator;
    bool embedded_ = false;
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
    double getValue() const {
      double sum = 0.0;
      for (const Enabling* e : enablings) sum += e->value;
      return sum;
    }
    int size() const { return static_cast<int>(enablings.size()); }

    EnablingSet(const EnablingSet&) = delete;
    EnablingSet& operator=(const EnablingSet&) = delete;
  };

  // Common part of receptors, motors and mediators. No virtual operations:
  // `type` tells which record a Neuron* is.
  //
  // The fields of the records are laid out by use: what the enable and
  // drive phases read of every neuron in every cycle sits together, at the
  // end of a neuron and the start of a mediator, so that a walk over the
  // network touches few cache lines of each record.
  class Neuron {
   public:
    uint64_t id;
    uint64_t creationTime;
    GoalValue goals;
    double motive;
    bool motiveValid;  // set by the current drive phase
    bool instinct;
    int type;  // NEURON_TYPE
    double firingStrength;
    std::vector<Notify*> notifyList;  // effect, then response, then cause
    Kavra* kavra;

    // Clears the neuron, then binds it and its goals to the network with
    // numNeeds zero goal values.
    void init(Kavra* kavra);
    // Identifier, creation time, firing, goals and motive back to their
    // cleared values; frees the notify entries.
    void clear();
    bool hasParentInstinct();

    // Removes and frees the first notify entry of mediator m, if any.
    void removeNotify(Mediator* m);

    bool isReceptor() const { return type == RECEPTOR; }
    bool isMotor() const { return type == MOTOR; }
    bool isMediator() const { return type == MEDIATOR; }

   protected:
    Neuron()
        : id(NULL_ID), creationTime(NULL_ID), motive(0.0),
          motiveValid(false), instinct(false), type(RECEPTOR),
          firingStrength(0.0), kavra(NULL) {}
    ~Neuron();
    Neuron(const Neuron&) = delete;
    Neuron& operator=(const Neuron&) = delete;

   private:
    friend class ::Kavra;
    friend class Mediator;

    // The notify entries as wiring keeps them: `entry` appended and moved
    // to its place as sortNotifyList moves it; returns that place.
    size_t insertNotify(Notify* entry);
    // Takes entry i out of the list (the caller frees it).
    Notify* takeNotifyAt(size_t i);
    // Counts the ranks of the first n entries and whether they are in rank
    // order.
    void countNotifyRanks(size_t n);
    // The counts of the ranks hold for the whole list, which is in rank
    // order.
    bool notifyRanksHold() const {
      return notifyRanked_ &&
             static_cast<size_t>(notifyRanks_[0]) + notifyRanks_[1] +
                     notifyRanks_[2] == notifyList.size();
    }
    // The entries [0, effectEntriesEnd()) hold every effect entry of the
    // list, the entries [causeEntriesBegin(), size) every cause entry.
    size_t effectEntriesEnd() const {
      return notifyRanksHold() ? notifyRanks_[0] : notifyList.size();
    }
    size_t causeEntriesBegin() const {
      return notifyRanksHold()
                 ? static_cast<size_t>(notifyRanks_[0]) + notifyRanks_[1]
                 : 0;
    }

    // Not network state: the neuron's marks in the drive phase stamped
    // `drivePhase_` (the drive walk's; a neuron stamped with another phase
    // holds none): the need reduction it holds in the current seed, the last
    // seed that reached it, its place in a parallel phase, whether it is on
    // the propagation's path and whether its goal values are subsumed (0 not
    // known yet, 1 no, 2 yes).
    double driveHeld_ = 0.0;
    uint32_t drivePhase_ = 0;
    uint32_t driveSeed_ = 0;
    uint32_t drivePlace_ = 0;
    uint8_t driveSubsumed_ = 0;
    bool driveOnPath_ = false;
    // The notify entries of each rank (effects, responses, causes), counted
    // as the network wires them, and whether the list is in rank order: a
    // memo that holds while the counts add up to the list's length (lists
    // too long to count are sorted as sortNotifyList sorts).
    uint16_t notifyRanks_[3] = {0, 0, 0};
    bool notifyRanked_ = true;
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
    EnablingSet effectEnablings;
    uint64_t causeBegin;

   private:
    Notify partEntries_[3];  // by EVENT_TYPE

   public:
    ENABLEMENT baseEnablement;
    double effectiveEnablement;
    double effectiveEnablingWeight;
    bool effectiveEnablementValid;
    EnablingSet responseEnablings;
    Motor* response;  // null when the mediator has no response
    Neuron* effect;
    Neuron* cause;
    double utility;
    double utilityWeight;

    Mediator(ENABLEMENT enablement, Kavra* kavra);
    // Leaves its parts' notify lists and frees its enablings.
    ~Mediator();

    bool isDuplicate(Mediator* mediator);

    void addEvent(EVENT_TYPE eventType, Neuron* neuron);
    // The entry this mediator puts in the notify list of its part of the
    // given role.
    Notify* partEntry(EVENT_TYPE role) { return &partEntries_[role]; }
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

    // Drive phase: the mediator's goal values are met at least as strongly
    // along its chain of effects, so it seeds nothing and adds nothing.
    bool goalValueSubsumed();

    void print(bool brief, int depth, FILE* fp);
    void print(FILE* fp);
    void printBrief(FILE* fp);

   private:
    friend class ::Kavra;
    friend class Neuron;

    // The parts of effectFiring, in order. Some parent awaits this
    // mediator as its effect with a share of enablement from an earlier
    // phase.
    bool awaitedAsEffect() const;
    // Fires and expires the effect enablings; notes the enablement ratios
    // to apply when the mediator `learns`.
    void fireEffectEnablings(double strength, double enablement, bool learns);
    // An expired enabling of this value, for learning to generalise from.
    void noteGeneralization(double enablingValue);
    void applyFiringRatios();
    // Effect firing of the parents that await this mediator, cause firing
    // queued for the others.
    void notifyParents(double ratio);
    // Takes this mediator's entry of the given role out of the notify list
    // of `part`, as part->removeNotify(this) does.
    void leavePart(Neuron* part, EVENT_TYPE role);

    // Not network state: its drive weights toward its cause, response and
    // effect, worked out in the drive phase stamped `driveWeighed_`.
    double driveWeights_[3] = {0.0, 0.0, 0.0};
    uint32_t driveWeighed_ = 0;
    // Its slot in the network's `mediators` (SlotList).
    template <typename>
    friend class ::SlotList;
    uint32_t listPlace_ = UINT32_MAX;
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

  // ---- Members, in declaration order (the network file writes the
  // parameters in this order). ----

  // Parameters (network/parameters.h).
#define KAVRA_DECLARE_PARAMETER(type, name, value) type name;
  KAVRA_PARAMETERS(KAVRA_DECLARE_PARAMETER)
#undef KAVRA_DECLARE_PARAMETER
  KAVRA_PARAMETER_ROLES

  std::vector<SENSOR> sensors;
  int numSensors;
  std::vector<SensorMode*> sensorModes;
  std::vector<RDtree*> centroidTrees;  // entry i: the tree of mode i
  RESPONSE response = 0;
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
  double motiveNormaliser = 0.0;
  uint64_t nextNeuronId;
  uint64_t eventClock = 0;
  // MAX_MEDIATOR_LEVEL + 1 lists: list 0 for receptors and motors, list
  // L + 1 for mediators of level L. Appends go to the end; iterate by index
  // so that events appended meanwhile are reached.
  std::vector<std::vector<LearningEvent*> > learningEvents;
  std::vector<GeneralizationEvent*> generalizationEvents;
  RANDOM randomSeed;
  Random randomizer;
  std::vector<Receptor*> receptors;  // creation order
  std::vector<Motor*> motors;        // motor i has response i
  SlotList<Mediator> mediators;      // creation order
  // Edition 5.0's respond phase: the responses it never chooses by
  // potential (each once, in the order inhibited; empty in 5.2), and its
  // working copy of RESIDUAL_RESPONSE_RANDOMNESS.
  std::vector<int> responseInhibitors;
  double responseRandomness;

  // Every neuron by identifier. Kept by newReceptor, newMotor, newMediator
  // and deleteNeuron; code that fills the neuron vectors itself (loading)
  // calls rebuildNeuronIndex afterwards.
  NeuronIndex<Neuron> neuronIndex;

  KavraState() = default;
  // Moved whole by swapping two networks' states; never copied.
  KavraState(KavraState&&) = default;
  KavraState& operator=(KavraState&&) = default;
  KavraState(const KavraState&) = delete;
  KavraState& operator=(const KavraState&) = delete;
};

#endif  // KAVRA_NETWORK_KAVRA_STATE_H_
