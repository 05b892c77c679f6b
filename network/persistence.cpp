// Network files: everything needed to continue running a network.
//
// Edition 5.2 writes format 10, binary through the file primitives; edition
// 5.0 writes format 8, one value per line through the text primitives. Both
// hold the same values in the same order (see Kavra::save).
//
// Loading never trusts the file: it reads into a fresh network, checks it
// whole (network_reader.h) and only then swaps the result in, so a file that
// is truncated, of another format or damaged anywhere makes load() return
// false and leaves this network as it was. Saving by name replaces the file
// only once all of the network is on disk (common/file_replace.h).
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <utility>
#include <vector>

#include "common/file_replace.h"
#include "common/fileio.h"
#include "network/homeostat.h"
#include "network/kavra.h"
#include "network/network_reader.h"
#include "network/value_stream.h"

namespace {

typedef Kavra::Neuron Neuron;
typedef Kavra::Receptor Receptor;
typedef Kavra::Motor Motor;
typedef Kavra::Mediator Mediator;
typedef Kavra::Enabling Enabling;
typedef Kavra::EnablingSet EnablingSet;
typedef Kavra::LearningEvent LearningEvent;
typedef Kavra::SensorMode SensorMode;

void writeBanner(ValueWriter& out) {
  char banner[kNetworkFileBannerSize];
  memset(banner, 0, sizeof(banner));
  // "@(#) Kavra format N", put together here so that the library holds no
  // second what-string beside its version banner.
  snprintf(banner, sizeof(banner), "%s(#) Kavra format %d", "@",
           kNetworkFileFormat);
  out.check(myfwriteString(banner, kNetworkFileBannerSize, out.file()) > 0);
}

void writeParameters(ValueWriter& out, const Kavra& net) {
#define KAVRA_WRITE_PARAMETER(type, name, value) out.Write(net.name);
  KAVRA_PARAMETERS(KAVRA_WRITE_PARAMETER)
#undef KAVRA_WRITE_PARAMETER
}

void writeNeuronPart(ValueWriter& out, const Neuron& n) {
  out.U64(n.id);
  out.Int(n.type);
  out.U64(n.creationTime);
  out.Double(n.firingStrength);
  out.Values(n.goals.values);
  if constexpr (edition::kLearnsGoalValues) out.U64(n.goals.updateCount);
  out.Double(n.motive);
  out.Bool(n.instinct);
  out.Count(n.notifyList.size());
  for (const Kavra::Notify* notify : n.notifyList) {
    out.U64(notify->mediator->id);
    out.Int(notify->eventType);
  }
}

void writeEnablings(ValueWriter& out, const EnablingSet& set) {
  out.Count(set.enablings.size());
  for (const Enabling* e : set.enablings) {
    out.Double(e->value);
    out.Double(e->motive);
    out.U64(e->age);
    out.Int(e->timerIndex);
    out.Bool(e->newInSet);
    out.U64(e->causeBegin);
    if constexpr (edition::kLearnsGoalValues) out.Values(e->needs);
  }
}

void writeReceptor(ValueWriter& out, const Receptor& r) {
  writeNeuronPart(out, r);
  out.Int(r.sensorMode);
  for (float v : r.centroid) out.Float(v);
  out.Count(r.subSensorModes.size());
  for (const Receptor* s : r.subSensorModes) out.U64(s->id);
  out.Count(r.superSensorModes.size());
  for (const Receptor* s : r.superSensorModes) out.U64(s->id);
}

void writeMotor(ValueWriter& out, const Motor& m) {
  writeNeuronPart(out, m);
  out.Int(m.response);
}

void writeMediator(ValueWriter& out, const Mediator& m) {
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

// A network's records lie scattered over the heap, and written as they
// are walked they cost a cache miss each, one after another: most of a
// save's time for a network not in the cache. While one neuron is written,
// the loops below therefore ask for the records of the next few, a level
// further the nearer a neuron is (its record, then what that points to,
// then what that points to in turn), so that the misses overlap with the
// writing and with each other. The requests read and change nothing.
inline void prefetch(const void* p) {
  __builtin_prefetch(p, 0, 3);
  // A loop of nothing but prefetches counts as one without effect, which
  // the optimiser drops; an asm statement, even an empty one, it keeps.
  asm volatile("" : : "r"(p));
}

template <typename T>
void prefetchRecord(const T* r) {
  const char* p = reinterpret_cast<const char*>(r);
  for (size_t at = 0; at < sizeof(T); at += 64) prefetch(p + at);
}

template <typename T>
void prefetchArray(const std::vector<T>& v) {
  if (!v.empty()) prefetch(v.data());
}

// What a neuron's record points to, and what that points to.
void prefetchParts(const Neuron& n) {
  prefetchArray(n.goals.values.values);
  prefetchArray(n.notifyList);
}
void prefetchPartsOfParts(const Neuron& n) {
  for (const Kavra::Notify* notify : n.notifyList) prefetch(notify);
}
void prefetchParts(const Receptor& r) {
  prefetchParts(static_cast<const Neuron&>(r));
  prefetchArray(r.centroid);
  prefetchArray(r.subSensorModes);
  prefetchArray(r.superSensorModes);
}
void prefetchPartsOfParts(const Receptor& r) {
  prefetchPartsOfParts(static_cast<const Neuron&>(r));
  for (const Receptor* s : r.subSensorModes) prefetch(s);
  for (const Receptor* s : r.superSensorModes) prefetch(s);
}
void prefetchParts(const Mediator& m) {
  prefetchParts(static_cast<const Neuron&>(m));
  prefetch(m.cause);
  if (m.response != NULL) prefetch(m.response);
  prefetch(m.effect);
  prefetchArray(m.responseEnablings.enablings);
  prefetchArray(m.effectEnablings.enablings);
}
void prefetchPartsOfParts(const Mediator& m) {
  prefetchPartsOfParts(static_cast<const Neuron&>(m));
  for (const Enabling* e : m.responseEnablings.enablings) prefetchRecord(e);
  for (const Enabling* e : m.effectEnablings.enablings) prefetchRecord(e);
}
// The last level: the mediators named by the notify entries.
void prefetchNotified(const Neuron& n) {
  for (const Kavra::Notify* notify : n.notifyList) prefetch(notify->mediator);
}

// Writes every neuron of `list` with `write`, asking for the records of
// the neurons ahead as it goes.
template <typename T, typename Write>
void writeAll(const std::vector<T*>& list, Write write) {
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < 8; i++) prefetchRecord(list[i]);
  for (size_t i = 0; i < n && i < 4; i++) prefetchParts(*list[i]);
  for (size_t i = 0; i < n && i < 2; i++) prefetchPartsOfParts(*list[i]);
  if (n > 0) prefetchNotified(*list[0]);
  for (size_t i = 0; i < n; i++) {
    if (i + 8 < n) prefetchRecord(list[i + 8]);
    if (i + 4 < n) prefetchParts(*list[i + 4]);
    if (i + 2 < n) prefetchPartsOfParts(*list[i + 2]);
    if (i + 1 < n) prefetchNotified(*list[i + 1]);
    write(*list[i]);
  }
}

// The receptor trees: their nodes (a walk, each node asked for as soon as
// it is known), then the patterns, then the patterns' values.
void prefetchTrees(const Kavra& net) {
  std::vector<const RDtree::RDnode*> nodes;
  std::vector<const RDtree::RDnode*> pending;
  for (const RDtree* tree : net.centroidTrees) {
    if (tree->root != NULL) pending.push_back(tree->root);
  }
  while (!pending.empty()) {
    const RDtree::RDnode* node = pending.back();
    pending.pop_back();
    nodes.push_back(node);
    prefetch(node->pattern);
    for (const RDtree::RDnode* c = node->firstChild; c != NULL; c = c->nextSibling) {
      prefetch(c);
      pending.push_back(c);
    }
  }
  for (const RDtree::RDnode* node : nodes) {
    if (node->pattern != NULL) {
      prefetchArray(*static_cast<const std::vector<Kavra::SENSOR>*>(node->pattern));
    }
  }
}

// The file has no lengths for several tables and lists; they are implied by
// the counts and the levels. A network whose members disagree with them (no
// net built, or tables resized by hand out of step) cannot be written in a
// form that loads back.
bool savable(const Kavra& net) {
  if (net.numSensors <= 0 || net.numResponses < 0 || net.numNeeds <= 0)
    return false;
  if (static_cast<int>(net.sensors.size()) != net.numSensors) return false;
  if (static_cast<int>(net.motors.size()) != net.numResponses) return false;
  if (static_cast<int>(net.homeostats.size()) != net.numNeeds) return false;
  if (net.centroidTrees.size() != net.sensorModes.size()) return false;
  if (net.MAX_MEDIATOR_LEVEL < 0) return false;
  size_t levels = static_cast<size_t>(net.MAX_MEDIATOR_LEVEL) + 1;
  if (net.effectEventIntervals.size() != levels ||
      net.effectEventIntervalWeights.size() != levels ||
      net.maxLearningEffectEventIntervals.size() != levels ||
      net.learningEvents.size() != levels) {
    return false;
  }
  for (size_t level = 0; level < levels; level++) {
    if (net.effectEventIntervalWeights[level].size() !=
        net.effectEventIntervals[level].size())
      return false;
  }
  return true;
}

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

// Exchanges the states of two networks whole and points each network's
// neurons and homeostats back at their new owner. Each network keeps its own
// working storage, which is not state.
void swapNetworks(Kavra& a, Kavra& b) {
  std::swap(static_cast<KavraState&>(a), static_cast<KavraState&>(b));
  bindToNetwork(a);
  bindToNetwork(b);
}

}  // namespace

