// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "tests/support/JackTestServer.h"

#include <jack/jack.h>
#include <signal.h>

#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

namespace tavrix::testing {
namespace {

// Runs jackd as a child process and finds out whether it is ready by opening a client on it and
// closing it again. The constructor only starts the process, so WaitUntilAnswers has to succeed
// before a test relies on the server. Freeze and Thaw keep track of whether the process is
// suspended, which Stop needs to know.
std::vector<std::string> ServerArguments(const std::string& name, JackTestServer::Mode mode) {
    std::vector<std::string> arguments;
    if (mode == JackTestServer::Mode::Synchronous) arguments = {"-S", "-t", "5000"};
    for (const char* argument : {"-n", name.c_str(), "-d", "dummy", "-r", "48000", "-p", "256"})
        arguments.emplace_back(argument);
    return arguments;
}

}  // namespace

JackTestServer::JackTestServer(std::string name, Mode mode)
    : name_(std::move(name)), process_("jackd", ServerArguments(name_, mode)) {}

std::string JackTestServer::OwnName(const std::string& purpose) {
    const char* beside = std::getenv("JACK_DEFAULT_SERVER");
    // Unset and empty count alike: the purpose "hang" then gives "tvx-hang".
    return std::string(beside != nullptr && *beside != '\0' ? beside : "tvx") + "-" + purpose;
}

bool JackTestServer::Answers(const std::string& name) {
    // libjack prints every failed connection; whether the server answers is asked quietly.
    jack_set_error_function([](const char*) {});
    jack_status_t status{};
    // JackNoStartServer keeps libjack from launching a server itself, which would make the probe
    // answer its own question.
    jack_client_t* client = jack_client_open(
        "tavrix-test-probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
        &status, name.c_str());
    jack_set_error_function(nullptr);
    if (client == nullptr) return false;
    jack_client_close(client);
    return true;
}

bool JackTestServer::WaitUntilAnswers(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!Answers()) {
        // A time-out of 0 only looks; -1 means still running.
        const bool ended = process_.WaitForExit(0) != -1;
        if (ended || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

void JackTestServer::Freeze() {
    process_.Signal(SIGSTOP);
    frozen_ = true;
}

void JackTestServer::Thaw() {
    process_.Signal(SIGCONT);
    frozen_ = false;
}

void JackTestServer::Stop() {
    if (stopped_) return;
    stopped_ = true;
    // A suspended process would not act on SIGTERM until continued.
    if (frozen_) Thaw();
    // SIGTERM at once: the server does not read its input, and it unregisters on SIGTERM.
    process_.Signal(SIGTERM);
    process_.Stop(kStopPatience);
}

}  // namespace tavrix::testing
