// Millisecond clock counting from its first call, which returns 0.
// Edition 5.2 reads the time of day; edition 5.0 the system tick counter.
#ifndef KAVRA_COMMON_GETTIME_H_
#define KAVRA_COMMON_GETTIME_H_

#include <stdint.h>

#ifndef KAVRA_EDITION
#error "KAVRA_EDITION must be defined (52 or 50)"
#endif

#if KAVRA_EDITION == 50
uint64_t gettime();
#else
int64_t gettime();
#endif

#endif  // KAVRA_COMMON_GETTIME_H_
