// Cost of a network cycle called through the Java binding's entry point
// against the same network cycled directly.
//
// Both paths run a Jozz-shaped network (11 sensors, 6 responses, 2 needs,
// an eating and a drinking goal) in the same small world from the same seed,
// warmed up alike, over the same fixed number of cycles, so they do the same
// network work; the difference is the binding's cost: the handle look-up, the
// array access and the copy into the sensor vector. The JNI path runs in an
// embedded virtual machine with a real Java float array.
#include <benchmark/benchmark.h>
#include <jni.h>
#include <stdio.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "jni/handle_list.h"
#include "jni/java_args.h"
#include "jni/kavra_Kavra.h"
#include "network/kavra.h"

namespace {

const int kSensors = 11;
const int kResponses = 6;
const int kNeeds = 2;
const int kWarmUp = 2000;
const int kCycles = 2000;
const RANDOM kSeed = 4517;
const double kRandomness = 0.2;  // share of random choice: the creature explores

enum Response { WAIT, FORWARD, RIGHT, LEFT, EAT, DRINK };
enum Object { NOTHING, FOOD, WATER };

// A 6 x 6 torus of terrain heights with food and water in a few cells. The
// creature senses the cells ahead, to its right and to its left, and its own
// cell; hunger and thirst grow every step and fall only through the goals.
class World {
 public:
  int x = 0, y = 0, heading = 0;  // heading 0 north, 1 east, 2 south, 3 west
  double hunger = 1.0, thirst = 1.0;

  static Object objectAt(int cx, int cy) {
    cx = (cx + 6) % 6;
    cy = (cy + 6) % 6;
    if ((cx == 1 && cy == 1) || (cx == 4 && cy == 3)) return FOOD;
    if ((cx == 3 && cy == 4) || (cx == 0 && cy == 4)) return WATER;
    return NOTHING;
  }
  static int terrainAt(int cx, int cy) { return ((cx + 6) % 6 + (cy + 6) % 6) % 3; }

  void cellTo(int dir, int* cx, int* cy) const {
    static const int dx[] = {0, 1, 0, -1}, dy[] = {-1, 0, 1, 0};
    *cx = x + dx[dir & 3];
    *cy = y + dy[dir & 3];
  }

  void sense(float* s) const {
    int n = 0;
    for (int turn : {0, 1, 3}) {
      int cx, cy;
      cellTo(heading + turn, &cx, &cy);
      s[n++] = objectAt(cx, cy) * 0.5f;
      s[n++] = terrainAt(cx, cy) * 0.5f;
    }
    s[n++] = objectAt(x, y) * 0.5f;
    s[n++] = terrainAt(x, y) * 0.5f;
    s[n++] = heading / 3.0f;
    s[n++] = static_cast<float>(hunger > 0.5);
    s[n++] = static_cast<float>(thirst > 0.5);
  }

  void act(int response) {
    switch (response) {
      case FORWARD: {
        int cx, cy;
        cellTo(heading, &cx, &cy);
        x = (cx + 6) % 6;
        y = (cy + 6) % 6;
        break;
      }
      case RIGHT: heading = (heading + 1) & 3; break;
      case LEFT: heading = (heading + 3) & 3; break;
      default: break;
    }
  }

