// Scalar types whose width differs between the two editions of the library.
//
// kavra_ulong is the library's "unsigned long": the generator's words and
// seeds and the long file primitives use it. Edition 5.2 stores it in 64
// bits, edition 5.0 in 32 bits; its values stay below 2^32 in both.
#ifndef KAVRA_COMMON_KAVRA_TYPES_H_
#define KAVRA_COMMON_KAVRA_TYPES_H_

#include <stdint.h>

#ifndef KAVRA_EDITION
#error "KAVRA_EDITION must be defined (52 or 50)"
#endif

#if KAVRA_EDITION == 50
typedef uint32_t kavra_ulong;
#else
typedef uint64_t kavra_ulong;
#endif

#endif  // KAVRA_COMMON_KAVRA_TYPES_H_
