// Reading of network files: the records in file order, then the checks
// that make the result safe to run.
#include "network/network_reader.h"

#include <limits.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/fileio.h"
#include "network/homeostat.h"
#include "network/neuron_index.h"

namespace {

typedef Kavra::Neuron Neuron;
typedef Kavra::Receptor Receptor;
typedef Kavra::Motor Motor;
typedef Kavra::Mediator Mediator;
typedef Kavra::Enabling Enabling;
typedef Kavra::EnablingSet EnablingSet;
typedef Kavra::LearningEvent LearningEvent;
typedef Kavra::SensorMode SensorMode;

// The banner is read and ignored.
void skipBanner(ValueReader& in) {
  if (!in.ok()) return;
  // Binary strings read as one item (1), text ones as the characters
  // stored; the text form stores a terminator too.
  char banner[kNetworkFileBannerSize + 1];
  in.expect(myfreadString(banner, kNetworkFileBannerSize, in.file()) > 0);
}

// How many records of a kind a reader makes room for at once, before the
// file has given them: room that a damaged count cannot make any larger.
const int32_t kRecordsAtOnce = 64;

// Links of the neurons, held as stored identifiers until every neuron is
// read. The notify entries of all neurons, and the sub and super links of
// all receptors, are each one array in file order; a neuron's own are a run
// of it.
struct NotifyRef {
  uint64_t mediatorId;
  int eventType;
};

// The entries [begin, end) of one of the staging arrays.
struct Run {
  size_t begin = 0;
  size_t end = 0;
};

struct StagedReceptor {
  std::unique_ptr<Receptor> receptor;
  Run notify;  // of Staged::notify
  Run sub;     // of Staged::receptorLinks
  Run super;   // of Staged::receptorLinks
};

struct StagedMediator {
  std::unique_ptr<Mediator> mediator;
  Run notify;
  uint64_t cause;
  bool hasResponse;
  uint64_t response;
  uint64_t effect;
};

struct StagedEvent {
  size_t list;
  uint64_t neuronId;
  std::unique_ptr<LearningEvent> event;
};

// The counts a file claims for its net. Nothing is allocated from them
// ahead of the records: the sensors, motors and homeostats, and each
// neuron's goal values, grow as their values are read, and a count is
// written into the network only once the file has given that many.
struct Shape {
  int32_t numSensors;
  int32_t numResponses;
  int32_t numNeeds;
};

// The neurons and learning events of a file while they are read. They join
// the network only once every identifier in them resolves, so a failure at
// any point leaves nothing half linked inside it.
struct Staged {
  // Room for a few records of each kind from the start, none of them the
  // file's word.
  Staged() {
    receptors.reserve(kRecordsAtOnce);
    mediators.reserve(kRecordsAtOnce);
    notify.reserve(kRecordsAtOnce);
  }

