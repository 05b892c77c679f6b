// Random: the library's MT19937 Mersenne Twister generator with a stack of
// saved states.
//
// The reference routines keep their reference names and constants; the RAND_
// operations are the interface the network and the world use. One change of
// output: a tempered value of 0xFFFFFFFF is returned as 0x7FFFFFFF, so
// RAND_PROB() never returns 1.0. A default-constructed generator is unseeded
// (mti 625) and seeds itself with 5489 at its first draw.
//
// RAND_PUSH saves the current state; RAND_POP returns to the newest saved
// state; RAND_CLEAR pops every saved state, ending in the oldest one.
// Copies are deep: each copy owns its saved states.
//
// One thread per generator; nothing is locked.
#ifndef KAVRA_COMMON_RANDOM_H_
#define KAVRA_COMMON_RANDOM_H_

#include <stdio.h>

#include <vector>

#include "common/kavra_types.h"

class Random {
 public:
  enum { N = 624, M = 397 };
  enum { UNSEEDED = 625 };

  Random();
  explicit Random(kavra_ulong seed);  // Random() then SRAND(seed)
  Random(const Random& other);
  Random& operator=(const Random& other);
  ~Random();

  // Reference routines.
  void init_genrand(kavra_ulong s);
  void init_by_array(const kavra_ulong init_key[], int key_length);
  kavra_ulong genrand_int32();
  long genrand_int31();
  double genrand_real1();  // [0, 1]
  double genrand_real2();  // [0, 1)
  double genrand_real3();  // (0, 1)
  double genrand_res53();  // [0, 1) with 53-bit resolution

  // Seeds with the low 32 bits of `seed`.
  void SRAND(kavra_ulong seed) { init_genrand(seed); }
  kavra_ulong RAND() { return genrand_int32(); }
  double RAND_PROB() { return genrand_real1(); }
  double RAND_INTERVAL(double a, double b) { return RAND_PROB() * (b - a) + a; }
  // No draw when p <= 0; any other p, NaN included, takes one draw.
  bool RAND_CHANCE(double p) {
    if (p <= 0.0) return false;
    return RAND_PROB() <= p;
  }
  // The next output modulo n; for n <= 0 (outside the contract) a draw is
  // still made and 0 is returned.
  int RAND_CHOICE(int n) {
    kavra_ulong r = genrand_int32();
    return n > 0 ? static_cast<int>(r % static_cast<kavra_ulong>(n)) : 0;
  }
  bool RAND_BOOL() { return (genrand_int32() & 1) != 0; }

  // State record: the 624 words through myfwriteLong, then mti through
  // myfwriteInt. Returns true when every value was written.
  bool RAND_SAVE(FILE* fp);
  // Reads a state record. On a short read nothing changes and false is
  // returned. Words are kept to their low 32 bits; an index outside 0..625
  // is taken as 624 (regenerate before the next output). The saved stacks
  // are not touched.
  bool RAND_LOAD(FILE* fp);

  void RAND_PUSH() { push_genrand(); }
  void RAND_POP() { pop_genrand(); }
  void RAND_CLEAR();
  // Makes `dst` an independent copy of this generator, saved states included.
  void RAND_CLONE(Random& dst) const;

  void push_genrand();
  void pop_genrand();
  bool save_genrand(FILE* fp);
  bool load_genrand(FILE* fp);

  kavra_ulong mt[N];
  int mti;
  std::vector<kavra_ulong*> smt;  // saved state copies, owned; top is back()
  std::vector<int> smti;          // saved indexes, parallel to smt

 private:
  void nextState();  // seeds if unseeded, regenerates all words, mti = 0
};

// RAND_PROB of `r`, under its plain name.
extern "C" double external_rand(Random* r);

inline kavra_ulong Random::genrand_int32() {
  // Unsigned compare: any index outside 0..623 regenerates first.
  if (static_cast<unsigned>(mti) >= static_cast<unsigned>(N)) nextState();
  kavra_ulong y = mt[mti++];
  y ^= (y >> 11);
  y ^= (y << 7) & 0x9d2c5680UL;
  y ^= (y << 15) & 0xefc60000UL;
  y ^= (y >> 18);
  y &= 0xffffffffUL;
  return y == 0xffffffffUL ? 0x7fffffffUL : y;
}

inline double Random::genrand_real1() {
  return static_cast<double>(genrand_int32()) * (1.0 / 4294967295.0);
}

#endif  // KAVRA_COMMON_RANDOM_H_
