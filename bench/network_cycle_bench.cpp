// Cycles per second, time per cycle and memory of networks that run long.
//
// Configurations: a creature-shaped network (11 sensors, 6 responses, 2
// needs, 3 sensor modes, a goal on each need) in a small grid world, and
// wide networks (64 sensors, 8 responses, 2 needs) with MAX_MEDIATORS 200,
// 1000 and 5000 fed by a varied pattern stream. Each benchmark times one
// window of 1,000 cycles starting at cycle 1k, 10k or 100k; the cycles
// before a window run untimed, and a configuration's windows share one
// network, so the 100k window continues the run of the 10k window.
//
// Times are CPU times of the process. Every window reports the mediator and
// receptor counts, the live heap of the network, the peak resident size and
// the allocations per cycle. Once the mediator count has reached
// MAX_MEDIATORS, later windows must keep the time per cycle and the heap
// flat; a summary checks it at the end and the program fails if a
// configuration grew.
//
//   network_cycle_bench [--windows=START,...] [--configs=C,...]
//                       [benchmark flags]
//     configurations 0 grid11, 1 wide64/200, 2 wide64/1000 (the default
//     set), 3 wide64/5000, 4 wide64/300 and 5 wide64/10000;
//   network_cycle_bench --run CONFIG CYCLES [FILE]
//     runs one configuration without timing windows (for callgrind or perf),
//     prints the CPU time per cycle, the counts, the heap and resident
//     memory the run added (in all and per mediator), a digest of the
//     responses and MD5 digests of the network file and the dump, and saves
//     the network to FILE when given, so that two builds can be compared
//     byte for byte.
//
// The same source is built for both editions: network_cycle_bench links
// the binding's network (5.2), network_cycle_bench50 the world program's
// (5.0).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/counting_new.h"
#include "bench/scenario_record.h"
#include "bench/sim_env.h"
#include "network/kavra.h"

using benchalloc::allocations;