  std::vector<StagedEvent> events;
  std::vector<StagedReceptor> receptors;
  std::vector<Run> motorNotify;
  std::vector<StagedMediator> mediators;
  std::vector<NotifyRef> notify;
  std::vector<uint64_t> receptorLinks;
};

// Real values that no operation makes infinite or NaN, which a file must
// therefore not hold either: the parameters (every way of setting one
// refuses a value that is not a finite number), the firing strengths of
// receptors and motors (0 or 1) and of the learning events they make, and
// motives, which the drive keeps within -1..1 (NaN stays possible there: a
// goal of NaN value carries it). Every other real value of the file may
// come from a caller's sensors, needs and goals, or from parameters of any
// magnitude, and is taken as it stands.
template <typename T>
bool finiteParameter(T value) {
  if constexpr (std::is_floating_point<T>::value) return std::isfinite(value);
  return true;
}

bool possibleMotive(double motive) { return !std::isinf(motive); }

void readParameters(ValueReader& in, Kavra& net) {
#define KAVRA_READ_PARAMETER(type, name, value) \
  in.Read(&net.name);                           \
  in.expect(finiteParameter(net.name));
  KAVRA_PARAMETERS(KAVRA_READ_PARAMETER)
#undef KAVRA_READ_PARAMETER
  // The highest level indexes the tables and the learning-event lists; a
  // net cannot be built outside these bounds. (A highest response-equipped
  // level below 0 is a net that learns no response, whose motor events
  // expire at once.)
  in.expect(net.MAX_MEDIATOR_LEVEL >= 0 && net.MAX_MEDIATOR_LEVEL < INT32_MAX);
  in.expect(static_cast<int64_t>(net.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL) +
                1 >=
            net.MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL);
}

// Per level: the effect event intervals, their weights and the maximum
// learning interval, each row appended as it is read.
void readTables(ValueReader& in, Kavra& net) {
  if (!in.ok()) return;
  int64_t levels = static_cast<int64_t>(net.MAX_MEDIATOR_LEVEL) + 1;
  net.effectEventIntervals.clear();
  net.effectEventIntervalWeights.clear();
  net.maxLearningEffectEventIntervals.clear();
  for (int64_t level = 0; level < levels && in.ok(); level++) {
    net.effectEventIntervals.emplace_back();
    int32_t n = in.Count();
    for (int32_t i = 0; i < n && in.ok(); i++)
      net.effectEventIntervals.back().push_back(in.U64());
  }
  for (int64_t level = 0; level < levels && in.ok(); level++) {
    net.effectEventIntervalWeights.emplace_back();
    size_t n = net.effectEventIntervals[level].size();
    for (size_t i = 0; i < n && in.ok(); i++)
      net.effectEventIntervalWeights.back().push_back(in.Double());
  }
  for (int64_t level = 0; level < levels && in.ok(); level++)
    net.maxLearningEffectEventIntervals.push_back(in.U64());
}

bool properSubset(const std::vector<bool>& a, const std::vector<bool>& b) {
  if (a.size() != b.size() || a == b) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (a[i] && !b[i]) return false;
  }
  return true;
}

bool distinct(std::vector<int> list) {
  std::sort(list.begin(), list.end());
  return std::adjacent_find(list.begin(), list.end()) == list.end();
}

// Mode j is among the subsets of mode i exactly when i is among the
// supersets of j: adding a mode writes both sides of each relation.
bool modeLinksMirrored(const std::vector<SensorMode*>& modes) {
  std::vector<uint64_t> down, up;
  for (size_t i = 0; i < modes.size(); i++) {
    for (int j : modes[i]->subsets)
      down.push_back(static_cast<uint64_t>(i) << 32 | static_cast<uint32_t>(j));
    for (int j : modes[i]->supersets)
      up.push_back(static_cast<uint64_t>(static_cast<uint32_t>(j)) << 32 | i);
  }
  std::sort(down.begin(), down.end());
  std::sort(up.begin(), up.end());
  return down == up;
}

void readIndexList(ValueReader& in, std::vector<int>* list) {
  int32_t n = in.Count();
  for (int32_t i = 0; i < n && in.ok(); i++) list->push_back(in.Int());
}

void readSensorModes(ValueReader& in, const Shape& shape, Kavra& net) {
  int32_t count = in.Count();
  for (int32_t i = 0; i < count && in.ok(); i++) {
    SensorMode* mode = new SensorMode;
    net.sensorModes.push_back(mode);
    mode->mode = in.Int();
    in.expect(mode->mode == i);
    in.expect(in.Count() == shape.numSensors);
    for (int j = 0; j < shape.numSensors && in.ok(); j++)
      mode->mask.push_back(in.Bool());
    mode->resolution = in.Float();
    readIndexList(in, &mode->subsets);
    readIndexList(in, &mode->supersets);
  }
  if (!in.ok()) return;
  // Links name each mode once and point from a mode to a strictly larger
  // (subsets) or strictly smaller (supersets) mask, which is what ends the
  // implied-relation walks of later mode additions.
  const std::vector<SensorMode*>& modes = net.sensorModes;
  for (const SensorMode* mode : modes) {
    if (!in.expect(distinct(mode->subsets) && distinct(mode->supersets)))
      return;
    for (int j : mode->subsets) {
      if (!in.expect(net.isSensorMode(j) &&
                     properSubset(mode->mask, modes[j]->mask)))
        return;
    }
    for (int j : mode->supersets) {
      if (!in.expect(net.isSensorMode(j) &&
                     properSubset(modes[j]->mask, mode->mask)))
        return;
    }
  }
  in.expect(modeLinksMirrored(modes));
}

