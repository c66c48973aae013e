/*
 * Connects the virtual device to its output and its log. Incoming messages and typed commands both
 * go to the device, and the messages it returns leave through SendAll, which sends and logs them
 * in order. Execute also tells the caller whether to go on.
 */
#include "tools/Simulator.h"

#include <cstdio>
#include <string>

namespace tavrix::tools {
namespace {

// Merges several lambdas into one visitor whose call operator is chosen by the variant's
// alternative. An alternative without a matching lambda fails to compile, so a new command needs a
// handler in Execute.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Pads the minor number to two digits: 1 and 5 give "1.05". The longest result, "255.255", fits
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

// Logged before the device handles it, so the log shows a request ahead of its answers.
void Simulator::Receive(std::span<const uint8_t> message) {
    log_.Message(Direction::Received, message);
    SendAll(device_.Receive(message));
}

// An empty list, as when the device has no answer, sends and logs nothing.
void Simulator::SendAll(const std::vector<VirtualTavrixQ7::Message>& messages) {
    for (const VirtualTavrixQ7::Message& message : messages) {
        output_.Send(message);
        log_.Message(Direction::Sent, message);
    }
}

Simulator::Next Simulator::Execute(const SimulatorCommand& command) {
    return std::visit(
        Overloaded{
            [](const NoCommand&) { return Next::Continue; },
            [this](const PadHit& hit) {
                SendAll(device_.PlayControl(hit.control, hit.velocity));
                return Next::Continue;
            },
            [this](const KnobTurn& turn) {
                // Knobs count from 1, so knob 1 is kFirstKnobControl itself and knob 3 lies two
                // above it.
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
            [this](const ShowHelp&) {
                std::string_view help = SimulatorCommandHelp();
                // Needs a non-empty help text, since removing a character from an empty view is
                // undefined.
                help.remove_suffix(1);  // Note ends the line itself
                log_.Note(help);
                return Next::Continue;
            },
            [](const Quit&) { return Next::Stop; },
        },
        command);
}

}  // namespace tavrix::tools
