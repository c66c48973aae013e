# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# What Windows reads from a program file besides its code: the icon Explorer and the task bar
# show, the version information of its properties, and the application manifest (Windows 10
# and later, per-monitor DPI awareness, UTF-8 as the ANSI code page, no elevation).
set(TAVRIX_WINDOWS_ICON ${PROJECT_SOURCE_DIR}/app/windows/tavrix-q7-editor.ico)
set(_tavrix_resources_dir ${CMAKE_CURRENT_LIST_DIR})

# tavrix_add_windows_resources(TARGET "DESCRIPTION"): the three for TARGET's .exe.
function(tavrix_add_windows_resources target description)
    set(TAVRIX_RESOURCE_NAME ${target})
    set(TAVRIX_RESOURCE_DESCRIPTION ${description})
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
    set(TAVRIX_RESOURCE_MANIFEST ${folder}/${target}.manifest)
    configure_file(${_tavrix_resources_dir}/windows-application.manifest.in
                   ${folder}/${target}.manifest @ONLY)
    configure_file(${_tavrix_resources_dir}/windows-resources.rc.in ${folder}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${folder}/${target}.rc)
    set_property(SOURCE ${folder}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS
                 ${folder}/${target}.manifest ${TAVRIX_WINDOWS_ICON})
endfunction()