void readNotifyList(ValueReader& in, std::vector<NotifyRef>* notify, Run* run) {
  run->begin = notify->size();
  int32_t n = in.Count();
  for (int32_t i = 0; i < n && in.ok(); i++) {
    NotifyRef ref;
    ref.mediatorId = in.U64();
    ref.eventType = in.Int();
    in.expect(ref.eventType >= Kavra::CAUSE_EVENT &&
              ref.eventType <= Kavra::EFFECT_EVENT);
    notify->push_back(ref);
  }
  run->end = notify->size();
}

// The neuron part of every record. The type stored must be the record's.
void readNeuronPart(ValueReader& in, const Shape& shape, int type, Neuron* n,
                    Staged* staged, Run* notify) {
  n->clear();
  n->id = in.U64();
  in.expect(in.Int() == type);
  n->creationTime = in.U64();
  n->firingStrength = in.Double();
  if (type != MEDIATOR) in.expect(std::isfinite(n->firingStrength));
  in.Values(&n->goals.values, shape.numNeeds);
  if constexpr (edition::kLearnsGoalValues) n->goals.updateCount = in.U64();
  n->motive = in.Double();
  in.expect(possibleMotive(n->motive));
  n->instinct = in.Bool();
  readNotifyList(in, &staged->notify, notify);
}

void readLearningEvents(ValueReader& in, const Shape& shape, const Kavra& net,
                        Staged* staged) {
  for (size_t list = 0; list < net.learningEvents.size() && in.ok(); list++) {
    int32_t count = in.Count();
    for (int32_t i = 0; i < count && in.ok(); i++) {
      StagedEvent staging;
      staging.list = list;
      // The event is the holder of its neuron, kept as the stored
      // identifier until every neuron is read.
      LearningEvent* neuron = new LearningEvent;
      KAVRA_ASSERT(neuron != NULL);
      staging.event.reset(neuron);
      LearningEvent* event = staging.event.get();
      staging.neuronId = in.U64();
      event->firingStrength = in.Double();
      event->begin = in.U64();
      event->end = in.U64();
      event->probability = in.Double();
      // List 0 holds the events of receptors and motors.
      if (list == 0) {
        in.expect(std::isfinite(event->firingStrength) &&
                  std::isfinite(event->probability));
      }
      if constexpr (edition::kLearnsGoalValues) {
        in.Values(&event->needs, shape.numNeeds);
      }
      staged->events.push_back(std::move(staging));
    }
  }
}

void readIdList(ValueReader& in, std::vector<uint64_t>* ids, Run* run) {
  run->begin = ids->size();
  int32_t n = in.Count();
  for (int32_t i = 0; i < n && in.ok(); i++) ids->push_back(in.U64());
  run->end = ids->size();
}

void readReceptors(ValueReader& in, const Shape& shape, Kavra& net,
                   Staged* staged) {
  int32_t count = in.Count();
  for (int32_t i = 0; i < count && in.ok(); i++) {
    // The current sensors and mode 0 stand in until the record is read.
    Receptor* receptor = new Receptor(net.sensors, 0, &net);
    KAVRA_ASSERT(receptor != NULL);
    staged->receptors.emplace_back();
    StagedReceptor& staging = staged->receptors.back();
    staging.receptor.reset(receptor);
    readNeuronPart(in, shape, RECEPTOR, receptor, staged, &staging.notify);
    receptor->sensorMode = in.Int();
    in.expect(net.isSensorMode(receptor->sensorMode));
    receptor->centroid.assign(net.numSensors, 0.0f);
    for (int j = 0; j < net.numSensors && in.ok(); j++)
      receptor->centroid[j] = in.Float();
    readIdList(in, &staged->receptorLinks, &staging.sub);
    readIdList(in, &staged->receptorLinks, &staging.super);
  }
}

