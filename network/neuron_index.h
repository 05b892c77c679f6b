// NeuronIndex: the network's neurons by identifier, in one open-addressed
// table (linear probing, no separately allocated nodes). It grows when
// seven eighths full and shrinks when a quarter full, so it takes some 18
// to 64 bytes per neuron (mostly near the lower end) whatever the
// identifiers are.
#ifndef KAVRA_NETWORK_NEURON_INDEX_H_
#define KAVRA_NETWORK_NEURON_INDEX_H_

#include <stddef.h>
#include <stdint.h>

#include <vector>

template <typename T>
class NeuronIndex {
 public:
  // The record of `id`; null when none has it.
  T* find(uint64_t id) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = home(id);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.item == nullptr) return nullptr;
      if (s.id == id) return s.item;
    }
  }

  // `item` becomes the record of `id`, replacing any other.
  void insert(uint64_t id, T* item) { put(id, item, true); }
  // `item` becomes the record of `id` unless one has it already.
  void emplace(uint64_t id, T* item) { put(id, item, false); }

  // Forgets `id` if `item` is its record.
  void erase(uint64_t id, const T* item) {
    if (slots_.empty()) return;
    size_t i = home(id);
    for (;; i = (i + 1) & mask_) {
      if (slots_[i].item == nullptr) return;
      if (slots_[i].id == id) break;
    }
    if (slots_[i].item != item) return;
    // Shift the later entries of the run back over the hole.
    for (size_t j = (i + 1) & mask_;; j = (j + 1) & mask_) {
      if (slots_[j].item == nullptr) break;
      size_t want = home(slots_[j].id);
      // Entry j may fill hole i when its home is not in (i, j].
      if (((j - want) & mask_) >= ((j - i) & mask_)) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = Slot();
    count_--;
    if (slots_.size() > 16 && count_ * 4 < slots_.size()) rehash(slots_.size() / 2);
  }

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  void clear() {
    std::vector<Slot>().swap(slots_);
    count_ = 0;
    mask_ = 0;
  }

  // Room for n records without growing.
  void reserve(size_t n) {
    size_t want = 16;
    while (want * 7 < n * 8) want *= 2;
    if (want > slots_.size()) rehash(want);
  }

 private:
  struct Slot {
    uint64_t id = 0;
    T* item = nullptr;
  };

  size_t home(uint64_t id) const {
    return static_cast<size_t>((id * 0x9E3779B97F4A7C15ULL) >> shift_) & mask_;
  }

  void put(uint64_t id, T* item, bool replace) {
    if ((count_ + 1) * 8 > slots_.size() * 7) {
      rehash(slots_.empty() ? 16 : slots_.size() * 2);
    }
    for (size_t i = home(id);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.item == nullptr) {
        s.id = id;
        s.item = item;
        count_++;
        return;
      }
      if (s.id == id) {
        if (replace) s.item = item;
        return;
      }
    }
  }

  void rehash(size_t capacity) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(capacity, Slot());
    mask_ = capacity - 1;
    int bits = 0;
    while ((size_t(1) << bits) < capacity) bits++;
    shift_ = 64 - bits;
    count_ = 0;
    for (const Slot& s : old) {
      if (s.item != nullptr) put(s.id, s.item, false);
    }
  }

  std::vector<Slot> slots_;  // a power of two of them, or none
  size_t count_ = 0;
  size_t mask_ = 0;
  int shift_ = 64;
};

#endif  // KAVRA_NETWORK_NEURON_INDEX_H_
