// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/EditorComposition.h"
#include "midi/driver/MidiDriverFactory.h"
#include "tests/e2e/EditorOnJack.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/MissingComponent.h"
#include "tests/ui/ScriptedToolkitServices.h"

namespace tavrix::e2e {

using testing::ChildProcess;

// The editor's window in this process and the simulator as a program of its own, on the JACK
// server JACK_DEFAULT_SERVER names: what the end-to-end tests of the editor share. The editor
// runs on JACK as a system whose USB inventory lists the device, offscreen, its questions
// answered as boxes is told. A test that adds programs of its own stops them in its TearDown after
// this one's.
class EditorOverJackFixture : public ::testing::Test {
  protected:
    // A test's own SetUp calls this one first and returns when it skipped or failed.
    void SetUp() override {
        if (!midi::JackServerAnswers()) SKIP_WITHOUT_COMPONENT("no JACK server answers");
        ASSERT_TRUE(folder.isValid());
    }
    bool SetUpEnded() const { return IsSkipped() || HasFatalFailure(); }

    // Stops the editor before the simulator, whose ports it has open.
    void TearDown() override {
        editor.reset();
        simulator.reset();
    }

    // The simulator on JACK, with more of its options; it has not opened its ports yet.
    void LaunchSimulator(const std::vector<std::string>& moreArguments = {}) {
        std::vector<std::string> arguments{"--midi", "jack"};
        arguments.insert(arguments.end(), moreArguments.begin(), moreArguments.end());
        simulator.emplace(TAVRIX_SIMULATOR_PROGRAM, arguments);
    }
    // The editor, its program folder the test's own; discovery runs as it starts.
    void LaunchEditor() { editor.emplace(boxes, EditorOnJack(folder)); }

    TForm1& Window() { return editor->Window(); }
    template <class T>
    T& W(const char* name) {
        return Window().Child<T>(name);
    }
    QString Text(const char* label) { return W<QLabel>(label).text(); }
    void Click(const char* label) { QTest::mouseClick(&W<QWidget>(label), Qt::LeftButton); }
    void AnswerYesAndClick(const char* label) {
        boxes.yesNoAnswers.push_back(true);
        Click(label);
    }
    bool ShownInformation(const std::string& text) const {
        return std::count(boxes.informationTexts.begin(), boxes.informationTexts.end(), text) > 0;
    }
    std::string SimulatorOutput() const { return simulator ? simulator->Output() : ""; }

    QTemporaryDir folder;
    ScriptedToolkitServices boxes;
    std::optional<ChildProcess> simulator;
    std::optional<EditorComposition> editor;
};

}  // namespace tavrix::e2e
