// SlotList: records in the order they were added, held as pointers in one
// array of slots. Each record keeps its own slot (a private `listPlace_`,
// of which SlotList is a friend), so that taking a record out costs
// constant time: its slot becomes a hole, which walks skip. Holes stay
// until compact() is called, so a record's slot is stable between two
// compactions and tables kept beside the list can be indexed by it.
//
// Walking the list reads the array in order; size() counts the records,
// not the slots. The list does not own the records.
#ifndef KAVRA_NETWORK_SLOT_LIST_H_
#define KAVRA_NETWORK_SLOT_LIST_H_

#include <stddef.h>
#include <stdint.h>

#include <iterator>
#include <utility>
#include <vector>

template <typename T>
class SlotList {
 public:
  class iterator {
   public:
    typedef std::forward_iterator_tag iterator_category;
    typedef T* value_type;
    typedef ptrdiff_t difference_type;
    typedef T* const* pointer;
    typedef T* const& reference;

    iterator() : at_(nullptr), end_(nullptr) {}
    iterator(T* const* at, T* const* end) : at_(at), end_(end) { skip(); }

    reference operator*() const { return *at_; }
    iterator& operator++() {
      ++at_;
      skip();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }
    bool operator!=(const iterator& other) const { return at_ != other.at_; }

   private:
    void skip() {
      while (at_ != end_ && *at_ == nullptr) ++at_;
    }
    T* const* at_;
    T* const* end_;
  };
  typedef iterator const_iterator;
  typedef T* value_type;

  iterator begin() const {
    return iterator(slots_.data() + first_, slots_.data() + slots_.size());
  }
  iterator end() const {
    return iterator(slots_.data() + slots_.size(), slots_.data() + slots_.size());
  }

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  // The first and the last record; the list must not be empty.
  T* front() const { return *begin(); }
  T* back() const { return slots_.back(); }

  // Appends `item`, which must not be in a list.
  void push_back(T* item) {
    item->listPlace_ = static_cast<uint32_t>(slots_.size());
    slots_.push_back(item);
    count_++;
  }

  // Takes `item` out; false, with nothing changed, when it is not here.
  bool erase(T* item) {
    if (!contains(item)) return false;
    size_t place = item->listPlace_;
    slots_[place] = nullptr;
    count_--;
    if (place == first_) advanceFirst();
    while (!slots_.empty() && slots_.back() == nullptr) slots_.pop_back();
    if (first_ > slots_.size()) first_ = slots_.size();
    return true;
  }

  void pop_front() { erase(front()); }

  bool contains(const T* item) const {
    size_t place = item->listPlace_;
    return place < slots_.size() && slots_[place] == item;
  }

  // Slots, holes included: every record's slot is below slotCount(), and
  // slot(i) is the record there or null.
  size_t slotCount() const { return slots_.size(); }
  T* slot(size_t i) const { return slots_[i]; }
  static uint32_t placeOf(const T* item) { return item->listPlace_; }

  // Closes the holes, keeping the order; records get new slots. Calls
  // moved(from, to) for every record whose slot changes.
  template <typename Moved>
  void compact(Moved moved) {
    size_t to = 0;
    for (size_t from = 0; from < slots_.size(); from++) {
      T* item = slots_[from];
      if (item == nullptr) continue;
      if (from != to) {
        item->listPlace_ = static_cast<uint32_t>(to);
        slots_[to] = item;
        moved(from, to);
      }
      to++;
    }
    slots_.resize(to);
    first_ = 0;
    // Give back storage a burst of records left behind.
    if (slots_.capacity() >= 64 && slots_.size() * 4 <= slots_.capacity()) {
      slots_.shrink_to_fit();
    }
  }
  void compact() {
    compact([](size_t, size_t) {});
  }
  // The holes are worth closing: a quarter as many as the records, and some.
  bool holey() const { return slots_.size() - count_ > count_ / 4 + 16; }

  void clear() {
    slots_.clear();
    count_ = 0;
    first_ = 0;
  }

  void swap(SlotList& other) {
    slots_.swap(other.slots_);
    std::swap(count_, other.count_);
    std::swap(first_, other.first_);
  }

 private:
  void advanceFirst() {
    while (first_ < slots_.size() && slots_[first_] == nullptr) first_++;
  }

  std::vector<T*> slots_;
  size_t count_ = 0;
  size_t first_ = 0;  // every slot before it is a hole
};

#endif  // KAVRA_NETWORK_SLOT_LIST_H_
