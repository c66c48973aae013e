// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/winmm/WinMmMidiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "midi/MidiPorts.h"
#include "midi/driver/MidiDriverFactory.h"
#include "midi/driver/MidiError.h"
#include "midi/driver/MidiErrorText.h"

namespace tavrix::midi {
namespace {

// Wine, and a Windows machine without MIDI devices, list no ports; these tests hold with and
// without them.

class NoReceiver final : public MidiReceiver {
  public:
    void ShortMessage(uint8_t, uint8_t, uint8_t) noexcept override {}
    void SysExPiece(std::span<const uint8_t>) noexcept override {}
};

TEST(WinMmMidiDriver, IsTheSystemsMidiOnWindows) {
    EXPECT_EQ(ChooseMidiBackend(std::nullopt), MidiBackend::WinMm);
    const OpenedMidiDriver opened = OpenMidiDriver(std::nullopt);
    EXPECT_EQ(opened.backend, MidiBackend::WinMm);
    EXPECT_NE(dynamic_cast<WinMmMidiDriver*>(opened.driver.get()), nullptr);
}

TEST(WinMmMidiDriver, ListsEveryPortUnderItsSystemNameWithTheSameIdEachTime) {
    WinMmMidiDriver driver;
    for (const auto list : {&MidiDriver::ListInputs, &MidiDriver::ListOutputs}) {
        std::vector<MidiPortInfo> first;
        std::vector<MidiPortInfo> again;
        ASSERT_EQ((driver.*list)(first), kMidiOk);
        ASSERT_EQ((driver.*list)(again), kMidiOk);
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            SCOPED_TRACE(first[i].fullName);
            EXPECT_EQ(again[i].id, first[i].id);
            EXPECT_FALSE(first[i].name.empty());
            EXPECT_LE(first[i].name.size(), kMaxPortNameLength);
            EXPECT_EQ(first[i].fullName.rfind(first[i].name, 0), 0u);
        }
    }
}

MidiPortId IdOfNoListedPort(MidiDriver& driver) {
    MidiPortId unused = 1000;
    std::vector<MidiPortInfo> ports;
    for (const auto list : {&MidiDriver::ListInputs, &MidiDriver::ListOutputs}) {
        EXPECT_EQ((driver.*list)(ports), kMidiOk);
        for (const MidiPortInfo& port : ports) unused = std::max(unused, port.id + 1);
    }
    return unused;
}

TEST(WinMmMidiDriver, APortThatIsNotThereIsOutOfRange) {
    WinMmMidiDriver driver;
    const MidiPortId missing = IdOfNoListedPort(driver);
    NoReceiver receiver;
    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;

    EXPECT_EQ(driver.OpenInput(missing, receiver, input), kMidiBadDeviceId);
    EXPECT_EQ(driver.OpenOutput(missing, output), kMidiBadDeviceId);

    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(output, nullptr);
    EXPECT_EQ(MidiErrorText(kMidiBadDeviceId), "The specified device identifier is out of range.");
}

TEST(WinMmMidiDriver, PortListsRefuseAnIndexPastTheLastPort) {
    WinMmMidiDriver driver;
    MidiPorts ports(driver);
    const int32_t past = ports.MidiInput().Count();
    EXPECT_EQ(ports.ProbeInputPort(past), kMidiBadDeviceId);
    try {
        ports.MidiInput().OpenDevice(past);
        ADD_FAILURE() << "opened input " << past;
    } catch (const MidiError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "TMidiInput: 请检查USB设备是否正常连接! (" + std::to_string(past) + ")");
    }
}

}  // namespace
}  // namespace tavrix::midi
