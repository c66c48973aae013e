// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/Simulator.h"

#include <cstdio>
#include <string>

namespace tavrix::simulator {
namespace {

// Connects the virtual device with its MIDI output and the log. Receive logs a message, lets the
// device process it, restores a field the user wants kept and sends the replies. Execute carries
// out a typed command by visiting its variant with a set of lambdas that Overloaded merges into
// one callable. Both send through SendAll, so each outgoing message is also logged.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// The minor number is padded to two digits: 1 and 5 give "1.05". The longest text, "255.255", fits
// the buffer with room to spare.
std::string VersionText(uint8_t major, uint8_t minor) {
    char text[16];
    std::snprintf(text, sizeof text, "%u.%02u", static_cast<unsigned>(major),
                  static_cast<unsigned>(minor));
    return text;
}

}  // namespace

Simulator::Simulator(VirtualTavrixQ7& device, DeviceOutput& output, MessageLog& log)
    : device_(device), output_(output), log_(log) {}

void Simulator::Receive(std::span<const uint8_t> message) {
    log_.Message(Direction::Received, message);
    // Copied before the device sees the message, because the device may overwrite its block while
    // processing it.
    const ParameterBlock before = device_.Block();
    const std::vector<VirtualTavrixQ7::Message> replies = device_.Receive(message);
    // The replies already exist at this point, so putting the field back does not change them.
    KeepHeldField(before);
    SendAll(replies);
}

void Simulator::KeepHeldField(const ParameterBlock& before) {
    if (!kept_) return;
    // This is a copy: the change to byte below reaches the device only through SetBlock.
    ParameterBlock block = device_.Block();
    uint8_t& byte = block.bytes[kept_->blockByte];
    const uint8_t old = before.bytes[kept_->blockByte];
    // An unchanged value needs neither a note nor a write, so messages that leave the field alone
    // pass silently.
    if (byte == old) return;
    // The note comes before the assignment, as it shows the value that is about to be replaced.
    log_.Note("kept " + FieldLabel(kept_->control, kept_->field) + " at " + std::to_string(old) +
              ", not " + std::to_string(byte));
    byte = old;
    device_.SetBlock(block);
}

void Simulator::SendAll(const std::vector<VirtualTavrixQ7::Message>& messages) {
    for (const VirtualTavrixQ7::Message& message : messages) {
        output_.Send(message);
        log_.Message(Direction::Sent, message);
    }
}

Simulator::Next Simulator::Execute(const SimulatorCommand& command) {
    // The visitor must accept every alternative of the command, so a new kind of command does not
    // compile until it has a handler here.
    return std::visit(
        Overloaded{
            [](const NoCommand&) { return Next::Continue; },
            [this](const PadHit& hit) {
                SendAll(device_.PlayControl(hit.control, hit.velocity));
                return Next::Continue;
            },
            [this](const KnobTurn& turn) {
                // Knobs count from 1: knob 1 is kFirstKnobControl itself, knob 3 the control two
                // after it.
                SendAll(device_.PlayControl(kFirstKnobControl + turn.knob - 1, turn.value));
                return Next::Continue;
            },
            [this](const SliderMove& move) {
                SendAll(device_.PlayControl(kSliderControl, move.value));
                return Next::Continue;
            },
            [this](const SetFirmwareVersion& version) {
                device_.SetFirmwareVersion(version.major, version.minor);
                log_.Note("firmware version " + VersionText(version.major, version.minor) +
                          " from the next identity reply on");
                return Next::Continue;
            },
            [this](const SetSilent& silent) {
                device_.SetSilent(silent.silent);
                log_.Note(silent.silent ? "silent: the editor's messages go unanswered"
                                        : "answering the editor again");
                return Next::Continue;
            },
            [this](const KeepField& keep) {
                // An empty value ends the keeping. No number is stored here: Receive reads the
                // field's value anew before each message, so the field stays at whatever the
                // device holds then.
                kept_ = keep.kept;
                log_.Note(kept_ ? "keeping " + FieldLabel(kept_->control, kept_->field) +
                                      " when a parameter dump arrives"
                                : "storing every field of a parameter dump again");
                return Next::Continue;
            },
            [this](const ShowHelp&) {
                // The help text must not be empty and has to end in a newline, since its last
                // character is cut off unchecked.
                std::string_view help = SimulatorCommandHelp();
                help.remove_suffix(1);  // Note ends the line itself
                log_.Note(help);
                return Next::Continue;
            },
            [](const Quit&) { return Next::Stop; },
        },
        command);
}

}  // namespace tavrix::simulator
