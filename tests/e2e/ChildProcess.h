// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tavrix::e2e {

// A program the tests start (the simulator, or a JACK server for the benchmarks), found on
// PATH unless given with a path: its standard input is a pipe the test types commands into, its
// standard output and error go to a pipe a thread of this object reads line by line. The destructor
// stops the child by its pid (end of input, then SIGTERM, then SIGKILL) and reaps it, so a failing
// test leaves no process behind; the child also gets SIGTERM should the test process die first.
class ChildProcess {
  public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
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
    // running after timeoutMs (it is then left to the destructor).
    int WaitForExit(int timeoutMs);

    // Everything the child printed so far, one entry a line. Safe from any thread.
    std::vector<std::string> Lines() const;
    bool HasLineContaining(std::string_view text) const;
    // Everything the child printed so far, each line ended by a newline: for failure messages.
    std::string Output() const;

  private:
    void ReadOutput(int descriptor);

    pid_t pid_ = -1;
    bool reaped_ = false;
    int input_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace tavrix::e2e
