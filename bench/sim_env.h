// Small simulated environments that feed a network in benchmarks.
//
// Each environment builds the sensor vector of the current state, sets up
// the network it drives (sensor modes, needs, goals), and applies the
// response the network chose. All randomness comes from a seeded generator
// of the environment's own, so a run is the same for the same seed.
#ifndef KAVRA_BENCH_SIM_ENV_H_
#define KAVRA_BENCH_SIM_ENV_H_

#include <stdint.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "network/kavra.h"

namespace sim {

// splitmix64: small, fast and good enough for an environment's choices.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, n).
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
  bool chance(double p) { return (next() >> 11) * (1.0 / 9007199254740992.0) < p; }

 private:
  uint64_t state_;
};

// Writes `bits` bits of `value` into sensors[first...], least significant
// bit first, as 0.0 or 1.0.
inline void setSensorBits(std::vector<float>& sensors, int first, int bits,
                          unsigned value) {
  for (int i = 0; i < bits; i++) {
    sensors[first + i] = (value & 1u) ? 1.0f : 0.0f;
    value >>= 1;
  }
}

// A creature on a walled square grid with mushrooms (food) and pools
// (water). It senses whether the cells ahead, to its right and to its left
// are open, then the terrain and the object ahead: 11 sensors. Responses:
// wait, forward, right, left, eat, drink. Eating a mushroom ahead or
// drinking at a pool ahead meets a goal of the network; the eaten mushroom
// grows again elsewhere. Both needs rise a little every step.
class GridWorld {
 public:
  enum Response { WAIT = 0, FORWARD, RIGHT, LEFT, EAT, DRINK, NUM_RESPONSES };
  enum Need { HUNGER = 0, THIRST, NUM_NEEDS };
  static constexpr int NUM_SENSORS = 11;
  // Terrain codes (3 bits) and object codes (5 bits).
  static constexpr unsigned PLATFORM = 0, WALL = 1;
  static constexpr unsigned MUSHROOM = 26, POOL = 27, EMPTY = 29;

  explicit GridWorld(uint64_t seed, int size = 10)
      : size_(size), rng_(seed), cells_(size * size, EMPTY),
        terrain_(size * size, PLATFORM), sensors_(NUM_SENSORS, 0.0f) {
    for (int i = 0; i < size_; i++) {
      setWall(i, 0);
      setWall(i, size_ - 1);
      setWall(0, i);
      setWall(size_ - 1, i);
    }
    // Two short inner walls, lettered as landmarks.
    for (int i = 2; i < size_ / 2; i++) setWall(i, size_ / 3);
    for (int j = size_ / 2; j < size_ - 2; j++) setWall(2 * size_ / 3, j);
    for (int i = 0; i < 3; i++) placeFree(MUSHROOM);
    for (int i = 0; i < 2; i++) placeFree(POOL);
    x_ = 1;
    z_ = 1;
    heading_ = 1;
  }

  // Modes {all}, {three open flags}, {terrain and object}; one goal per
  // need, met by eating at a mushroom and drinking at a pool.
  void setUp(Kavra& k) {
    std::vector<bool> all(NUM_SENSORS, true), open(NUM_SENSORS, false),
        ahead(NUM_SENSORS, false);
    for (int i = 0; i < 3; i++) open[i] = true;
    for (int i = 3; i < NUM_SENSORS; i++) ahead[i] = true;
    k.addSensorMode(all, 0.0f);
    k.addSensorMode(open, 0.0f);
    k.addSensorMode(ahead, 0.0f);
    std::vector<float> food(NUM_SENSORS, 0.0f), water(NUM_SENSORS, 0.0f);
    setSensorBits(food, 6, 5, MUSHROOM);
    setSensorBits(water, 6, 5, POOL);
    k.addGoal(HUNGER, food, 2, EAT, 1.0);
    k.addGoal(THIRST, water, 2, DRINK, 1.0);
    k.setNeed(HUNGER, 1.0);
    k.setNeed(THIRST, 1.0);
  }

  std::vector<float>& sense() {
    sensors_[0] = open(heading_) ? 1.0f : 0.0f;
    sensors_[1] = open((heading_ + 1) % 4) ? 1.0f : 0.0f;
    sensors_[2] = open((heading_ + 3) % 4) ? 1.0f : 0.0f;
    int ax = x_ + dx(heading_), az = z_ + dz(heading_);
    setSensorBits(sensors_, 3, 3, terrain_[index(ax, az)]);
    setSensorBits(sensors_, 6, 5, cells_[index(ax, az)]);
    return sensors_;
  }

