// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string_view>
#include <system_error>
#include <utility>

namespace tavrix::testing {
namespace {

// Starts a program with its standard streams on two pipes and gathers what it prints on a second
// thread. The constructor builds the argument and environment lists, forks, keeps the writing end
// of the input and hands the reading end of the output to ReadOutput. That thread shares lines_
// and endOfOutput_ with callers under mutex_. The process id, the input descriptor and the reaped
// state have no lock, so the calls that use them must not run at the same time.
void ThrowSystemError(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

extern "C" char** environ;

// A list of strings as exec wants it: pointers into the strings, ended by a null pointer.
class ExecList {
  public:
    explicit ExecList(std::vector<std::string> entries) : entries_(std::move(entries)) {
        // The pointers are taken only after the strings have reached their final place. A short
        // string may keep its characters inside the object itself, so copying the list or changing
        // entries_ later would leave pointers to the wrong memory.
        for (std::string& entry : entries_) pointers_.push_back(entry.data());
        pointers_.push_back(nullptr);
    }
    ExecList(const ExecList&) = delete;
    ExecList& operator=(const ExecList&) = delete;
    char** Data() { return pointers_.data(); }

  private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

// The program comes first because argv[0] is by convention its name: "jackd" with "-S" gives
// "jackd", "-S", null.
ExecList Arguments(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> entries{program};
    entries.insert(entries.end(), arguments.begin(), arguments.end());
    return ExecList(std::move(entries));
}

// This process's environment with the given variables set on top.
ExecList EnvironmentWith(const ChildProcess::Environment& environment) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string name(text.substr(0, text.find('=')));
        // An inherited variable that is also given is left out here, so the list never holds both
        // values: with HOME given, "HOME=/root" is dropped and the new entry follows below.
        if (!environment.contains(name)) entries.emplace_back(text);
    }
    for (const auto& [name, value] : environment) entries.push_back(name + "=" + value);
    return ExecList(std::move(entries));
}

// Runs in the forked child of a process with threads: it only calls what is safe there, and
// everything it needs was built before the fork.
[[noreturn]] void ExecChild(ExecList& argv, ExecList& envp, int input, int output, pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before the prctl call, no signal would ever come. The changed parent id
    // reveals that case.
    if (getppid() != parent) _exit(127);
    // The copies dup2 makes lack O_CLOEXEC, so these three survive exec while the original pipe
    // ends close.
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    execvpe(argv.Data()[0], argv.Data(), envp.Data());
    // Reached only when exec failed. The caller sees this as exit code 127 in the wait status, not
    // as an exception from the constructor.
    _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const Environment& environment) {
    ExecList argv = Arguments(program, arguments);
    ExecList envp = EnvironmentWith(environment);
    int inputPipe[2];
    int outputPipe[2];
    if (pipe2(inputPipe, O_CLOEXEC) != 0) ThrowSystemError("pipe");
    if (pipe2(outputPipe, O_CLOEXEC) != 0) ThrowSystemError("pipe");
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) ThrowSystemError("fork");
    if (pid_ == 0) ExecChild(argv, envp, inputPipe[0], outputPipe[1], parent);
    close(inputPipe[0]);
    // While this process held a writing end, the reader would never meet the end of the output.
    close(outputPipe[1]);
    input_ = inputPipe[1];
    reader_ = std::thread([this, descriptor = outputPipe[0]] { ReadOutput(descriptor); });
}

ChildProcess::~ChildProcess() {
    Stop();
    // The reader returns only at the end of the output or on a read error, so the child is stopped
    // first.
    reader_.join();
}

int ChildProcess::Stop(std::chrono::milliseconds patience) {
    const int patienceMs = static_cast<int>(patience.count());
    CloseInput();
    // With a patience of 2000 ms, SIGTERM comes after about 2 s and SIGKILL after about 4 s. A
    // child reaped earlier passes straight through to its stored status.
    if (WaitForExit(patienceMs) == -1) {
        Signal(SIGTERM);
        if (WaitForExit(patienceMs) == -1) {
            Signal(SIGKILL);
            waitpid(pid_, &status_, 0);
            reaped_ = true;
        }
    }
    return status_;
}

void ChildProcess::Type(std::string_view line) {
    std::string text(line);
    text += '\n';
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // A pipe may take only part of the text, so the loop goes on from the first unwritten
        // byte.
        const ssize_t written = write(input_, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowSystemError("writing to a child process");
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
    // Once reaped, the process id may belong to another process.
    if (!reaped_) kill(pid_, signal);
}

int ChildProcess::WaitForExit(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!reaped_) {
        int status = 0;
        // The child is checked before the deadline, so a timeout of 0 still polls once.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            reaped_ = true;
            WaitForEndOfOutput();
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

// The reader may not have taken the child's last lines from the pipe yet when the child has
// gone; the pipe ends as soon as it is drained.
void ChildProcess::WaitForEndOfOutput() {
    constexpr auto kDrainLimit = std::chrono::seconds(1);
    std::unique_lock lock(mutex_);
    // The flag is tested before waiting, so an end announced earlier is not missed. The limit
    // matters when another process keeps the pipe open.
    outputEnded_.wait_for(lock, kDrainLimit, [&] { return endOfOutput_; });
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
        // A read can end mid-line: "ab\ncd" stores "ab" and keeps "cd", and a following "e\n"
        // completes "cde".
        pending.append(chunk, static_cast<std::size_t>(count));
        std::size_t start = 0;
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos;
             start = end + 1) {
            std::lock_guard lock(mutex_);
            lines_.push_back(pending.substr(start, end - start));
        }
        pending.erase(0, start);
    }
    close(descriptor);
    std::lock_guard lock(mutex_);
    endOfOutput_ = true;
    outputEnded_.notify_all();
}

}  // namespace tavrix::testing
