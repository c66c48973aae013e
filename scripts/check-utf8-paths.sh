#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Paths and texts are UTF-8 throughout the programs. On Windows every narrow ("char") system
# call, and std::filesystem given a plain string, reads them in the ANSI code page instead: a
# folder such as "C:\users\Jörg" is then not found, and a preset there is overwritten with the
# factory table at the next start. This gate lists every line of the programs' sources that can
# take that way, and exits 1 when there is any:
#   - a std::filesystem::path made other than by Utf8Path (presets/Utf8Path.h);
#   - a std::filesystem call given, or a path variable initialised from, anything but a path
#     (a variable, parameter or function of the path type, Utf8Path() itself) or an ASCII
#     literal;
#   - a narrow or code-page-dependent call of Windows, the C run-time or Qt;
#   - a program's arguments read from argv, which Windows hands over in the ANSI code page
#     (cli/ProgramArguments.h gives them as UTF-8).
# Tests may use std::filesystem freely; they are not looked at.
set -euo pipefail
cd "$(dirname "$0")/.."

# Reads argv only to compare it with ASCII options; Qt takes the editor's arguments from the
# wide command line itself.
argv_readers=(app/EditorCommandLine.cpp cli/ProgramArgumentsPosix.cpp
# A developer's tool that does not run on Windows users' machines.
              tools/SimulatorMain.cpp simulator/SimulatorMain.cpp)

mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' | grep -vE '^(tests|bench|fuzz)/')
found=0
report() {  # report RULE LINES: grep's matching lines, each with the rule it breaks
    local rule=$1 lines=$2
    [ -z "$lines" ] && return 0
    printf '%s\n' "$lines" | sed "s|\$|   <- $rule|"
    found=1
}
listed() {  # listed FILE LIST...: whether FILE is one of LIST
    local file=$1
    shift
    printf '%s\n' "$@" | grep -qxF "$file"
}

# calls_given_strings FILE: the std::filesystem calls and path variables in FILE whose first
# argument or initial value is no path.
# A name counts as a path when FILE declares it with the path type (variables, parameters,
# functions returning one).
calls_given_strings() {
    local file=$1 paths
    paths=$( (echo Utf8Path; grep -oP '(std::filesystem|\bfs)::path\s*&?\s+\K\w+' "$file") | sort -u)
    # Calls, and paths initialised from something ("fs::path p = text;", "fs::path p(text);").
    grep -noP '(std::filesystem|\bfs)::((?!path\b)[a-z_]+\(|path\s+\w+\s*[=({])\s*\K[A-Za-z_][\w:]*' "$file" |
        while IFS=: read -r line name; do
            # A call's result as the argument: that call's own arguments are checked.
            [[ $name == fs::* || $name == std::filesystem::* ]] && continue
            # A function's declaration, not a path's initialisation.
            [[ $name =~ ^(const|std::string|std::string_view|std::u8string|char|auto)$ ]] && continue
            grep -qxF "$name" <<<"$paths" || echo "$file:$line: ${name} $(sed -n "${line}p" "$file")"
        done
}

for file in "${sources[@]}"; do
    # An ASCII literal such as "." is the same in every code page.
    [ "$file" = presets/Utf8Path.cpp ] ||
        report "a path not made by Utf8Path()" \
            "$(grep -nHE '(std::filesystem|\bfs)::path *[({] *[^" ]' "$file" || true)"
    report "a path or std::filesystem call from a string: make the path with Utf8Path()" \
        "$(calls_given_strings "$file")"
    report "a narrow file call: use FileSystemCalls or Utf8Path()" \
        "$(grep -nHE '\b(fopen|freopen|_open|_stat|_stat64|_access|_mkdir|_chdir|_getcwd|system|popen)\(|std::(i|o)?fstream' "$file" || true)"
    # Windows' calls that take or give text: only the wide (W) form. Without the suffix the
    # name is a macro that MinGW maps to the narrow (A) form.
    report "a narrow Windows call: use its W form with UTF-16 text" \
        "$(grep -nHE '\b(CreateFile|GetModuleFileName|LoadLibrary|LoadLibraryEx|GetModuleHandle|GetFileAttributes|FindFirstFile|DeleteFile|MoveFile|MoveFileEx|CopyFile|CreateDirectory|RemoveDirectory|GetFullPathName|GetTempPath|SHGetFolderPath|ShellExecute|MessageBox|GetCommandLine|GetEnvironmentVariable|SetCurrentDirectory|GetCurrentDirectory|CreateProcess|WriteConsole|OutputDebugString|RegisterDeviceNotification|SetupDiGetDeviceRegistryProperty|SetupDiGetDeviceInstanceId|SetupDiGetClassDevs|SetupDiGetDeviceInterfaceDetail|CM_Get_Device_ID|CM_Get_Device_Interface_List|CM_Get_Device_Interface_List_Size|midiInGetDevCaps|midiOutGetDevCaps|RegisterClass|RegisterClassEx|CreateWindowEx|DefWindowProc|GetPrivateProfileString|WritePrivateProfileString)A?\(' "$file" || true)"
    report "text in the local 8-bit code page: use UTF-8 (toUtf8/fromUtf8)" \
        "$(grep -nHE 'toLocal8Bit|fromLocal8Bit|QFile::(encode|decode)Name' "$file" || true)"
    if grep -qE '\bargv *(\[[^]]|\+)' "$file" && ! listed "$file" "${argv_readers[@]}"; then
        report "arguments read from argv: use ProgramArguments()" \
            "$(grep -nHE '\bargv *(\[[^]]|\+)' "$file")"
    fi
done
exit $found
