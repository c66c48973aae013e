// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <iostream>

#include "cli/ConsoleWriter.h"

namespace tavrix::cli {

std::ostream& ConsoleOutput() {
    return std::cout;
}

std::ostream& ConsoleError() {
    return std::cerr;
}

}  // namespace tavrix::cli