  // Performs the response; the network's goals have already lowered the
  // needs it met. Needs then rise by a small step.
  void act(Kavra& k, int response) {
    int ax = x_ + dx(heading_), az = z_ + dz(heading_);
    switch (response) {
      case FORWARD:
        if (open(heading_)) {
          x_ = ax;
          z_ = az;
        }
        break;
      case RIGHT:
        heading_ = (heading_ + 1) % 4;
        break;
      case LEFT:
        heading_ = (heading_ + 3) % 4;
        break;
      case EAT:
        if (cells_[index(ax, az)] == MUSHROOM) {
          meals++;
          cells_[index(ax, az)] = EMPTY;
          placeFree(MUSHROOM);
        }
        break;
      case DRINK:
        if (cells_[index(ax, az)] == POOL) drinks++;
        break;
      default:
        break;
    }
    for (int n = 0; n < NUM_NEEDS; n++) {
      k.setNeed(n, std::min(1.0, k.getNeed(n) + 0.01));
    }
  }

  long meals = 0;
  long drinks = 0;

 private:
  static int dx(int h) { return h == 1 ? 1 : (h == 3 ? -1 : 0); }
  static int dz(int h) { return h == 2 ? 1 : (h == 0 ? -1 : 0); }
  int index(int x, int z) const { return z * size_ + x; }
  bool open(int h) const {
    int i = index(x_ + dx(h), z_ + dz(h));
    return terrain_[i] == PLATFORM && cells_[i] == EMPTY;
  }
  void setWall(int x, int z) {
    terrain_[index(x, z)] = WALL;
    cells_[index(x, z)] = static_cast<unsigned>((x * 7 + z * 3) % 26);
  }
  // Puts the object on a random empty platform cell away from the creature.
  void placeFree(unsigned object) {
    for (;;) {
      int x = 1 + rng_.below(size_ - 2), z = 1 + rng_.below(size_ - 2);
      int i = index(x, z);
      if (terrain_[i] == PLATFORM && cells_[i] == EMPTY &&
          !(x == x_ && z == z_)) {
        cells_[i] = object;
        return;
      }
    }
  }

  int size_;
  Rng rng_;
  std::vector<unsigned> cells_;    // object code of each cell
  std::vector<unsigned> terrain_;  // terrain code of each cell
  std::vector<float> sensors_;
  int x_ = 1, z_ = 1, heading_ = 1;
};

// A varied stream of wide sensor vectors from a finite vocabulary, so that
// receptors are created until the vocabulary is covered and mediators keep
// being learned and pruned. The state is a place (one of `places`, shown
// in the first half of the sensors) and an object (one of `objects`, shown
// in the second half); the response moves the place along one of several
// fixed permutations, and the object changes at random. Two objects, each
// with its own response, meet the two needs.
class PatternStream {
 public:
  static constexpr int NUM_RESPONSES = 8;
  static constexpr int NUM_NEEDS = 2;

  PatternStream(int numSensors, uint64_t seed, int places = 48,
                int objects = 12)
      : numSensors_(numSensors), places_(places), objects_(objects),
        rng_(seed), sensors_(numSensors, 0.0f) {
    half_ = numSensors_ / 2;
    Rng shape(seed ^ 0x5EEDULL);
    placeCodes_.resize(places_ * half_);
    for (size_t i = 0; i < placeCodes_.size(); i++) {
      placeCodes_[i] = shape.chance(0.5) ? 1.0f : 0.0f;
    }
    objectCodes_.resize(objects_ * (numSensors_ - half_));
    for (size_t i = 0; i < objectCodes_.size(); i++) {
      objectCodes_[i] = shape.chance(0.5) ? 1.0f : 0.0f;
    }
    moves_.resize(NUM_RESPONSES * places_);
    for (int r = 0; r < NUM_RESPONSES; r++) {
      for (int p = 0; p < places_; p++) {
        moves_[r * places_ + p] = shape.below(places_);
      }
    }
  }

