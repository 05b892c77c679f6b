// The memory that a Java caller's request implies, checked before anything
// is allocated.
//
// Networks and their tables are sized by counts that Java passes. A request
// is refused only when the tables it implies would need more bytes than the
// machine's physical memory (sizes are reckoned in floating point, so no
// product of counts can overflow): such a request could never be met, and
// trying would exhaust the process. Everything smaller is attempted; an
// allocation that fails all the same is caught by the entry point.
#ifndef KAVRA_JNI_MEMORY_CHECK_H_
#define KAVRA_JNI_MEMORY_CHECK_H_

#include <stdint.h>

namespace kavra_jni {

// Bytes of the machine's physical memory; infinite when it cannot be told.
double physicalMemory();

// A built net of these counts fits: its sensor vector, its motors with their
// goal values and response potentials, and its homeostats.
bool netFits(int64_t numSensors, int64_t numResponses, int64_t numNeeds);

// `rows` rows of `count` effect event intervals, each with its weight, fit.
bool intervalRowsFit(int64_t rows, int64_t count);

}  // namespace kavra_jni

#endif  // KAVRA_JNI_MEMORY_CHECK_H_