bool Kavra::save(FILE* fp) {
  if (fp == NULL || !savable(*this)) return false;
  ValueWriter out(fp);
  out.Int(kNetworkFileFormat);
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
  if constexpr (edition::kResponseInhibitors) {
    out.Count(responseInhibitors.size());
    for (int r : responseInhibitors) out.Int(r);
  }
  out.U64(eventClock);

  for (const std::vector<LearningEvent*>& list : learningEvents) {
    out.Count(list.size());
    for (const LearningEvent* event : list) {
      out.U64(event->neuron->id);
      out.Double(event->firingStrength);
      out.U64(event->begin);
      out.U64(event->end);
      out.Double(event->probability);
      if constexpr (edition::kLearnsGoalValues) out.Values(event->needs);
    }
  }

  out.Count(receptors.size());
  writeAll(receptors, [&out](const Receptor& r) { writeReceptor(out, r); });
  for (const Motor* m : motors) writeMotor(out, *m);
  out.Count(mediators.size());
  const std::vector<const Mediator*> inOrder(mediators.begin(), mediators.end());
  writeAll(inOrder, [&out](const Mediator& m) { writeMediator(out, m); });
  for (Homeostat* h : homeostats) out.check(h->save(fp));

  out.Count(centroidTrees.size());
  prefetchTrees(*this);
  for (RDtree* tree : centroidTrees)
    tree->save(fp, Receptor::savePattern, Receptor::saveClient);

  // Buffered writes fail late: only the flush tells whether all arrived.
  out.check(fflush(fp) == 0 && !ferror(fp));
  return out.ok();
}

bool Kavra::save(const char* filename) {
  return replaceFile(filename, edition::kRecordWriteMode,
                     [this](FILE* fp) { return save(fp); });
}

bool Kavra::load(FILE* fp) {
  if (fp == NULL) return false;
  ValueReader in(fp);
  int32_t format = in.Int();
  if (!in.ok()) return false;
  if (format != kNetworkFileFormat) {
    fprintf(stderr, "File format %d is incompatible with expected format %d\n",
            format, kNetworkFileFormat);
    return false;
  }
  Kavra loaded;
  if (!readNetwork(in, loaded)) return false;
  swapNetworks(*this, loaded);
  resetSelection();  // its table was of the mediators now in `loaded`
  return true;
}

bool Kavra::load(const char* filename) {
  if (filename == NULL) return false;
  FILE* fp = openRecordFileRead(filename);
  if (fp == NULL) return false;
  bool ok = load(fp);
  fclose(fp);
  return ok;
}
