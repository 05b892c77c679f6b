// A console reporter that also keeps each benchmark's mean real time per
// iteration by name, so that a benchmark's main can print ratios of two
// measurements made in the same run.
#ifndef KAVRA_BENCH_RATIO_REPORTER_H_
#define KAVRA_BENCH_RATIO_REPORTER_H_

#include <map>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // Time per iteration of a benchmark (its name as reported), 0 when it did not run.
  double time(const std::string& name) const {
    auto it = seconds_.find(name);
    return it == seconds_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> seconds_;
};

#endif  // KAVRA_BENCH_RATIO_REPORTER_H_
