// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <set>
#include <string>
#include <vector>

#include "device/ConnectionView.h"

namespace tavrix::testing {

// Records what the connection shows, as the window's widgets would hold it.
class FakeConnectionView final : public ConnectionView {
  public:
    void SetInputPortItems(const std::vector<std::string>& names) override {
        inputItems = names;
        // Checks are kept by index and belong to the list they were made in, so new items drop
        // them. The connection must therefore fill a list before it checks anything in it.
        checkedInputs.clear();
    }
    void SetOutputPortItems(const std::vector<std::string>& names) override {
        outputItems = names;
        checkedOutputs.clear();
    }
    // A set, so checking an item twice leaves one entry. The index is not compared with the length
    // of the list.
    void CheckInputPortItem(int32_t index) override { checkedInputs.insert(index); }
    void CheckOutputPortItem(int32_t index) override { checkedOutputs.insert(index); }
    void ShowConnectLabel(std::string_view text, uint32_t rgb) override {
        connectText = text;
        connectColour = rgb;
        // Counts calls, not changes of the text. The label starts as "Disconnect", so only this
        // count tells the initial state from a "Disconnect" shown later.
        ++connectLabelChanges;
    }
    void ShowVersionText(std::string_view text) override { versionText = text; }
    void ShowUsbNum(std::string_view text) override { usbNum = text; }
    void SetTimer3Enabled(bool enabled) override { timer3 = enabled; }
    void StopTimerCheckUsb() override { timerCheckUsb = false; }
    void StartTimerCheckUsb() override { timerCheckUsb = true; }

    std::vector<std::string> inputItems, outputItems;
    std::set<int32_t> checkedInputs, checkedOutputs;
    // The layout's state at the window's creation.
    std::string connectText = "Disconnect";
    // Red, as 0xRRGGBB.
    uint32_t connectColour = 0xFF0000;
    int connectLabelChanges = 0;
    std::string versionText;
    std::string usbNum;
    bool timer3 = false;
    bool timerCheckUsb = true;
};

}  // namespace tavrix::testing
