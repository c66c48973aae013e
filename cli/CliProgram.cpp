// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/CliProgram.h"

#include <chrono>
#include <exception>
#include <future>
#include <ostream>
#include <string>
#include <thread>

#include "cli/CliOptions.h"
#include "cli/ConnectedDevice.h"
#include "cli/DeviceCommands.h"
#include "cli/PresetCheck.h"
#include "cli/PresetEdit.h"
#include "cli/PresetInput.h"
#include "cli/TableDiff.h"
#include "cli/TableView.h"
#include "cli/TerminalText.h"
#include "model/ResetPara.h"

namespace tavrix::cli {
namespace {

// How long closing the MIDI system may take before the program leaves without it: closing a
// JACK client takes milliseconds unless the server waits on a stopped client.
constexpr std::chrono::seconds kCloseBound{3};

// The device, opened on first use and kept for the rest of the run.
class LazyDevice {
  public:
    // Keeps a reference to the opener rather than a copy, so the opener must outlive this object.
    // Nothing is opened here.
    LazyDevice(const DeviceOpener& open, std::optional<midi::MidiBackend> backend)
        : open_(open), backend_(backend) {}

    // If the opener throws, device_ stays null and the exception goes to the caller; Release then
    // has nothing to hand over.
    DeviceSession& Session() {
        if (!device_) device_ = open_(backend_);
        return device_->Session();
    }

    // Null when no session was ever opened, which ClosedWithin takes as already closed. Afterwards
    // device_ is empty, so another Session() call would open the device a second time.
    std::unique_ptr<ConnectedDevice> Release() { return std::move(device_); }

