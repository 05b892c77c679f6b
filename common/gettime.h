// Millisecond clock counting from its first call, which returns 0.
// Edition 5.2 reads the time of day; edition 5.0 the system tick counter.
#ifndef KAVRA_COMMON_GETTIME_H_
#define KAVRA_COMMON_GETTIME_H_

#include <stdint.h>

#include <type_traits>

#include "common/edition.h"

// Signed in edition 5.2, unsigned in 5.0.
typedef std::conditional<edition::kWorldProgram, uint64_t, int64_t>::type
    kavra_millis;

kavra_millis gettime();

#endif  // KAVRA_COMMON_GETTIME_H_