// Motor i, with its response potential, joins the network as its record
// begins.
void readMotors(ValueReader& in, const Shape& shape, Kavra& net,
                Staged* staged) {
  for (int32_t i = 0; i < shape.numResponses && in.ok(); i++) {
    Motor* motor = new Motor(i, &net);
    net.motors.push_back(motor);
    net.responsePotentials.push_back(0.0);
    staged->motorNotify.emplace_back();
    readNeuronPart(in, shape, MOTOR, motor, staged, &staged->motorNotify.back());
    motor->response = in.Int();
    // Motor i stands for response i: the respond phase indexes by it.
    in.expect(motor->response == i);
  }
  if (in.ok()) net.numResponses = shape.numResponses;
}

void readEnablings(ValueReader& in, const Shape& shape, EnablingSet* set) {
  int32_t count = in.Count();
  set->enablings.reserve(static_cast<size_t>(std::min(count, kRecordsAtOnce)));
  for (int32_t i = 0; i < count && in.ok(); i++) {
    Enabling* e = new Enabling;
    set->insert(e);
    e->value = in.Double();
    e->motive = in.Double();
    in.expect(possibleMotive(e->motive));
    e->age = in.U64();
    e->timerIndex = in.Int();
    // A timer past the end of its level's row is one whose row was
    // shortened after the enabling was made; it expires at once, as it
    // would have in the network saved.
    in.expect(e->timerIndex >= 0);
    e->newInSet = in.Bool();
    e->causeBegin = in.U64();
    if constexpr (edition::kLearnsGoalValues) {
      in.Values(&e->needs, shape.numNeeds);
    }
  }
}

void readMediators(ValueReader& in, const Shape& shape, Kavra& net,
                   Staged* staged) {
  int32_t count = in.Count();
  for (int32_t i = 0; i < count && in.ok(); i++) {
    Mediator* mediator = new Mediator(0.0, &net);
    KAVRA_ASSERT(mediator != NULL);
    staged->mediators.emplace_back();
    StagedMediator& staging = staged->mediators.back();
    staging.mediator.reset(mediator);
    readNeuronPart(in, shape, MEDIATOR, mediator, staged, &staging.notify);
    mediator->level = in.Int();
    if (!in.expect(mediator->level >= 0 &&
                   mediator->level <= net.MAX_MEDIATOR_LEVEL))
      return;
    mediator->baseEnablement = in.Double();
    mediator->utility = in.Double();
    mediator->utilityWeight = in.Double();
    staging.cause = in.U64();
    int32_t hasResponse = in.Int();
    in.expect(hasResponse == 0 || hasResponse == 1);
    staging.hasResponse = hasResponse == 1;
    staging.response = staging.hasResponse ? in.U64() : Kavra::NULL_ID;
    staging.effect = in.U64();
    readEnablings(in, shape, &mediator->responseEnablings);
    readEnablings(in, shape, &mediator->effectEnablings);
    mediator->causeBegin = in.U64();
  }
}

// Resolves the stored identifiers of the staged neurons and checks that they
// form a network that can run and be torn down; then links them and hands
// them to the network. Until the link, nothing in the staged records points
// at another neuron, so they can be freed in any order.
//
// The neurons are numbered in file order (receptors, motors, mediators), an
// identifier is resolved to a number once through the network's table of
// identifiers (network/neuron_index.h), and every check works on arrays
// indexed by those numbers.
class NeuronLinker {
 public:
  NeuronLinker(Kavra& net, Staged* staged)
      : net_(net),
        staged_(*staged),
        firstMotor_(static_cast<uint32_t>(staged->receptors.size())),
        firstMediator_(firstMotor_ + static_cast<uint32_t>(net.motors.size())) {}

  // Identifiers are set and unique.
  bool indexIdentifiers() {
    neurons_.reserve(firstMediator_ + staged_.mediators.size());
    for (StagedReceptor& s : staged_.receptors) neurons_.push_back(s.receptor.get());
    for (Motor* m : net_.motors) neurons_.push_back(m);
    for (StagedMediator& s : staged_.mediators) neurons_.push_back(s.mediator.get());
    if (neurons_.size() >= kNone) return false;
    byId_.reserve(neurons_.size());
    for (Neuron*& n : neurons_) {
      if (n->id == Kavra::NULL_ID) return false;
      byId_.emplace(n->id, &n);
    }
    // A repeated identifier is not entered twice.
    return byId_.size() == neurons_.size();
  }

