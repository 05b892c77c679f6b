// Bounds on sizes that Java callers give the library.
//
// Networks and their tables are allocated from these sizes, so each is
// checked before anything is allocated; a size outside its bound makes the
// call fail instead of exhausting memory or overflowing the tables'
// arithmetic.
#ifndef KAVRA_JNI_JNI_LIMITS_H_
#define KAVRA_JNI_JNI_LIMITS_H_

namespace kavra_jni {

// Largest number of sensors, responses or needs of a created network.
const int kMaxNetworkCount = 1 << 20;

// Largest mediator level: an effect event interval is 2 to the power of its
// level, computed as an int.
const int kMaxMediatorLevel = 30;

// Largest number of effect event intervals of one level.
const int kMaxEffectEventIntervals = 1024;

}  // namespace kavra_jni

#endif  // KAVRA_JNI_JNI_LIMITS_H_
