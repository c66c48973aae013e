// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/EditorCommandLine.h"

#include <QCommandLineParser>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "presets/Utf8Path.h"

namespace tavrix {

namespace {

// Turns the program's arguments into a result that either carries an exit code with its texts or
// lets the editor start, perhaps with a preset. Parsing prints nothing and ends nothing:
// PrintCommandLineTexts writes the texts. AsksForTextOnly scans the raw argv without Qt, so it can
// be asked before any application object exists.
constexpr const char* kProgramName = "tavrix-q7-editor";

EditorCommandLine Exit(int code, QString standardOutput, QString standardError) {
    EditorCommandLine result;
    result.exitCode = code;
    result.standardOutput = std::move(standardOutput);
    result.standardError = std::move(standardError);
    return result;
}

// A missing a.cus, for example, gives exit code 2 and "tavrix-q7-editor: no such file: a.cus (see
// --help)" on standard error.
EditorCommandLine Refuse(const QString& reason) {
    return Exit(2, QString(),
                QString::fromLatin1(kProgramName) + QStringLiteral(": ") + reason +
                    QStringLiteral(" (see --help)\n"));
}

// The options QApplication takes for itself (Qt's platform integration, its X11 back-end and
// the widgets'), accepted here because the command line is read before they are taken out;
// hidden, as Qt's own manual describes them.
void AcceptQtsOwnOptions(QCommandLineParser& parser) {
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
                             "geometry", "style", "stylesheet", "name", "title"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The file argument as the system gave it, where that is bytes: a name that is no text in the
// locale's encoding decodes to replacement characters, which name no file. Else its UTF-8.
std::string FileNameOf(const QString& file, const QStringList& arguments,
                       const std::vector<std::string>& argumentBytes) {
    if (argumentBytes.size() == static_cast<std::size_t>(arguments.size())) {
        for (qsizetype i = arguments.size() - 1; i > 0; --i) {
            if (arguments[i] == file) return argumentBytes[static_cast<std::size_t>(i)];
        }
    }
    return file.toStdString();
}

// The preset to open, as an absolute path; a refusal when it is not an existing file.
EditorCommandLine PresetToOpen(const QString& file, const std::string& name) {
    try {
        const std::filesystem::path path = Utf8Path(name);
        std::error_code error;
        const std::filesystem::file_type type = std::filesystem::status(path, error).type();
        if (type == std::filesystem::file_type::not_found) {
            return Refuse(QStringLiteral("no such file: ") + file);
        }
        if (type != std::filesystem::file_type::regular) {
            return Refuse(QStringLiteral("not a file: ") + file);
        }
        EditorCommandLine result;
        result.presetPath = Utf8String(std::filesystem::absolute(path));
        return result;
    } catch (const std::exception&) {
        return Refuse(QStringLiteral("not a file name: ") + file);
    }
}

}  // namespace

EditorCommandLine ParseEditorCommandLine(const QStringList& arguments,
                                         const std::vector<std::string>& argumentBytes) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Edits what the pads, slider and knobs of the Tavrix-Q7 USB MIDI controller send,\n"
        "keeps the settings in .cus preset files and exchanges them with the device.\n"
        "Options end at \"--\": an argument after it is a file, even one whose name starts\n"
        "with \"-\"."));
    // "-platform" is one of Qt's options, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Displays version information."));
    parser.addOption(version);
    AcceptQtsOwnOptions(parser);
    parser.addPositionalArgument(
        QStringLiteral("FILE.cus"),
        QStringLiteral("A preset to open once the editor has started, as OPEN would."),
        QStringLiteral("[--] [FILE.cus]"));

    if (!parser.parse(arguments)) return Refuse(parser.errorText());
    if (parser.isSet(help)) {
        return Exit(0, parser.helpText(), QString());
    }
    if (parser.isSet(version)) {
        return Exit(0, QString::fromLatin1(kProgramName) + QStringLiteral(" " TAVRIX_VERSION "\n"),
                    QString());
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) return Refuse(QStringLiteral("only one preset file can be opened"));
    if (files.empty()) return {};
    return PresetToOpen(files.front(), FileNameOf(files.front(), arguments, argumentBytes));
}

std::vector<std::string> ArgumentBytes(int argc, char* argv[]) {
#ifdef _WIN32
    // argv is in the ANSI code page here; Qt's arguments are the command line's own UTF-16.
    static_cast<void>(argc);
    static_cast<void>(argv);
    return {};
#else
    return {argv, argv + argc};
#endif
}

}  // namespace tavrix
