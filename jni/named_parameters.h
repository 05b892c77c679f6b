// Creation of a network from named parameters.
//
// Java passes two parallel arrays: parameter names, and their values as
// strings ("SENSOR_MODE" takes a string array: one mask entry per sensor,
// then the resolution). The counts, the seed, the network parameters and any
// number of sensor modes may come in any order; parameters are written into
// the new network as they are met, and every derived table is rebuilt when
// one of its inputs is set. Unknown names are ignored.
#ifndef KAVRA_JNI_NAMED_PARAMETERS_H_
#define KAVRA_JNI_NAMED_PARAMETERS_H_

#include <jni.h>
#include <stdint.h>

namespace kavra_jni {

// Builds the network, appends it to the handle list and returns its handle.
// The counts' assertions end the process ("numSensors > 0",
// "numResponses >= 0", "numNeeds > 0"). Arguments the network cannot be
// built from safely give -1 and no network: a null or short array, a null
// or non-string entry, a table size out of range, a real parameter that is
// not a finite number, tables or a net that would not fit the machine's
// memory, a sensor mode whose mask is not one entry per sensor. Memory that runs out while building throws, with
// nothing left behind.
int32_t createFromNamedParameters(JNIEnv* env, jobjectArray names,
                                  jobjectArray values);

}  // namespace kavra_jni

#endif  // KAVRA_JNI_NAMED_PARAMETERS_H_
