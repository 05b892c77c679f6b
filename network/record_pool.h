// RecordPool: keeps freed records of one type for reuse, so that the
// network's phases, which make and free enablings and learning events
// every cycle, stop allocating once the counts level off.
//
// get() gives a fresh record or a kept one, whose fields hold what they
// held when it was put back (its vectors keep their storage): the caller
// sets every field. The pool owns the records it keeps and frees them when
// destroyed. Records may also be freed with delete: they are ordinary heap
// objects.
#ifndef KAVRA_NETWORK_RECORD_POOL_H_
#define KAVRA_NETWORK_RECORD_POOL_H_

#include <stddef.h>

#include <vector>

template <typename T>
class RecordPool {
 public:
  RecordPool() {}
  ~RecordPool() {
    for (size_t i = 0; i < free_.size(); i++) delete free_[i];
  }

  T* get() {
    if (free_.empty()) return new T();
    T* record = free_.back();
    free_.pop_back();
    return record;
  }

  void put(T* record) {
    if (record != NULL) free_.push_back(record);
  }

  size_t size() const { return free_.size(); }

  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;

 private:
  std::vector<T*> free_;
};

#endif  // KAVRA_NETWORK_RECORD_POOL_H_
