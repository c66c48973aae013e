// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace tavrix {

// What the editor's command line asks for: "[--help] [--version] [--] [FILE.cus]", among Qt's
// own options such as "-platform offscreen".
struct EditorCommandLine {
    // Set when the process ends without a window: --help and --version (0), an unknown option,
    // a second file or a file that does not exist (2).
    std::optional<int> exitCode;
    QString standardOutput;
    QString standardError;  // one line, with its newline
    // The preset to open once the editor has started, as an absolute path.
    std::optional<std::string> presetPath;
};

// arguments as QCoreApplication gives them, the program's path first, read before QApplication
// opens the window system, so that what ends the program at once needs no display; Qt's own
// options are accepted and left to QApplication. argumentBytes: the same arguments as the
// system gave them (ArgumentBytes), so that a file name that is no text in the locale's
// encoding still names its file. Reads the file system only to check that the file exists.
EditorCommandLine ParseEditorCommandLine(const QStringList& arguments,
                                         const std::vector<std::string>& argumentBytes = {});

// The arguments main() got, as the bytes that name files (POSIX); none where the system's
// arguments are text that Qt reads in full (Windows, in UTF-16).
std::vector<std::string> ArgumentBytes(int argc, char* argv[]);

// Writes the command line's texts to standard output and standard error, in UTF-8; on Windows,
// where the editor has no console of its own, to the console it was started from, or else in a
// message box (CommandLineTextsWindows.cpp).
void PrintCommandLineTexts(const EditorCommandLine& commandLine);

}  // namespace tavrix
