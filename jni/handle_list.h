// The process-wide list of networks that Java code addresses by handle.
//
// A handle is a network's index in the list. Creating a network appends it;
// disposing of one deletes it and empties its slot for the rest of the
// process, so handles stay valid and distinct and the list only grows. When
// the library is unloaded the list's storage is released; networks still in
// it are not deleted.
//
// The list is guarded: creating, disposing of and looking up networks from
// several threads at once is safe. A network itself is not: one network used
// by two threads at once, or disposed of while another thread uses it, is
// the caller's error.
#ifndef KAVRA_JNI_HANDLE_LIST_H_
#define KAVRA_JNI_HANDLE_LIST_H_

#include <stdint.h>

class Kavra;

namespace kavra_jni {

// Appends the network and returns its handle; -1 (network deleted) when the
// list has no handle left to give or no room to grow.
int32_t addNetwork(Kavra* kavra);

// The network of a handle; null for an empty slot and for a handle that no
// creation call returned (negative, or not below the list's length).
Kavra* findNetwork(int64_t handle);

// Deletes the network of a handle and empties its slot; nothing for an empty
// or unknown slot. Of two disposals of one handle at once, one deletes.
void disposeNetwork(int64_t handle);

}  // namespace kavra_jni

#endif  // KAVRA_JNI_HANDLE_LIST_H_
