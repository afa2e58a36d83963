// What the side-by-side benchmarks share: repetitions run interleaved in random order unless
// the command line chooses otherwise, and a console reporter that keeps each benchmark's median
// time for the table printed at the end.
#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace korva::bench {

// Keeps the median real time of every benchmark while printing as usual.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median" || run.aggregate_name.empty()) {
                medians[run.run_name.str()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Nanoseconds per iteration, by benchmark name.
    std::map<std::string, double> medians;
};

// Initialises Google Benchmark with nine interleaved repetitions reported as aggregates, unless
// the arguments choose the repetitions themselves. Returns the arguments it did not consume.
inline std::vector<char*> initialize_interleaved(int argc, char** argv) {
    static std::string repetitions = "--benchmark_repetitions=9";
    static std::string interleave = "--benchmark_enable_random_interleaving=true";
    static std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args(argv, argv + argc);
    const bool chosen = std::any_of(args.begin() + 1, args.end(), [](const char* arg) {
        return std::string(arg).rfind("--benchmark_repetitions", 0) == 0;
    });
    if (!chosen) {
        args.push_back(repetitions.data());
        args.push_back(interleave.data());
        args.push_back(aggregates.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    args.resize(static_cast<std::size_t>(count));
    return args;
}

} // namespace korva::bench
