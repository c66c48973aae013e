// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

namespace tavrix {

// The window that shows the document, as the device link refreshes it. Called on the window's
// thread only.
class DocumentView {
  public:
    virtual ~DocumentView() = default;
    // Shows record CurrentControl and the global settings of record 1 in the widgets; the
    // highlight, the type list's entries and which boxes are visible stay as they are.
    virtual void RegainData() = 0;
};

}  // namespace tavrix
