# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# Manual pages made by help2man from each program's own --help and --version, so that a page
# never drifts from the program it describes. A page is one call:
#
#   tavrix_add_man_page(TARGET <executable> SUMMARY "<one line for the NAME section>")
#
# An optional include file packaging/man/<executable>.h2m adds sections the --help text does
# not hold (DESCRIPTION, FILES, ENVIRONMENT, SEE ALSO). The page is built with the program,
# installed gzip-compressed under the section-1 folder, and skipped (with a note) where
# help2man is missing or the program cannot run on the build machine (a cross build).
find_program(TAVRIX_HELP2MAN help2man)
find_program(TAVRIX_GZIP gzip)

function(tavrix_add_man_page)
    cmake_parse_arguments(PAGE "" "TARGET;SUMMARY" "" ${ARGN})
    if(NOT TARGET ${PAGE_TARGET})
        return()
    endif()
    if(NOT TAVRIX_HELP2MAN OR NOT TAVRIX_GZIP OR CMAKE_CROSSCOMPILING)
        message(STATUS "  no manual page for ${PAGE_TARGET} (help2man and gzip, native build)")
        return()
    endif()
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${PAGE_TARGET}.1)
    set(include ${CMAKE_CURRENT_SOURCE_DIR}/${PAGE_TARGET}.h2m)
    set(include_option)
    set(depends ${PAGE_TARGET})
    if(EXISTS ${include})
        set(include_option --include=${include})
        list(APPEND depends ${include})
    endif()
    # The programs run only to print their texts: no display, no leak report of a sanitizer
    # build that would fail the step.
    add_custom_command(
        OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                ${TAVRIX_HELP2MAN} --no-info --no-discard-stderr
                --version-string=${PROJECT_VERSION} --name=${PAGE_SUMMARY}
                --section=1 ${include_option} --output=${page} $<TARGET_FILE:${PAGE_TARGET}>
        COMMAND ${TAVRIX_GZIP} -9nf ${page}
        DEPENDS ${depends}
        COMMENT "Manual page of ${PAGE_TARGET}"
        VERBATIM)
    add_custom_target(man-${PAGE_TARGET} ALL DEPENDS ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
