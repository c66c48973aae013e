// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "midi/MidiDriverFactory.h"

extern char** environ;

namespace tavrix::bench {

// The JACK server that answers, or one of this process's own (dummy driver, 256 frames at
// 48 kHz, named after the process and made the default for it), stopped by its pid when this
// object goes. Should it never answer, the benchmarks report that they could not connect.
class BenchJackServer {
  public:
    explicit BenchJackServer(const std::string& prefix) {
        if (midi::JackServerAnswers()) return;
        const std::string name = prefix + std::to_string(getpid());
        setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
        const char* argv[] = {"jackd", "-n",    name.c_str(), "-d",  "dummy",
                              "-r",    "48000", "-p",         "256", nullptr};
        if (posix_spawnp(&pid_, "jackd", nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            pid_ = 0;
            return;
        }
        for (int i = 0; i < 100 && !midi::JackServerAnswers(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ~BenchJackServer() {
        if (pid_ == 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    BenchJackServer(const BenchJackServer&) = delete;
    BenchJackServer& operator=(const BenchJackServer&) = delete;

  private:
    pid_t pid_ = 0;
};

}  // namespace tavrix::bench
