// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

// The input path of the ALSA sequencer, as a sender anywhere on the machine can drive it: any
// events of any type with any fields (SysEx parts of any length and content) for two ports,
// decoded by AlsaEventDecoder, handed through a MessageRing that wraps and fills, parsed per
// port by MidiInputParser; what the receivers get is shown as the monitor shows it.
// Properties: every decoded event but SysEx starts with a status byte (no running status) and
// fits the decoder's buffer; nothing is dropped by a ring that is drained when full; each
// port's receiver gets exactly the complete messages of its byte stream, as
// ForEachCompleteMessage finds them (SysEx pieces joined, a broken or unfinished SysEx message
// left out); every short message shows in decimal and hexadecimal texts that read back as its
// bytes.

#include <alsa/asoundlib.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/MonitorDisplay.h"
#include "fuzz/FuzzCheck.h"
#include "midi/alsa/AlsaEventDecoder.h"
#include "midi/driver/CompleteMidiMessages.h"
#include "midi/driver/MessageRing.h"
#include "midi/driver/MidiInputParser.h"

using namespace tavrix;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr int kPorts = 2;
// Small, so that the ring wraps and fills often. A message is stored in one piece, so a drained
// ring takes for certain only what fits into half of it with its 8-byte header, wherever the
// positions stand: the system's ring of InputDelivery is 16 times the longest ALSA event.
constexpr std::size_t kRingBytes = 8192;
constexpr std::size_t kMaxSysExEventBytes = kRingBytes / 2 - 8;

// The sequencer's MIDI event types; an index past them takes any type at all.
constexpr std::array kMidiEventTypes = {
    SND_SEQ_EVENT_NOTEON,     SND_SEQ_EVENT_NOTEOFF,   SND_SEQ_EVENT_KEYPRESS,
    SND_SEQ_EVENT_CONTROLLER, SND_SEQ_EVENT_PGMCHANGE, SND_SEQ_EVENT_CHANPRESS,
    SND_SEQ_EVENT_PITCHBEND,  SND_SEQ_EVENT_CONTROL14, SND_SEQ_EVENT_NONREGPARAM,
    SND_SEQ_EVENT_REGPARAM,   SND_SEQ_EVENT_SONGPOS,   SND_SEQ_EVENT_SONGSEL,
    SND_SEQ_EVENT_QFRAME,     SND_SEQ_EVENT_START,     SND_SEQ_EVENT_CONTINUE,
    SND_SEQ_EVENT_STOP,       SND_SEQ_EVENT_CLOCK,     SND_SEQ_EVENT_TUNE_REQUEST,
    SND_SEQ_EVENT_RESET,      SND_SEQ_EVENT_SENSING,   SND_SEQ_EVENT_SYSEX,
};

// One message a receiver got: a short message padded with zeros as the receiver gets it, or a
// whole SysEx message.
Bytes ShortMessageBytes(uint8_t status, uint8_t data1, uint8_t data2) {
    return {status, data1, data2};
}

// What a port's receiver got, with its SysEx pieces joined into messages.
class RecordingReceiver final : public midi::MidiReceiver {
  public:
    void ShortMessage(uint8_t status, uint8_t data1, uint8_t data2) noexcept override {
        // A status byte other than a real-time one breaks the SysEx message in progress.
        if (!midi::IsRealTimeByte(status)) sysEx_.clear();
        messages.push_back(ShortMessageBytes(status, data1, data2));
        CheckShown(messages.back());
    }
    void SysExPiece(std::span<const uint8_t> piece) noexcept override {
        fuzz::Check(!piece.empty() && piece.size() <= midi::kSysExPieceBytes,
                    "a SysEx piece holds 1 to kSysExPieceBytes bytes");
        if (piece.front() == midi::kSysExStart) sysEx_.clear();
        sysEx_.insert(sysEx_.end(), piece.begin(), piece.end());
        if (piece.back() == midi::kSysExEnd) {
            messages.push_back(sysEx_);
            sysEx_.clear();
        }
    }

    std::vector<Bytes> messages;

