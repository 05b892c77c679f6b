// The process's pool of workers for large drive phases.
#include "network/worker_pool.h"

#include <sched.h>
#include <stdlib.h>

#include <algorithm>

namespace {

// The cores the process may run on.
int cores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  unsigned n = std::thread::hardware_concurrency();
  // hardware_concurrency returns 0 when the count is unknown; the result stays at least 1 because
  // the caller itself is a thread.
  return n > 0 ? static_cast<int>(n) : 1;
}

}  // namespace

int WorkerPool::threadsFor(const char* text, int cores) {
  const int fallback = cores > 0 ? std::min(cores, 1024) : 1;
  if (text == NULL || *text == '\0') return fallback;
  char* end = NULL;
  long n = strtol(text, &end, 10);
  // The text must be a number to its end: "8" gives 8, while "8x", "0" and "2000" give the
  // fallback. A number too large for a long comes back as LONG_MAX and fails the same range test.
  if (*end != '\0' || n < 1 || n > 1024) return fallback;
  return static_cast<int>(n);
}

WorkerPool& WorkerPool::instance() {
  static WorkerPool pool(threadsFor(getenv("KAVRA_THREADS"), cores()));
  return pool;
}

WorkerPool::WorkerPool(int threads) : threads_(threads) {
  workers_.reserve(threads_ - 1);
  for (int i = 1; i < threads_; i++) workers_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    // Setting the flag under the mutex keeps a worker from testing it just before the change and
    // then sleeping through the wake.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void WorkerPool::run(int seats, const std::function<void(int)>& fn) {
  seats = std::min(seats, threads_);
  if (seats <= 1) {
    fn(0);
    return;
  }
  jobs_++;
  // The job lives on this call's stack while workers hold its address, so run() may return only
  // after it has left waiting_ and its working count is 0.
  Job job;
  job.fn = &fn;
  job.seats = seats - 1;
  job.next = 1;
  job.working = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.push_back(&job);
  }
  if (seats - 1 >= static_cast<int>(workers_.size())) {
    wake_.notify_all();
  } else {
    for (int i = 1; i < seats; i++) wake_.notify_one();
  }
  fn(0);
  // No seat is given once the caller is done; the workers in the job finish
  // what they took.
  std::unique_lock<std::mutex> lock(mutex_);
  auto it = std::find(waiting_.begin(), waiting_.end(), &job);
  if (it != waiting_.end()) waiting_.erase(it);
  job.done.wait(lock, [&job] { return job.working == 0; });
}

void WorkerPool::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
    if (stop_) return;
    Job* job = waiting_.front();
    int seat = job->next++;
    if (--job->seats == 0) waiting_.pop_front();
    job->working++;
    lock.unlock();
    (*job->fn)(seat);
    lock.lock();
    // Notified with the mutex held: the caller cannot leave run() and destroy the job before it
    // gets the mutex back.
    if (--job->working == 0) job->done.notify_all();
  }
}
