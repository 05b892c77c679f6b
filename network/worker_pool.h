// WorkerPool: the threads that large drive phases share, one pool for the
// whole process.
//
// The pool is made on first use and holds threads() - 1 workers; the
// caller of run() is the remaining thread. threads() is the number of cores
// the process may run on, or the value of the environment variable
// KAVRA_THREADS when that is a whole number from 1 to 1024 (1: no workers,
// every job runs on its caller alone). It is read once, when the pool is
// made.
//
// Any number of threads may call run() at once, each for its own job (the
// Java binding drives several networks on several threads): the workers
// share themselves out among the jobs waiting, and each caller works on its
// own job too, so a job finishes even when every worker is busy elsewhere.
// A job's function runs once per seat that is taken, the caller's seat 0
// first; seats are numbered from 0 to seats - 1 and a seat is taken at most
// once. Nothing the function writes is shared by two seats unless the
// function makes it so.
#ifndef KAVRA_NETWORK_WORKER_POOL_H_
#define KAVRA_NETWORK_WORKER_POOL_H_

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
 public:
  // The process's pool, made on first use.
  static WorkerPool& instance();

  // The threads a job may use, the caller's included; at least 1.
  int threads() const { return threads_; }

  // Runs fn(seat) on up to `seats` seats (at most threads()), the caller
  // taking seat 0; returns once every seat taken has returned.
  void run(int seats, const std::function<void(int)>& fn);

  // Jobs that ran on more than one seat so far.
  long jobs() const { return jobs_.load(); }

  // The threads of KAVRA_THREADS's value `text` (null when unset) on a
  // machine of `cores` cores.
  static int threadsFor(const char* text, int cores);

  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

 private:
  struct Job {
    const std::function<void(int)>* fn;
    int seats;    // seats not taken yet, the caller's excluded
    int next;     // the next seat to give
    int working;  // workers in the job
    std::condition_variable done;
  };

  explicit WorkerPool(int threads);
  ~WorkerPool();
  void work();

  const int threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job*> waiting_;  // jobs with seats left, oldest first
  std::vector<std::thread> workers_;
  bool stop_ = false;
  std::atomic<long> jobs_{0};
};

#endif  // KAVRA_NETWORK_WORKER_POOL_H_
