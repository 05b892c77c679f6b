// Sensing: sensor modes, masking, the receptor look-up in each mode's
// search tree, the sense phase with its linking of receptors across modes,
// and the pattern callbacks of the trees.
#include <stdint.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/fileio.h"
#include "network/homeostat.h"
#include "network/kavra.h"
#include "network/negligible.h"

namespace {

typedef Kavra::SENSOR SENSOR;

// Every sensor flagged in `a` is flagged in `b`, compared over a's length;
// a flag that `b` lacks counts as not flagged.
bool maskIsSubset(const std::vector<bool>& a, const std::vector<bool>& b) {
  for (size_t i = 0; i < a.size(); i++) {
    if (a[i] && !(i < b.size() && b[i])) return false;
  }
  return true;
}

bool containsIndex(const std::vector<int>& list, int value) {
  for (size_t i = 0; i < list.size(); i++) {
    if (list[i] == value) return true;
  }
  return false;
}

// Links always point to strictly larger (subsets) or smaller (supersets)
// masks, so a chain is never longer than the number of modes; the depth
// bound only matters for links read from a damaged file.
bool transitive(const Kavra::SensorMode* x, int e,
                const std::vector<Kavra::SensorMode*>& modes, bool sub,
                size_t depth) {
  if (depth > modes.size()) return false;
  if (e < 0 || e >= (int)modes.size()) return false;
  const std::vector<int>& links = sub ? x->subsets : x->supersets;
  for (size_t i = 0; i < links.size(); i++) {
    int j = links[i];
    if (j < 0 || j >= (int)modes.size()) continue;
    const Kavra::SensorMode* t = modes[j];
    bool implied = sub ? maskIsSubset(t->mask, modes[e]->mask)
                       : maskIsSubset(modes[e]->mask, t->mask);
    if (implied) return true;
    if (transitive(t, e, modes, sub, depth + 1)) return true;
  }
  return false;
}

// out = sensors with every position outside the mode's mask set to 0.
// `out` may be `sensors` itself.
void maskSensors(const Kavra::SensorMode* mode,
                 const std::vector<SENSOR>& sensors, std::vector<SENSOR>& out) {
  size_t n = sensors.size();
  if (&out != &sensors) out.resize(n);
  for (size_t i = 0; i < n; i++) {
    bool in = mode != NULL && i < mode->mask.size() && mode->mask[i];
    out[i] = in ? sensors[i] : 0.0f;
  }
}

}  // namespace

// ---- Sensor modes. ----

bool Kavra::SensorMode::subTransitive(int e,
                                      std::vector<SensorMode*>* sensorModes) {
  return transitive(this, e, *sensorModes, true, 0);
}

bool Kavra::SensorMode::superTransitive(
    int e, std::vector<SensorMode*>* sensorModes) {
  return transitive(this, e, *sensorModes, false, 0);
}

bool Kavra::SensorMode::isSubset(const SensorMode& other) const {
  return maskIsSubset(mask, other.mask);
}

bool Kavra::SensorMode::isSubset(const std::vector<bool>& otherMask) const {
  return maskIsSubset(mask, otherMask);
}

int Kavra::addSensorMode(std::vector<bool>& mask, SENSOR resolution) {
  if (!receptors.empty()) return -1;
  // A mode masks every sensor vector flag by flag; a mask of another length
  // would relate to the other modes by its first flags alone, and no network
  // file holds one.
  if (static_cast<int>(mask.size()) != numSensors) return -1;
  if constexpr (edition::kMergesIdenticalModes) {
    for (size_t i = 0; i < sensorModes.size(); i++) {
      if (sensorModes[i]->mask == mask &&
          sensorModes[i]->resolution == resolution) {
        return static_cast<int>(i);
      }
    }
  }
  SensorMode* mode = new SensorMode();
  mode->mask = mask;
  mode->resolution = resolution;
  int n = static_cast<int>(sensorModes.size());
  mode->mode = n;

  for (int e = 0; e < n; e++) {
    SensorMode* other = sensorModes[e];
    bool differ = other->mask != mask;
    if (!differ) continue;
    if (maskIsSubset(mask, other->mask)) {
      if (!mode->subTransitive(e, &sensorModes)) {
        mode->subsets.push_back(e);
        other->supersets.push_back(n);
      }
    } else if (maskIsSubset(other->mask, mask)) {
      if (!mode->superTransitive(e, &sensorModes)) {
        mode->supersets.push_back(e);
        other->subsets.push_back(n);
      }
    }
  }

  sensorModes.push_back(mode);
  RDtree* t = new RDtree(Receptor::patternDistance, Receptor::deletePattern);
  KAVRA_ASSERT(t != NULL);
  centroidTrees.push_back(t);
  return n;
}

int Kavra::addSensorMode(std::vector<bool>& mask) {
  return addSensorMode(mask, defaultModeResolution());
}

