# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# The hardening a Debian package build gets (dpkg-buildflags with hardening=+all: fortified C
# library calls, stack protector, format checks, read-only relocations bound at start), for the
# native optimized builds, of which the package is made. The build type keeps choosing the
# optimization and the debug information, so dpkg-buildflags' own -O2 and -g are left out, and
# so is its -ffile-prefix-map, which would hide the sources' paths from debuggers.
# Not for the sanitizer, fuzzing and cross builds: their run-times bring their own checks, and
# _FORTIFY_SOURCE needs optimization.
find_program(TAVRIX_DPKG_BUILDFLAGS dpkg-buildflags)
set(_tavrix_hardening_default OFF)
if(TAVRIX_DPKG_BUILDFLAGS AND NOT CMAKE_CROSSCOMPILING AND TAVRIX_SANITIZE STREQUAL ""
   AND NOT TAVRIX_BUILD_FUZZERS
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(_tavrix_hardening_default ON)
endif()
option(TAVRIX_DEBIAN_HARDENING "Build with the hardening flags of dpkg-buildflags"
       ${_tavrix_hardening_default})

function(_tavrix_debian_buildflags variable out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${TAVRIX_DPKG_BUILDFLAGS} --get ${variable}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^(-O.*|-g.*|-ffile-prefix-map=.*)$")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

if(TAVRIX_DEBIAN_HARDENING)
    if(NOT TAVRIX_DPKG_BUILDFLAGS)
        message(FATAL_ERROR "TAVRIX_DEBIAN_HARDENING needs dpkg-buildflags (Debian: dpkg-dev)")
    endif()
    _tavrix_debian_buildflags(CPPFLAGS _tavrix_cppflags)
    _tavrix_debian_buildflags(CXXFLAGS _tavrix_cxxflags)
    _tavrix_debian_buildflags(LDFLAGS _tavrix_ldflags)
    add_compile_options(${_tavrix_cppflags} ${_tavrix_cxxflags})
    add_link_options(${_tavrix_ldflags})
endif()
