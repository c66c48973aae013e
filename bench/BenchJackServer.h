// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "midi/driver/MidiDriverFactory.h"
#include "tests/support/JackTestServer.h"

namespace tavrix::bench {

// The JACK server that answers, or one of the benchmark's own in JACK's default mode, named as
// JACK_DEFAULT_SERVER says or else by name, and made the default for this process; stopped
// when this object goes. Should it never answer, the benchmarks report that they could not
// connect.
class BenchJackServer {
  public:
    explicit BenchJackServer(const std::string& name) {
        if (midi::JackServerAnswers()) return;
        const char* named = std::getenv("JACK_DEFAULT_SERVER");
        const std::string own = named != nullptr && *named != '\0' ? named : name;
        setenv("JACK_DEFAULT_SERVER", own.c_str(), 1);
        server_.emplace(own, testing::JackTestServer::Mode::Asynchronous);
        server_->WaitUntilAnswers(std::chrono::seconds(10));
    }

  private:
    std::optional<testing::JackTestServer> server_;
};

}  // namespace tavrix::bench