void Kavra::addDefaultSensorMode() {
  std::vector<bool> all(numSensors > 0 ? numSensors : 0, true);
  addSensorMode(all);
}

#if KAVRA_EDITION != 50  // the binding's mode resolution
bool Kavra::setSensorResolution(SENSOR resolution) {
  if (!receptors.empty()) return false;
  SENSOR_RESOLUTION = resolution;
  return true;
}
#endif

void Kavra::applySensorMode(std::vector<SENSOR>& sensors,
                            std::vector<SENSOR>& output,
                            SENSOR_MODE sensorMode) {
  if constexpr (edition::kSensingAddsDefaultMode) {
    if (sensorModes.empty()) {
      KAVRA_ASSERT(sensorMode == 0);
      addDefaultSensorMode();
    }
  }
  // A mode index that names no mode masks everything out.
  const SensorMode* mode = isSensorMode(sensorMode) ? sensorModes[sensorMode]
                                                    : NULL;
  maskSensors(mode, sensors, output);
}

void Kavra::applySensorMode(std::vector<SENSOR>& sensors,
                            SENSOR_MODE sensorMode) {
  // Where copying masks add no default mode, masking in place with mode 0
  // does.
  if (!edition::kSensingAddsDefaultMode && sensorModes.empty() &&
      sensorMode == 0) {
    addDefaultSensorMode();
  }
  applySensorMode(sensors, sensors, sensorMode);
}

Kavra::Receptor* Kavra::getCentroidReceptor(std::vector<SENSOR>& sensors,
                                            SENSOR_MODE sensorMode,
                                            float& distance) {
  distance = 0.0f;
  if (sensorMode < 0 || sensorMode >= (int)centroidTrees.size() ||
      centroidTrees[sensorMode] == NULL) {
    return NULL;
  }
  RDtree::RDsearch* found = centroidTrees[sensorMode]->search(&sensors, 1, -1);
  if (found == NULL) return NULL;
  Receptor* receptor = static_cast<Receptor*>(found->node->client);
  float d = found->distance;
  while (found != NULL) {
    RDtree::RDsearch* next = found->next;
    delete found;
    found = next;
  }
  // A node without a client (only a damaged tree file has one) counts as
  // no receptor.
  if (receptor == NULL) return NULL;
  distance = d;
  return receptor;
}

namespace {

// Links r (of mode `mode`) with x when their modes are directly related.
void linkReceptors(const Kavra::SensorMode* mode, Kavra::Receptor* r,
                   Kavra::Receptor* x) {
  if (containsIndex(mode->subsets, x->sensorMode)) {
    r->subSensorModes.push_back(x);
    x->superSensorModes.push_back(r);
  } else if (containsIndex(mode->supersets, x->sensorMode)) {
    r->superSensorModes.push_back(x);
    x->subSensorModes.push_back(r);
  }
}

}  // namespace

void Kavra::sense() {
  if constexpr (!edition::kGoalCheckAfterEachMode) {
    for (size_t i = 0; i < homeostats.size(); i++) homeostats[i]->sensorsUpdate();
  }
  for (size_t i = 0; i < receptors.size(); i++) {
    receptors[i]->firingStrength = 0.0;
  }
  if constexpr (edition::kSensingAddsDefaultMode) {
    if (sensorModes.empty()) addDefaultSensorMode();
  }

  scratch_.senseFound.clear();
  scratch_.senseCreated.clear();
  for (size_t m = 0; m < sensorModes.size(); m++) {
    SensorMode* mode = sensorModes[m];
    maskSensors(mode, sensors, scratch_.senseWork);
    float d = 0.0f;
    Receptor* r = getCentroidReceptor(scratch_.senseWork, (SENSOR_MODE)m, d);
    bool isNew = false;
    if (r == NULL || (d > mode->resolution && d > kNegligibleDistance)) {
      r = newReceptor(scratch_.senseWork, (SENSOR_MODE)m);
      isNew = true;
    }
    if (isNew) {
      for (size_t i = 0; i < scratch_.senseFound.size(); i++) {
        linkReceptors(mode, r, scratch_.senseFound[i]);
      }
    }
    for (size_t i = 0; i < scratch_.senseCreated.size(); i++) {
      linkReceptors(mode, r, scratch_.senseCreated[i]);
    }
    if (isNew) {
      scratch_.senseCreated.push_back(r);
    } else {
      scratch_.senseFound.push_back(r);
    }
    r->firingStrength = 1.0;
    if constexpr (edition::kGoalCheckAfterEachMode) {
      for (size_t i = 0; i < homeostats.size(); i++) {
        homeostats[i]->sensorsUpdate();
      }
    }
    if constexpr (edition::kLearnsGoalValues) r->updateGoalValue();
  }
}

// ---- Receptor distance, goal values and tree callbacks. ----

