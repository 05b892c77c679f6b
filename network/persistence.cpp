// Network files: everything needed to continue running a network.
//
// Edition 5.2 writes format 10, binary through the file primitives; edition
// 5.0 writes format 8, one value per line through the text primitives. Both
// hold the same values in the same order (see Kavra::save).
//
// Loading never trusts the file. It reads into a fresh network, checks every
// count, index, identifier and link against what the network can run with,
// and only then swaps the result in: a file that is truncated, of another
// format or damaged anywhere makes load() return false and leaves this
// network as it was. No count sizes an allocation before the file has shown
// that it holds that much: records are appended as they are read, and the
// counts that build the net are bounded by the bytes left in the stream.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/fileio.h"
#include "network/homeostat.h"
#include "network/kavra.h"

namespace {

typedef Kavra::Neuron Neuron;
typedef Kavra::Receptor Receptor;
typedef Kavra::Motor Motor;
typedef Kavra::Mediator Mediator;
typedef Kavra::Enabling Enabling;
typedef Kavra::EnablingSet EnablingSet;
typedef Kavra::LearningEvent LearningEvent;
typedef Kavra::SensorMode SensorMode;

#if KAVRA_EDITION == 50
const int kFormat = 8;
#else
const int kFormat = 10;
#endif
const int kBannerSize = 40;

// What a stream that cannot tell its size (a pipe) is assumed to hold when
// the counts that build the net are checked.
const uint64_t kUnknownStreamBytes = 1ULL << 28;

// ---------------------------------------------------------------- writing

// Writes values through the primitives and remembers whether any failed.
class Writer {
 public:
  explicit Writer(FILE* fp) : fp_(fp), ok_(true) {}

  bool ok() const { return ok_; }
  FILE* file() const { return fp_; }
  void check(bool written) {
    if (!written) ok_ = false;
  }

  void Int(int32_t v) { check(myfwriteInt(&v, fp_) > 0); }
  void Count(size_t n) {
    if (n > static_cast<size_t>(INT32_MAX)) ok_ = false;
    Int(static_cast<int32_t>(n));
  }
  void U64(uint64_t v) { check(myfwriteLongLong(&v, fp_) > 0); }
  void Ulong(kavra_ulong v) { check(myfwriteLong(&v, fp_) > 0); }
  void Float(float v) { check(myfwriteFloat(&v, fp_) > 0); }
  void Double(double v) { check(myfwriteDouble(&v, fp_) > 0); }
  void Bool(bool v) { check(myfwriteBool(&v, fp_) > 0); }
  // A count, then the values.
  void Values(const ValueSet& set) { check(set.save(fp_)); }

 private:
  FILE* fp_;
  bool ok_;
};

void writeBanner(Writer& out) {
  char banner[kBannerSize];
  memset(banner, 0, sizeof(banner));
  snprintf(banner, sizeof(banner), "%s(#) Kavra format %d", "@", kFormat);
  out.check(myfwriteString(banner, kBannerSize, out.file()) > 0);
}

void writeParameters(Writer& out, const Kavra& net) {
#if KAVRA_EDITION == 50
  out.Double(net.MIN_ENABLEMENT);
  out.Double(net.INITIAL_ENABLEMENT);
  out.Double(net.DRIVE_ATTENUATION);
  out.Double(net.ENABLEMENT_DECREASE_VELOCITY);
  out.Double(net.ENABLEMENT_INCREASE_VELOCITY);
  out.Double(net.FIRING_STRENGTH_LEARNING_DAMPER);
  out.Double(net.UTILITY_ASYMPTOTE);
  out.Double(net.RESIDUAL_RESPONSE_RANDOMNESS);
#else
  out.Double(net.MIN_ENABLEMENT);
  out.Double(net.INITIAL_ENABLEMENT);
  out.Double(net.DRIVE_ATTENUATION);
  out.Double(net.FIRING_STRENGTH_LEARNING_DAMPER);
  out.Double(net.LEARNING_DECREASE_VELOCITY);
  out.Double(net.LEARNING_INCREASE_VELOCITY);
  out.Double(net.RESPONSE_RANDOMNESS);
  out.Double(net.UTILITY_ASYMPTOTE);
#endif
  out.Int(net.DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL);
  out.Int(net.DEFAULT_NUM_EFFECT_EVENT_INTERVALS);
  out.Int(net.MAX_MEDIATORS);
  out.Int(net.MAX_MEDIATOR_LEVEL);
  out.Int(net.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL);
  out.Int(net.MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL);
#if KAVRA_EDITION != 50
  out.Float(net.SENSOR_RESOLUTION);
  out.Int(net.LEARN_MEDIATOR_GOAL_VALUE_MIN_LEVEL);
  out.Bool(net.LEARN_RECEPTOR_GOAL_VALUE);
#endif
}

void writeNeuronPart(Writer& out, const Neuron& n) {
  out.U64(n.id);
  out.Int(n.type);
  out.U64(n.creationTime);
  out.Double(n.firingStrength);
  out.Values(n.goals.values);
#if KAVRA_EDITION != 50
  out.U64(n.goals.updateCount);
#endif
  out.Double(n.motive);
  out.Bool(n.instinct);
  out.Count(n.notifyList.size());
  for (const Kavra::Notify* notify : n.notifyList) {
    out.U64(notify->mediator->id);
    out.Int(notify->eventType);
  }
}

void writeEnablings(Writer& out, const EnablingSet& set) {
  out.Count(set.enablings.size());
  for (const Enabling* e : set.enablings) {
    out.Double(e->value);
    out.Double(e->motive);
    out.U64(e->age);
    out.Int(e->timerIndex);
    out.Bool(e->newInSet);
    out.U64(e->causeBegin);
#if KAVRA_EDITION != 50
    out.Values(e->needs);
#endif
  }
}

void writeReceptor(Writer& out, const Receptor& r) {
  writeNeuronPart(out, r);
  out.Int(r.sensorMode);
  for (float v : r.centroid) out.Float(v);
  out.Count(r.subSensorModes.size());
  for (const Receptor* s : r.subSensorModes) out.U64(s->id);
  out.Count(r.superSensorModes.size());
  for (const Receptor* s : r.superSensorModes) out.U64(s->id);
}

void writeMotor(Writer& out, const Motor& m) {
  writeNeuronPart(out, m);
  out.Int(m.response);
}

void writeMediator(Writer& out, const Mediator& m) {
  writeNeuronPart(out, m);
  out.Int(m.level);
  out.Double(m.baseEnablement);
  out.Double(m.utility);
  out.Double(m.utilityWeight);
  out.U64(m.cause->id);
  if (m.response != NULL) {
    out.Int(1);
    out.U64(m.response->id);
  } else {
    out.Int(0);
  }
  out.U64(m.effect->id);
  writeEnablings(out, m.responseEnablings);
  writeEnablings(out, m.effectEnablings);
  out.U64(m.causeBegin);
}

// The file has no lengths for several tables and lists; they are implied by
// the counts and the levels. A network whose members disagree with them (no
// net built, or tables resized by hand out of step) cannot be written in a
// form that loads back.
bool savable(const Kavra& net) {
  if (net.numSensors <= 0 || net.numResponses < 0 || net.numNeeds <= 0) return false;
  if (static_cast<int>(net.sensors.size()) != net.numSensors) return false;
  if (static_cast<int>(net.motors.size()) != net.numResponses) return false;
  if (static_cast<int>(net.homeostats.size()) != net.numNeeds) return false;
  if (net.centroidTrees.size() != net.sensorModes.size()) return false;
  if (net.MAX_MEDIATOR_LEVEL < 0) return false;
  size_t levels = static_cast<size_t>(net.MAX_MEDIATOR_LEVEL) + 1;
  if (net.effectEventIntervals.size() != levels ||
      net.effectEventIntervalWeights.size() != levels ||
      net.maxLearningEffectEventIntervals.size() != levels || net.learningEvents.size() != levels) {
    return false;
  }
  for (size_t level = 0; level < levels; level++) {
    if (net.effectEventIntervalWeights[level].size() != net.effectEventIntervals[level].size())
      return false;
  }
  return true;
}

// ---------------------------------------------------------------- reading

// Reads values through the primitives. The first value that cannot be read,
// or that the caller finds invalid (fail()), makes every later read a no-op
// that returns 0, so a record can be read whole and ok() tested once.
class Reader {
 public:
  explicit Reader(FILE* fp) : fp_(fp), ok_(true) {}

