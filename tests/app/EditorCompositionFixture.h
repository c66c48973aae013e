// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/EditorComposition.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/ui/ScriptedToolkitServices.h"
#include "ui/CommandLabel.h"

namespace tavrix {

// The editor as the program composes it, on the virtual MIDI system with the built-in virtual
// device, in a fresh program folder; boxes answered by a script, the synthesizer port recorded.
class EditorCompositionFixture : public ::testing::Test {
  protected:
    using Bytes = std::vector<uint8_t>;

    static constexpr int kPatienceMs = 10000;

    void TearDown() override { editor_.reset(); }

    EditorComposition& Start(
        MidiSystem::DriverDecorator decorate = {},
        EditorComposition::LinkStart linkStart = EditorComposition::LinkStart::InFormCreate) {
        EditorComposition::Options options;
        options.linkStart = linkStart;
        options.virtualSynthesizer = [this](std::span<const uint8_t> bytes) {
            std::lock_guard lock(synthesizerLock_);
            synthesizer_.emplace_back(bytes.begin(), bytes.end());
        };
        options.decorateDriver = std::move(decorate);
        editor_ =
            std::make_unique<EditorComposition>(services_, configuration_, std::move(options));
        return *editor_;
    }

    // Starts the editor and waits until the device's identity reply was taken.
    EditorComposition& StartConnected() {
        Start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Text("LbConnect") == "Connect"; }, kPatienceMs));
        return *editor_;
    }

    TForm1& Window() { return editor_->Window(); }
    DeviceLink& Link() { return *editor_->Link(); }
    VirtualDeviceConnector& Device() { return *Link().System().VirtualDevice(); }
    midi::VirtualMidiDriver& Midi() { return *Link().System().VirtualDriver(); }

    template <class T>
    T& W(const char* name) {
        return Window().Child<T>(name);
    }
    QString Text(const char* label) { return W<QLabel>(label).text(); }
    QColor TextColour(const char* label) {
        return W<QLabel>(label).palette().color(QPalette::WindowText);
    }

    void Click(const char* label) { QTest::mouseClick(&W<CommandLabel>(label), Qt::LeftButton); }
    void AnswerAndClick(bool yes, const char* label) {
        services_.yesNoAnswers.push_back(yes);
        Click(label);
    }

    bool WaitForInformation(const std::string& text) {
        return QTest::qWaitFor(
            [&] {
                return std::find(services_.informationTexts.begin(),
                                 services_.informationTexts.end(),
                                 text) != services_.informationTexts.end();
            },
            kPatienceMs);
    }

    std::vector<Bytes> SynthesizerMessages() {
        std::lock_guard lock(synthesizerLock_);
        return synthesizer_;
    }

    testing::TemporaryFolder temporary_;
    ScriptedToolkitServices services_;
    std::string folder_ = temporary_.path();
    // The editor runs on the virtual MIDI system with the built-in device and no USB choice.
    EditorConfiguration configuration_{.programFolder = folder_,
                                       .device = {.midiBackend = "virtual", .usbInventory = ""},
                                       .presetPath = std::nullopt};
    std::unique_ptr<EditorComposition> editor_;

  private:
    std::mutex synthesizerLock_;
    std::vector<Bytes> synthesizer_;
};

}  // namespace tavrix
