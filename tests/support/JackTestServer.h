// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <chrono>
#include <string>

#include "tests/support/ChildProcess.h"

namespace tavrix::testing {

// A JACK server (dummy driver, 256 frames at 48 kHz) that a test or a benchmark starts and
// owns, under the name it is given; the destructor stops it.
//
// JACK keeps its servers in a registry of eight slots per machine and takes a slot back only
// when its server unregisters at its end, or when a server of the same name starts again; a
// killed server's slot is lost to every other name ("Too many servers already active"). So the
// server is stopped with SIGTERM and given time to unregister before it is killed, and its
// owners use names that stay the same from run to run (OwnName), never one made of a pid.
class JackTestServer {
  public:
    enum class Mode {
        // The server waits for every client in each cycle, with a generous client time-out:
        // clients slowed down by the sanitizers lose no events to skipped cycles. The tests' mode.
        Synchronous,
        // JACK's default, as a user runs it: what the benchmarks measure.
        Asynchronous,
    };
    static constexpr std::chrono::milliseconds kStopPatience{5000};

    JackTestServer(std::string name, Mode mode);
    ~JackTestServer() { Stop(); }
    JackTestServer(const JackTestServer&) = delete;
    JackTestServer& operator=(const JackTestServer&) = delete;

    // A name for a server of one's own beside the one JACK_DEFAULT_SERVER names (the test
    // fixture's, unique to a build folder): that name and "-" and purpose; short, as jack_lsp
    // was seen to abort on a server name of 24 characters.
    static std::string OwnName(const std::string& purpose);
    // Whether a server of that name accepts a client now.
    static bool Answers(const std::string& name);

    const std::string& Name() const { return name_; }
    bool Answers() const { return Answers(name_); }
    // Waits up to limit for the server to accept a client; false when it did not, or when it
    // ended first (a server of that name runs already, or no slot was free).
    bool WaitUntilAnswers(std::chrono::milliseconds limit);
    // Stops the server's process (SIGSTOP), so that it answers no client, and lets it go on
    // again (SIGCONT): a server that hangs, whose clients wait in jack_client_open meanwhile.
    void Freeze();
    void Thaw();
    // Stops the server as the class comment says; nothing when it is stopped already.
    void Stop();
    // What the server printed: for failure messages.
    std::string Output() const { return process_.Output(); }

  private:
    std::string name_;
    ChildProcess process_;
    bool stopped_ = false;
    bool frozen_ = false;
};

}  // namespace tavrix::testing