namespace {

#if defined(__SSE2__)
// The sum of (a[i] - b[i])^2 over i < n, four positions to a lane, when it
// is the sum in order: false when it may not be. Every square is then a
// whole number and the total is below 2^24, so that every partial sum, in
// any order, is a whole number below 2^24, which a float holds exactly.
// (Adding values that are not negative never lowers a rounded sum, so a
// total below 2^24 also shows that no addition rounded.) Sensors are mostly
// 0 and 1, and this takes the chain of dependent additions off the walk of
// the search trees.
bool wholeSquareSum(const float* a, const float* b, size_t n, float& sum) {
  const __m128 limit = _mm_set1_ps(16777216.0f);  // 2^24
  __m128 low = _mm_setzero_ps();
  __m128 high = _mm_setzero_ps();
  __m128 whole = _mm_castsi128_ps(_mm_set1_epi32(-1));
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    __m128 d0 = _mm_sub_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i));
    __m128 d1 = _mm_sub_ps(_mm_loadu_ps(a + i + 4), _mm_loadu_ps(b + i + 4));
    __m128 t0 = _mm_mul_ps(d0, d0);
    __m128 t1 = _mm_mul_ps(d1, d1);
    // A square below 2^24 survives the round trip through an integer
    // exactly when it is whole; NaN and larger squares fail the limit.
    whole = _mm_and_ps(whole, _mm_cmplt_ps(t0, limit));
    whole = _mm_and_ps(whole, _mm_cmplt_ps(t1, limit));
    whole = _mm_and_ps(
        whole, _mm_cmpeq_ps(t0, _mm_cvtepi32_ps(_mm_cvttps_epi32(t0))));
    whole = _mm_and_ps(
        whole, _mm_cmpeq_ps(t1, _mm_cvtepi32_ps(_mm_cvttps_epi32(t1))));
    low = _mm_add_ps(low, t0);
    high = _mm_add_ps(high, t1);
  }
  if (_mm_movemask_ps(whole) != 0xF) return false;
  float lanes[4];
  _mm_storeu_ps(lanes, _mm_add_ps(low, high));
  float total = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
  for (; i < n; i++) {
    float d = a[i] - b[i];
    float t = d * d;
    if (!(t < 16777216.0f) || t != static_cast<float>(static_cast<int32_t>(t))) {
      return false;
    }
    total += t;
  }
  if (!(total < 16777216.0f)) return false;
  sum = total;
  return true;
}
#endif

}  // namespace

float Kavra::Receptor::sensorDistance(const std::vector<SENSOR>* a,
                                      const std::vector<SENSOR>* b) {
#if defined(__SSE2__)
  if (b->size() >= a->size()) {
    float whole;
    if (wholeSquareSum(a->data(), b->data(), a->size(), whole)) return whole;
  }
#endif
  float sum = 0.0f;
  size_t nb = b->size();
  for (size_t i = 0; i < a->size(); i++) {
    float d = (*a)[i] - (i < nb ? (*b)[i] : 0.0f);
    sum += d * d;
  }
  return sum;
}

float Kavra::Receptor::centroidDistance(std::vector<SENSOR>& v) {
  return sensorDistance(&centroid, &v);
}

float Kavra::Receptor::patternDistance(void* a, void* b) {
  return sensorDistance(static_cast<std::vector<SENSOR>*>(a),
                        static_cast<std::vector<SENSOR>*>(b));
}

void Kavra::Receptor::deletePattern(void* pattern) {
  delete static_cast<std::vector<SENSOR>*>(pattern);
}

void Kavra::Receptor::savePattern(void* pattern, FILE* fp) {
  std::vector<SENSOR>* values = static_cast<std::vector<SENSOR>*>(pattern);
  for (size_t i = 0; i < values->size(); i++) myfwriteFloat(&(*values)[i], fp);
}

void* Kavra::Receptor::loadPattern(void* kavra, FILE* fp) {
  int n = static_cast<Kavra*>(kavra)->numSensors;
  if (n < 0) return NULL;
  std::vector<SENSOR>* values = new std::vector<SENSOR>(n, 0.0f);
  for (int i = 0; i < n; i++) {
    if (myfreadFloat(&(*values)[i], fp) != 1) {
      delete values;
      return NULL;
    }
  }
  return values;
}

void Kavra::Receptor::saveClient(void* client, FILE* fp) {
  uint64_t id = client != NULL ? static_cast<Receptor*>(client)->id : NULL_ID;
  myfwriteLongLong(&id, fp);
}

void* Kavra::Receptor::loadClient(void* kavra, FILE* fp) {
  uint64_t id = NULL_ID;
  if (myfreadLongLong(&id, fp) != 1) return NULL;
  Neuron* n = static_cast<Kavra*>(kavra)->findByID(id);
  // Only a receptor can be a tree's client.
  if (n == NULL || n->type != RECEPTOR) return NULL;
  return n;
}