  bool ok() const { return ok_; }
  FILE* file() const { return fp_; }
  void fail() { ok_ = false; }
  // Fails the reader unless `cond` holds; returns ok().
  bool expect(bool cond) {
    if (!cond) ok_ = false;
    return ok_;
  }

  int32_t Int() {
    int32_t v = 0;
    if (ok_ && myfreadInt(&v, fp_) != 1) ok_ = false;
    return ok_ ? v : 0;
  }
  // A count of values or records that follow; never negative.
  int32_t Count() {
    int32_t n = Int();
    expect(n >= 0);
    return ok_ ? n : 0;
  }
  uint64_t U64() {
    uint64_t v = 0;
    if (ok_ && myfreadLongLong(&v, fp_) != 1) ok_ = false;
    return ok_ ? v : 0;
  }
  kavra_ulong Ulong() {
    kavra_ulong v = 0;
    if (ok_ && myfreadLong(&v, fp_) != 1) ok_ = false;
    return ok_ ? v : 0;
  }
  float Float() {
    float v = 0.0f;
    if (ok_ && myfreadFloat(&v, fp_) != 1) ok_ = false;
    return ok_ ? v : 0.0f;
  }
  double Double() {
    double v = 0.0;
    if (ok_ && myfreadDouble(&v, fp_) != 1) ok_ = false;
    return ok_ ? v : 0.0;
  }
  bool Bool() {
    bool v = false;
    if (ok_ && myfreadBool(&v, fp_) != 1) ok_ = false;
    return ok_ && v;
  }
  // A count that must equal `size`, then that many values.
  void Values(ValueSet* set, int size) {
    if (!expect(Int() == size)) return;
    set->alloc(size);
    for (int i = 0; i < size && ok_; i++) set->values[i] = Double();
  }

  void skipBanner() {
#if KAVRA_EDITION == 50
    char banner[kBannerSize + 1];
    if (ok_ && myfreadString(banner, kBannerSize, fp_) <= 0) ok_ = false;
#else
    char banner[kBannerSize];
    if (ok_ && myfreadString(banner, kBannerSize, fp_) != 1) ok_ = false;
#endif
  }

  // Bytes from the current position to the end of the stream.
  uint64_t bytesLeft() {
    long pos = ftell(fp_);
    if (pos < 0 || fseek(fp_, 0, SEEK_END) != 0) return kUnknownStreamBytes;
    long end = ftell(fp_);
    if (fseek(fp_, pos, SEEK_SET) != 0) {
      ok_ = false;
      return 0;
    }
    return end > pos ? static_cast<uint64_t>(end - pos) : 0;
  }

