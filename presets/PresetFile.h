// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>

#include "model/ParaTable.h"
#include "presets/FileSystemCalls.h"

namespace tavrix {

// Reads the preset file at path into table, record k into table[k]. Only whole records count
// and at most 21 are read; a trailing part shorter than a record is ignored. Value, Channel and
// DataType are bounded from above only (BoundedOnLoad), names are cut to 80
// bytes, every other field is taken as stored. Records after the last one read keep their
// content. Only a regular file is read: a FIFO, socket or device is FileError "File access
// denied" without being waited on. Throws FileError; the records read before the failure stay
// in the table.
void LoadParaFromFile(const std::string& path, ParaTable& table,
                      FileSystemCalls& calls = SystemFileCalls());

// Replaces the file at path with the 21 records of table (4536 bytes) through WriteFileSafely:
// the new content is written beside the target and renamed over it, so a failure leaves the old
// file intact. Throws FileError.
void SaveParaToFile(const std::string& path, const ParaTable& table);

}  // namespace tavrix
