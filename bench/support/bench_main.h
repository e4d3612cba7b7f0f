// What every benchmark program shares: the median of a run's repetitions and a main that runs the
// repetitions in random order, so that a busy machine slows a baseline and the code it is compared
// with alike. Flags given on the command line come after the defaults and win.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace gh2bench {

// The median of the samples (sorted in place); 0 for none.
inline double median(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Runs every registered benchmark `repetitions` times, interleaved, into `reporter`.
inline int run_interleaved(int argc, char** argv, int repetitions, benchmark::BenchmarkReporter& reporter) {
  std::vector<std::string> defaults{"--benchmark_repetitions=" + std::to_string(repetitions),
                                    "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.1"};
  std::vector<char*> args{argv[0]};
  for (std::string& d : defaults) args.push_back(d.data());
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace gh2bench
