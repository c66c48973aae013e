// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <windows.h>

#include <QString>
#include <string>

#include "app/EditorCommandLine.h"

// The editor is a GUI program: Windows gives it no console, and a console it was started from
// shows nothing of what it writes to its standard handles. Its texts go, in this order, to a
// file or pipe its output was redirected to (UTF-8), to the console it was started from (UTF-16,
// which every console shows right), or else into a message box.
namespace tavrix {
namespace {

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != 0;
}

bool IsRedirected(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && !IsConsole(handle) &&
           ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void WriteUtf8(HANDLE handle, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    DWORD written = 0;
    ::WriteFile(handle, bytes.constData(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

void WriteToConsole(HANDLE console, const QString& text) {
    const std::wstring wide = text.toStdWString();
    DWORD written = 0;
    ::WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

// The console of the process that started the editor, for output; none when there is none.
HANDLE ParentConsole() {
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return nullptr;
    const HANDLE console =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    return console != INVALID_HANDLE_VALUE ? console : nullptr;
}

}  // namespace

void PrintCommandLineTexts(const EditorCommandLine& commandLine) {
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    const bool outputRedirected = IsRedirected(output);
    const bool errorRedirected = IsRedirected(error);
    if (outputRedirected) WriteUtf8(output, commandLine.standardOutput);
    if (errorRedirected) WriteUtf8(error, commandLine.standardError);
    QString unwritten = (outputRedirected ? QString() : commandLine.standardOutput) +
                        (errorRedirected ? QString() : commandLine.standardError);
    if (unwritten.isEmpty()) return;
    if (const HANDLE console = IsConsole(output) ? output : ParentConsole()) {
        // The console's prompt came back when the GUI program started: the text begins on a
        // line of its own.
        if (console != output) unwritten.prepend(QLatin1Char('\n'));
        WriteToConsole(console, unwritten);
        return;
    }
    const UINT icon = commandLine.exitCode.value_or(0) == 0 ? MB_ICONINFORMATION : MB_ICONERROR;
    ::MessageBoxW(nullptr, unwritten.trimmed().toStdWString().c_str(), L"Tavrix-Q7 MIDI Editor",
                  MB_OK | icon);
}

}  // namespace tavrix