  // Every mediator's parts are neurons of the right kind, and its level is
  // one above its highest mediator part (so that chains of mediators end).
  bool resolveMediatorParts() {
    parts_.reserve(staged_.mediators.size());
    for (StagedMediator& s : staged_.mediators) {
      Parts p;
      p.of[Kavra::CAUSE_EVENT] = findPart(s.cause);
      p.of[Kavra::RESPONSE_EVENT] = s.hasResponse ? find(s.response, MOTOR) : kNone;
      p.of[Kavra::EFFECT_EVENT] = findPart(s.effect);
      if (p.of[Kavra::CAUSE_EVENT] == kNone || p.of[Kavra::EFFECT_EVENT] == kNone ||
          (s.hasResponse && p.of[Kavra::RESPONSE_EVENT] == kNone))
        return false;
      int level = 0;
      for (uint32_t part : {p.of[Kavra::CAUSE_EVENT], p.of[Kavra::EFFECT_EVENT]}) {
        if (part >= firstMediator_) level = std::max(level, levelOf(part) + 1);
      }
      if (s.mediator->level != level) return false;
      parts_.push_back(p);
    }
    return true;
  }

  // The notify lists are exactly the mirror of the mediators' parts: each
  // entry names a mediator that has the listing neuron as the part of the
  // entry's role, and claims that role; every role of every mediator is
  // claimed once.
  bool notifyListsMirrorParts() {
    claimed_.assign(staged_.mediators.size(), 0);
    notifyMediator_.resize(staged_.notify.size());
    size_t claims = 0;
    auto claim = [&](uint32_t n, const Run& run) {
      for (size_t i = run.begin; i < run.end; i++) {
        const NotifyRef& ref = staged_.notify[i];
        const uint32_t m = find(ref.mediatorId, MEDIATOR);
        if (m == kNone) return false;
        const uint32_t k = m - firstMediator_;
        const uint8_t role = static_cast<uint8_t>(1u << ref.eventType);
        if (parts_[k].of[ref.eventType] != n || (claimed_[k] & role) != 0) return false;
        claimed_[k] |= role;
        notifyMediator_[i] = m;
        claims++;
      }
      return true;
    };
    uint32_t n = 0;
    for (StagedReceptor& s : staged_.receptors) {
      if (!claim(n++, s.notify)) return false;
    }
    for (const Run& run : staged_.motorNotify) {
      if (!claim(n++, run)) return false;
    }
    for (StagedMediator& s : staged_.mediators) {
      if (!claim(n++, s.notify)) return false;
    }
    size_t roles = 0;
    for (const Parts& p : parts_) roles += p.of[Kavra::RESPONSE_EVENT] == kNone ? 2 : 3;
    return claims == roles;
  }

  // Receptor links come in pairs: S is in the sub list of R exactly when R
  // is in the super list of S, as often.
  bool receptorLinksComeInPairs() {
    const uint32_t count = firstMotor_;
    linkTarget_.resize(staged_.receptorLinks.size());
    for (size_t i = 0; i < linkTarget_.size(); i++) {
      linkTarget_[i] = find(staged_.receptorLinks[i], RECEPTOR);
      if (linkTarget_[i] == kNone) return false;
    }
    // For each receptor S, the receptors whose sub lists name it: a count
    // per S, then one array in which S's run starts at start[S].
    std::vector<size_t> start(count + 1, 0);
    for (const StagedReceptor& s : staged_.receptors) {
      for (size_t i = s.sub.begin; i < s.sub.end; i++) start[linkTarget_[i] + 1]++;
    }
    for (uint32_t r = 0; r < count; r++) start[r + 1] += start[r];
    std::vector<uint32_t> namers(start[count]);
    std::vector<size_t> fill(start.begin(), start.end() - 1);
    for (uint32_t r = 0; r < count; r++) {
      const Run& sub = staged_.receptors[r].sub;
      for (size_t i = sub.begin; i < sub.end; i++) namers[fill[linkTarget_[i]]++] = r;
    }
    // Each S's super list holds those receptors, each as often.
    std::vector<uint32_t> times(count, 0);
    for (uint32_t s = 0; s < count; s++) {
      const Run& super = staged_.receptors[s].super;
      if (super.end - super.begin != start[s + 1] - start[s]) return false;
      for (size_t i = start[s]; i < start[s + 1]; i++) times[namers[i]]++;
      for (size_t i = super.begin; i < super.end; i++) {
        if (times[linkTarget_[i]]-- == 0) return false;
      }
    }
    return true;
  }

