// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/FormConnectionView.h"

#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include "ui/TForm1.h"

namespace tavrix {

namespace {

// Carries the connection state to the form's lists, labels and timers, which the constructor looks
// up by object name and later calls use directly. The form's children must therefore outlive this
// view. Port lists are filled first and ticked afterwards, since filling a list discards its old
// items and their marks.
QString FromUtf8(std::string_view text) {
    // The length is passed because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Item i is port i. The marks only show which ports discovery opened; nothing reads them back.
void ReplaceItems(QListWidget& list, const std::vector<std::string>& names) {
    list.clear();
    for (const std::string& name : names) {
        // Passing the list to the constructor appends the item and gives the list ownership.
        auto* item = new QListWidgetItem(FromUtf8(name), &list);
        // Without ItemIsSelectable a row can be ticked but not selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void CheckItem(QListWidget& list, int32_t index) {
    // item() returns null for an index outside the list, such as -1, and then nothing is ticked.
    if (QListWidgetItem* item = list.item(index)) item->setCheckState(Qt::Checked);
}

}  // namespace

FormConnectionView::FormConnectionView(TForm1& form)
    : inputPorts_(form.Child<QListWidget>("lbxInputDevices")),
      outputPorts_(form.Child<QListWidget>("lbxOutputDevices")),
      connect_(form.Child<QLabel>("LbConnect")),
      versions_(form.Child<QLabel>("LbVersions")),
      usbNum_(form.Child<QLabel>("LbUSBNum")),
      timer3_(form.Child<QTimer>("Timer3")),
      timerCheckUsb_(form.Child<QTimer>("TimerCheckUSB")) {}

void FormConnectionView::SetInputPortItems(const std::vector<std::string>& names) {
    ReplaceItems(inputPorts_, names);
}

void FormConnectionView::SetOutputPortItems(const std::vector<std::string>& names) {
    ReplaceItems(outputPorts_, names);
}

void FormConnectionView::CheckInputPortItem(int32_t index) {
    CheckItem(inputPorts_, index);
}

void FormConnectionView::CheckOutputPortItem(int32_t index) {
    CheckItem(outputPorts_, index);
}

void FormConnectionView::ShowConnectLabel(std::string_view text, uint32_t rgb) {
    QPalette palette = connect_.palette();
    // Only the text colour changes. rgb is read as 0xRRGGBB, so 0xFF0000 is red; the top byte is
    // ignored.
    palette.setColor(QPalette::WindowText, QColor::fromRgb(static_cast<QRgb>(rgb)));
    connect_.setPalette(palette);
    connect_.setText(FromUtf8(text));
}

void FormConnectionView::ShowVersionText(std::string_view text) {
    versions_.setText(FromUtf8(text));
}

void FormConnectionView::ShowUsbNum(std::string_view text) {
    usbNum_.setText(FromUtf8(text));
}

void FormConnectionView::SetTimer3Enabled(bool enabled) {
    if (!enabled) {
        timer3_.stop();
    } else if (!timer3_.isActive()) {
        // Starting a running QTimer would begin its interval again, so repeated enabling could
        // keep putting off the timeout.
        timer3_.start();
    }
}

void FormConnectionView::StopTimerCheckUsb() {
    timerCheckUsb_.stop();
}

void FormConnectionView::StartTimerCheckUsb() {
    // As with Timer3, a running timer keeps its current interval.
    if (!timerCheckUsb_.isActive()) timerCheckUsb_.start();
}

}  // namespace tavrix
