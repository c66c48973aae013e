// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// tavrix-q7-sim: a Tavrix-Q7 on the system's MIDI (JACK or ALSA), played from standard input.

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/DeviceSettings.h"
#include "device/VirtualTavrixQ7.h"
#include "midi/alsa/AlsaMidiDriver.h"
#include "midi/driver/MessageRing.h"
#include "midi/driver/MidiError.h"
#include "midi/driver/TimeLimitedCall.h"
#include "midi/jack/JackMidiDriver.h"
#include "simulator/CommandLineReader.h"
#include "simulator/MessageLog.h"
#include "simulator/PublishedDevicePorts.h"
#include "simulator/Simulator.h"
#include "simulator/SimulatorCommand.h"
#include "simulator/SimulatorOptions.h"
#include "simulator/WakeupPipe.h"

namespace {

using namespace tavrix;
using namespace tavrix::simulator;

// Set by the signal handler, read by the main loop.
volatile std::sig_atomic_t stopRequested = 0;
// The wake-up pipe's write end, for the signal handler; -1 until the pipe exists.
std::atomic<int> wakeupDescriptor{-1};

extern "C" void RequestStop(int) {
    stopRequested = 1;
    const int descriptor = wakeupDescriptor.load();
    if (descriptor >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(descriptor, &byte, 1);
    }
}

void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Holds SIGINT and SIGTERM back while it lives. The MIDI system's client threads start while
// the ports open and inherit the mask, so the signals later reach the main thread only; and a
// Ctrl+C during the opening no longer interrupts the JACK client's handshake half-way: it is
// delivered when the ports are open, and the main loop then stops at once.
class StopSignalsHeld {
  public:
    StopSignalsHeld() {
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, &previous_);
    }
    ~StopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

// Chooses as the editor does, but only among the systems other programs can reach.
midi::MidiBackend ChooseBackend(const SimulatorOptions& options) {
    const midi::MidiBackend backend = midi::ChooseMidiBackend(
        options.midi ? options.midi : midi::NamedMidiBackend(ReadDeviceSettings().midiBackend));
    if (backend == midi::MidiBackend::Jack || backend == midi::MidiBackend::Alsa) return backend;
    throw std::runtime_error(
        "the simulator plays on JACK or ALSA, and TAVRIX_Q7_MIDI chose the virtual system or "
        "neither an ALSA sequencer nor a JACK server was found; start a JACK server or choose "
        "with --midi jack|alsa (without system MIDI the editor runs its built-in virtual device)");
}

// Reads what standard input has; false at end of input, on a read error or when a line asked
// to stop. Each complete line goes to handle.
bool ReadAvailable(int descriptor, CommandLineReader& lines,
                   const CommandLineReader::Handler& handle) {
    char chunk[4096];
    const ssize_t count = read(descriptor, chunk, sizeof chunk);
    if (count < 0) return errno == EINTR || errno == EAGAIN;
    if (count == 0) {
        lines.Finish(handle);
        return false;
    }
    return lines.Feed(std::string_view(chunk, static_cast<std::size_t>(count)), handle);
}

// One typed line: parsed first, run only when it is valid, so a bad line changes nothing.
bool RunLine(const CommandLine& line, Simulator& simulator) {
    const ParsedCommand parsed = line.tooLong ? ParsedCommand{LineTooLongError(line.text)}
                                              : ParseSimulatorCommand(line.text);
    if (const auto* error = std::get_if<CommandError>(&parsed)) {
        std::cerr << "error: " << error->message << std::endl;
        return true;
    }
    return simulator.Execute(std::get<SimulatorCommand>(parsed)) == Simulator::Next::Continue;
}

// Hands the simulator each whole message that arrives: a short message, or a SysEx message in
// one piece. A piece of a longer one is no message of the device's and is counted as lost.
void Deliver(std::span<const uint8_t> bytes, Simulator& simulator, std::size_t& lost) {
    const bool sysEx = bytes.front() == 0xF0 || bytes.front() < 0x80;
    if (sysEx && (bytes.front() != 0xF0 || bytes.back() != 0xF7)) {
        ++lost;
    } else {
        simulator.Receive(bytes);
    }
}

void ReportNewLosses(std::size_t lost, std::size_t& lostSoFar) {
    if (lost != lostSoFar) {
        std::cerr << "warning: " << lost - lostSoFar
                  << " message(s) lost (queue full, longer than the device's messages, or a "
                     "MIDI error)"
                  << std::endl;
        lostSoFar = lost;
    }
}

DeviceNames NamesOn(midi::MidiBackend backend, PortNaming names) {
    return backend == midi::MidiBackend::Jack ? JackDeviceNames(names) : AlsaDeviceNames();
}

// A stuck libjack blocks jack_client_open for ever; a client that comes too late is closed.
std::unique_ptr<midi::MidiDriver> OpenJackDriver(const std::string& client) {
    using Driver = std::unique_ptr<midi::JackMidiDriver>;
    midi::TimeLimitedCall<Driver> timeLimited;
    std::optional<Driver> opened =
        timeLimited.Run([client] { return midi::JackMidiDriver::Open(nullptr, client.c_str()); },
                        midi::kMidiSystemAnswerLimit);
    if (!opened) {
        throw std::runtime_error("cannot open the MIDI ports: the JACK server does not answer");
    }
    if (!*opened) throw std::runtime_error("cannot open the MIDI ports: no JACK server answers");
    return std::move(*opened);
}

// The program's own driver for the system, its client named as the device.
std::unique_ptr<midi::MidiDriver> OpenDriver(midi::MidiBackend backend, const std::string& client) {
    if (backend == midi::MidiBackend::Alsa) {
        return std::make_unique<midi::AlsaMidiDriver>(client.c_str());
    }
    return OpenJackDriver(client);
}

std::string PortsNote(midi::MidiBackend backend, PortNaming names) {
    const char* system = backend == midi::MidiBackend::Jack ? "JACK" : "ALSA";
    if (names == PortNaming::Own) {
        return std::string("Tavrix-Q7 simulator on ") + system + ": ports \"Tavrix-Q7\" open";
    }
    const DeviceNames jack = JackDeviceNames(names);
    return "Tavrix-Q7 simulator on JACK: ports \"" + jack.client + ":" + jack.ports.capture +
           "\" and \"" + jack.client + ":" + jack.ports.playback + "\" open";
}

int RunSimulator(midi::MidiBackend backend, PortNaming names) {
    WakeupPipe wakeup;
    wakeupDescriptor.store(wakeup.WriteDescriptor());
    auto ring = std::make_unique<midi::MessageRing>(DevicePorts::kRingBytes);
    std::optional<StopSignalsHeld> held(std::in_place);
    const DeviceNames deviceNames = NamesOn(backend, names);
    PublishedDevicePorts ports(OpenDriver(backend, deviceNames.client), deviceNames, *ring, wakeup);
    held.reset();
    VirtualTavrixQ7 device;
    MessageLog log(std::cout);
    Simulator simulator(device, ports, log);
    log.Note(PortsNote(backend, names) + ", firmware 1.05; type help for the commands");

    CommandLineReader lines;
    std::size_t lost = 0;
    std::size_t lostSoFar = 0;
    bool running = true;
    while (running && !stopRequested) {
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeup.ReadDescriptor(), POLLIN, 0}};
        // The timeout only bounds how long a missed wake-up could delay the loop.
        if (poll(watched, 2, 500) < 0 && errno != EINTR) break;
        wakeup.Drain();
        while (
            ring->Pop([&](std::span<const uint8_t> bytes) { Deliver(bytes, simulator, lost); })) {
        }
        ReportNewLosses(ring->DroppedCount() + ports.LaterErrorCount() + lost, lostSoFar);
        if (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            running = ReadAvailable(STDIN_FILENO, lines, [&](const CommandLine& line) {
                return RunLine(line, simulator);
            });
        }
    }
    wakeupDescriptor.store(-1);
    log.Note("closing the ports");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto parsed = ParseSimulatorOptions(arguments);
    if (const auto* error = std::get_if<OptionsError>(&parsed)) {
        std::cerr << "tavrix-q7-sim: " << error->message << std::endl;
        return 2;
    }
    const SimulatorOptions& options = std::get<SimulatorOptions>(parsed);
    if (options.showHelp) {
        std::cout << SimulatorUsage();
        return 0;
    }
    if (options.showVersion) {
        std::cout << SimulatorVersion();
        return 0;
    }
    InstallStopHandlers();
    try {
        return RunSimulator(ChooseBackend(options), options.names);
    } catch (const std::exception& error) {
        std::cerr << "tavrix-q7-sim: " << error.what() << std::endl;
        return 1;
    }
}
