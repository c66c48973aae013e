// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/driver/ReconnectingMidiDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "midi/virtual/VirtualMidiDriver.h"

namespace tavrix::midi {
namespace {

using namespace std::chrono_literals;

// A MIDI server for the driver to lose: a virtual system with one input and one output port
// that can go away (as a JACK server that is stopped) and tells whether it is still alive.
class LosableSystem final : public MidiDriver {
  public:
    // closing: how long the destructor takes before it counts (closing a JACK client takes a
    // while).
    LosableSystem(std::atomic<int>& destroyed, const std::string& name,
                  std::chrono::milliseconds closing = {})
        : destroyed_(destroyed), closing_(closing) {
        inner_.AddInputPort(name);
        inner_.AddOutputPort(name);
    }
    ~LosableSystem() override {
        std::this_thread::sleep_for(closing_);
        destroyed_.fetch_add(1);
    }

    void GoAway() {
        lost_.store(true);
        std::function<void()> changed;
        {
            std::lock_guard lock(mutex_);
            changed = changed_;
        }
        if (changed) changed();
    }

    MidiResult ListInputs(std::vector<MidiPortInfo>& ports) override {
        return inner_.ListInputs(ports);
    }
    MidiResult ListOutputs(std::vector<MidiPortInfo>& ports) override {
        return inner_.ListOutputs(ports);
    }
    MidiResult OpenInput(MidiPortId id, MidiReceiver& receiver,
                         std::unique_ptr<MidiInputPort>& port) override {
        return inner_.OpenInput(id, receiver, port);
    }
    MidiResult OpenOutput(MidiPortId id, std::unique_ptr<MidiOutputPort>& port) override {
        return inner_.OpenOutput(id, port);
    }
    bool RouteNotesTo(MidiOutputPort*) override { return false; }
    // Gives publishAnswer; on success the device's ports are virtual ports of this system, the
    // output's messages kept in sentByDevice.
    MidiResult PublishDevice(const DevicePortNames& names, MidiReceiver& receiver,
                             std::unique_ptr<MidiInputPort>& input,
                             std::unique_ptr<MidiOutputPort>& output) override {
        publishedNames.push_back(names);
        publishedReceiver = &receiver;
        if (publishAnswer != kMidiOk) return publishAnswer;
        publishedInput_ = inner_.AddInputPort(names.playback);
        const uint32_t capture =
            inner_.AddOutputPort(names.capture, [this](std::span<const uint8_t> bytes) {
                sentByDevice.emplace_back(bytes.begin(), bytes.end());
            });
        EXPECT_EQ(inner_.OpenInput(publishedInput_, receiver, input), kMidiOk);
        EXPECT_EQ(inner_.OpenOutput(capture, output), kMidiOk);
        return kMidiOk;
    }
    bool IsPublishedInputOpen() const { return inner_.IsInputOpen(publishedInput_); }
    bool NotifyPortChanges(std::function<void()> changed) override {
        std::lock_guard lock(mutex_);
        changed_ = std::move(changed);
        return true;
    }
    uint64_t DroppedInput() const override { return 0; }
    bool Lost() const override { return lost_.load(); }

    MidiResult publishAnswer = kMidiOk;
    // Set on the test's thread only.
    std::vector<DevicePortNames> publishedNames;
    const MidiReceiver* publishedReceiver = nullptr;
    std::vector<std::vector<uint8_t>> sentByDevice;

