#include "cli/CliProgram.h"

#include <exception>
#include <ostream>
#include <string>

#include "cli/CliOptions.h"
#include "cli/PresetCheck.h"
#include "cli/PresetInput.h"
#include "cli/TableDiff.h"
#include "cli/TableView.h"
#include "presets/FileError.h"

#ifndef TAVRIX_VERSION
#error "TAVRIX_VERSION must name the program's version"
#endif

namespace tavrix::cli {
namespace {

constexpr std::string_view kProgramName = "tavrix-q7-cli";

// A failure that names what it concerns, reported as "tavrix-q7-cli: <what>".
class CommandFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Runs a file operation; a FileError comes out as a failure naming the file.
template <typename Operation>
auto OnFile(const std::string& path, Operation operation) {
    try {
        return operation();
    } catch (const FileError& error) {
        throw CommandFailure(path + ": " + error.what());
    }
}

ParaTable TableOfFile(const std::string& path) {
    return OnFile(path, [&] { return LoadPresetTable(path); });
}

int Show(const CliOptions& options, CliConsole& console) {
    const ParaTable table = TableOfFile(options.operands[0]);
    console.out << (options.json ? TableJson(table) : TableText(table));
    return kExitOk;
}

int Diff(const CliOptions& options, CliConsole& console) {
    const ParaTable first = TableOfFile(options.operands[0]);
    const ParaTable second = TableOfFile(options.operands[1]);
    const auto differences = DiffTables(first, second);
    for (const FieldDifference& difference : differences) {
        console.out << DifferenceLine(difference) << "\n";
    }
    return differences.empty() ? kExitOk : kExitFailure;
}

int Check(const CliOptions& options, CliConsole& console) {
    const std::string& path = options.operands[0];
    const auto content = OnFile(path, [&] { return ReadFileBytes(path); });
    const auto findings = CheckPresetContent(content);
    for (const std::string& finding : findings) console.out << path << ": " << finding << "\n";
    return findings.empty() ? kExitOk : kExitFailure;
}

int Run(const CliOptions& options, CliConsole& console) {
    switch (options.command) {
        case CliCommand::Show:
            return Show(options, console);
        case CliCommand::Diff:
            return Diff(options, console);
        case CliCommand::Check:
            return Check(options, console);
        default:
            throw CommandFailure("this command needs the device, which this build cannot reach");
    }
}

}  // namespace

int RunCli(std::span<const std::string_view> arguments, CliConsole& console) {
    try {
        const auto parsed = ParseCliOptions(arguments);
        if (const auto* error = std::get_if<UsageError>(&parsed)) {
            console.err << kProgramName << ": " << error->message << std::endl;
            return kExitUsage;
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
        const int status = Run(options, console);
        console.out.flush();
        return status;
    } catch (const std::exception& error) {
        console.err << kProgramName << ": " << error.what() << std::endl;
        return kExitFailure;
    }
}

}  // namespace tavrix::cli
