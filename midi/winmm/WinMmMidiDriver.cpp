// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/winmm/WinMmMidiDriver.h"

#include <rtmidi/RtMidi.h>

#include "midi/SystemPortName.h"
#include "midi/driver/EditorClientName.h"
#include "midi/driver/MidiError.h"
#include "midi/winmm/RtMidiPorts.h"
#include "midi/winmm/WinMmOutputPort.h"

namespace tavrix::midi {
namespace {

// Lists and opens WinMM's MIDI ports through RtMidi and passes on device changes. Two probe
// objects, one for each direction, serve only to count and name ports. Listing and opening both
// read the names afresh and have PortIdsByName turn them into identities; opening then searches
// for the wanted identity to get RtMidi's current number. mutex_ covers probes and identities,
// while watchMutex_ covers the device watch alone, so replacing a listener does not hold up a
// listing.
struct ListedPorts {
    std::vector<std::string> names;
    std::vector<MidiPortId> ids;
};

// The caller holds mutex_. An index into names is RtMidi's port number, and ids must line up with
// it.
ListedPorts ListPorts(RtMidi& midi, PortIdsByName& ids) {
    ListedPorts listed;
    const unsigned count = midi.getPortCount();
    for (unsigned i = 0; i < count; ++i) listed.names.push_back(midi.getPortName(i));
    listed.ids = ids.IdsOf(listed.names);
    return listed;
}

std::vector<MidiPortInfo> Describe(const ListedPorts& listed) {
    std::vector<MidiPortInfo> ports;
    for (std::size_t i = 0; i < listed.names.size(); ++i) {
        MidiPortInfo info;
        info.id = listed.ids[i];
        info.name = PortNameWithinLimit(listed.names[i]);
        info.fullName = listed.names[i];
        info.clientName = listed.names[i];
        ports.push_back(std::move(info));
    }
    return ports;
}

// RtMidi's number for the port whose identity is id now; -1 when it is gone.
int CurrentPortNumber(RtMidi& midi, PortIdsByName& ids, MidiPortId id) {
    // Listed anew because numbers shift: with ids {7, 9}, id 9 is number 1, but once the first
    // port is gone it is number 0.
    const ListedPorts listed = ListPorts(midi, ids);
    for (std::size_t i = 0; i < listed.ids.size(); ++i) {
        if (listed.ids[i] == id) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

WinMmMidiDriver::WinMmMidiDriver(DeviceInterfaceWatch::Calls calls) : calls_(calls) {
    try {
        probeIn_ = std::make_unique<RtMidiIn>(RtMidi::WINDOWS_MM, kEditorClientName);
        probeOut_ = std::make_unique<RtMidiOut>(RtMidi::WINDOWS_MM, kEditorClientName);
    } catch (const RtMidiError& error) {
        throw MidiError(error.getMessage());
    }
}

// Defined here, where RtMidi's classes are complete; the header only declares them, and unique_ptr
// needs the full type to delete.
WinMmMidiDriver::~WinMmMidiDriver() = default;

bool WinMmMidiDriver::NotifyPortChanges(std::function<void()> changed) {
    std::lock_guard lock(watchMutex_);
    // The reset waits for a running notification with watchMutex_ held, so a listener must not
    // call this method itself.
    watch_.reset();  // no notification of the old listener runs after this
    if (!changed) return false;
    auto watch = std::make_unique<DeviceInterfaceWatch>(calls_, std::move(changed));
    // A watch that registered nothing is dropped here and watch_ stays null.
    if (!watch->Watching()) return false;
    watch_ = std::move(watch);
    return true;
}

MidiResult WinMmMidiDriver::ListInputs(std::vector<MidiPortInfo>& ports) {
    std::lock_guard lock(mutex_);
    ports = Describe(ListPorts(*probeIn_, inputIds_));
    return kMidiOk;
}

MidiResult WinMmMidiDriver::ListOutputs(std::vector<MidiPortInfo>& ports) {
    std::lock_guard lock(mutex_);
    ports = Describe(ListPorts(*probeOut_, outputIds_));
    return kMidiOk;
}

MidiResult WinMmMidiDriver::OpenInput(MidiPortId id, MidiReceiver& receiver,
                                      std::unique_ptr<MidiInputPort>& port) {
    int number;
    {
        // Held for the lookup only; the open below works on an RtMidi object of its own.
        std::lock_guard lock(mutex_);
        number = CurrentPortNumber(*probeIn_, inputIds_, id);
    }
    if (number < 0) return kMidiBadDeviceId;
    auto input = std::make_unique<RtMidiInputPort>(RtMidi::WINDOWS_MM, kEditorClientName, receiver);
    // Any result but zero is a failure: the new object is destroyed and the caller's port stays as
    // it was.
    if (const MidiResult result = input->Open(static_cast<unsigned>(number))) return result;
    port = std::move(input);
    return kMidiOk;
}

MidiResult WinMmMidiDriver::OpenOutput(MidiPortId id, std::unique_ptr<MidiOutputPort>& port) {
    int number;
    {
        std::lock_guard lock(mutex_);
        number = CurrentPortNumber(*probeOut_, outputIds_, id);
    }
    if (number < 0) return kMidiBadDeviceId;
    auto output = std::make_unique<RtMidiOutputPort>(RtMidi::WINDOWS_MM, kEditorClientName);
    if (const MidiResult result = output->Open(static_cast<unsigned>(number))) return result;
    // Wrapped only once open; the wrapper owns the RtMidi port and closes it through its own
    // Close.
    port = std::make_unique<WinMmOutputPort>(std::move(output));
    return kMidiOk;
}

}  // namespace tavrix::midi