  private:
    std::atomic<int>& destroyed_;
    const std::chrono::milliseconds closing_;
    VirtualMidiDriver inner_;
    uint32_t publishedInput_ = 0;
    std::atomic<bool> lost_{false};
    std::mutex mutex_;
    std::function<void()> changed_;
};

// Counts the port changes the driver reports, and lets the test wait for the next one.
struct ChangeCounter {
    void Count() {
        std::lock_guard lock(mutex);
        ++changes;
        wake.notify_all();
    }
    bool WaitFor(int atLeast) {
        std::unique_lock lock(mutex);
        return wake.wait_for(lock, 20s, [&] { return changes >= atLeast; });
    }
    std::mutex mutex;
    std::condition_variable wake;
    int changes = 0;
};

class NoReceiver final : public MidiReceiver {
  public:
    void ShortMessage(uint8_t, uint8_t, uint8_t) noexcept override {}
    void SysExPiece(std::span<const uint8_t>) noexcept override {}
};

std::unique_ptr<MidiDriver> NoSystem() {
    return nullptr;
}

const DevicePortNames kDeviceNames{"(capture_0) Tavrix-Q7 MIDI 1", "(playback_0) Tavrix-Q7 MIDI 1",
                                   "Tavrix-Q7:Tavrix-Q7 MIDI 1"};

std::vector<std::string> InputNames(MidiDriver& driver) {
    std::vector<MidiPortInfo> ports;
    EXPECT_EQ(driver.ListInputs(ports), kMidiOk);
    std::vector<std::string> names;
    for (const MidiPortInfo& port : ports) names.push_back(port.name);
    return names;
}

// The server goes, the editor sees every port go at once; it comes back after two failed
// attempts, and its ports are listed again with a change reported.
TEST(ReconnectingMidiDriver, ServerThatGoesAndComesBackIsListedAgain) {
    std::atomic<int> destroyed{0};
    auto first = std::make_unique<LosableSystem>(destroyed, "first");
    LosableSystem& firstSystem = *first;
    std::atomic<int> attempts{0};
    ReconnectingMidiDriver driver(
        std::move(first),
        [&]() -> std::unique_ptr<MidiDriver> {
            if (attempts.fetch_add(1) < 2) return nullptr;
            return std::make_unique<LosableSystem>(destroyed, "second");
        },
        10ms);
    ChangeCounter changes;
    driver.NotifyPortChanges([&] { changes.Count(); });
    EXPECT_EQ(InputNames(driver), (std::vector<std::string>{"first"}));
    EXPECT_FALSE(driver.Lost());

    firstSystem.GoAway();
    EXPECT_TRUE(changes.WaitFor(1));
    EXPECT_TRUE(driver.Lost());
    EXPECT_TRUE(InputNames(driver).empty());
    std::unique_ptr<MidiOutputPort> refused;
    EXPECT_NE(driver.OpenOutput(1, refused), kMidiOk);
    EXPECT_FALSE(refused);

    ASSERT_TRUE(changes.WaitFor(2));
    EXPECT_EQ(attempts.load(), 3);
    EXPECT_FALSE(driver.Lost());
    EXPECT_EQ(InputNames(driver), (std::vector<std::string>{"second"}));
    // The lost system had no port open: it is gone.
    EXPECT_EQ(destroyed.load(), 1);
}

// The system that went away must outlive the ports opened on it, and must be gone before a new
// one is opened (libjack cannot have both): the port that is closed late (the window closes it
// on its next discovery) releases it, and only then is the system asked for again.
TEST(ReconnectingMidiDriver, LostSystemGoesWithItsLastPortBeforeTheNextComes) {
    std::atomic<int> destroyed{0};
    std::atomic<int> attempts{0};
    // Many retry intervals pass while the lost system closes: none may open the next one.
    auto first = std::make_unique<LosableSystem>(destroyed, "first", 100ms);
    LosableSystem& firstSystem = *first;
    ReconnectingMidiDriver driver(
        std::move(first),
        [&] {
            attempts.fetch_add(1);
            EXPECT_EQ(destroyed.load(), 1) << "a new system while the lost one lives";
            return std::make_unique<LosableSystem>(destroyed, "second");
        },
        1ms);
    ChangeCounter changes;
    driver.NotifyPortChanges([&] { changes.Count(); });
    std::vector<MidiPortInfo> outputs;
    ASSERT_EQ(driver.ListOutputs(outputs), kMidiOk);
    std::unique_ptr<MidiOutputPort> port;
    ASSERT_EQ(driver.OpenOutput(outputs.at(0).id, port), kMidiOk);
    ASSERT_TRUE(port);

    firstSystem.GoAway();
    ASSERT_TRUE(changes.WaitFor(1));
    std::this_thread::sleep_for(50ms);  // many retry intervals: none may open a system
    EXPECT_EQ(attempts.load(), 0);
    EXPECT_EQ(destroyed.load(), 0);
    EXPECT_TRUE(InputNames(driver).empty());
    EXPECT_FALSE(driver.RouteNotesTo(port.get()));

    EXPECT_EQ(port->Close(), kMidiOk);
    port.reset();
    ASSERT_TRUE(changes.WaitFor(2));
    EXPECT_EQ(InputNames(driver), (std::vector<std::string>{"second"}));
    EXPECT_EQ(attempts.load(), 1);
}

// A device is published on the system there now, with the names and the receiver given, and
// the system's answer comes back: its ports, which send and close on that system, or its
// refusal without ports.
TEST(ReconnectingMidiDriver, DeviceIsPublishedOnTheSystem) {
    for (const MidiResult answer : {kMidiOk, kMidiAllocated}) {
        SCOPED_TRACE(answer);
        std::atomic<int> destroyed{0};
        auto first = std::make_unique<LosableSystem>(destroyed, "first");
        LosableSystem& system = *first;
        system.publishAnswer = answer;
        ReconnectingMidiDriver driver(std::move(first), NoSystem, 1ms);
        NoReceiver receiver;
        std::unique_ptr<MidiInputPort> input;
        std::unique_ptr<MidiOutputPort> output;

        EXPECT_EQ(driver.PublishDevice(kDeviceNames, receiver, input, output), answer);
        ASSERT_EQ(system.publishedNames.size(), 1U);
        EXPECT_EQ(system.publishedNames[0].capture, kDeviceNames.capture);
        EXPECT_EQ(system.publishedNames[0].playback, kDeviceNames.playback);
        EXPECT_EQ(system.publishedNames[0].alias, kDeviceNames.alias);
        EXPECT_EQ(system.publishedReceiver, &receiver);
        ASSERT_EQ(input != nullptr, answer == kMidiOk);
        ASSERT_EQ(output != nullptr, answer == kMidiOk);
        if (answer != kMidiOk) continue;

        EXPECT_EQ(output->SendShort(0x90, 60, 100), kMidiOk);
        EXPECT_EQ(system.sentByDevice, (std::vector<std::vector<uint8_t>>{{0x90, 60, 100}}));
        EXPECT_TRUE(system.IsPublishedInputOpen());
        EXPECT_EQ(input->Close(), kMidiOk);
        EXPECT_FALSE(system.IsPublishedInputOpen());
        EXPECT_EQ(output->Close(), kMidiOk);
    }
}

// A published device lives on the system it was published on: that system stays until the
// device's ports are closed, and the system that comes back neither has the device nor was asked
// for it; while none is there, publishing is refused.
TEST(ReconnectingMidiDriver, PublishedDeviceGoesWithItsSystem) {
    std::atomic<int> destroyed{0};
    auto first = std::make_unique<LosableSystem>(destroyed, "first");
    LosableSystem& firstSystem = *first;
    std::atomic<LosableSystem*> secondSystem{nullptr};
    ReconnectingMidiDriver driver(
        std::move(first),
        [&] {
            auto second = std::make_unique<LosableSystem>(destroyed, "second");
            secondSystem.store(second.get());
            return second;
        },
        1ms);
    ChangeCounter changes;
    driver.NotifyPortChanges([&] { changes.Count(); });
    NoReceiver receiver;
    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;
    ASSERT_EQ(driver.PublishDevice(kDeviceNames, receiver, input, output), kMidiOk);

    firstSystem.GoAway();
    ASSERT_TRUE(changes.WaitFor(1));
    std::unique_ptr<MidiInputPort> refusedInput;
    std::unique_ptr<MidiOutputPort> refusedOutput;
    EXPECT_EQ(driver.PublishDevice(kDeviceNames, receiver, refusedInput, refusedOutput),
              kMidiNoDriver);
    EXPECT_FALSE(refusedInput);
    EXPECT_FALSE(refusedOutput);
    EXPECT_EQ(firstSystem.publishedNames.size(), 1U);
    std::this_thread::sleep_for(50ms);  // many retry intervals: none may open a system
    EXPECT_EQ(destroyed.load(), 0);
    EXPECT_EQ(secondSystem.load(), nullptr);

    EXPECT_EQ(input->Close(), kMidiOk);
    EXPECT_EQ(output->Close(), kMidiOk);
    input.reset();
    output.reset();
    ASSERT_TRUE(changes.WaitFor(2));
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(InputNames(driver), (std::vector<std::string>{"second"}));
    ASSERT_NE(secondSystem.load(), nullptr);
    EXPECT_TRUE(secondSystem.load()->publishedNames.empty());
}

// Nothing is asked of the system while it is there: the retries run only while it is gone.
TEST(ReconnectingMidiDriver, NoAttemptWhileTheSystemIsThere) {
    std::atomic<int> destroyed{0};
    std::atomic<int> attempts{0};
    {
        ReconnectingMidiDriver driver(
            std::make_unique<LosableSystem>(destroyed, "first"),
            [&]() -> std::unique_ptr<MidiDriver> {
                attempts.fetch_add(1);
                return nullptr;
            },
            1ms);
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(attempts.load(), 0);
    EXPECT_EQ(destroyed.load(), 1);
}

}  // namespace
}  // namespace tavrix::midi