  // Every learning event names a neuron of its list: list 0 holds receptors
  // and motors, list L + 1 the mediators of level L.
  bool resolveLearningEvents() {
    eventNeurons_.reserve(staged_.events.size());
    for (StagedEvent& s : staged_.events) {
      const uint32_t n = find(s.neuronId);
      if (n == kNone) return false;
      if (s.list == 0 ? typeOf(n) == MEDIATOR
                      : typeOf(n) != MEDIATOR ||
                            static_cast<size_t>(levelOf(n)) + 1 != s.list)
        return false;
      eventNeurons_.push_back(n);
    }
    return true;
  }

  // One past every loaded identifier, so later neurons never repeat one;
  // false when the next neuron would get the identifier of no neuron (and
  // the ones after it identifiers already taken).
  bool nextIdentifier(uint64_t* nextId) {
    *nextId = 0;
    for (const Neuron* n : neurons_) {
      if (n->id >= *nextId) *nextId = n->id + 1;
    }
    return *nextId != Kavra::NULL_ID;
  }

  // Every reference resolves: links the neurons and hands them over.
  void linkAndHandOver(uint64_t nextId) {
    uint32_t n = 0;
    for (StagedReceptor& s : staged_.receptors) {
      Receptor* r = s.receptor.get();
      linkNotify(neurons_[n++], s.notify);
      r->subSensorModes.reserve(s.sub.end - s.sub.begin);
      r->superSensorModes.reserve(s.super.end - s.super.begin);
      for (size_t i = s.sub.begin; i < s.sub.end; i++)
        r->subSensorModes.push_back(static_cast<Receptor*>(neurons_[linkTarget_[i]]));
      for (size_t i = s.super.begin; i < s.super.end; i++)
        r->superSensorModes.push_back(static_cast<Receptor*>(neurons_[linkTarget_[i]]));
    }
    for (const Run& run : staged_.motorNotify) linkNotify(neurons_[n++], run);
    for (size_t k = 0; k < staged_.mediators.size(); k++) {
      Mediator* m = staged_.mediators[k].mediator.get();
      linkNotify(neurons_[n++], staged_.mediators[k].notify);
      const Parts& p = parts_[k];
      m->cause = neurons_[p.of[Kavra::CAUSE_EVENT]];
      m->response = p.of[Kavra::RESPONSE_EVENT] == kNone
                        ? NULL
                        : static_cast<Motor*>(neurons_[p.of[Kavra::RESPONSE_EVENT]]);
      m->effect = neurons_[p.of[Kavra::EFFECT_EVENT]];
    }
    for (size_t i = 0; i < staged_.events.size(); i++)
      staged_.events[i].event->neuron = neurons_[eventNeurons_[i]];

    for (StagedReceptor& s : staged_.receptors)
      net_.receptors.push_back(s.receptor.release());
    for (StagedMediator& s : staged_.mediators)
      net_.mediators.push_back(s.mediator.release());
    for (StagedEvent& s : staged_.events)
      net_.learningEvents[s.list].push_back(s.event.release());
    net_.nextNeuronId = nextId;
    net_.rebuildNeuronIndex();
  }

 private:
  // No neuron: a number no neuron has.
  static constexpr uint32_t kNone = UINT32_MAX;

  // The numbers of a mediator's cause, response (kNone without one) and
  // effect, by role.
  struct Parts {
    uint32_t of[3];
  };

  int typeOf(uint32_t n) const {
    return n < firstMotor_ ? RECEPTOR : n < firstMediator_ ? MOTOR : MEDIATOR;
  }

