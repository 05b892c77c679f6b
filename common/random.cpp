/*
 * Produces MT19937 output from a block of 624 words and an index, and keeps older blocks on two
 * parallel stacks. Seeding fills the words and sets the index to 624, so the next draw first goes
 * through nextState, which rewrites the whole block and returns the index to 0. The real-valued
 * draws differ only in how they scale 32-bit outputs. Saving, loading, pushing and cloning all
 * treat words and index as one unit, because either alone does not fix the sequence.
 */
#include "common/random.h"

#include <string.h>

#include <new>

#include "common/fileio.h"
#include "common/kavra_assert.h"

namespace {

const kavra_ulong kMatrixA = 0x9908b0dfUL;
const kavra_ulong kUpperMask = 0x80000000UL;
const kavra_ulong kLowerMask = 0x7fffffffUL;
// Cuts results back to 32 bits where kavra_ulong is wider; the recurrences rely on arithmetic
// modulo 2^32.
const kavra_ulong kWordMask = 0xffffffffUL;

kavra_ulong* newState() { return new (std::nothrow) kavra_ulong[Random::N]; }

}  // namespace

Random::Random() : mti(UNSEEDED) { memset(mt, 0, sizeof(mt)); }

Random::Random(kavra_ulong seed) : Random() { SRAND(seed); }

// The members get defined values first because RAND_CLONE treats its destination as a complete
// generator and clears its stacks.
Random::Random(const Random& other) : mti(UNSEEDED) {
  memset(mt, 0, sizeof(mt));
  other.RAND_CLONE(*this);
}

Random& Random::operator=(const Random& other) {
  if (this != &other) other.RAND_CLONE(*this);
  return *this;
}

Random::~Random() { RAND_CLEAR(); }

void Random::init_genrand(kavra_ulong s) {
  mt[0] = s & kWordMask;
  for (int i = 1; i < N; i++) {
    mt[i] = (1812433253UL * (mt[i - 1] ^ (mt[i - 1] >> 30)) +
             static_cast<kavra_ulong>(i)) & kWordMask;
  }
  mti = N;
}

void Random::init_by_array(const kavra_ulong init_key[], int key_length) {
  init_genrand(19650218UL);
  // An empty key contributes nothing instead of reading past it.
  const bool haveKey = init_key != NULL && key_length > 0;
  int i = 1, j = 0;
  // Runs max(624, key_length) rounds so that each key word is used and each state word is touched.
  // A key of 4 words is cycled 156 times; j wraps on its own, independently of i.
  for (int k = (N > key_length ? N : key_length); k; k--) {
    kavra_ulong key = haveKey ? init_key[j] : 0;
    mt[i] = ((mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1664525UL)) + key +
             static_cast<kavra_ulong>(haveKey ? j : 0)) & kWordMask;
    i++;
    j++;
    if (i >= N) {
      mt[0] = mt[N - 1];
      i = 1;
    }
    if (j >= key_length) j = 0;
  }
  for (int k = N - 1; k; k--) {
    mt[i] = ((mt[i] ^ ((mt[i - 1] ^ (mt[i - 1] >> 30)) * 1566083941UL)) -
             static_cast<kavra_ulong>(i)) & kWordMask;
    i++;
    if (i >= N) {
      mt[0] = mt[N - 1];
      i = 1;
    }
  }
  // Only the top bit of mt[0] enters the recurrence, so setting it guarantees a state that is not
  // all zero, from which the generator could never leave.
  mt[0] = 0x80000000UL;
}

void Random::nextState() {
  if (mti == UNSEEDED) init_genrand(5489UL);
  static const kavra_ulong mag01[2] = {0x0UL, kMatrixA};
  kavra_ulong y;
  int kk;
  for (kk = 0; kk < N - M; kk++) {
    y = (mt[kk] & kUpperMask) | (mt[kk + 1] & kLowerMask);
    mt[kk] = mt[kk + M] ^ (y >> 1) ^ mag01[y & 0x1UL];
  }
  // From kk = 227 on, the word 397 places ahead wraps round to mt[kk - 227], which the first loop
  // has already renewed. The update is in place, so the loops must run in ascending order.
  for (; kk < N - 1; kk++) {
    y = (mt[kk] & kUpperMask) | (mt[kk + 1] & kLowerMask);
    mt[kk] = mt[kk + (M - N)] ^ (y >> 1) ^ mag01[y & 0x1UL];
  }
  y = (mt[N - 1] & kUpperMask) | (mt[0] & kLowerMask);
  mt[N - 1] = mt[M - 1] ^ (y >> 1) ^ mag01[y & 0x1UL];
  mti = 0;
}

