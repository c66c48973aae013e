// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tavrix::testing {

// A program a test or a benchmark starts (the simulator, the command-line program, FluidSynth,
// a JACK server), found on PATH unless given with a path, with this process's environment and
// the given variables set on top. Its standard input is a pipe the test types commands into;
// its standard output and error go to a pipe a thread of this object reads line by line.
//
// Stop() ends the child politely and then for sure, and reaps it: end of input, SIGTERM, and
// SIGKILL only once it has ignored both for the patience each; the destructor stops it, so a
// failing test leaves no process behind. The child also gets SIGTERM should the test process
// die first.
class ChildProcess {
  public:
    using Environment = std::map<std::string, std::string>;
    static constexpr std::chrono::milliseconds kStopPatience{2000};

    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const Environment& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }

    // Writes line and a newline to the child's standard input.
    void Type(std::string_view line);
    // Closes the child's standard input: its end of input.
    void CloseInput();
    // Sends signal to the child.
    void Signal(int signal);
    // Waits for the child to exit by itself and gives its wait status; -1 when it was still
    // running after timeoutMs (it is then left to Stop). Once it has exited, Lines() holds all
    // it printed (unless a process it started still holds its output open).
    int WaitForExit(int timeoutMs);
    // Ends the child as the class comment says and gives its wait status; patience bounds the
    // wait after the end of input and after SIGTERM. A program that needs time to release what
    // it holds (a JACK server its slot in the registry of servers) gets more.
    int Stop(std::chrono::milliseconds patience = kStopPatience);

    // Everything the child printed so far, one entry a line. Safe from any thread.
    std::vector<std::string> Lines() const;
    bool HasLineContaining(std::string_view text) const;
    // Everything the child printed so far, each line ended by a newline: for failure messages.
    std::string Output() const;

  private:
    void ReadOutput(int descriptor);
    void WaitForEndOfOutput();

    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = -1;
    int input_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::condition_variable outputEnded_;
    bool endOfOutput_ = false;
    std::vector<std::string> lines_;
};

}  // namespace tavrix::testing
