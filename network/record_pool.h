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

#include <memory>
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

// RecordArena: storage for records of one type, taken from chunks of many
// records in one block each, so that records made and freed all the time
// (a network's mediators) need no allocation of their own, lie close
// together and leave no gaps of other sizes behind. take() gives storage
// for one record, on which the caller constructs it; give() takes back the
// storage of a destroyed one. The chunks are freed with the arena, which
// must outlive every record on them.
template <typename T>
class RecordArena {
 public:
  static const size_t kChunk = 64;

  RecordArena() {}
  ~RecordArena() {
    for (T* chunk : chunks_) std::allocator<T>().deallocate(chunk, kChunk);
  }
  RecordArena(RecordArena&& other) noexcept { swap(other); }
  RecordArena& operator=(RecordArena&& other) noexcept {
    swap(other);
    return *this;
  }
  RecordArena(const RecordArena&) = delete;
  RecordArena& operator=(const RecordArena&) = delete;

  void* take() {
    if (free_.empty()) grow();
    T* record = free_.back();
    free_.pop_back();
    return record;
  }

  void give(T* record) { free_.push_back(record); }

  void swap(RecordArena& other) {
    chunks_.swap(other.chunks_);
    free_.swap(other.free_);
  }

 private:
  void grow() {
    T* chunk = std::allocator<T>().allocate(kChunk);
    chunks_.push_back(chunk);
    // Handed out from the chunk's start on.
    for (size_t i = kChunk; i-- > 0;) free_.push_back(chunk + i);
  }

  std::vector<T*> chunks_;
  std::vector<T*> free_;
};

#endif  // KAVRA_NETWORK_RECORD_POOL_H_
