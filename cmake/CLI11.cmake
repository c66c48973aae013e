# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers
# CLI11, the command-line parser of tavrix-q7-cli and tavrix-q7-sim, is header-only. Debian puts
# it in the host's /usr/include, which a cross build must not search as a whole (its C library
# headers would shadow the target's): the headers are reached through a folder that holds only
# them.
find_path(TAVRIX_CLI11_INCLUDE_DIR CLI/CLI.hpp NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_tavrix_cli11_dir ${CMAKE_BINARY_DIR}/cli11-include)
file(MAKE_DIRECTORY ${_tavrix_cli11_dir})
file(CREATE_LINK ${TAVRIX_CLI11_INCLUDE_DIR}/CLI ${_tavrix_cli11_dir}/CLI SYMBOLIC)
add_library(tavrix_cli11 INTERFACE)
target_include_directories(tavrix_cli11 SYSTEM INTERFACE ${_tavrix_cli11_dir})
add_library(tavrix::cli11 ALIAS tavrix_cli11)
