#pragma once
// Every benchmark here reports its cases against a baseline measured in the same run.
// RatioReporter prints the usual table and keeps each case's time per iteration, so the
// program can print the ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred)
                seconds[r.run_name.function_name] = r.real_accumulated_time / static_cast<double>(r.iterations);
    }
    // Seconds per iteration of a case, or 0 when it did not run.
    double Seconds(const std::string& name) const {
        auto it = seconds.find(name);
        return it == seconds.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> seconds;
};

// Prints each named case against the baseline case: its time and how many baselines it costs.
inline void PrintRatios(const RatioReporter& r, const char* baseline, std::initializer_list<const char*> names) {
    const double base = r.Seconds(baseline);
    if (base <= 0) return;
    for (const char* name : names) {
        const double t = r.Seconds(name);
        if (t <= 0) continue;
        std::printf("%s: %.2f us, %.0fx %s (%.3f us)\n", name, t * 1e6, t / base, baseline, base * 1e6);
    }
}

}  // namespace benchsupport
