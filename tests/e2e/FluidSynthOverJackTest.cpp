// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>
#include <optional>

#include "device/DeviceConnection.h"
#include "device/SysExCodec.h"
#include "tests/e2e/AudioPeakMeter.h"
#include "tests/e2e/EditorOverJackFixture.h"
#include "tests/e2e/FluidSynthProgram.h"
#include "tests/support/MissingComponent.h"

namespace tavrix::e2e {
namespace {

// Bounds of waits for JACK, the programs' start and the window's timers; generous, since the
// sanitizers slow everything down, and no timing is asserted.
constexpr int kPatienceMs = 20000;
// FluidSynth's output holds nothing but rounding noise (1e-8 at most) until a note plays; a
// pad's piano note, struck and released at once, peaks at about 0.015 (measured here).
constexpr float kSilence = 1e-5F;
constexpr float kSound = 1e-3F;

// A real FluidSynth, the simulator as a program of its own and the editor's window, all on the
// fixture's JACK server, started in the order a test chooses; the editor comes last, as it
// lists the ports once at its start. The simulator's ports carry its own names or those a
// bridge gives the real device (the parameter: its --names value). A small JACK client
// measures FluidSynth's left output.
class FluidSynthOverJackTest : public EditorOverJackFixture,
                               public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        EditorOverJackFixture::SetUp();
        if (SetUpEnded()) return;
        const std::string why = FluidSynthProgram::WhyUnavailable();
        if (!why.empty()) SKIP_WITHOUT_COMPONENT(why);
        meter.emplace();
    }

    // Stops the editor before the programs whose ports it has open.
    void TearDown() override {
        EditorOverJackFixture::TearDown();
        fluidSynth.reset();
        meter.reset();
    }

    void StartFluidSynth() {
        fluidSynth.emplace();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return meter->HasPortMatching("^fluidsynth-midi:midi_00$") &&
                       meter->HasPortMatching("^fluidsynth-midi:left$");
            },
            kPatienceMs))
            << fluidSynth->Output();
    }

    void StartSimulator() {
        LaunchSimulator({"--names", GetParam()});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return simulator->HasLineContaining("type help for the commands"); },
            kPatienceMs))
            << SimulatorOutput();
    }

    // Discovery finds the device under its name and shows Connect and its firmware version.
    void StartEditor() {
        LaunchEditor();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Text("LbConnect") == "Connect"; }, kPatienceMs))
            << PortListsText() << SimulatorOutput();
        EXPECT_EQ(Text("LbVersions").toStdString(),
                  FirmwareVersionText(105, LocaleDecimalSeparator()));  // "FW: V1.05"
        for (const char* list : {"lbxInputDevices", "lbxOutputDevices"}) {
            const QList<QListWidgetItem*> device =
                W<QListWidget>(list).findItems("Tavrix-Q7", Qt::MatchExactly);
            ASSERT_EQ(device.size(), 1) << list;
            EXPECT_EQ(device[0]->checkState(), Qt::Checked) << list;
        }
    }

    // The output list shows FluidSynth by its client's name, checked: discovery opened it.
    void ExpectFluidSynthListedAndOpened() {
        auto& outputs = W<QListWidget>("lbxOutputDevices");
        const QList<QListWidgetItem*> found =
            outputs.findItems(FluidSynthProgram::kClient, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << "the editor does not list FluidSynth";
        EXPECT_EQ(found[0]->checkState(), Qt::Checked);
    }

    // A pad hit goes from the simulator through the editor's thru to FluidSynth, whose left
    // output must carry sound; before the hit it is silent.
    void ExpectPadHitSounds() {
        const std::string left = std::string(FluidSynthProgram::kClient) + ":left";
        ASSERT_TRUE(meter->ConnectFrom(left));
        ASSERT_TRUE(QTest::qWaitFor([&] { return meter->ConnectedFrom(left); }, kPatienceMs));
        const float silence = meter->Peak();
        EXPECT_LT(silence, kSilence) << "FluidSynth sounded before the pad was hit";
        simulator->Type("pad A3 100");
        EXPECT_TRUE(QTest::qWaitFor([&] { return meter->Peak() > kSound; }, kPatienceMs))
            << "peak " << meter->Peak() << "\n"
            << SimulatorOutput() << fluidSynth->Output();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Text("LbStatus") == "128"; }, kPatienceMs))
            << "the monitor shows the pad's note off";
        RecordProperty("silence_before_the_pad", std::to_string(silence));
        RecordProperty("peak_after_the_pad", std::to_string(meter->Peak()));
    }

    // The editor's two port lists, "[x]" before a port discovery opened: for failure messages.
    std::string PortListsText() {
        std::string text;
        for (const char* list : {"lbxInputDevices", "lbxOutputDevices"}) {
            text += std::string(list) + ":";
            const auto& items = W<QListWidget>(list);
            for (int i = 0; i < items.count(); ++i) {
                text += items.item(i)->checkState() == Qt::Checked ? " [x] " : " [ ] ";
                text += items.item(i)->text().toStdString();
            }
            text += "\n";
        }
        return text;
    }

    std::optional<AudioPeakMeter> meter;
    std::optional<FluidSynthProgram> fluidSynth;
};

TEST_P(FluidSynthOverJackTest, PadSoundsWithFluidSynthStartedBeforeTheSimulator) {
    ASSERT_NO_FATAL_FAILURE(StartFluidSynth());
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    ASSERT_NO_FATAL_FAILURE(ExpectFluidSynthListedAndOpened());
    ASSERT_NO_FATAL_FAILURE(ExpectPadHitSounds());
}

// FluidSynth's port is then listed after the device's.
TEST_P(FluidSynthOverJackTest, PadSoundsWithFluidSynthStartedAfterTheSimulator) {
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(StartFluidSynth());
    ASSERT_NO_FATAL_FAILURE(StartEditor());
    ASSERT_NO_FATAL_FAILURE(ExpectFluidSynthListedAndOpened());
    ASSERT_NO_FATAL_FAILURE(ExpectPadHitSounds());
}

INSTANTIATE_TEST_SUITE_P(UnderEachNaming, FluidSynthOverJackTest,
                         ::testing::Values("own", "a2j", "pipewire"),
                         [](const ::testing::TestParamInfo<const char*>& naming) {
                             return std::string(naming.param);
                         });

}  // namespace
}  // namespace tavrix::e2e
