// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "app/EditorCommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <string_view>

namespace tavrix {

namespace {

constexpr const char* kProgramName = "tavrix-q7-editor";

EditorCommandLine Exit(int code, QString standardOutput, QString standardError) {
    EditorCommandLine result;
    result.exitCode = code;
    result.standardOutput = std::move(standardOutput);
    result.standardError = std::move(standardError);
    return result;
}

EditorCommandLine Refuse(const QString& reason) {
    return Exit(2, QString(),
                QString::fromLatin1(kProgramName) + QStringLiteral(": ") + reason +
                    QStringLiteral(" (see --help)\n"));
}

}  // namespace

EditorCommandLine ParseEditorCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Edits what the pads, slider and knobs of the Tavrix-Q7 USB MIDI controller send,\n"
        "keeps the settings in .cus preset files and exchanges them with the device."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays version information."));
    parser.addOption(version);
    parser.addPositionalArgument(
        QStringLiteral("FILE.cus"),
        QStringLiteral("A preset to open once the editor has started, as OPEN would."),
        QStringLiteral("[FILE.cus]"));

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

    EditorCommandLine result;
    if (files.size() == 1) {
        const QFileInfo file(files.front());
        if (!file.exists()) return Refuse(QStringLiteral("no such file: ") + files.front());
        if (!file.isFile()) return Refuse(QStringLiteral("not a file: ") + files.front());
        result.presetPath = file.absoluteFilePath().toStdString();
    }
    return result;
}

bool AsksForTextOnly(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--") return false;
        if (argument == "-h" || argument == "--help" || argument == "-v" ||
            argument == "--version") {
            return true;
        }
    }
    return false;
}

}  // namespace tavrix
