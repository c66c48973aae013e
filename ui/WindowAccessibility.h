// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include "model/ParaTable.h"

namespace tavrix {

class TForm1;

// What a screen reader and the keyboard get of the window: each box named by its caption
// (the caption is its buddy, which gives the relation), the command labels as push
// buttons, the control pictures named ("Pad A3") and described by what they send, only the
// widgets the user can see in the tree, and Tab through the commands, the global boxes, the
// controls and the parameter area in reading order. The window's thread only.
void MakeWindowAccessible(TForm1& window);

// Describes each control by what table makes it send ("note 38 on channel 1"); after every
// change of the table.
void DescribeControls(TForm1& window, const ParaTable& table);

}  // namespace tavrix
