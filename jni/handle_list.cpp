#include "jni/handle_list.h"

#include <limits>
#include <mutex>
#include <new>
#include <vector>

#include "network/kavra.h"

namespace kavra_jni {

namespace {

// The slots and the lock that guards them. Every access to the vector holds
// the lock; a network is deleted outside it so that a long destruction does
// not hold up other threads.
std::mutex listLock;
std::vector<Kavra*> kavraList;

}  // namespace

int32_t addNetwork(Kavra* kavra) {
  {
    std::lock_guard<std::mutex> hold(listLock);
    if (kavraList.size() <
        static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
      try {
        kavraList.push_back(kavra);
        return static_cast<int32_t>(kavraList.size() - 1);
      } catch (const std::bad_alloc&) {
        // No room to grow: refused below like a full list.
      }
    }
  }
  delete kavra;
  return -1;
}

Kavra* findNetwork(int64_t handle) {
  if (handle < 0) return nullptr;
  std::lock_guard<std::mutex> hold(listLock);
  if (static_cast<uint64_t>(handle) >= kavraList.size()) return nullptr;
  return kavraList[static_cast<size_t>(handle)];
}

void disposeNetwork(int64_t handle) {
  if (handle < 0) return;
  Kavra* kavra = nullptr;
  {
    std::lock_guard<std::mutex> hold(listLock);
    if (static_cast<uint64_t>(handle) >= kavraList.size()) return;
    kavra = kavraList[static_cast<size_t>(handle)];
    kavraList[static_cast<size_t>(handle)] = nullptr;
  }
  delete kavra;
}

}  // namespace kavra_jni
