// Counts every allocation of the program and the bytes asked for: include in
// exactly one source file of a benchmark (or test) program. Every form of new
// and delete goes through these, so that allocations are counted and memory
// always returns the way it came.
#ifndef KAVRA_BENCH_COUNTING_NEW_H_
#define KAVRA_BENCH_COUNTING_NEW_H_

#include <stdlib.h>

#include <new>

namespace benchalloc {
inline long long allocations = 0;
inline long long bytes = 0;
}

void* operator new(size_t size) {
  benchalloc::allocations++;
  benchalloc::bytes += static_cast<long long>(size);
  void* p = malloc(size == 0 ? 1 : size);
  if (p == NULL) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  benchalloc::allocations++;
  benchalloc::bytes += static_cast<long long>(size);
  return malloc(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { free(p); }

#endif  // KAVRA_BENCH_COUNTING_NEW_H_
