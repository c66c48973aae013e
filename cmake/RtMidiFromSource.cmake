# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# RtMidi built from its sources for Windows (WinMM), when the target system has no RtMidi
# package: Debian's own source package, fetched by scripts/debian-source.sh. Port names keep
# the names the system gives them (no appended numbers), as discovery compares them exactly.
# Defines the target tavrix::rtmidi.
function(tavrix_add_rtmidi_from_source source_dir)
    if(NOT EXISTS ${source_dir}/RtMidi.cpp)
        message(FATAL_ERROR "No RtMidi sources in '${source_dir}' (TAVRIX_RTMIDI_SOURCE_DIR)")
    endif()
    add_library(tavrix_rtmidi STATIC ${source_dir}/RtMidi.cpp)
    # Included as <rtmidi/RtMidi.h>, where Debian's package puts it.
    set(_include_dir ${CMAKE_CURRENT_BINARY_DIR}/rtmidi-include)
    configure_file(${source_dir}/RtMidi.h ${_include_dir}/rtmidi/RtMidi.h COPYONLY)
    target_include_directories(tavrix_rtmidi SYSTEM PUBLIC ${_include_dir} PRIVATE ${source_dir})
    # UNICODE: the devices' names come from WinMM's wide calls; the narrow ones give them in
    # the ANSI code page, where a character outside it becomes '?'.
    target_compile_definitions(tavrix_rtmidi PUBLIC __WINDOWS_MM__
                               PRIVATE RTMIDI_DO_NOT_ENSURE_UNIQUE_PORTNAMES UNICODE _UNICODE)
    target_compile_options(tavrix_rtmidi PRIVATE -w)
    target_link_libraries(tavrix_rtmidi PUBLIC winmm)
    add_library(tavrix::rtmidi ALIAS tavrix_rtmidi)
endfunction()
