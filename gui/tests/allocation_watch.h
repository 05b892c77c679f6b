// The largest single request a piece of code makes of the allocator, for
// tests of loaders that must not take memory ahead of their data. Include in
// exactly one source file of a test program: it defines the program's
// malloc, calloc, realloc and free, which pass everything on to the C
// library. The sanitizers bring their own allocator; under them nothing is
// defined and kAllocationsWatched is false (the tests skip).
#ifndef KAVRA_GUI_TESTS_ALLOCATION_WATCH_H_
#define KAVRA_GUI_TESTS_ALLOCATION_WATCH_H_

#include <stddef.h>

#include <atomic>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define KAVRA_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KAVRA_OWN_ALLOCATOR 1
#endif

namespace allocwatch {

inline std::atomic<size_t> largest{0};
inline std::atomic<bool> watching{false};

inline void note(size_t n) {
  if (watching && n > largest) largest = n;
}

#ifdef KAVRA_OWN_ALLOCATOR
constexpr bool kAllocationsWatched = false;
#else
constexpr bool kAllocationsWatched = true;
#endif

// The largest single request made while `run` ran.
template <typename Run>
size_t largestRequestOf(Run run) {
  largest = 0;
  watching = true;
  run();
  watching = false;
  return largest;
}

}  // namespace allocwatch

#ifndef KAVRA_OWN_ALLOCATOR
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
  allocwatch::note(n);
  return __libc_malloc(n);
}
void* calloc(size_t count, size_t n) {
  allocwatch::note(count * n);
  return __libc_calloc(count, n);
}
void* realloc(void* p, size_t n) {
  allocwatch::note(n);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}
#endif

#endif  // KAVRA_GUI_TESTS_ALLOCATION_WATCH_H_
