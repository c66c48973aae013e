// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <vector>

namespace tavrix::midi {

// Collects one duration per iteration and reports median and 99th percentile in
// microseconds as counters of the benchmark; Median and Mean are in microseconds too.
class LatencySamples {
  public:
    void Add(std::chrono::nanoseconds d) {
        samples_.push_back(std::chrono::duration<double, std::micro>(d).count());
    }

    void Report(benchmark::State& state, const char* prefix = "") {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        const auto at = [&](double q) {
            const double last = static_cast<double>(samples_.size() - 1);
            return samples_[static_cast<std::size_t>(std::lround(q * last))];
        };
        state.counters[std::string(prefix) + "median_us"] = at(0.5);
        state.counters[std::string(prefix) + "p99_us"] = at(0.99);
    }

    double Median() {
        std::sort(samples_.begin(), samples_.end());
        return samples_.empty() ? 0 : samples_[samples_.size() / 2];
    }

    double Mean() const {
        if (samples_.empty()) return 0;
        return std::accumulate(samples_.begin(), samples_.end(), 0.0) /
               static_cast<double>(samples_.size());
    }

  private:
    std::vector<double> samples_;
};

}  // namespace tavrix::midi
