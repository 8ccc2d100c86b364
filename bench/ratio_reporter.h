#pragma once

// A console reporter that also keeps, per benchmark, the median of its repetitions (or its one
// run) and the fastest and slowest repetition, so that a suite can print ratios from the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vesk::bench {

// One line of a suite's summary: how many times faster `ours` ran than `baseline`.
struct Ratio {
  const char* what;
  const char* ours;
  const char* baseline;
  double target;  // baseline time / our time at least this; 0: reported only
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Wall time: a suite whose work runs on other threads besides this one says so.
  explicit RatioReporter(bool real_time = false) : real_time_(real_time) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // The name the benchmark was given, without the suffixes of its options ("/real_time").
      const std::string& name = run.run_name.function_name;
      const double t = real_time_ ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") medians_[name] = t;
      } else {
        single_[name] = t;  // the median is used when there are repetitions
        auto [it, fresh] = range_.try_emplace(name, t, t);
        if (!fresh) it->second = {std::min(it->second.first, t), std::max(it->second.second, t)};
      }
    }
  }

  // Time of one iteration: the median over the repetitions; 0 when it did not run.
  double time(const std::string& name) const {
    if (const auto it = medians_.find(name); it != medians_.end()) return it->second;
    if (const auto it = single_.find(name); it != single_.end()) return it->second;
    return 0;
  }

  // Slowest over fastest repetition; 0 when it did not run.
  double spread(const std::string& name) const {
    const auto it = range_.find(name);
    return it == range_.end() || it->second.first <= 0 ? 0 : it->second.second / it->second.first;
  }

 private:
  bool real_time_;
  std::map<std::string, double> medians_;
  std::map<std::string, double> single_;
  std::map<std::string, std::pair<double, double>> range_;
};

}  // namespace vesk::bench
