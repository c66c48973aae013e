// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <atomic>
#include <functional>
#include <utility>

#include "device/DocumentView.h"

namespace tavrix::testing {

// Counts the window refreshes the device link asks for (on the window's thread, read from any);
// onRegain, when given, runs with each.
class CountingDocumentView final : public DocumentView {
  public:
    CountingDocumentView() = default;
    explicit CountingDocumentView(std::function<void()> onRegain)
        : onRegain_(std::move(onRegain)) {}

    void RegainData() override {
        ++regains;
        if (onRegain_) onRegain_();
    }

    std::atomic<int> regains{0};

  private:
    std::function<void()> onRegain_;
};

}  // namespace tavrix::testing