long Random::genrand_int31() { return static_cast<long>(genrand_int32() >> 1); }

double Random::genrand_real2() {
  return static_cast<double>(genrand_int32()) * (1.0 / 4294967296.0);
}

double Random::genrand_real3() {
  return (static_cast<double>(genrand_int32()) + 0.5) * (1.0 / 4294967296.0);
}

double Random::genrand_res53() {
  // Takes two draws: 27 bits in a and 26 in b. The largest result is (2^53 - 1) / 2^53, just below
  // 1.
  kavra_ulong a = genrand_int32() >> 5, b = genrand_int32() >> 6;
  return (static_cast<double>(a) * 67108864.0 + static_cast<double>(b)) *
         (1.0 / 9007199254740992.0);
}

bool Random::RAND_SAVE(FILE* fp) { return save_genrand(fp); }

bool Random::RAND_LOAD(FILE* fp) { return load_genrand(fp); }

bool Random::save_genrand(FILE* fp) {
  bool ok = true;
  for (int i = 0; i < N; i++) {
    if (myfwriteLong(&mt[i], fp) <= 0) ok = false;
  }
  int32_t index = mti;
  if (myfwriteInt(&index, fp) <= 0) ok = false;
  return ok;
}

bool Random::load_genrand(FILE* fp) {
  // Reading into a local block is what leaves the generator untouched when a later read falls
  // short.
  kavra_ulong words[N];
  for (int i = 0; i < N; i++) {
    if (myfreadLong(&words[i], fp) != 1) return false;
    words[i] &= kWordMask;
  }
  int32_t index = 0;
  if (myfreadInt(&index, fp) != 1) return false;
  memcpy(mt, words, sizeof(mt));
  mti = (index >= 0 && index <= UNSEEDED) ? index : N;
  return true;
}

void Random::push_genrand() {
  kavra_ulong* mtp = newState();
  KAVRA_ASSERT(mtp != NULL);
  if (mtp == NULL) return;
  memcpy(mtp, mt, sizeof(mt));
  smt.push_back(mtp);
  smti.push_back(mti);
}

void Random::pop_genrand() {
  KAVRA_ASSERT(smt.size() > 0);
  // Without saved states there is nothing to return to; the generator stays.
  if (smt.empty() || smti.empty()) return;
  kavra_ulong* mtp = smt.back();
  memcpy(mt, mtp, sizeof(mt));
  mti = smti.back();
  delete[] mtp;
  smt.pop_back();
  smti.pop_back();
}

void Random::RAND_CLEAR() {
  while (!smt.empty()) RAND_POP();
}

void Random::RAND_CLONE(Random& dst) const {
  if (&dst == this) return;
  // Clearing has to come before the copy, since each pop overwrites dst.mt and dst.mti.
  dst.RAND_CLEAR();
  memcpy(dst.mt, mt, sizeof(mt));
  dst.mti = mti;
  // With room reserved, push_back cannot reallocate and throw while a new block is held only by
  // mtp2.
  dst.smt.reserve(smt.size());
  dst.smti.reserve(smti.size());
  for (size_t i = 0; i < smt.size(); i++) {
    kavra_ulong* mtp2 = newState();
    KAVRA_ASSERT(mtp2 != NULL);
    if (mtp2 == NULL) return;
    memcpy(mtp2, smt[i], sizeof(mt));
    dst.smt.push_back(mtp2);
    dst.smti.push_back(smti[i]);
  }
}

extern "C" double external_rand(Random* r) { return r->RAND_PROB(); }