  // Modes {all}, {first half}, {second half}; goals on two objects.
  void setUp(Kavra& k) {
    std::vector<bool> all(numSensors_, true), first(numSensors_, false),
        second(numSensors_, false);
    for (int i = 0; i < numSensors_; i++) (i < half_ ? first : second)[i] = true;
    k.addSensorMode(all, 0.0f);
    k.addSensorMode(first, 0.0f);
    k.addSensorMode(second, 0.0f);
    for (int n = 0; n < NUM_NEEDS; n++) {
      std::vector<float> goal(numSensors_, 0.0f);
      showObject(goal, n + 1);
      k.addGoal(n, goal, 2, NUM_RESPONSES - 1 - n, 1.0);
      k.setNeed(n, 1.0);
    }
  }

  std::vector<float>& sense() {
    for (int i = 0; i < half_; i++) sensors_[i] = placeCodes_[place_ * half_ + i];
    showObject(sensors_, object_);
    return sensors_;
  }

  void act(Kavra& k, int response) {
    if (response < 0 || response >= NUM_RESPONSES) response = 0;
    place_ = rng_.chance(0.05) ? rng_.below(places_)
                               : moves_[response * places_ + place_];
    if (rng_.chance(0.3)) object_ = rng_.below(objects_);
    for (int n = 0; n < NUM_NEEDS; n++) {
      k.setNeed(n, std::min(1.0, k.getNeed(n) + 0.02));
    }
  }

 private:
  void showObject(std::vector<float>& s, int object) const {
    int w = numSensors_ - half_;
    for (int i = 0; i < w; i++) s[half_ + i] = objectCodes_[object * w + i];
  }

  int numSensors_, places_, objects_, half_;
  Rng rng_;
  std::vector<float> sensors_;
  std::vector<float> placeCodes_;
  std::vector<float> objectCodes_;
  std::vector<int> moves_;
  int place_ = 0, object_ = 0;
};

// The benchmark configurations: a network and the environment that feeds
// it, advanced cycle by cycle, with a digest of the responses chosen.
//   0 grid11: GridWorld, MAX_MEDIATORS 200
//   1 wide64: PatternStream of 64 sensors, MAX_MEDIATORS 200
//   2 wide64: the same, MAX_MEDIATORS 1000
//   3 wide64: the same, MAX_MEDIATORS 5000
//   4 wide64: the same, MAX_MEDIATORS 300
//   5 wide64: the same, MAX_MEDIATORS 10000
// The response randomness is 0.1, every other parameter at its default.
class Scenario {
 public:
  static constexpr int kCount = 6;
  struct Config {
    const char* name;
    int maxMediators;
  };
  static const Config& config(int c) {
    static const Config kConfigs[kCount] = {
        {"grid11", 200}, {"wide64", 200},  {"wide64", 1000},
        {"wide64", 5000}, {"wide64", 300}, {"wide64", 10000}};
    return kConfigs[c];
  }

  explicit Scenario(int c) : config_(c) {
    net_.reset(new Kavra());
    net_->MAX_MEDIATORS = config(c).maxMediators;
#if KAVRA_EDITION == 50
    net_->RESIDUAL_RESPONSE_RANDOMNESS = 0.1;
#else
    net_->RESPONSE_RANDOMNESS = 0.1;
#endif
    if (c == 0) {
      grid_.reset(new GridWorld(7));
      net_->initNet(GridWorld::NUM_SENSORS, GridWorld::NUM_RESPONSES,
                    GridWorld::NUM_NEEDS, 11);
      grid_->setUp(*net_);
    } else {
      stream_.reset(new PatternStream(64, 7));
      net_->initNet(64, PatternStream::NUM_RESPONSES, PatternStream::NUM_NEEDS,
                    11);
      stream_->setUp(*net_);
    }
  }

  void step() {
    int r;
    if (grid_) {
      r = net_->cycle(grid_->sense());
      grid_->act(*net_, r);
    } else {
      r = net_->cycle(stream_->sense());
      stream_->act(*net_, r);
    }
    digest_ = (digest_ ^ static_cast<uint64_t>(r)) * 0x100000001B3ULL;
    cycles_++;
  }

  int configIndex() const { return config_; }
  long cycles() const { return cycles_; }
  Kavra& net() { return *net_; }
  // FNV-1a over the responses chosen so far.
  uint64_t digest() const { return digest_; }

 private:
  int config_;
  std::unique_ptr<Kavra> net_;
  std::unique_ptr<GridWorld> grid_;
  std::unique_ptr<PatternStream> stream_;
  long cycles_ = 0;
  uint64_t digest_ = 0xCBF29CE484222325ULL;
};

}  // namespace sim

#endif  // KAVRA_BENCH_SIM_ENV_H_