  private:
    static bool ReadsBackAs(const std::string& text, int base, uint8_t value) {
        unsigned parsed = 256;
        const auto [end, error] =
            std::from_chars(text.data(), text.data() + text.size(), parsed, base);
        return error == std::errc{} && end == text.data() + text.size() && parsed == value;
    }
    static void CheckShown(const Bytes& message) {
        const MidiShortMessage shown{message[0], message[1], message[2]};
        const std::optional<MonitorTexts> decimal = MonitorDisplay(kMonitorBaseDecimal, shown);
        const std::optional<MonitorTexts> hex = MonitorDisplay(kMonitorBaseHex, shown);
        fuzz::Check(decimal && hex && !MonitorDisplay(-1, shown), "the monitor shows a message");
        const std::string* texts[][2] = {{&decimal->Status, &hex->Status},
                                         {&decimal->Data1, &hex->Data1},
                                         {&decimal->Data2, &hex->Data2}};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string& inDecimal = *texts[i][0];
            const std::string& inHex = *texts[i][1];
            fuzz::Check(ReadsBackAs(inDecimal, 10, message[i]) &&
                            (inDecimal.size() == 1 || inDecimal.front() != '0'),
                        "decimal without leading zeros");
            fuzz::Check(inHex.size() == 2 && ReadsBackAs(inHex, 16, message[i]) &&
                            std::none_of(inHex.begin(), inHex.end(),
                                         [](char c) { return c >= 'a' && c <= 'f'; }),
                        "two upper-case hexadecimal digits");
        }
    }

    Bytes sysEx_;
};

// The next event the input describes; its SysEx bytes live in sysEx.
snd_seq_event_t NextEvent(FuzzedDataProvider& input, Bytes& sysEx) {
    snd_seq_event_t event{};
    const auto pick = input.ConsumeIntegralInRange<std::size_t>(0, kMidiEventTypes.size());
    event.type = pick < kMidiEventTypes.size()
                     ? static_cast<snd_seq_event_type_t>(kMidiEventTypes[pick])
                     : input.ConsumeIntegral<snd_seq_event_type_t>();
    if (event.type == SND_SEQ_EVENT_SYSEX) {
        sysEx = input.ConsumeBytes<uint8_t>(
            input.ConsumeIntegralInRange<std::size_t>(0, kMaxSysExEventBytes));
        event.flags = SND_SEQ_EVENT_LENGTH_VARIABLE;
        event.data.ext.len = static_cast<unsigned int>(sysEx.size());
        event.data.ext.ptr = sysEx.data();
    } else {
        const Bytes fields = input.ConsumeBytes<uint8_t>(sizeof event.data);
        if (!fields.empty()) std::memcpy(&event.data, fields.data(), fields.size());
    }
    return event;
}

struct Port {
    RecordingReceiver receiver;
    midi::MidiInputParser parser{receiver};
    Bytes stream;  // every byte decoded for the port, in order
};

// Hands everything in the ring to the ports' parsers.
void Drain(midi::MessageRing& ring, std::array<Port, kPorts>& ports) {
    while (ring.PopTagged([&](uint32_t tag, std::span<const uint8_t> bytes) {
        fuzz::Check(tag < kPorts, "a message keeps its port");
        ports[tag].parser.Feed(bytes);
    })) {
    }
}

std::vector<Bytes> CompleteMessagesOf(const Bytes& stream) {
    std::vector<Bytes> messages;
    midi::ForEachCompleteMessage(stream, [&](std::span<const uint8_t> message) {
        if (message.front() == midi::kSysExStart) {
            messages.emplace_back(message.begin(), message.end());
        } else {
            messages.push_back(ShortMessageBytes(message[0], message.size() > 1 ? message[1] : 0,
                                                 message.size() > 2 ? message[2] : 0));
        }
    });
    return messages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    midi::AlsaEventDecoder decoder;
    fuzz::Check(decoder.Ready(), "ALSA's decoder is made");
    midi::MessageRing ring(kRingBytes);
    std::array<Port, kPorts> ports;
    Bytes sysEx;
    while (input.remaining_bytes() > 0) {
        const auto port = input.ConsumeIntegralInRange<uint32_t>(0, kPorts - 1);
        const snd_seq_event_t event = NextEvent(input, sysEx);
        const std::span<const uint8_t> bytes = decoder.Bytes(event);
        if (bytes.empty()) continue;
        if (event.type != SND_SEQ_EVENT_SYSEX) {
            fuzz::Check(midi::IsStatusByte(bytes.front()), "a decoded event has its status byte");
            fuzz::Check(bytes.size() <= 16, "a decoded event fits the decoder's buffer");
        }
        ports[port].stream.insert(ports[port].stream.end(), bytes.begin(), bytes.end());
        if (!ring.HasRoomFor(bytes.size())) Drain(ring, ports);
        fuzz::Check(ring.Push(bytes, port), "a drained ring takes the event");
    }
    Drain(ring, ports);
    fuzz::Check(ring.DroppedCount() == 0, "nothing was dropped");
    for (Port& port : ports) {
        port.parser.Flush();
        fuzz::Check(port.receiver.messages == CompleteMessagesOf(port.stream),
                    "the receiver gets the complete messages of the port's bytes");
    }
    return 0;
}
