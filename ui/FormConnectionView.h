// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include "device/ConnectionView.h"

class QLabel;
class QListWidget;
class QTimer;

namespace tavrix {

class TForm1;

// The connection's widgets of the editor window: the two port check-lists, LbConnect,
// LbVersions, the hidden LbUSBNum, and the timers Timer3 and TimerCheckUSB. Every call comes on
// the window's thread. The window must outlive this view.
class FormConnectionView final : public ConnectionView {
  public:
    explicit FormConnectionView(TForm1& form);

    void SetInputPortItems(const std::vector<std::string>& names) override;
    void SetOutputPortItems(const std::vector<std::string>& names) override;
    void CheckInputPortItem(int32_t index) override;
    void CheckOutputPortItem(int32_t index) override;
    void ShowConnectLabel(std::string_view text, uint32_t rgb) override;
    void ShowVersionText(std::string_view text) override;
    void ShowUsbNum(std::string_view text) override;
    void SetTimer3Enabled(bool enabled) override;
    void StopTimerCheckUsb() override;
    void StartTimerCheckUsb() override;

  private:
    QListWidget& inputPorts_;
    QListWidget& outputPorts_;
    QLabel& connect_;
    QLabel& versions_;
    QLabel& usbNum_;
    QTimer& timer3_;
    QTimer& timerCheckUsb_;
};

}  // namespace tavrix