  int levelOf(uint32_t n) const { return static_cast<Mediator*>(neurons_[n])->level; }

  // The number of the neuron of identifier `id` when it is of `type`, else
  // kNone.
  uint32_t find(uint64_t id, int type) const {
    const uint32_t n = find(id);
    return n != kNone && typeOf(n) == type ? n : kNone;
  }

  // The number of the neuron of identifier `id`, kNone when there is none.
  uint32_t find(uint64_t id) const {
    Neuron* const* at = byId_.find(id);
    return at != NULL ? static_cast<uint32_t>(at - neurons_.data()) : kNone;
  }

  // A mediator's cause or effect: a receptor or a mediator.
  uint32_t findPart(uint64_t id) const {
    const uint32_t n = find(id);
    return n != kNone && typeOf(n) != MOTOR ? n : kNone;
  }

  void linkNotify(Neuron* n, const Run& run) {
    // The lists mirror the parts, so each mediator's entry of each role is
    // in one list once.
    n->notifyList.reserve(run.end - run.begin);
    for (size_t i = run.begin; i < run.end; i++) {
      Mediator* m = static_cast<Mediator*>(neurons_[notifyMediator_[i]]);
      n->notifyList.push_back(
          m->partEntry(static_cast<Kavra::EVENT_TYPE>(staged_.notify[i].eventType)));
    }
  }

  Kavra& net_;
  Staged& staged_;
  const uint32_t firstMotor_;     // the numbers of the receptors come first,
  const uint32_t firstMediator_;  // then those of the motors, then mediators
  std::vector<Neuron*> neurons_;  // by number
  // Each identifier's entry of neurons_ (which is sized before it is filled,
  // so that the entries stay where they are).
  NeuronIndex<Neuron* const> byId_;
  std::vector<Parts> parts_;               // of staged_.mediators, in order
  std::vector<uint8_t> claimed_;           // roles claimed, by mediator
  std::vector<uint32_t> notifyMediator_;   // of staged_.notify, in order
  std::vector<uint32_t> linkTarget_;       // of staged_.receptorLinks
  std::vector<uint32_t> eventNeurons_;     // of staged_.events, in order
};

bool linkNeurons(Kavra& net, Staged* staged) {
  NeuronLinker linker(net, staged);
  uint64_t nextId = 0;
  if (!linker.indexIdentifiers() || !linker.resolveMediatorParts() ||
      !linker.notifyListsMirrorParts() || !linker.receptorLinksComeInPairs() ||
      !linker.resolveLearningEvents() || !linker.nextIdentifier(&nextId)) {
    return false;
  }
  linker.linkAndHandOver(nextId);
  return true;
}

// A goal must name a receptor, an existing mode and the motor of its
// response, if that has one: the goal checks write through them every cycle.
bool homeostatUsable(const Kavra& net, const Homeostat& h, int needIndex) {
  if (h.needIndex != needIndex) return false;
  for (const Homeostat::Goal& goal : h.goals) {
    if (goal.receptor == NULL ||
        static_cast<const Neuron*>(goal.receptor)->type != RECEPTOR)
      return false;
    if (!net.isSensorMode(goal.sensorMode)) return false;
    if (static_cast<int>(goal.sensors.size()) != net.numSensors) return false;
    // The motor of the goal's response, or none when no motor has it.
    if (goal.motor != NULL &&
        (goal.response < 0 || goal.response >= net.numResponses ||
         goal.motor != net.motors[goal.response])) {
      return false;
    }
  }
  return true;
}

// Homeostat i joins the network as its record begins; the need count is
// the network's once every record is read.
void readHomeostats(ValueReader& in, const Shape& shape, Kavra& net) {
  for (int32_t i = 0; i < shape.numNeeds && in.ok(); i++) {
    Homeostat* h = new Homeostat(i, &net);
    net.homeostats.push_back(h);
    in.expect(h->load(in.file()) && homeostatUsable(net, *h, i));
  }
  if (!in.ok()) return;
  net.numNeeds = shape.numNeeds;
  net.motiveNormaliser = static_cast<double>(net.numNeeds);
}

