// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "cli/DeviceCommands.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

#include "cli/JsonText.h"
#include "cli/PresetCheck.h"
#include "cli/PresetInput.h"
#include "cli/TableDiff.h"
#include "cli/TerminalText.h"
#include "device/ParameterBlock.h"
#include "model/ResetPara.h"

namespace tavrix::cli {
namespace {

// The window's boxes pad their texts with blanks; a command line prints the words.
std::string Trimmed(const std::string& text) {
    // Only blanks count, not tabs or line ends. For "  Done  " first is 2 and the last non-blank
    // is 5, so 5 - 2 + 1 = 4 characters are kept.
    const std::size_t first = text.find_first_not_of(' ');
    // Empty or all-blank text ends here; substr would throw for a start of npos.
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
    // Tested first, so that a reset the user turned down is reported as cancelled and not as a
    // device that kept silent.
    if (outcome.declined) throw std::runtime_error("cancelled; nothing was sent");
    if (outcome.answered) return;
    // The session's own message is preferred; noAnswer fills in only when there is none.
    if (!outcome.message.empty()) throw std::runtime_error(Trimmed(outcome.message));
    throw std::runtime_error(noAnswer);
}

std::string PortLine(std::size_t index, const PortListing::Port& port) {
    std::string line = "  " + std::to_string(index) + "  " + TerminalText(port.name);
    if (port.device) line += "  [device]";
    if (port.synthesizer) line += "  [synthesizer]";
    return line + "\n";
}

// An empty list gives "[]" on one line. Otherwise the first entry follows a line break and each
// later one a comma and a line break, so no comma trails.
std::string PortsJson(const std::vector<PortListing::Port>& ports) {
    std::string json = "[";
    for (std::size_t i = 0; i < ports.size(); ++i) {
        json += std::string(i == 0 ? "\n    " : ",\n    ") + "{\"index\": " + std::to_string(i) +
                ", \"name\": " + JsonString(ports[i].name) +
                ", \"device\": " + (ports[i].device ? "true" : "false") +
                ", \"synthesizer\": " + (ports[i].synthesizer ? "true" : "false") + "}";
    }
    return json + (ports.empty() ? "]" : "\n  ]");
}

// Does not call IdentifiedDevice, unlike the other commands here, so the ports can be listed even
// when no device answers.
int List(const CliOptions& options, CliConsole& console, DeviceSession& device) {
    const PortListing listing = device.Discover();
    if (options.json) {
        console.out << "{\n  \"inputs\": " << PortsJson(listing.inputs)
                    << ",\n  \"outputs\": " << PortsJson(listing.outputs) << "\n}\n";
        return kExitOk;
    }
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

int Identify(const CliOptions& options, CliConsole& console, DeviceSession& device) {
    const DeviceIdentity identity = IdentifiedDevice(device);
    if (options.json) {
        console.out << "{\"port\": " << JsonString(identity.outputPort)
                    << ", \"versionText\": " << JsonString(identity.versionText) << "}\n";
        return kExitOk;
    }
    console.out << TerminalText(identity.outputPort) << ": " << TerminalText(identity.versionText)
                << "\n";
    return kExitOk;
}

int Pull(const CliOptions& options, CliConsole& console, DeviceSession& device) {
    // Loaded before the device is polled, so a base file that fails to load ends the command
    // first.
    const ParaTable base = options.base ? LoadPresetTable(*options.base) : FactoryTable();
    IdentifiedDevice(device);
    // The pull is an argument and so completes before SavePresetTable starts: when the device does
    // not answer, the exception leaves the target file untouched.
    SavePresetTable(options.operands[0], PullDeviceTable(device, base));
    console.out << TerminalText(options.operands[0]) << ": written\n";
    return kExitOk;
}

// What the device holds after it took the table's dump, as a read-back gives it: the
// fields the dump carries as the wire carried them, the others as in the table.
ParaTable AsCarriedByTheDump(const ParaTable& table) {
    // Starts as a full copy; the block then overwrites just the fields it carries.
    ParaTable carried = table;
    StoreParameterBlock(ParameterBlockFromTable(table), carried);
    return carried;
}

int Verify(const ParaTable& sent, CliConsole& console, DeviceSession& device) {
    // The comparison is with the table as carried, not as sent. A value that the dump cannot hold
    // as it stands, possible with --force, would otherwise count as a mismatch although the device
    // took what it was given.
    const ParaTable expected = AsCarriedByTheDump(sent);
    // With expected as the base, fields outside the dump are equal on both sides and cannot show
    // up as mismatches.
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
    // The table has been sent by now; this status tells that the read-back differs, not that the
    // push was refused.
    return kExitFailure;
}

void ReportRefusal(CliConsole& console, const std::string& reason,
                   const std::vector<std::string>& findings) {
    console.err << "tavrix-q7-cli: " << reason << "\n";
    for (const std::string& finding : findings) console.err << "  " << finding << "\n";
}

// What the editor would load from the file, once check's findings allow sending it: never a
// file that is no preset, a table with fields out of range only when forced.
std::optional<ParaTable> SendableTable(const CliOptions& options, CliConsole& console) {
    const std::string& path = options.operands[0];
    // Read once, so the bytes that were checked are the very bytes the table is made from, even if
    // the file changes meanwhile.
    const std::vector<uint8_t> content = ReadFileBytes(path);
    std::vector<std::string> fileFindings;
    std::vector<std::string> fieldFindings;
    for (std::string& finding : CheckPresetContent(content)) {
        (IsFileFinding(finding) ? fileFindings : fieldFindings).push_back(std::move(finding));
    }
    // Comes before the test of force, so --force cannot override it. A file with both kinds of
    // findings is reported by its file findings alone.
    if (!fileFindings.empty()) {
        ReportRefusal(
            console, TerminalText(path) + " is not a preset file; nothing was sent:", fileFindings);
        return std::nullopt;
    }
    if (!fieldFindings.empty() && !options.force) {
        ReportRefusal(console,
                      TerminalText(path) +
                          " has fields out of range; nothing was sent (--force sends the table "
                          "as the editor loads it):",
                      fieldFindings);
        return std::nullopt;
    }
    return TableFromContent(content);
}

int Push(const CliOptions& options, CliConsole& console, DeviceSession& device) {
    // The file is judged before the device is polled, so a refused file causes no traffic from
    // this command.
    const std::optional<ParaTable> sendable = SendableTable(options, console);
    if (!sendable) return kExitFailure;
    const ParaTable& table = *sendable;
    IdentifiedDevice(device);
    const SyncOutcome outcome = device.Push(table);
    // Throws unless the table was acknowledged, so neither the success message nor the read-back
    // happens after a failed push.
    RequireAnswer(outcome, "the device did not acknowledge the table");
    console.out << Trimmed(outcome.message) << "\n";
    return options.verify ? Verify(table, console, device) : kExitOk;
}

bool IsYes(std::string answer) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII input.
    std::transform(answer.begin(), answer.end(), answer.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Whole answers only: "Y" and "Yes" pass, while "yeah" and an empty line count as no.
    return answer == "y" || answer == "yes";
}

Confirmation ConfirmationFor(const CliOptions& options, CliConsole& console) {
    // With --yes the Confirmation is empty, so this program neither prints a question nor reads an
    // answer.
    if (options.yes) return {};
    // Holds console by reference, so it must not be kept beyond the console's life; Reset passes
    // it straight to the session.
    return [&console](const std::string& question) {
        console.out << Trimmed(question) << " [y/N] " << std::flush;
        std::string answer;
        // At end of input answer stays empty, which IsYes takes as no, so a closed input never
        // confirms a reset.
        std::getline(console.in, answer);
        return IsYes(Trimmed(answer));
    };
}

int Reset(const CliOptions& options, CliConsole& console, DeviceSession& device) {
    // Identified before the reset is started, so the user is not asked about a device that does
    // not answer.
    IdentifiedDevice(device);
    const SyncOutcome outcome = device.Reset(ConfirmationFor(options, console));
    RequireAnswer(outcome, "the device did not acknowledge the factory table");
    console.out << Trimmed(outcome.message) << "\n";
    return kExitOk;
}

}  // namespace

std::string IdentityFailureText(IdentityFailure failure) {
    switch (failure) {
        case IdentityFailure::NotPluggedIn:
            return "Tavrix-Q7 is not plugged in (USB); set TAVRIX_Q7_USB=present for a simulator";
        case IdentityFailure::NoDevicePort:
            return "no MIDI port is the Tavrix-Q7's (named \"Tavrix-Q7\" or beginning with "
                   "\"USB\"); see list";
        case IdentityFailure::NoAnswer:
            // Leaves the switch for the text below, which thus also serves any value outside the
            // enumerators.
            break;
    }
    return "no Tavrix-Q7 answered the identity request";
}

// Turns the failure alternative into an exception, so callers that ignore the result still stop
// when no device is found.
DeviceIdentity IdentifiedDevice(DeviceSession& device) {
    auto identity = device.Identify();
    if (const auto* failure = std::get_if<IdentityFailure>(&identity)) {
        throw std::runtime_error(IdentityFailureText(*failure));
    }
    return std::get<DeviceIdentity>(identity);
}

ParaTable PullDeviceTable(DeviceSession& device, const ParaTable& base) {
    // The pull fills a local copy, so base is unchanged and a pull that fails hands out no
    // half-read table.
    ParaTable table = base;
    RequireAnswer(device.Pull(table), "the device sent no dump");
    return table;
}

int RunDeviceCommand(const CliOptions& options, CliConsole& console, DeviceSession& device) {
    switch (options.command) {
        case CliCommand::List:
            return List(options, console, device);
        case CliCommand::Identify:
            return Identify(options, console, device);
        case CliCommand::Pull:
            return Pull(options, console, device);
        case CliCommand::Push:
            return Push(options, console, device);
        case CliCommand::Reset:
            return Reset(options, console, device);
        default:
            // CliProgram's Run handles show, diff, check and set itself, so getting here means a
            // command was added without a case. As a std::exception it is still reported like
            // other failures.
            throw std::logic_error("not a device command");
    }
}

}  // namespace tavrix::cli
