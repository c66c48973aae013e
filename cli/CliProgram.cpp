// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/CliProgram.h"

#include <exception>
#include <ostream>
#include <string>

#include "cli/CliOptions.h"
#include "cli/ConnectedDevice.h"
#include "cli/DeviceCommands.h"
#include "cli/PresetCheck.h"
#include "cli/PresetInput.h"
#include "cli/TableDiff.h"
#include "cli/TableView.h"
#include "model/ResetPara.h"

#ifndef TAVRIX_VERSION
#error "TAVRIX_VERSION must name the program's version"
#endif

namespace tavrix::cli {
namespace {

// Runs one command line from parsing to exit status. RunCli parses the arguments, deals with help,
// version and a reset that nobody could confirm, then hands the command to Run. Show and check
// work on files alone; diff opens the device when an operand names it, and other commands go to
// RunDeviceCommand. They share one LazyDevice, so a run that needs no device opens no MIDI system.
// Errors thrown below RunCli as std::exception end as one line on console.err and status 1.
constexpr std::string_view kProgramName = "tavrix-q7-cli";

// The device, opened on first use and kept for the rest of the run.
class LazyDevice {
  public:
    // Keeps a reference to the opener, not a copy, so the opener must outlive this object.
    LazyDevice(const DeviceOpener& open, std::optional<midi::MidiBackend> backend)
        : open_(open), backend_(backend) {}

    DeviceSession& Session() {
        // If the opener throws, device_ stays empty and the exception goes up to RunCli. After a
        // success, later calls return the same session, with its ports already open.
        if (!device_) device_ = open_(backend_);
        return device_->Session();
    }

  private:
    const DeviceOpener& open_;
    std::optional<midi::MidiBackend> backend_;
    std::unique_ptr<ConnectedDevice> device_;
};

// The match is exact and case-sensitive, so a preset file that is itself named "device" can still
// be given as "./device".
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
    // The files are loaded before the device is opened, so an unreadable preset ends the command
    // without any MIDI traffic.
    if (!IsDeviceSide(first)) a = LoadPresetTable(first);
    if (!IsDeviceSide(second)) b = LoadPresetTable(second);
    if (!a || !b) {
        ParaTable base;
        ResetParaTable(base);
        // At most one side is a file here, and its table is the base for the pull. For "device
        // x.bin", a is empty and b is loaded, so b is the base.
        const ParaTable& fileSide = a ? *a : b ? *b : base;
        DeviceSession& session = device.Session();
        IdentifiedDevice(session);
        const ParaTable fromDevice = PullDeviceTable(session, fileSide);
        // One pull serves both sides. Operand order is kept, so the first operand stays the left
        // side of DiffTables even when it is the device.
        if (!a) a = fromDevice;
        if (!b) b = fromDevice;
    }
    const auto differences = DiffTables(*a, *b);
    for (const FieldDifference& difference : differences) {
        console.out << DifferenceLine(difference) << "\n";
    }
    return differences.empty() ? kExitOk : kExitFailure;
}

int Check(const CliOptions& options, CliConsole& console) {
    const std::string& path = options.operands[0];
    const auto findings = CheckPresetContent(ReadFileBytes(path));
    for (const std::string& finding : findings) console.out << path << ": " << finding << "\n";
    return findings.empty() ? kExitOk : kExitFailure;
}

int Run(const CliOptions& options, CliConsole& console, LazyDevice& device) {
    switch (options.command) {
        case CliCommand::Show:
            return Show(options, console);
        case CliCommand::Diff:
            return Diff(options, console, device);
        case CliCommand::Check:
            return Check(options, console);
        default:
            // The device is opened in this branch, as the argument is evaluated, before
            // RunDeviceCommand looks at the command.
            return RunDeviceCommand(options, console, device.Session());
    }
}

// A question needs someone to answer it.
std::optional<std::string> UnanswerableQuestion(const CliOptions& options,
                                                const CliConsole& console) {
    if (options.command != CliCommand::Reset || options.yes || console.inputIsTerminal) {
        return std::nullopt;
    }
    return "reset asks before it sends the factory table, and standard input is no terminal; "
           "give --yes to reset without asking";
}

int Usage(CliConsole& console, const std::string& message) {
    console.err << kProgramName << ": " << message << std::endl;
    return kExitUsage;
}

}  // namespace

DeviceOpener SystemDeviceOpener() {
    return [](std::optional<midi::MidiBackend> backend) {
        // The device settings are read when the opener is called, not when it is made.
        return ConnectedDevice::Open(backend, ReadDeviceSettings());
    };
}

int RunCli(std::span<const std::string_view> arguments, CliConsole& console,
           const DeviceOpener& openDevice) {
    try {
        const auto parsed = ParseCliOptions(arguments);
        if (const auto* error = std::get_if<UsageError>(&parsed)) {
            return Usage(console, error->message);
        }
        const CliOptions& options = std::get<CliOptions>(parsed);
        if (options.showHelp) {
            console.out << CliUsage();
            return kExitOk;
        }
        if (options.showVersion) {
            console.out << kProgramName << " " << TAVRIX_VERSION << "\n";
            return kExitOk;
        }
        // Asked before the device is opened, so a reset that cannot be confirmed ends with status
        // 2 and sends nothing.
        if (const auto question = UnanswerableQuestion(options, console)) {
            return Usage(console, *question);
        }
        // Lives inside the try block: when a command throws, the device link is closed before the
        // handler prints the error.
        LazyDevice device(openDevice, options.midi);
        const int status = Run(options, console, device);
        console.out.flush();
        return status;
    } catch (const std::exception& error) {
        console.err << kProgramName << ": " << error.what() << std::endl;
        return kExitFailure;
    }
}

}  // namespace tavrix::cli