  void grow() {
    hunger = std::min(1.0, hunger + 0.02);
    thirst = std::min(1.0, thirst + 0.02);
  }
};

// The goals' pattern: only the object of the creature's own cell counts.
std::vector<bool> hereMask() {
  std::vector<bool> mask(kSensors, false);
  mask[6] = true;
  return mask;
}

std::vector<float> hereIs(Object o) {
  std::vector<float> s(kSensors, 0.0f);
  s[6] = o * 0.5f;
  return s;
}

JavaVM* vm = nullptr;
JNIEnv* env = nullptr;

// One step of the world around a network reached directly.
inline void stepDirect(Kavra* kavra, World* world, std::vector<float>& sensors) {
  world->sense(sensors.data());
  kavra->setNeed(0, world->hunger);
  kavra->setNeed(1, world->thirst);
  world->act(kavra->cycle(sensors));
  world->hunger = kavra->getNeed(0);
  world->thirst = kavra->getNeed(1);
  world->grow();
}

// The same step through the binding's entry points, as a Java caller makes it.
inline void stepJni(jobject self, jint handle, World* world, jfloatArray array,
                    float* buffer) {
  world->sense(buffer);
  env->SetFloatArrayRegion(array, 0, kSensors, buffer);
  Java_kavra_Kavra_setNeed(env, self, handle, 0, world->hunger);
  Java_kavra_Kavra_setNeed(env, self, handle, 1, world->thirst);
  world->act(Java_kavra_Kavra_cycle(env, self, handle, array));
  world->hunger = Java_kavra_Kavra_getNeed(env, self, handle, 0);
  world->thirst = Java_kavra_Kavra_getNeed(env, self, handle, 1);
  world->grow();
}

void prepareDirect(Kavra* kavra) {
  std::vector<bool> all(kSensors, true);
  std::vector<bool> here = hereMask();
  kavra->addSensorMode(all, 0.1f);
  kavra->addSensorMode(here, 0.01f);
  std::vector<float> food = hereIs(FOOD), water = hereIs(WATER);
  kavra->addGoal(0, food, 1, EAT, 1.0);
  kavra->addGoal(1, water, 1, DRINK, 1.0);
}

jbooleanArray javaMask(const std::vector<bool>& mask) {
  jbooleanArray array = env->NewBooleanArray(kSensors);
  jboolean flags[kSensors];
  for (int i = 0; i < kSensors; i++) flags[i] = mask[i] ? JNI_TRUE : JNI_FALSE;
  env->SetBooleanArrayRegion(array, 0, kSensors, flags);
  return array;
}

jfloatArray javaSensors(const std::vector<float>& sensors) {
  jfloatArray array = env->NewFloatArray(kSensors);
  env->SetFloatArrayRegion(array, 0, kSensors, sensors.data());
  return array;
}

void prepareJni(jobject self, jint handle) {
  jbooleanArray all = javaMask(std::vector<bool>(kSensors, true));
  jbooleanArray here = javaMask(hereMask());
  Java_kavra_Kavra_addSensorMode__I_3ZF(env, self, handle, all, 0.1f);
  Java_kavra_Kavra_addSensorMode__I_3ZF(env, self, handle, here, 0.01f);
  jfloatArray food = javaSensors(hereIs(FOOD)), water = javaSensors(hereIs(WATER));
  Java_kavra_Kavra_addGoal__II_3FIID(env, self, handle, 0, food, 1, EAT, 1.0);
  Java_kavra_Kavra_addGoal__II_3FIID(env, self, handle, 1, water, 1, DRINK, 1.0);
  env->DeleteLocalRef(all);
  env->DeleteLocalRef(here);
  env->DeleteLocalRef(food);
  env->DeleteLocalRef(water);
}

// The network of BM_CycleDirect, made from named parameters as Java does.
jint createJni(jobject self) {
  const char* pairs[][2] = {{"NUM_SENSORS", "11"}, {"NUM_RESPONSES", "6"},
                            {"NUM_NEEDS", "2"}, {"RANDOM_SEED", "4517"},
                            {"RESPONSE_RANDOMNESS", "0.2"}};
  const int n = sizeof(pairs) / sizeof(pairs[0]);
  jclass stringClass = env->FindClass("java/lang/String");
  jclass objectClass = env->FindClass("java/lang/Object");
  jobjectArray names = env->NewObjectArray(n, stringClass, nullptr);
  jobjectArray values = env->NewObjectArray(n, objectClass, nullptr);
  for (int i = 0; i < n; i++) {
    jstring name = env->NewStringUTF(pairs[i][0]);
    jstring value = env->NewStringUTF(pairs[i][1]);
    env->SetObjectArrayElement(names, i, name);
    env->SetObjectArrayElement(values, i, value);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(value);
  }
  jint handle =
      Java_kavra_Kavra_createKavraWithParameters(env, self, names, values);
  env->DeleteLocalRef(names);
  env->DeleteLocalRef(values);
  env->DeleteLocalRef(stringClass);
  env->DeleteLocalRef(objectClass);
  return handle;
}

// The state both paths must reach: they do the same network work.
void report(benchmark::State& state, Kavra* kavra, const World& world) {
  state.counters["mediators"] = static_cast<double>(kavra->mediators.size());
  state.counters["receptors"] = static_cast<double>(kavra->receptors.size());
  state.counters["position"] = world.x * 100 + world.y * 10 + world.heading;
}

void BM_CycleDirect(benchmark::State& state) {
  Kavra kavra;
  kavra.RESPONSE_RANDOMNESS = kRandomness;
  kavra.initNet(kSensors, kResponses, kNeeds, kSeed);
  prepareDirect(&kavra);
  World world;
  std::vector<float> sensors(kSensors);
  for (int i = 0; i < kWarmUp; i++) stepDirect(&kavra, &world, sensors);
  for (auto _ : state) stepDirect(&kavra, &world, sensors);
  report(state, &kavra, world);
}

void BM_CycleJni(benchmark::State& state) {
  jclass objectClass = env->FindClass("java/lang/Object");
  jobject self = env->AllocObject(objectClass);
  jint handle = createJni(self);
  prepareJni(self, handle);
  World world;
  jfloatArray array = env->NewFloatArray(kSensors);
  float buffer[kSensors];
  for (int i = 0; i < kWarmUp; i++) stepJni(self, handle, &world, array, buffer);
  for (auto _ : state) stepJni(self, handle, &world, array, buffer);
  report(state, kavra_jni::findNetwork(handle), world);
  Java_kavra_Kavra_dispose(env, self, handle);
  env->DeleteLocalRef(array);
  env->DeleteLocalRef(self);
  env->DeleteLocalRef(objectClass);
}

// Both paths in lockstep, each step timed on its own and the order swapped
// every iteration, so load from other processes falls on both alike.
void BM_CyclePaired(benchmark::State& state) {
  Kavra direct;
  direct.RESPONSE_RANDOMNESS = kRandomness;
  direct.initNet(kSensors, kResponses, kNeeds, kSeed);
  prepareDirect(&direct);
  World directWorld;
  std::vector<float> sensors(kSensors);

  jclass objectClass = env->FindClass("java/lang/Object");
  jobject self = env->AllocObject(objectClass);
  jint handle = createJni(self);
  prepareJni(self, handle);
  World jniWorld;
  jfloatArray array = env->NewFloatArray(kSensors);
  float buffer[kSensors];

  for (int i = 0; i < kWarmUp; i++) {
    stepDirect(&direct, &directWorld, sensors);
    stepJni(self, handle, &jniWorld, array, buffer);
  }
  typedef std::chrono::steady_clock Clock;
  double directNs = 0.0, jniNs = 0.0;
  bool jniFirst = false;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    if (jniFirst) {
      stepJni(self, handle, &jniWorld, array, buffer);
    } else {
      stepDirect(&direct, &directWorld, sensors);
    }
    Clock::time_point t1 = Clock::now();
    if (jniFirst) {
      stepDirect(&direct, &directWorld, sensors);
    } else {
      stepJni(self, handle, &jniWorld, array, buffer);
    }
    Clock::time_point t2 = Clock::now();
    double first = std::chrono::duration<double, std::nano>(t1 - t0).count();
    double second = std::chrono::duration<double, std::nano>(t2 - t1).count();
    directNs += jniFirst ? second : first;
    jniNs += jniFirst ? first : second;
    jniFirst = !jniFirst;
  }
  double n = static_cast<double>(state.iterations());
  state.counters["direct_us"] = directNs / n / 1000.0;
  state.counters["jni_us"] = jniNs / n / 1000.0;
  state.counters["jni_over_direct"] = jniNs / directNs;
  state.counters["same_state"] =
      directWorld.x == jniWorld.x && directWorld.y == jniWorld.y &&
      directWorld.heading == jniWorld.heading &&
      direct.mediators.size() == kavra_jni::findNetwork(handle)->mediators.size();
  Java_kavra_Kavra_dispose(env, self, handle);
  env->DeleteLocalRef(array);
  env->DeleteLocalRef(self);
  env->DeleteLocalRef(objectClass);
}

// What the binding adds to a cycle alone: the handle look-up and the copy of
// the Java array into the reused sensor vector.
void BM_EntryOverhead(benchmark::State& state) {
  jint handle = kavra_jni::addNetwork(new Kavra(kSensors, kResponses, kNeeds, kSeed));
  jfloatArray array = env->NewFloatArray(kSensors);
  std::vector<float> sensors;
  for (auto _ : state) {
    Kavra* k = kavra_jni::findNetwork(handle);
    benchmark::DoNotOptimize(
        kavra_jni::copySensors(env, array, k->numSensors, sensors));
    benchmark::DoNotOptimize(sensors.data());
  }
  kavra_jni::disposeNetwork(handle);
  env->DeleteLocalRef(array);
}

}  // namespace

BENCHMARK(BM_EntryOverhead)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_CyclePaired)->Iterations(kCycles)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CycleDirect)->Iterations(kCycles)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CycleJni)->Iterations(kCycles)->Repetitions(5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  JavaVMInitArgs args;
  args.version = JNI_VERSION_1_8;
  args.nOptions = 0;
  args.options = nullptr;
  args.ignoreUnrecognized = JNI_FALSE;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    fprintf(stderr, "cannot create a Java virtual machine\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
