// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "tests/e2e/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <system_error>

namespace tavrix::e2e {
namespace {

// Runs a program with its standard streams on two pipes and keeps hold of it until it is reaped.
// The constructor forks: the child side goes through ExecChild, while the parent keeps the write
// end for commands and starts a thread that splits the output into lines_. Both threads use
// lines_, so each access takes mutex_; the reader thread touches neither pid_, reaped_ nor input_.
void ThrowSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

[[noreturn]] void ExecChild(const std::string& program, const std::vector<std::string>& arguments,
                            int input, int output, pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A parent that died before prctl took effect would trigger no signal. The child then has
    // another parent than the pid taken before the fork, and leaves.
    if (getppid() != parent) _exit(127);
    // The copies dup2 makes do not inherit close-on-exec, so they survive execvp while the
    // original pipe ends close.
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    // Reached only when execvp failed. _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
    int inputPipe[2];
    int outputPipe[2];
    if (pipe2(inputPipe, O_CLOEXEC) != 0) ThrowSystemError("pipe");
    if (pipe2(outputPipe, O_CLOEXEC) != 0) ThrowSystemError("pipe");
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) ThrowSystemError("fork");
    if (pid_ == 0) ExecChild(program, arguments, inputPipe[0], outputPipe[1], parent);
    close(inputPipe[0]);
    // If the parent kept this write end, the reader would never see end of file and the join in
    // the destructor would not return.
    close(outputPipe[1]);
    input_ = inputPipe[1];
    reader_ = std::thread([this, descriptor = outputPipe[0]] { ReadOutput(descriptor); });
}

ChildProcess::~ChildProcess() {
    CloseInput();
    // End of input has two seconds to stop the child, then SIGTERM has two more. SIGKILL cannot be
    // caught, so the wait after it has no time limit.
    if (!reaped_ && WaitForExit(2000) == -1) {
        Signal(SIGTERM);
        if (WaitForExit(2000) == -1) {
            Signal(SIGKILL);
            waitpid(pid_, nullptr, 0);
            reaped_ = true;
        }
    }
    reader_.join();
}

void ChildProcess::Type(std::string_view line) {
    std::string text(line);
    text += '\n';
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // A pipe may accept only part of the text, so the loop goes on from the first byte not yet
        // written.
        const ssize_t written = write(input_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowSystemError("writing to the simulator");
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

void ChildProcess::CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
}

void ChildProcess::Signal(int signal) {
    // After reaping, the system may give the pid to another process.
    if (!reaped_) kill(pid_, signal);
}

int ChildProcess::WaitForExit(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!reaped_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            reaped_ = true;
            // This is the raw wait status, to be read with WIFEXITED and WEXITSTATUS: on Linux,
            // exit code 3 arrives as 768.
            return status;
        }
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

std::vector<std::string> ChildProcess::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool ChildProcess::HasLineContaining(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string ChildProcess::Output() const {
    std::string text;
    // Lines() returns a copy, so the reader is not held up while the text is joined.
    for (const std::string& line : Lines()) text += line + "\n";
    return text;
}

void ChildProcess::ReadOutput(int descriptor) {
    std::string pending;
    char chunk[4096];
    for (;;) {
        const ssize_t count = read(descriptor, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        pending.append(chunk, static_cast<std::size_t>(count));
        std::size_t start = 0;
        // Reads can end in mid-line: of "ab\ncd", "ab" is stored and "cd" stays pending until a
        // later chunk brings its newline.
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos;
             start = end + 1) {
            std::lock_guard lock(mutex_);
            lines_.push_back(pending.substr(start, end - start));
        }
        pending.erase(0, start);
    }
    close(descriptor);
}

}  // namespace tavrix::e2e