 private:
  FILE* fp_;
  bool ok_;
};

// Links of one neuron held as stored identifiers until every neuron is read.
struct NotifyRef {
  uint64_t mediatorId;
  int eventType;
};

struct StagedReceptor {
  std::unique_ptr<Receptor> receptor;
  std::vector<NotifyRef> notify;
  std::vector<uint64_t> sub;
  std::vector<uint64_t> super;
};

struct StagedMediator {
  std::unique_ptr<Mediator> mediator;
  std::vector<NotifyRef> notify;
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

// The neurons and learning events of a file while they are read. They join
// the network only once every identifier in them resolves, so a failure at
// any point leaves nothing half linked inside it.
struct Staged {
  std::vector<StagedEvent> events;
  std::vector<StagedReceptor> receptors;
  std::vector<std::vector<NotifyRef> > motorNotify;
  std::vector<StagedMediator> mediators;
};

void readParameters(Reader& in, Kavra& net) {
#if KAVRA_EDITION == 50
  net.MIN_ENABLEMENT = in.Double();
  net.INITIAL_ENABLEMENT = in.Double();
  net.DRIVE_ATTENUATION = in.Double();
  net.ENABLEMENT_DECREASE_VELOCITY = in.Double();
  net.ENABLEMENT_INCREASE_VELOCITY = in.Double();
  net.FIRING_STRENGTH_LEARNING_DAMPER = in.Double();
  net.UTILITY_ASYMPTOTE = in.Double();
  net.RESIDUAL_RESPONSE_RANDOMNESS = in.Double();
#else
  net.MIN_ENABLEMENT = in.Double();
  net.INITIAL_ENABLEMENT = in.Double();
  net.DRIVE_ATTENUATION = in.Double();
  net.FIRING_STRENGTH_LEARNING_DAMPER = in.Double();
  net.LEARNING_DECREASE_VELOCITY = in.Double();
  net.LEARNING_INCREASE_VELOCITY = in.Double();
  net.RESPONSE_RANDOMNESS = in.Double();
  net.UTILITY_ASYMPTOTE = in.Double();
#endif
  net.DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL = in.Int();
  net.DEFAULT_NUM_EFFECT_EVENT_INTERVALS = in.Int();
  net.MAX_MEDIATORS = in.Int();
  net.MAX_MEDIATOR_LEVEL = in.Int();
  net.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL = in.Int();
  net.MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL = in.Int();
#if KAVRA_EDITION != 50
  net.SENSOR_RESOLUTION = in.Float();
  net.LEARN_MEDIATOR_GOAL_VALUE_MIN_LEVEL = in.Int();
  net.LEARN_RECEPTOR_GOAL_VALUE = in.Bool();
#endif
  // Levels index the tables, the learning-event lists and the motor events'
  // age limit; a net cannot be built (or run) outside these bounds.
  in.expect(net.MAX_MEDIATOR_LEVEL >= 0 && net.MAX_MEDIATOR_LEVEL < INT32_MAX);
  in.expect(net.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL >= 0);
  in.expect(static_cast<int64_t>(net.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL) + 1 >=
            net.MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL);
}

// Per level: the effect event intervals, their weights and the maximum
// learning interval. Each level takes at least three values of the file.
void readTables(Reader& in, Kavra& net) {
  if (!in.ok()) return;
  int64_t levels = static_cast<int64_t>(net.MAX_MEDIATOR_LEVEL) + 1;
  if (!in.expect(static_cast<uint64_t>(levels) * 3 <= in.bytesLeft())) return;
  net.effectEventIntervals.clear();
  net.effectEventIntervalWeights.clear();
  net.maxLearningEffectEventIntervals.clear();
  for (int64_t level = 0; level < levels && in.ok(); level++) {
    net.effectEventIntervals.emplace_back();
    int32_t n = in.Count();
    for (int32_t i = 0; i < n && in.ok(); i++) net.effectEventIntervals.back().push_back(in.U64());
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

// The counts that build the net are bounded by what the rest of the file
// must hold for them: every value takes at least one byte in either
// encoding, a motor record holds at least 10 values besides its goal values,
// and a homeostat record at least 6.
bool countsFit(Reader& in, int numSensors, int numResponses, int numNeeds) {
  if (numSensors <= 0 || numResponses < 0 || numNeeds <= 0) return false;
  uint64_t left = in.bytesLeft();
  if (static_cast<uint64_t>(numSensors) > left) return false;
  if (static_cast<uint64_t>(numNeeds) > left / 6) return false;
  uint64_t motorValues = 10 + static_cast<uint64_t>(numNeeds);
  return static_cast<uint64_t>(numResponses) <= left / motorValues;
}

bool properSubset(const std::vector<bool>& a, const std::vector<bool>& b) {
  if (a.size() != b.size() || a == b) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (a[i] && !b[i]) return false;
  }
  return true;
}

void readIndexList(Reader& in, std::vector<int>* list) {
  int32_t n = in.Count();
  for (int32_t i = 0; i < n && in.ok(); i++) list->push_back(in.Int());
}

void readSensorModes(Reader& in, Kavra& net) {
  int32_t count = in.Count();
  for (int32_t i = 0; i < count && in.ok(); i++) {
    SensorMode* mode = new SensorMode;
    net.sensorModes.push_back(mode);
    mode->mode = in.Int();
    in.expect(mode->mode == i);
    in.expect(in.Count() == net.numSensors);
    for (int j = 0; j < net.numSensors && in.ok(); j++) mode->mask.push_back(in.Bool());
    mode->resolution = in.Float();
    readIndexList(in, &mode->subsets);
    readIndexList(in, &mode->supersets);
  }
  if (!in.ok()) return;
  // Links point from a mode to a strictly larger (subsets) or strictly
  // smaller (supersets) mask, which is what ends the implied-relation walks
  // of later mode additions.
  const std::vector<SensorMode*>& modes = net.sensorModes;
  for (const SensorMode* mode : modes) {
    for (int j : mode->subsets) {
      if (!in.expect(net.isSensorMode(j) && properSubset(mode->mask, modes[j]->mask))) return;
    }
    for (int j : mode->supersets) {
      if (!in.expect(net.isSensorMode(j) && properSubset(modes[j]->mask, mode->mask))) return;
    }
  }
}

void readNotifyList(Reader& in, std::vector<NotifyRef>* notify) {
  int32_t n = in.Count();
  for (int32_t i = 0; i < n && in.ok(); i++) {
    NotifyRef ref;
    ref.mediatorId = in.U64();
    ref.eventType = in.Int();
    in.expect(ref.eventType >= Kavra::CAUSE_EVENT && ref.eventType <= Kavra::EFFECT_EVENT);
    notify->push_back(ref);
  }
}

// The neuron part of every record. The type stored must be the record's.
void readNeuronPart(Reader& in, const Kavra& net, int type, Neuron* n,
                    std::vector<NotifyRef>* notify) {
  n->clear();
  n->id = in.U64();
  in.expect(in.Int() == type);
  n->creationTime = in.U64();
  n->firingStrength = in.Double();
  in.Values(&n->goals.values, net.numNeeds);
#if KAVRA_EDITION != 50
  n->goals.updateCount = in.U64();
#endif
  n->motive = in.Double();
  n->instinct = in.Bool();
  readNotifyList(in, notify);
}

void readLearningEvents(Reader& in, const Kavra& net, Staged* staged) {
  for (size_t list = 0; list < net.learningEvents.size() && in.ok(); list++) {
    int32_t count = in.Count();
    for (int32_t i = 0; i < count && in.ok(); i++) {
      StagedEvent staging;
      staging.list = list;
      staging.event.reset(new LearningEvent);
      LearningEvent* event = staging.event.get();
      staging.neuronId = in.U64();
      event->firingStrength = in.Double();
      event->begin = in.U64();
      event->end = in.U64();
      event->probability = in.Double();
#if KAVRA_EDITION != 50
      in.Values(&event->needs, net.numNeeds);
#endif
      staged->events.push_back(std::move(staging));
    }
  }
}

void readIdList(Reader& in, std::vector<uint64_t>* ids) {
  int32_t n = in.Count();
  for (int32_t i = 0; i < n && in.ok(); i++) ids->push_back(in.U64());
}

void readReceptors(Reader& in, Kavra& net, Staged* staged) {
  int32_t count = in.Count();
  for (int32_t i = 0; i < count && in.ok(); i++) {
    // The current sensors and mode 0 stand in until the record is read.
    Receptor* receptor = new Receptor(net.sensors, 0, &net);
    KAVRA_ASSERT(receptor != NULL);
    staged->receptors.emplace_back();
    StagedReceptor& staging = staged->receptors.back();
    staging.receptor.reset(receptor);
    readNeuronPart(in, net, RECEPTOR, receptor, &staging.notify);
    receptor->sensorMode = in.Int();
    in.expect(net.isSensorMode(receptor->sensorMode));
    receptor->centroid.assign(net.numSensors, 0.0f);
    for (int j = 0; j < net.numSensors && in.ok(); j++) receptor->centroid[j] = in.Float();
    readIdList(in, &staging.sub);
    readIdList(in, &staging.super);
  }
}

void readMotors(Reader& in, Kavra& net, Staged* staged) {
  staged->motorNotify.resize(net.motors.size());
  for (size_t i = 0; i < net.motors.size() && in.ok(); i++) {
    Motor* motor = net.motors[i];
    readNeuronPart(in, net, MOTOR, motor, &staged->motorNotify[i]);
    motor->response = in.Int();
    // Motor i stands for response i: the respond phase indexes by it.
    in.expect(motor->response == static_cast<int>(i));
  }
}

void readEnablings(Reader& in, const Kavra& net, int level, EnablingSet* set) {
  int32_t count = in.Count();
  size_t timers = net.effectEventIntervals[level].size();
  for (int32_t i = 0; i < count && in.ok(); i++) {
    Enabling* e = new Enabling;
    set->insert(e);
    e->value = in.Double();
    e->motive = in.Double();
    e->age = in.U64();
    e->timerIndex = in.Int();
    in.expect(e->timerIndex >= 0 && static_cast<size_t>(e->timerIndex) < timers);
    e->newInSet = in.Bool();
    e->causeBegin = in.U64();
#if KAVRA_EDITION != 50
    in.Values(&e->needs, net.numNeeds);
#endif
  }
}

void readMediators(Reader& in, Kavra& net, Staged* staged) {
  int32_t count = in.Count();
  for (int32_t i = 0; i < count && in.ok(); i++) {
    Mediator* mediator = new Mediator(0.0, &net);
    KAVRA_ASSERT(mediator != NULL);
    staged->mediators.emplace_back();
    StagedMediator& staging = staged->mediators.back();
    staging.mediator.reset(mediator);
    readNeuronPart(in, net, MEDIATOR, mediator, &staging.notify);
    mediator->level = in.Int();
    if (!in.expect(mediator->level >= 0 && mediator->level <= net.MAX_MEDIATOR_LEVEL)) return;
    mediator->baseEnablement = in.Double();
    mediator->utility = in.Double();
    mediator->utilityWeight = in.Double();
    staging.cause = in.U64();
    int32_t hasResponse = in.Int();
    in.expect(hasResponse == 0 || hasResponse == 1);
    staging.hasResponse = hasResponse == 1;
    staging.response = staging.hasResponse ? in.U64() : Kavra::NULL_ID;
    staging.effect = in.U64();
    readEnablings(in, net, mediator->level, &mediator->responseEnablings);
    readEnablings(in, net, mediator->level, &mediator->effectEnablings);
    mediator->causeBegin = in.U64();
  }
}

// A link between two neurons, for comparing multisets of links.
typedef std::tuple<uintptr_t, uintptr_t, int> Link;

Link makeLink(const Neuron* a, const Neuron* b, int kind) {
  return Link(reinterpret_cast<uintptr_t>(a), reinterpret_cast<uintptr_t>(b), kind);
}

bool sameLinks(std::vector<Link>* a, std::vector<Link>* b) {
  std::sort(a->begin(), a->end());
  std::sort(b->begin(), b->end());
  return *a == *b;
}

// Resolves the stored identifiers and checks that the neurons form a network
// that can run and be torn down: identifiers unique, every reference to a
// neuron of the right kind, notify lists exactly the mirror of the
// mediators' parts, receptor links in pairs, mediator levels one above
// their highest mediator part (so that chains of mediators end), learning
// events in the list of their neuron's level. Only then are the neurons
// linked and handed to the network; until that point nothing in them points
// at another neuron, so the staged records can be freed in any order.
bool linkNeurons(Kavra& net, Staged* staged) {
  std::unordered_map<uint64_t, Neuron*> byId;
  byId.reserve(staged->receptors.size() + net.motors.size() + staged->mediators.size());
  auto add = [&byId](Neuron* n) {
    return n->id != Kavra::NULL_ID && byId.emplace(n->id, n).second;
  };
  auto find = [&byId](uint64_t id, int type) -> Neuron* {
    auto it = byId.find(id);
    return it != byId.end() && it->second->type == type ? it->second : NULL;
  };
  for (StagedReceptor& s : staged->receptors) {
    if (!add(s.receptor.get())) return false;
  }
  for (Motor* m : net.motors) {
    if (!add(m)) return false;
  }
  for (StagedMediator& s : staged->mediators) {
    if (!add(s.mediator.get())) return false;
  }

  // Mediator parts, and the notify entries they imply.
  struct Parts {
    Neuron* cause;
    Neuron* response;
    Neuron* effect;
  };
  std::vector<Parts> parts;
  parts.reserve(staged->mediators.size());
  std::vector<Link> expected;
  for (StagedMediator& s : staged->mediators) {
    Mediator* m = s.mediator.get();
    Parts p;
    p.cause = find(s.cause, RECEPTOR);
    if (p.cause == NULL) p.cause = find(s.cause, MEDIATOR);
    p.effect = find(s.effect, RECEPTOR);
    if (p.effect == NULL) p.effect = find(s.effect, MEDIATOR);
    p.response = s.hasResponse ? find(s.response, MOTOR) : NULL;
    if (p.cause == NULL || p.effect == NULL || (s.hasResponse && p.response == NULL)) return false;
    int level = 0;
    for (Neuron* part : {p.cause, p.effect}) {
      if (part->type == MEDIATOR) level = std::max(level, static_cast<Mediator*>(part)->level + 1);
    }
    if (m->level != level) return false;
    parts.push_back(p);
    expected.push_back(makeLink(p.cause, m, Kavra::CAUSE_EVENT));
    if (p.response != NULL) expected.push_back(makeLink(p.response, m, Kavra::RESPONSE_EVENT));
    expected.push_back(makeLink(p.effect, m, Kavra::EFFECT_EVENT));
  }

  std::vector<Link> stored;
  auto collect = [&](Neuron* n, const std::vector<NotifyRef>& refs) {
    for (const NotifyRef& ref : refs) {
      Neuron* m = find(ref.mediatorId, MEDIATOR);
      if (m == NULL) return false;
      stored.push_back(makeLink(n, m, ref.eventType));
    }
    return true;
  };
  for (StagedReceptor& s : staged->receptors) {
    if (!collect(s.receptor.get(), s.notify)) return false;
  }
  for (size_t i = 0; i < net.motors.size(); i++) {
    if (!collect(net.motors[i], staged->motorNotify[i])) return false;
  }
  for (StagedMediator& s : staged->mediators) {
    if (!collect(s.mediator.get(), s.notify)) return false;
  }
  if (!sameLinks(&expected, &stored)) return false;

  // Receptor links: S in the sub list of R exactly when R is in the super
  // list of S.
  std::vector<Link> sub;
  std::vector<Link> super;
  for (StagedReceptor& s : staged->receptors) {
    Receptor* r = s.receptor.get();
    for (uint64_t id : s.sub) {
      Neuron* other = find(id, RECEPTOR);
      if (other == NULL) return false;
      sub.push_back(makeLink(r, other, 0));
    }
    for (uint64_t id : s.super) {
      Neuron* other = find(id, RECEPTOR);
      if (other == NULL) return false;
      super.push_back(makeLink(other, r, 0));
    }
  }
  if (!sameLinks(&sub, &super)) return false;

  // Learning events: list 0 holds receptors and motors, list L + 1 the
  // mediators of level L.
  std::vector<Neuron*> eventNeurons;
  eventNeurons.reserve(staged->events.size());
  for (StagedEvent& s : staged->events) {
    Neuron* n = NULL;
    if (s.list == 0) {
      n = find(s.neuronId, RECEPTOR);
      if (n == NULL) n = find(s.neuronId, MOTOR);
    } else {
      n = find(s.neuronId, MEDIATOR);
      if (n != NULL && static_cast<size_t>(static_cast<Mediator*>(n)->level) + 1 != s.list) n = NULL;
    }
    if (n == NULL) return false;
    eventNeurons.push_back(n);
  }

  // Every reference resolves: link the neurons and hand them over.
  auto linkNotify = [&byId](Neuron* n, const std::vector<NotifyRef>& refs) {
    for (const NotifyRef& ref : refs) {
      n->notifyList.push_back(new Kavra::Notify(static_cast<Mediator*>(byId[ref.mediatorId]),
                                                static_cast<Kavra::EVENT_TYPE>(ref.eventType)));
    }
  };
  for (StagedReceptor& s : staged->receptors) {
    Receptor* r = s.receptor.get();
    linkNotify(r, s.notify);
    for (uint64_t id : s.sub) r->subSensorModes.push_back(static_cast<Receptor*>(byId[id]));
    for (uint64_t id : s.super) r->superSensorModes.push_back(static_cast<Receptor*>(byId[id]));
  }
  for (size_t i = 0; i < net.motors.size(); i++) linkNotify(net.motors[i], staged->motorNotify[i]);
  for (size_t i = 0; i < staged->mediators.size(); i++) {
    Mediator* m = staged->mediators[i].mediator.get();
    linkNotify(m, staged->mediators[i].notify);
    m->cause = parts[i].cause;
    m->response = static_cast<Motor*>(parts[i].response);
    m->effect = parts[i].effect;
  }
  for (size_t i = 0; i < staged->events.size(); i++) staged->events[i].event->neuron = eventNeurons[i];

  uint64_t nextId = 0;
  for (const auto& entry : byId) {
    // One past every loaded identifier, so later neurons never repeat one.
    if (entry.first >= nextId) nextId = entry.first + 1;
  }
  for (StagedReceptor& s : staged->receptors) net.receptors.push_back(s.receptor.release());
  for (StagedMediator& s : staged->mediators) net.mediators.push_back(s.mediator.release());
  for (StagedEvent& s : staged->events) net.learningEvents[s.list].push_back(s.event.release());
  net.nextNeuronId = nextId;
  net.rebuildNeuronIndex();
  return true;
}

// A goal must name a receptor, an existing mode and, with a response, the
// motor of that response: the goal checks write through them every cycle.
bool homeostatUsable(const Kavra& net, const Homeostat& h, int needIndex) {
  if (h.needIndex != needIndex) return false;
  for (const Homeostat::Goal& goal : h.goals) {
    if (goal.receptor == NULL || static_cast<const Neuron*>(goal.receptor)->type != RECEPTOR)
      return false;
    if (!net.isSensorMode(goal.sensorMode)) return false;
    if (static_cast<int>(goal.sensors.size()) != net.numSensors) return false;
    if (goal.response == NULL_RESPONSE) {
      if (goal.motor != NULL) return false;
    } else if (goal.response < 0 || goal.response >= net.numResponses ||
               goal.motor != net.motors[goal.response]) {
      return false;
    }
  }
  return true;
}

void readHomeostats(Reader& in, Kavra& net) {
  for (int i = 0; i < net.numNeeds && in.ok(); i++) {
    Homeostat* h = net.homeostats[i];
    in.expect(h->load(in.file()) && homeostatUsable(net, *h, i));
  }
}

// Each tree must hold exactly the receptors of its mode, each once, under a
// pattern equal to the receptor's centroid: the sense phase fires the
// clients it finds, and deleting a receptor removes its pattern by centroid.
bool treesMatchReceptors(const Kavra& net) {
  std::unordered_set<const Neuron*> seen;
  seen.reserve(net.receptors.size());
  std::vector<RDtree::RDnode*> pending;
  for (size_t mode = 0; mode < net.centroidTrees.size(); mode++) {
    if (net.centroidTrees[mode]->root != NULL) pending.push_back(net.centroidTrees[mode]->root);
    while (!pending.empty()) {
      RDtree::RDnode* node = pending.back();
      pending.pop_back();
      for (RDtree::RDnode* c = node->firstChild; c != NULL; c = c->nextSibling) pending.push_back(c);
      const Neuron* client = static_cast<const Neuron*>(node->client);
      if (client == NULL || client->type != RECEPTOR || !seen.insert(client).second) return false;
      const Receptor* r = static_cast<const Receptor*>(client);
      const std::vector<float>* pattern = static_cast<const std::vector<float>*>(node->pattern);
      if (r->sensorMode != static_cast<int>(mode) || pattern == NULL ||
          pattern->size() != r->centroid.size() ||
          memcmp(pattern->data(), r->centroid.data(), pattern->size() * sizeof(float)) != 0) {
        return false;
      }
    }
  }
  return seen.size() == net.receptors.size();
}

void readTrees(Reader& in, Kavra& net) {
  int32_t count = in.Count();
  if (!in.expect(count == static_cast<int32_t>(net.sensorModes.size()))) return;
  for (int32_t i = 0; i < count && in.ok(); i++) {
    RDtree* rdTree = new RDtree(Receptor::patternDistance, Receptor::deletePattern);
    KAVRA_ASSERT(rdTree != NULL);
    net.centroidTrees.push_back(rdTree);
    in.expect(rdTree->load(in.file(), &net, Receptor::loadPattern, Receptor::loadClient));
  }
  if (in.ok()) in.expect(treesMatchReceptors(net));
}

// Reads everything after the format number into `net`, a fresh network.
// False when the file is truncated or any part of it is unusable.
bool readNetwork(Reader& in, Kavra& net) {
  in.skipBanner();
  readParameters(in, net);
  readTables(in, net);
  int32_t numSensors = in.Int();
  int32_t numResponses = in.Int();
  int32_t numNeeds = in.Int();
  RANDOM randomSeed = in.Ulong();
  if (!in.ok() || !countsFit(in, numSensors, numResponses, numNeeds)) return false;
  net.initNet(numSensors, numResponses, numNeeds, randomSeed);

  readSensorModes(in, net);
  in.expect(in.ok() && net.randomizer.RAND_LOAD(in.file()));
  for (int i = 0; i < net.numSensors && in.ok(); i++) net.sensors[i] = in.Float();
  net.response = in.Int();
  // The last response chosen: 0 in a network without responses.
  in.expect(net.numResponses == 0 ? net.response == 0
                                  : net.response >= 0 && net.response < net.numResponses);
#if KAVRA_EDITION == 50
  int32_t inhibitors = in.Count();
  std::vector<bool> inhibited(net.numResponses, false);
  for (int32_t i = 0; i < inhibitors && in.ok(); i++) {
    int32_t r = in.Int();
    if (!in.expect(r >= 0 && r < net.numResponses && !inhibited[r])) break;
    inhibited[r] = true;
    net.responseInhibitors.push_back(r);
  }
#endif
  net.eventClock = in.U64();

  Staged staged;
  readLearningEvents(in, net, &staged);
  readReceptors(in, net, &staged);
  readMotors(in, net, &staged);
  readMediators(in, net, &staged);
  if (!in.ok() || !linkNeurons(net, &staged)) return false;

  readHomeostats(in, net);
  readTrees(in, net);
  return in.ok() && !ferror(in.file());
}

// ---------------------------------------------------------------- swapping

void bindToNetwork(Kavra& net) {
  auto bind = [&net](Neuron* n) {
    n->kavra = &net;
    n->goals.kavra = &net;
  };
  for (Receptor* r : net.receptors) bind(r);
  for (Motor* m : net.motors) bind(m);
  for (Mediator* m : net.mediators) bind(m);
  for (Homeostat* h : net.homeostats) h->kavra = &net;
}

// Exchanges the whole state of two networks, member by member (every member
// of Kavra is listed here), and points each network's neurons and
// homeostats back at their new owner.
void swapNetworks(Kavra& a, Kavra& b) {
  using std::swap;
#if KAVRA_EDITION == 50
  swap(a.MIN_ENABLEMENT, b.MIN_ENABLEMENT);
  swap(a.INITIAL_ENABLEMENT, b.INITIAL_ENABLEMENT);
  swap(a.DRIVE_ATTENUATION, b.DRIVE_ATTENUATION);
  swap(a.ENABLEMENT_DECREASE_VELOCITY, b.ENABLEMENT_DECREASE_VELOCITY);
  swap(a.ENABLEMENT_INCREASE_VELOCITY, b.ENABLEMENT_INCREASE_VELOCITY);
  swap(a.FIRING_STRENGTH_LEARNING_DAMPER, b.FIRING_STRENGTH_LEARNING_DAMPER);
  swap(a.UTILITY_ASYMPTOTE, b.UTILITY_ASYMPTOTE);
  swap(a.RESIDUAL_RESPONSE_RANDOMNESS, b.RESIDUAL_RESPONSE_RANDOMNESS);
#else
  swap(a.MIN_ENABLEMENT, b.MIN_ENABLEMENT);
  swap(a.INITIAL_ENABLEMENT, b.INITIAL_ENABLEMENT);
  swap(a.DRIVE_ATTENUATION, b.DRIVE_ATTENUATION);
  swap(a.FIRING_STRENGTH_LEARNING_DAMPER, b.FIRING_STRENGTH_LEARNING_DAMPER);
  swap(a.LEARNING_DECREASE_VELOCITY, b.LEARNING_DECREASE_VELOCITY);
  swap(a.LEARNING_INCREASE_VELOCITY, b.LEARNING_INCREASE_VELOCITY);
  swap(a.RESPONSE_RANDOMNESS, b.RESPONSE_RANDOMNESS);
  swap(a.UTILITY_ASYMPTOTE, b.UTILITY_ASYMPTOTE);
#endif
  swap(a.DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL, b.DEFAULT_MAX_LEARNING_EFFECT_EVENT_INTERVAL);
  swap(a.DEFAULT_NUM_EFFECT_EVENT_INTERVALS, b.DEFAULT_NUM_EFFECT_EVENT_INTERVALS);
  swap(a.MAX_MEDIATORS, b.MAX_MEDIATORS);
  swap(a.MAX_MEDIATOR_LEVEL, b.MAX_MEDIATOR_LEVEL);
  swap(a.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL, b.MAX_RESPONSE_EQUIPPED_MEDIATOR_LEVEL);
  swap(a.MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL, b.MIN_RESPONSE_UNEQUIPPED_MEDIATOR_LEVEL);
#if KAVRA_EDITION != 50
  swap(a.SENSOR_RESOLUTION, b.SENSOR_RESOLUTION);
  swap(a.LEARN_MEDIATOR_GOAL_VALUE_MIN_LEVEL, b.LEARN_MEDIATOR_GOAL_VALUE_MIN_LEVEL);
  swap(a.LEARN_RECEPTOR_GOAL_VALUE, b.LEARN_RECEPTOR_GOAL_VALUE);
#endif
  swap(a.sensors, b.sensors);
  swap(a.numSensors, b.numSensors);
  swap(a.sensorModes, b.sensorModes);
  swap(a.centroidTrees, b.centroidTrees);
  swap(a.response, b.response);
  swap(a.numResponses, b.numResponses);
  swap(a.responsePotentials, b.responsePotentials);
  swap(a.responseOverride, b.responseOverride);
#if KAVRA_EDITION != 50
  swap(a.responseOverridePotential, b.responseOverridePotential);
#endif
  swap(a.numNeeds, b.numNeeds);
  swap(a.homeostats, b.homeostats);
  swap(a.effectEventIntervals, b.effectEventIntervals);
  swap(a.effectEventIntervalWeights, b.effectEventIntervalWeights);
  swap(a.maxLearningEffectEventIntervals, b.maxLearningEffectEventIntervals);
  swap(a.pendingCauseFirings, b.pendingCauseFirings);
  swap(a.motiveNormaliser, b.motiveNormaliser);
  swap(a.nextNeuronId, b.nextNeuronId);
  swap(a.eventClock, b.eventClock);
  swap(a.learningEvents, b.learningEvents);
  swap(a.generalizationEvents, b.generalizationEvents);
  swap(a.randomSeed, b.randomSeed);
  swap(a.randomizer, b.randomizer);
  swap(a.receptors, b.receptors);
  swap(a.motors, b.motors);
  swap(a.mediators, b.mediators);
#if KAVRA_EDITION == 50
  swap(a.responseInhibitors, b.responseInhibitors);
  swap(a.responseRandomness, b.responseRandomness);
#endif
  swap(a.neuronIndex, b.neuronIndex);
  bindToNetwork(a);
  bindToNetwork(b);
}

// ------------------------------------------------------------ named files

FILE* openForWriting(const char* path) {
#if KAVRA_EDITION == 50
  return fopen(path, "w");
#else
  return myfopenWrite(path);
#endif
}

FILE* openForReading(const char* path) {
#if KAVRA_EDITION == 50
  return fopen(path, "r");
#else
  return myfopenRead(path);
#endif
}

// Creates a new file beside `path` for the network to be written to,
// with the mode of the file it replaces (if any). -1 when none can be made.
int createTemporary(const std::string& path, const struct stat* replaced, std::string* tempPath) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; attempt++) {
    *tempPath = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    int fd = open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (replaced != NULL) fchmod(fd, replaced->st_mode & 07777);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

// ---------------------------------------------------------------- Kavra

bool Kavra::save(FILE* fp) {
  if (fp == NULL || !savable(*this)) return false;
  Writer out(fp);
  out.Int(kFormat);
  writeBanner(out);
  writeParameters(out, *this);

  for (const std::vector<uint64_t>& row : effectEventIntervals) {
    out.Count(row.size());
    for (uint64_t interval : row) out.U64(interval);
  }
  for (const std::vector<double>& row : effectEventIntervalWeights) {
    for (double weight : row) out.Double(weight);
  }
  for (uint64_t interval : maxLearningEffectEventIntervals) out.U64(interval);

  out.Int(numSensors);
  out.Int(numResponses);
  out.Int(numNeeds);
  out.Ulong(randomSeed);

  out.Count(sensorModes.size());
  for (const SensorMode* mode : sensorModes) {
    out.Int(mode->mode);
    out.Count(mode->mask.size());
    for (bool flag : mode->mask) out.Bool(flag);
    out.Float(mode->resolution);
    out.Count(mode->subsets.size());
    for (int s : mode->subsets) out.Int(s);
    out.Count(mode->supersets.size());
    for (int s : mode->supersets) out.Int(s);
  }

  out.check(randomizer.RAND_SAVE(fp));
  for (float v : sensors) out.Float(v);
  out.Int(response);
#if KAVRA_EDITION == 50
  out.Count(responseInhibitors.size());
  for (int r : responseInhibitors) out.Int(r);
#endif
  out.U64(eventClock);

  for (const std::vector<LearningEvent*>& list : learningEvents) {
    out.Count(list.size());
    for (const LearningEvent* event : list) {
      out.U64(event->neuron->id);
      out.Double(event->firingStrength);
      out.U64(event->begin);
      out.U64(event->end);
      out.Double(event->probability);
#if KAVRA_EDITION != 50
      out.Values(event->needs);
#endif
    }
  }

  out.Count(receptors.size());
  for (const Receptor* r : receptors) writeReceptor(out, *r);
  for (const Motor* m : motors) writeMotor(out, *m);
  out.Count(mediators.size());
  for (const Mediator* m : mediators) writeMediator(out, *m);
  for (Homeostat* h : homeostats) out.check(h->save(fp));

  out.Count(centroidTrees.size());
  for (RDtree* tree : centroidTrees) tree->save(fp, Receptor::savePattern, Receptor::saveClient);

  // Buffered writes fail late: only the flush tells whether all arrived.
  out.check(fflush(fp) == 0 && !ferror(fp));
  return out.ok();
}

bool Kavra::save(const char* filename) {
  if (filename == NULL) return false;
  struct stat st;
  bool exists = stat(filename, &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a pipe is not replaced; the network is written to it.
    FILE* fp = openForWriting(filename);
    if (fp == NULL) return false;
    bool ok = save(fp);
    if (fclose(fp) != 0) ok = false;
    return ok;
  }

  // The network goes to a new file beside the old one, which is replaced
  // only once the whole network is on disk: a failed save never leaves a
  // truncated file in place of a good one.
  std::string target(filename);
  if (exists) {
    char* real = realpath(filename, NULL);  // replace the file a link names
    if (real == NULL) return false;
    target = real;
    free(real);
  }
  std::string tempPath;
  int fd = createTemporary(target, exists ? &st : NULL, &tempPath);
  if (fd < 0) return false;
#if KAVRA_EDITION == 50
  FILE* fp = fdopen(fd, "w");
#else
  FILE* fp = fdopen(fd, "wb");
#endif
  if (fp == NULL) {
    close(fd);
    unlink(tempPath.c_str());
    return false;
  }
  bool ok = save(fp);
  if (ok && fsync(fd) != 0) ok = false;
  if (fclose(fp) != 0) ok = false;
  if (ok && rename(tempPath.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) unlink(tempPath.c_str());
  return ok;
}

bool Kavra::load(FILE* fp) {
  if (fp == NULL) return false;
  Reader in(fp);
  int32_t format = in.Int();
  if (!in.ok()) return false;
  if (format != kFormat) {
    fprintf(stderr, "File format %d is incompatible with expected format %d\n", format, kFormat);
    return false;
  }
  Kavra loaded;
  if (!readNetwork(in, loaded)) return false;
  swapNetworks(*this, loaded);
  return true;
}

bool Kavra::load(const char* filename) {
  if (filename == NULL) return false;
  FILE* fp = openForReading(filename);
  if (fp == NULL) return false;
  bool ok = load(fp);
  fclose(fp);
  return ok;
}
