#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "midi/MidiServicesFactory.h"
#include "midi/ThreadedMidiServices.h"

class RtMidiIn;
class RtMidiOut;

namespace tavrix::midi {

// The system's MIDI through RtMidi, over ALSA or JACK. Each open port is an RtMidi object of
// its own (client "Tavrix-Q7 Editor"); the editor's own ports are never listed.
//
// Device identifiers are positions in the list that the last InGetNumDevs/OutGetNumDevs made.
// Each stays bound to the port listed there even when RtMidi's numbering moves as ports come
// and go: the port is looked up by its full name right before it is opened, and a capability
// query answers kMidiBadDeviceId once that port is gone.
//
// Names: the names a user knows the ports by (PortDisplayNames), made for the whole list when
// it is made; at most kMaxPortNameLength characters.
//
// Input: RtMidi's callback (on JACK inside the real-time process callback) only copies each
// message into the port's lock-free feed; the callback thread delivers it.
class RtMidiServices final : public ThreadedMidiServices {
  public:
    // backend: Alsa or Jack. Raises MidiError when that system cannot be reached; a JACK
    // server is asked whether it answers unless the choice saw it answer already.
    explicit RtMidiServices(MidiBackend backend);
    explicit RtMidiServices(const MidiBackendChoice& choice);
    ~RtMidiServices() override;

    uint32_t InGetNumDevs() override;
    uint32_t OutGetNumDevs() override;
    MidiResult InGetDevCaps(uint32_t deviceId, std::string& name) override;
    MidiResult OutGetDevCaps(uint32_t deviceId, std::string& name) override;

  private:
    MidiResult OpenSystemInput(uint32_t deviceId, InputFeed& feed,
                               std::unique_ptr<SystemInput>& port) override;
    MidiResult OpenSystemOutput(uint32_t deviceId, std::unique_ptr<SystemOutput>& port) override;
    // The full name listed for deviceId if that port still exists; empty otherwise.
    std::string ListedPort(bool input, uint32_t deviceId);

    const bool jack_;
    std::mutex mutex_;  // guards the probes and the lists
    std::unique_ptr<RtMidiIn> probeIn_;
    std::unique_ptr<RtMidiOut> probeOut_;
    std::vector<std::string> inPorts_;
    std::vector<std::string> outPorts_;
    std::vector<std::string> inShown_;  // the names shown for inPorts_, entry by entry
    std::vector<std::string> outShown_;
};

}  // namespace tavrix::midi