namespace {

const int kWindow = 1000;
const int kNumConfigs = sim::Scenario::kCount;

const sim::Scenario::Config& configOf(int c) { return sim::Scenario::config(c); }

size_t liveHeap() { return mallinfo2().uordblks; }

// CPU time of the process in microseconds: unlike wall time it does not
// count what other processes on the machine take.
double cpuMicros() {
  struct timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// The resident size of the process now, from /proc/self/statm.
size_t residentBytes() {
  FILE* f = fopen("/proc/self/statm", "r");
  if (f == NULL) return 0;
  unsigned long pages = 0, resident = 0;
  int got = fscanf(f, "%lu %lu", &pages, &resident);
  fclose(f);
  return got == 2 ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

double maxRssMB() {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// One configuration's run, with the heap its network and environment take.
class Run {
 public:
  explicit Run(int config)
      : heapBase_(liveHeap()), residentBase_(residentBytes()),
        scenario_(config) {}

  void step() { scenario_.step(); }
  int config() const { return scenario_.configIndex(); }
  long cycles() const { return scenario_.cycles(); }
  Kavra& net() { return scenario_.net(); }
  sim::Scenario& scenario() { return scenario_; }
  uint64_t digest() const { return scenario_.digest(); }
  size_t heap() const { return liveHeap() - heapBase_; }
  // What the process's resident size grew by since the run began.
  size_t resident() const {
    size_t now = residentBytes();
    return now > residentBase_ ? now - residentBase_ : 0;
  }

 private:
  size_t heapBase_;
  size_t residentBase_;
  sim::Scenario scenario_;
};

// The figures of one timed window.
struct WindowResult {
  int config;
  long start;
  double usPerCycle;
  double allocsPerCycle;
  size_t mediators;
  size_t receptors;
  size_t enablings;  // waiting in the mediators' enabling sets
  size_t events;     // learning events kept
  double heapMB;
  double rssMB;
};

std::unique_ptr<Run> current;
std::vector<WindowResult> results;

// The run of `config`, advanced to cycle `start`; a new run when the current
// one is of another configuration or already past `start`.
Run& runAt(int config, long start) {
  if (!current || current->config() != config || current->cycles() > start) {
    current.reset();
    current.reset(new Run(config));
  }
  while (current->cycles() < start) current->step();
  return *current;
}

void BM_NetworkCycle(benchmark::State& state) {
  int config = static_cast<int>(state.range(0));
  long start = static_cast<long>(state.range(1));
  Run& run = runAt(config, start);

  long long allocsBefore = allocations;
  double t0 = cpuMicros();
  for (auto _ : state) run.step();
  double t1 = cpuMicros();
  double n = static_cast<double>(state.iterations());

  WindowResult w;
  w.config = config;
  w.start = start;
  w.usPerCycle = (t1 - t0) / n;
  w.allocsPerCycle = (allocations - allocsBefore) / n;
  w.mediators = run.net().mediators.size();
  w.receptors = run.net().receptors.size();
  w.enablings = 0;
  for (Kavra::Mediator* m : run.net().mediators) {
    w.enablings += m->responseEnablings.enablings.size() +
                   m->effectEnablings.enablings.size();
  }
  w.events = 0;
  for (const auto& list : run.net().learningEvents) w.events += list.size();
  w.heapMB = run.heap() / (1024.0 * 1024.0);
  w.rssMB = maxRssMB();
  results.push_back(w);

  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::string(configOf(config).name) + " MAX_MEDIATORS " +
                 std::to_string(configOf(config).maxMediators));
  state.counters["mediators"] = static_cast<double>(w.mediators);
  state.counters["receptors"] = static_cast<double>(w.receptors);
  state.counters["enablings"] = static_cast<double>(w.enablings);
  state.counters["events"] = static_cast<double>(w.events);
  state.counters["heap_MB"] = w.heapMB;
  state.counters["maxrss_MB"] = w.rssMB;
  state.counters["allocs/cycle"] = w.allocsPerCycle;
}

// Window starts: 1k, 10k and 100k, or those of a --windows=a,b,... flag;
// of the configurations given (by default all but wide64/5000, whose 100k
// window takes hours).
void registerWindows(const std::vector<long>& configs,
                     const std::vector<long>& starts) {
  for (long c : configs) {
    for (long s : starts) {
      benchmark::RegisterBenchmark("BM_NetworkCycle", BM_NetworkCycle)
          ->Args({c, s})
          ->Iterations(kWindow)
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

// Compares every window with the latest earlier window of its
// configuration at which the mediator count had reached MAX_MEDIATORS.
// The heap may grow by 10% and by what new receptors take (the vocabulary
// of the input is finite, so they stop coming); the time per cycle may vary
// with the machine's noise, but not grow with the run.
const double kBytesPerReceptor = 2048.0;

bool checkFlat() {
  bool ok = true;
  printf("\n%-8s %6s %8s %10s %10s %10s %9s %9s %7s %9s %11s\n", "config",
         "max", "window", "cpu_us/cyc", "cycles/s", "mediators", "receptors",
         "enablings", "events", "heap_MB", "allocs/cyc");
  for (const WindowResult& w : results) {
    printf("%-8s %6d %7ldk %10.1f %10.0f %10zu %9zu %9zu %7zu %9.2f %11.2f\n",
           configOf(w.config).name, configOf(w.config).maxMediators,
           w.start / 1000, w.usPerCycle, 1e6 / w.usPerCycle, w.mediators,
           w.receptors, w.enablings, w.events, w.heapMB, w.allocsPerCycle);
  }
  for (size_t i = 0; i < results.size(); i++) {
    const WindowResult& w = results[i];
    int max = configOf(w.config).maxMediators;
    for (size_t j = i; j-- > 0;) {
      const WindowResult& b = results[j];
      if (b.config != w.config || b.start >= w.start) continue;
      if (static_cast<int>(b.mediators) < max) continue;
      bool mediatorsKept = static_cast<int>(w.mediators) <= max;
      double newReceptors =
          w.receptors > b.receptors ? double(w.receptors - b.receptors) : 0.0;
      bool heapFlat = w.heapMB <= b.heapMB * 1.10 +
                                      newReceptors * kBytesPerReceptor /
                                          (1024.0 * 1024.0);
      bool timeFlat = w.usPerCycle <= b.usPerCycle * 1.5 + 2.0;
      bool flat = mediatorsKept && heapFlat && timeFlat;
      printf("check %s max %d: window %ldk against %ldk: mediators %zu -> "
             "%zu, receptors %zu -> %zu, heap %.2f -> %.2f MB, %.1f -> %.1f "
             "us/cycle: %s\n",
             configOf(w.config).name, max, w.start / 1000, b.start / 1000,
             b.mediators, w.mediators, b.receptors, w.receptors, b.heapMB,
             w.heapMB, b.usPerCycle, w.usPerCycle, flat ? "flat" : "GROWS");
      ok = ok && flat;
      break;
    }
  }
  return ok;
}

int runOnly(int config, long cycles, const char* file) {
  if (config < 0 || config >= kNumConfigs || cycles < 0) {
    fprintf(stderr, "usage: --run CONFIG(0..%d) CYCLES [FILE]\n",
            kNumConfigs - 1);
    return 2;
  }
  Run run(config);
  auto t0 = std::chrono::steady_clock::now();
  double cpu0 = cpuMicros();
  while (run.cycles() < cycles) run.step();
  double cpu = cpuMicros() - cpu0;
  auto t1 = std::chrono::steady_clock::now();
  double s = std::chrono::duration<double>(t1 - t0).count();
  const size_t mediators = run.net().mediators.size();
  const double perMediator = mediators > 0 ? 1.0 / mediators : 0.0;
  printf("%s MAX_MEDIATORS %d: %ld cycles in %.2f s (%.0f cycles/s), "
         "cpu %.1f us/cycle, mediators %zu, receptors %zu, heap %.2f MB, "
         "resident %.2f MB, per mediator heap %.0f B resident %.0f B, "
         "responses digest %016llx\n",
         configOf(config).name, configOf(config).maxMediators, cycles, s,
         cycles / (s > 0 ? s : 1e-9), cycles > 0 ? cpu / cycles : 0.0,
         mediators, run.net().receptors.size(),
         run.heap() / (1024.0 * 1024.0), run.resident() / (1024.0 * 1024.0),
         run.heap() * perMediator, run.resident() * perMediator,
         static_cast<unsigned long long>(run.digest()));
  sim::ScenarioRecord record = sim::recordOf(run.scenario());
  printf("saved file md5 %s, dump md5 %s\n", record.saved.c_str(),
         record.dumped.c_str());
  if (file != NULL && !run.net().save(file)) {
    fprintf(stderr, "cannot save the network to %s\n", file);
    return 1;
  }
  return 0;
}

// Takes a flag `name` with a comma-separated list of numbers (each at most
// `max` when max > 0) out of the arguments, into `list`. False, with a
// message, for a bad list; `list` is kept when the flag is not given.
bool takeList(int* argc, char** argv, const char* name, long max,
              std::vector<long>* list) {
  size_t length = strlen(name);
  for (int i = 1; i < *argc; i++) {
    if (strncmp(argv[i], name, length) != 0) continue;
    list->clear();
    for (char* p = argv[i] + length; *p != '\0';) {
      char* end;
      long v = strtol(p, &end, 10);
      if (end == p || v < 0 || (max > 0 && v > max)) {
        fprintf(stderr, "bad %s list: %s\n", name, argv[i] + length);
        return false;
      }
      list->push_back(v);
      p = *end == ',' ? end + 1 : end;
    }
    for (int j = i; j + 1 < *argc; j++) argv[j] = argv[j + 1];
    (*argc)--;
    return true;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && strcmp(argv[1], "--run") == 0) {
    return runOnly(atoi(argv[2]), atol(argv[3]), argc >= 5 ? argv[4] : NULL);
  }
  std::vector<long> starts = {1000, 10000, 100000};
  std::vector<long> configs = {0, 1, 2};
  if (!takeList(&argc, argv, "--windows=", 0, &starts) ||
      !takeList(&argc, argv, "--configs=", kNumConfigs - 1, &configs)) {
    return 2;
  }
  registerWindows(configs, starts);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  current.reset();
  return checkFlat() ? 0 : 1;
}
