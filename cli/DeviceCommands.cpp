// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/DeviceCommands.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

#include "cli/PresetInput.h"
#include "cli/TableDiff.h"
#include "device/ParameterBlock.h"
#include "model/ResetPara.h"

namespace tavrix::cli {
namespace {

// The window's boxes pad their texts with blanks; a command line prints the words.
std::string Trimmed(const std::string& text) {
    // For "  ab " the first non-blank is at 2 and the last at 3, so 2 characters are kept. Text of
    // blanks alone has no first position and gives an empty string. Tabs are not trimmed.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

ParaTable FactoryTable() {
    ParaTable table;
    ResetParaTable(table);
    return table;
}

// Throws for a command that was refused, declined or not answered.
void RequireAnswer(const SyncOutcome& outcome, const std::string& noAnswer) {
    // Declined is tested first because a declined command is unanswered too and would otherwise be
    // reported as a device failure. After that, a refusal's own text is preferred to the general
    // noAnswer.
    if (outcome.declined) throw std::runtime_error("cancelled; nothing was sent");
    if (outcome.answered) return;
    if (!outcome.message.empty()) throw std::runtime_error(Trimmed(outcome.message));
    throw std::runtime_error(noAnswer);
}

// The index is the port's zero-based place in the listing.
std::string PortLine(std::size_t index, const PortListing::Port& port) {
    std::string line = "  " + std::to_string(index) + "  " + port.name;
    if (port.device) line += "  [device]";
    if (port.synthesizer) line += "  [synthesizer]";
    return line + "\n";
}

// Needs discovery but no identified device, so the ports are listed even when no device answers.
int List(CliConsole& console, DeviceSession& device) {
    const PortListing listing = device.Discover();
    console.out << "Input ports:\n";
    for (std::size_t i = 0; i < listing.inputs.size(); ++i) {
        console.out << PortLine(i, listing.inputs[i]);
    }
    console.out << "Output ports:\n";
    for (std::size_t i = 0; i < listing.outputs.size(); ++i) {
        console.out << PortLine(i, listing.outputs[i]);
    }
    return kExitOk;
}

int Identify(CliConsole& console, DeviceSession& device) {
    const DeviceIdentity identity = IdentifiedDevice(device);
    console.out << identity.outputPort << ": " << identity.versionText << "\n";
    return kExitOk;
}

int Pull(const CliOptions& options, CliConsole& console, DeviceSession& device) {
    // The base is settled before the device is asked, so a bad base file fails first.
    const ParaTable base = options.base ? LoadPresetTable(*options.base) : FactoryTable();
    IdentifiedDevice(device);
    // The pull is evaluated before SavePresetTable is entered. If the device does not answer, the
    // exception leaves the target file untouched.
    SavePresetTable(options.operands[0], PullDeviceTable(device, base));
    console.out << options.operands[0] << ": written\n";
    return kExitOk;
}

// What the device holds after it took the table's dump, as a read-back gives it: the
// fields the dump carries as the wire carried them, the others as in the table.
ParaTable AsCarriedByTheDump(const ParaTable& table) {
    ParaTable carried = table;
    // The table is turned into the dump's block and stored back over its own copy, so a value that
    // the block cannot hold exactly is changed here just as the round trip would change it.
    StoreParameterBlock(ParameterBlockFromTable(table), carried);
    return carried;
}

int Verify(const ParaTable& sent, CliConsole& console, DeviceSession& device) {
    const ParaTable expected = AsCarriedByTheDump(sent);
    // Expected is also the base of the read-back. Fields that the dump does not carry are
    // therefore equal on both sides and cannot show up as mismatches.
    const auto mismatches = DiffTables(expected, PullDeviceTable(device, expected));
    if (mismatches.empty()) {
        console.out << "verified: the device holds every field that was sent\n";
        return kExitOk;
    }
    console.err << "tavrix-q7-cli: the device holds " << mismatches.size()
                << " field(s) other than sent (sent -> read back):\n";
    for (const FieldDifference& mismatch : mismatches) {
        console.err << "  " << DifferenceLine(mismatch) << "\n";
    }
    return kExitFailure;
}

int Push(const CliOptions& options, CliConsole& console, DeviceSession& device) {
    // Loaded before the device is contacted, so a bad file sends nothing. Verify later compares
    // against this same table.
    const ParaTable table = LoadPresetTable(options.operands[0]);
    IdentifiedDevice(device);
    const SyncOutcome outcome = device.Push(table);
    RequireAnswer(outcome, "the device did not acknowledge the table");
    console.out << Trimmed(outcome.message) << "\n";
    return options.verify ? Verify(table, console, device) : kExitOk;
}

bool IsYes(std::string answer) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold. "YES" becomes "yes"; an empty answer counts as no.
    std::transform(answer.begin(), answer.end(), answer.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return answer == "y" || answer == "yes";
}

Confirmation ConfirmationFor(const CliOptions& options, CliConsole& console) {
    // An empty Confirmation means that no question is asked and the command goes ahead.
    if (options.yes) return {};
    return [&console](const std::string& question) {
        // Flushed so that the question is visible before the read blocks.
        console.out << Trimmed(question) << " [y/N] " << std::flush;
        std::string answer;
        // At end of input the answer stays empty, which declines the reset.
        std::getline(console.in, answer);
        return IsYes(Trimmed(answer));
    };
}

int Reset(const CliOptions& options, CliConsole& console, DeviceSession& device) {
    // Comes before the reset, so the user is asked to confirm only once a device has answered.
    IdentifiedDevice(device);
    const SyncOutcome outcome = device.Reset(ConfirmationFor(options, console));
    RequireAnswer(outcome, "the device did not acknowledge the factory table");
    console.out << Trimmed(outcome.message) << "\n";
    return kExitOk;
}

}  // namespace

DeviceIdentity IdentifiedDevice(DeviceSession& device) {
    std::optional<DeviceIdentity> identity = device.Identify();
    if (!identity) throw std::runtime_error("no Tavrix-Q7 answered the identity request");
    return *identity;
}

ParaTable PullDeviceTable(DeviceSession& device, const ParaTable& base) {
    ParaTable table = base;
    // Works on the copy, so the caller's base stays unchanged; a missing answer throws before the
    // copy is returned.
    RequireAnswer(device.Pull(table), "the device sent no dump");
    return table;
}

int RunDeviceCommand(const CliOptions& options, CliConsole& console, DeviceSession& device) {
    switch (options.command) {
        case CliCommand::List:
            return List(console, device);
        case CliCommand::Identify:
            return Identify(console, device);
        case CliCommand::Pull:
            return Pull(options, console, device);
        case CliCommand::Push:
            return Push(options, console, device);
        case CliCommand::Reset:
            return Reset(options, console, device);
        default:
            // A command that needs no device is a mistake in the calling code, not in the user's
            // input, hence logic_error.
            throw std::logic_error("not a device command");
    }
}

}  // namespace tavrix::cli
