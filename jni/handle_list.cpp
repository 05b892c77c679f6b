#include "jni/handle_list.h"

#include <limits>

#include "network/kavra.h"

namespace kavra_jni {

std::vector<Kavra*> kavraList;

int32_t addNetwork(Kavra* kavra) {
  if (kavraList.size() >=
      static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    delete kavra;
    return -1;
  }
  kavraList.push_back(kavra);
  return static_cast<int32_t>(kavraList.size() - 1);
}

Kavra* findNetwork(int64_t handle) {
  if (handle < 0 || static_cast<uint64_t>(handle) >= kavraList.size()) {
    return nullptr;
  }
  return kavraList[static_cast<size_t>(handle)];
}

void disposeNetwork(int64_t handle) {
  Kavra* kavra = findNetwork(handle);
  if (kavra == nullptr) return;
  delete kavra;
  kavraList[static_cast<size_t>(handle)] = nullptr;
}

}  // namespace kavra_jni
