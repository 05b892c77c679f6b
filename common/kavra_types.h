// Scalar types whose width differs between the two editions of the library.
//
// kavra_ulong is the library's "unsigned long": the generator's words and
// seeds and the long file primitives use it. Edition 5.2 stores it in 64
// bits, edition 5.0 in 32 bits; its values stay below 2^32 in both.
#ifndef KAVRA_COMMON_KAVRA_TYPES_H_
#define KAVRA_COMMON_KAVRA_TYPES_H_

#include <stdint.h>

#include <type_traits>

#include "common/edition.h"

typedef std::conditional<edition::kWorldProgram, uint32_t, uint64_t>::type
    kavra_ulong;

#endif  // KAVRA_COMMON_KAVRA_TYPES_H_