// Each tree must hold exactly the receptors of its mode, each once, under a
// pattern equal to the receptor's centroid: the sense phase fires the
// clients it finds, and deleting a receptor removes its pattern by centroid.
bool treesMatchReceptors(const Kavra& net) {
  std::vector<const Neuron*> seen;
  seen.reserve(net.receptors.size());
  std::vector<RDtree::RDnode*> pending;
  for (size_t mode = 0; mode < net.centroidTrees.size(); mode++) {
    if (net.centroidTrees[mode]->root != NULL)
      pending.push_back(net.centroidTrees[mode]->root);
    while (!pending.empty()) {
      RDtree::RDnode* node = pending.back();
      pending.pop_back();
      for (RDtree::RDnode* c = node->firstChild; c != NULL; c = c->nextSibling)
        pending.push_back(c);
      const Neuron* client = static_cast<const Neuron*>(node->client);
      if (client == NULL || client->type != RECEPTOR) return false;
      seen.push_back(client);
      const Receptor* r = static_cast<const Receptor*>(client);
      const std::vector<float>* pattern =
          static_cast<const std::vector<float>*>(node->pattern);
      if (r->sensorMode != static_cast<int>(mode) || pattern == NULL ||
          pattern->size() != r->centroid.size() ||
          memcmp(pattern->data(), r->centroid.data(),
                 pattern->size() * sizeof(float)) != 0) {
        return false;
      }
    }
  }
  // The clients are the network's receptors, each once.
  std::sort(seen.begin(), seen.end());
  return seen.size() == net.receptors.size() &&
         std::adjacent_find(seen.begin(), seen.end()) == seen.end();
}

void readTrees(ValueReader& in, Kavra& net) {
  int32_t count = in.Count();
  if (!in.expect(count == static_cast<int32_t>(net.sensorModes.size()))) return;
  for (int32_t i = 0; i < count && in.ok(); i++) {
    RDtree* rdTree =
        new RDtree(Receptor::patternDistance, Receptor::deletePattern);
    KAVRA_ASSERT(rdTree != NULL);
    net.centroidTrees.push_back(rdTree);
    in.expect(rdTree->load(in.file(), &net, Receptor::loadPattern,
                           Receptor::loadClient));
  }
  if (in.ok()) in.expect(treesMatchReceptors(net));
}

}  // namespace

bool readNetwork(ValueReader& in, Kavra& net) {
  skipBanner(in);
  readParameters(in, net);
  readTables(in, net);
  Shape shape;
  shape.numSensors = in.Int();
  shape.numResponses = in.Int();
  shape.numNeeds = in.Int();
  RANDOM randomSeed = in.Ulong();
  if (!in.ok() || shape.numSensors <= 0 || shape.numResponses < 0 ||
      shape.numNeeds <= 0)
    return false;
  net.startNet(randomSeed);

  readSensorModes(in, shape, net);
  in.expect(in.ok() && net.randomizer.RAND_LOAD(in.file()));
  for (int32_t i = 0; i < shape.numSensors && in.ok(); i++)
    net.sensors.push_back(in.Float());
  if (!in.ok()) return false;
  net.numSensors = shape.numSensors;
  net.response = in.Int();
  // The last response chosen: 0 in a network without responses.
  in.expect(shape.numResponses == 0
                ? net.response == 0
                : net.response >= 0 && net.response < shape.numResponses);
  if constexpr (edition::kResponseInhibitors) {
    int32_t inhibitors = in.Count();
    for (int32_t i = 0; i < inhibitors && in.ok(); i++) {
      int32_t r = in.Int();
      if (!in.expect(r >= 0 && r < shape.numResponses)) break;
      net.responseInhibitors.push_back(r);
    }
    in.expect(distinct(net.responseInhibitors));
  }
  net.eventClock = in.U64();

  Staged staged;
  readLearningEvents(in, shape, net, &staged);
  readReceptors(in, shape, net, &staged);
  readMotors(in, shape, net, &staged);
  readMediators(in, shape, net, &staged);
  if (!in.ok() || !linkNeurons(net, &staged)) return false;

  readHomeostats(in, shape, net);
  readTrees(in, net);
  return in.ok() && !ferror(in.file());
}