  private:
    const DeviceOpener& open_;
    std::optional<midi::MidiBackend> backend_;
    std::unique_ptr<ConnectedDevice> device_;
};

bool IsDeviceSide(const std::string& operand) {
    return operand == kDeviceSide;
}

int Show(const CliOptions& options, CliConsole& console) {
    const ParaTable table = LoadPresetTable(options.operands[0]);
    console.out << (options.json ? TableJson(table) : TableText(table));
    return kExitOk;
}

// Each side a preset file or the device. The device's table takes the fields its dump does not
// carry from the other side's file, so that only what the device holds can differ; with the
// device on both sides, from the factory table.
int Diff(const CliOptions& options, CliConsole& console, LazyDevice& device) {
    const std::string& first = options.operands[0];
    const std::string& second = options.operands[1];
    std::optional<ParaTable> a, b;
    // Files are loaded before the device is opened, so one that fails to load ends the command
    // without touching the MIDI system.
    if (!IsDeviceSide(first)) a = LoadPresetTable(first);
    if (!IsDeviceSide(second)) b = LoadPresetTable(second);
    if (!a || !b) {
        ParaTable base;
        ResetParaTable(base);
        // Refers into a or b, whichever holds a file. That stays valid below, since only the empty
        // side is assigned.
        const ParaTable& fileSide = a ? *a : b ? *b : base;
        DeviceSession& session = device.Session();
        // Called for its exception alone: when no device answers, the command ends here instead of
        // at the pull.
        IdentifiedDevice(session);
        // One pull serves both sides: for "diff device device" a and b become copies of the same
        // table.
        const ParaTable fromDevice = PullDeviceTable(session, fileSide);
        if (!a) a = fromDevice;
        if (!b) b = fromDevice;
    }
    const auto differences = DiffTables(*a, *b);
    if (options.json) {
        console.out << DifferencesJson(differences);
    } else {
        for (const FieldDifference& difference : differences) {
            console.out << DifferenceLine(difference) << "\n";
        }
    }
    // Status 1 also stands for a command that failed; what tells them apart is the message that
    // RunReported then writes on console.err.
    return differences.empty() ? kExitOk : kExitFailure;
}

int Check(const CliOptions& options, CliConsole& console) {
    const std::string& path = options.operands[0];
    const auto findings = CheckPresetContent(ReadFileBytes(path));
    for (const std::string& finding : findings) {
        console.out << TerminalText(path) << ": " << finding << "\n";
    }
    return findings.empty() ? kExitOk : kExitFailure;
}

// Operand 0 is the file, so the edit starts at 1: "set F C X 5" gives {C, X, 5, false}, and "set
// --global F N 5" gives {"", N, 5, true}. The indexing relies on operands already having the count
// that the command's usage names.
FieldEdit EditOf(const CliOptions& options) {
    const auto& operands = options.operands;
    if (options.global) return {"", operands[1], operands[2], true};
    return {operands[1], operands[2], operands[3], false};
}

int Set(const CliOptions& options, CliConsole& console) {
    const std::string& path = options.operands[0];
    // The edit works on the bytes in memory. Until SavePresetTable below, every way out leaves the
    // file as it was.
    const auto edited = EditPresetContent(ReadFileBytes(path), EditOf(options));
    if (const auto* refusal = std::get_if<EditRefusal>(&edited)) {
        console.err << kCliProgramName << ": " << TerminalText(path) << ": "
                    << TerminalText(refusal->message) << "\n";
        return kExitFailure;
    }
    const EditedTable& result = std::get<EditedTable>(edited);
    const std::string change = DifferenceLine(result.change);
    // Tested before dryRun, so a value that is already there is reported as unchanged with or
    // without --dry-run, and the file is not rewritten.
    if (result.change.first == result.change.second) {
        console.out << TerminalText(path) << ": " << change << " (unchanged; nothing written)\n";
        return kExitOk;
    }
    if (options.dryRun) {
        console.out << TerminalText(path) << ": " << change << " (dry run; nothing written)\n";
        return kExitOk;
    }
    // Saved before the line is printed, so that an exception from saving leaves no output claiming
    // the change.
    SavePresetTable(path, result.table);
    console.out << TerminalText(path) << ": " << change << "\n";
    return kExitOk;
}

int Run(const CliOptions& options, CliConsole& console, LazyDevice& device) {
    switch (options.command) {
        case CliCommand::Show:
            return Show(options, console);
        case CliCommand::Diff:
            return Diff(options, console, device);
        case CliCommand::Check:
            return Check(options, console);
        case CliCommand::Set:
            return Set(options, console);
        default:
            // Session() is evaluated as an argument, so the MIDI system is opened before the
            // command starts. An unreachable system thus fails before push reads its file or pull
            // loads its base.
            return RunDeviceCommand(options, console, device.Session());
    }
}

// A question needs someone to answer it.
std::optional<std::string> UnanswerableQuestion(const CliOptions& options,
                                                const CliConsole& console) {
    // Only a reset without --yes and without a terminal is held back. RunParsed asks this before
    // it creates the LazyDevice, so no MIDI system is opened for a question nobody can answer.
    if (options.command != CliCommand::Reset || options.yes || console.inputIsTerminal) {
        return std::nullopt;
    }
    return "reset asks before it sends the factory table, and standard input is no terminal; "
           "give --yes to reset without asking";
}

// Hands the status back so that a caller can report and return in one statement. std::endl
// flushes, so the message is out even if the process ends soon after.
int Report(CliConsole& console, const std::string& message, int status) {
    console.err << kCliProgramName << ": " << TerminalText(message) << std::endl;
    return status;
}

// The command's status; its failures reported on console.err.
int RunReported(const CliOptions& options, CliConsole& console, LazyDevice& device) {
    try {
        return Run(options, console, device);
    } catch (const std::exception& error) {
        // Caught here rather than left to RunCliProgram, so that RunParsed still flushes the
        // output and closes the device within its bound after a failed command.
        return Report(console, error.what(), kExitFailure);
    }
}

// Closes the device's MIDI system on a thread of its own; false when that did not end within
// bound, the thread then left to finish on its own.
bool ClosedWithin(std::unique_ptr<ConnectedDevice> device, std::chrono::milliseconds bound) {
    if (!device) return true;
    std::promise<void> closed;
    std::future<void> done = closed.get_future();
    // The thread owns both the device and the promise, because it may outlive this call. It is
    // detached since a join would wait for the close without any bound.
    std::thread([device = std::move(device), closed = std::move(closed)]() mutable {
        // The device must be gone before the promise is set; in the other order the caller could
        // take an unfinished close for a finished one.
        device.reset();
        closed.set_value();
    }).detach();
    // A future taken from a promise does not block in its destructor, unlike one from std::async,
    // so a timeout really returns after bound.
    return done.wait_for(bound) == std::future_status::ready;
}

CliOutcome RunParsed(const CliOptions& options, CliConsole& console,
                     const DeviceOpener& openDevice) {
    if (const auto question = UnanswerableQuestion(options, console)) {
        return {Report(console, *question, kExitUsage)};
    }
    LazyDevice device(openDevice, options.midi);
    CliOutcome outcome{RunReported(options, console, device)};
    // Flushed before the close, which can take the full three seconds or not end at all.
    console.out.flush();
    console.err.flush();
    if (!ClosedWithin(device.Release(), kCloseBound)) {
        Report(console,
               "the MIDI system did not close within " + std::to_string(kCloseBound.count()) +
                   " s (is a program on it stopped?); leaving without waiting",
               kExitFailure);
        // Replaces the command's own status: even a pull that wrote its file ends with 1 when the
        // close times out.
        outcome = {kExitFailure, true};
    }
    return outcome;
}

}  // namespace

DeviceOpener SystemDeviceOpener() {
    // The settings are read when the opener is called, not when it is made, so a command that
    // needs no device never reads them.
    return [](std::optional<midi::MidiBackend> backend) {
        return ConnectedDevice::Open(backend, ReadDeviceSettings());
    };
}

CliOutcome RunCliProgram(std::span<const std::string_view> arguments, CliConsole& console,
                         const DeviceOpener& openDevice) {
    try {
        const auto parsed = ParseCliOptions(arguments);
        if (const auto* error = std::get_if<UsageError>(&parsed)) {
            return {Report(console, error->message, kExitUsage)};
        }
        if (const auto* answer = std::get_if<CliAnswer>(&parsed)) {
            console.out << answer->text;
            return {kExitOk};
        }
        return RunParsed(std::get<CliOptions>(parsed), console, openDevice);
    } catch (const std::exception& error) {
        // Catches what is thrown outside RunReported, such as by the parser or by starting the
        // closing thread.
        return {Report(console, error.what(), kExitFailure)};
    }
}

// Drops midiStillClosing. A caller that must know whether to leave without waiting needs
// RunCliProgram.
int RunCli(std::span<const std::string_view> arguments, CliConsole& console,
           const DeviceOpener& openDevice) {
    return RunCliProgram(arguments, console, openDevice).status;
}

}  // namespace tavrix::cli
