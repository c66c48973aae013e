// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "midi/PortDisplayName.h"

#include <gtest/gtest.h>

#include "midi/SystemPortName.h"

namespace tavrix::midi {
namespace {

// One port as a system reports it, together with the name the user should see. Both sorts of
// system share this type; the flag in ListCase decides how the full name is read.
struct Port {
    const char* fullName;
    // Used for JACK ports only, since AlsaPortNames takes the full name alone. Some cases can be
    // solved only through them: "system:midi_capture_2" says nothing about the device, while its
    // alias "Tavrix-Q7:midi/capture_1" does.
    std::vector<std::string> aliases;
    // The expected result. The first port of a device shows the device's name alone. A further
    // port shows its own name if that already contains the device's, as in "TiMidity port 1", and
    // otherwise both, as in "sequencer:midi_out_2".
    const char* shown;
};

// A whole list and not a single port, because a name depends on the ports before it. Of two
// devices with the same name the second gets "2- " in front, and a second port of one device is
// told apart from the first, so the same full name can be shown differently in another list.
struct ListCase {
    const char* what;
    bool jack;  // else ALSA, the full name as RtMidi gives it
    // In the order the system lists them, which matters: the earlier port keeps the plain name.
    // With "Tavrix-Q7-208" and "Tavrix-Q7-1234" both reduced to "Tavrix-Q7", the first stays so
    // and the second becomes "2- Tavrix-Q7".
    std::vector<Port> ports;
};

// Name sets as the systems give them. Where each was seen is said in the case's text:
// "run here" (the program on a JACK server with the dummy driver, read with jack_lsp -A),
// "binary" (the format strings in Debian's build of the program), "source" (the program's
// source), "reported" (users' listings).
const ListCase kCases[] = {
    {"ALSA: a USB device, its first and second port (reported)",
     false,
     {{"Tavrix-Q7:Tavrix-Q7 MIDI 1 24:0", {}, "Tavrix-Q7"},
      {"Tavrix-Q7:Tavrix-Q7 MIDI 2 24:1", {}, "Tavrix-Q7 MIDI 2"}}},
    {"ALSA: two devices of one model, told apart as Windows does (reported)",
     false,
     {{"USB MIDI Interface:USB MIDI Interface MIDI 1 24:0", {}, "USB MIDI Interface"},
      {"Midi Through:Midi Through Port-0 14:0", {}, "Midi Through"},
      {"USB MIDI Interface:USB MIDI Interface MIDI 1 28:0", {}, "2- USB MIDI Interface"}}},
    {"ALSA: FluidSynth's sequencer client (binary: \"FLUID Synth (%d)\", \"Synth input port "
     "(%d:%d)\")",
     false,
     {{"FLUID Synth (812):Synth input port (812:0) 129:0", {}, "FLUID Synth (812)"}}},
    {"ALSA: two FluidSynths, each its own client by its process id",
     false,
     {{"FLUID Synth (812):Synth input port (812:0) 129:0", {}, "FLUID Synth (812)"},
      {"FLUID Synth (977):Synth input port (977:0) 130:0", {}, "FLUID Synth (977)"}}},
    {"ALSA: TiMidity's four ports (binary: \"TiMidity\", \"TiMidity port %d\")",
     false,
     {{"TiMidity:TiMidity port 0 128:0", {}, "TiMidity"},
      {"TiMidity:TiMidity port 1 128:1", {}, "TiMidity port 1"},
      {"TiMidity:TiMidity port 2 128:2", {}, "TiMidity port 2"},
      {"TiMidity:TiMidity port 3 128:3", {}, "TiMidity port 3"}}},
    {"ALSA: Qsynth's engine (binary: qsynth names its engine \"Qsynth1\", FluidSynth its port "
     "\"Synth input port (%s:%d)\")",
     false,
     {{"Qsynth1:Synth input port (Qsynth1:0) 131:0", {}, "Qsynth1"}}},
    {"JACK: FluidSynth (run here: fluidsynth -a jack -m jack)",
     true,
     {{"fluidsynth-midi:midi_00", {}, "fluidsynth-midi"}}},
    {"JACK: FluidSynth before 2.0 (reported)", true, {{"fluidsynth:midi_00", {}, "fluidsynth"}}},
    {"JACK: a2jmidid's bridge (binary: \"%s [%d] (%s): %s\")",
     true,
     {{"a2j:Midi Through [14] (capture): Midi Through Port-0", {}, "Midi Through"},
      {"a2j:Tavrix-Q7 [24] (capture): Tavrix-Q7 MIDI 1", {}, "Tavrix-Q7"},
      {"a2j:Tavrix-Q7 [24] (capture): Tavrix-Q7 MIDI 2", {}, "Tavrix-Q7 MIDI 2"},
      {"a2j:TiMidity [128] (playback): TiMidity port 0", {}, "TiMidity"}}},
    {"JACK: a2jmidid, the device's other direction",
     true,
     {{"a2j:Tavrix-Q7 [24] (playback): Tavrix-Q7 MIDI 1", {}, "Tavrix-Q7"}}},
    {"JACK: a2jmidid -u, without client numbers (binary: \"%s (%s): %s\")",
     true,
     {{"a2j:Tavrix-Q7 (capture): Tavrix-Q7 MIDI 1", {}, "Tavrix-Q7"}}},
    {"JACK: a2jmidid with two devices of one model",
     true,
     {{"a2j:Tavrix-Q7 [24] (capture): Tavrix-Q7 MIDI 1", {}, "Tavrix-Q7"},
      {"a2j:Tavrix-Q7 [28] (capture): Tavrix-Q7 MIDI 1", {}, "2- Tavrix-Q7"}}},
    {"JACK: PipeWire's bridge (reported)",
     true,
     {{"Midi-Bridge:Tavrix-Q7:(capture_0) Tavrix-Q7 MIDI 1",
       {"Tavrix-Q7:Tavrix-Q7 MIDI 1"},
       "Tavrix-Q7"},
      {"Midi-Bridge:Midi Through:(capture_0) Midi Through Port-0", {}, "Midi Through"}}},
    {"JACK: newer PipeWire, the direction after the name (reported)",
     true,
     {{"Midi-Bridge:Midi Through Port-0 (capture)", {}, "Midi Through Port-0"},
      {"Midi-Bridge:tompouce:out (capture)", {}, "tompouce"}}},
    {"JACK: PipeWire's bridge known by its alias only",
     true,
     {{"Midi-Bridge:Tavrix-Q7 at usb-0000:00:14.0-2",
       {"Tavrix-Q7:Tavrix-Q7 MIDI 1"},
       "Tavrix-Q7"}}},
    {"JACK: jackd's sequencer bridge, -X seq (source: aliases \"alsa_pcm:%s/midi_%s_%d\" and "
     "\"%s:midi/%s_%d\", blanks written as -)",
     true,
     {{"system:midi_capture_1",
       {"alsa_pcm:Midi-Through/midi_capture_1", "Midi-Through:midi/capture_1"},
       "Midi-Through"},
      {"system:midi_capture_2",
       {"alsa_pcm:Tavrix-Q7/midi_capture_1", "Tavrix-Q7:midi/capture_1"},
       "Tavrix-Q7"},
      {"system:midi_capture_3", {"Tavrix-Q7:midi/capture_2"}, "Tavrix-Q7:capture_2"}}},
    {"JACK: jackd's raw MIDI bridge, -X raw (source: alias \"system:%d-%d %s %d %s\")",
     true,
     {{"system:midi_playback_1", {"system:2-1 Tavrix-Q7 1 out"}, "Tavrix-Q7"}}},
    {"JACK: a port of jackd's bridge without aliases, and jackd's audio ports' client",
     true,
     {{"system:midi_capture_1", {}, "system"},
      {"system:midi_capture_2", {}, "system:midi_capture_2"}}},
    {"JACK: a program whose client takes a taken name: JACK renames it \"-01\" (run here: the "
     "simulator's two RtMidi clients)",
     true,
     {{"Tavrix-Q7-01:Tavrix-Q7", {}, "Tavrix-Q7"}, {"TR-08:midi_in", {}, "TR-08"}}},
    {"JACK: PipeWire renames a client of a taken name \"-<object id>\", ids past 99 at once "
     "(reported)",
     true,
     {{"Tavrix-Q7-208:Tavrix-Q7", {}, "Tavrix-Q7"},
      {"Tavrix-Q7-1234:Tavrix-Q7", {}, "2- Tavrix-Q7"}}},
    {"JACK: a second device beside a renamed client of its name is told apart",
     true,
     {{"Tavrix-Q7:Tavrix-Q7", {}, "Tavrix-Q7"}, {"Tavrix-Q7-208:Tavrix-Q7", {}, "2- Tavrix-Q7"}}},
    {"JACK: a client whose name only ends in a number is no rename",
     true,
     {{"Keys-88:midi_out", {}, "Keys-88"}, {"Tavrix-Q7-:Tavrix-Q7", {}, "Tavrix-Q7-"}}},
    {"JACK: RtMidi's default client names say nothing (binary: \"RtMidi Output Client\")",
     true,
     {{"RtMidi Output Client:Keys Out", {}, "Keys Out"},
      {"RtMidi Input Client:Pads In", {}, "Pads In"}}},
    {"JACK: several ports of one program",
     true,
     {{"sequencer:midi_out_1", {}, "sequencer"},
      {"sequencer:midi_out_2", {}, "sequencer:midi_out_2"},
      {"Tavrix-Q7:Tavrix-Q7", {}, "Tavrix-Q7"}}},
    {"JACK: a name longer than the system's 31 bytes is cut",
     true,
     {{"a2j:Studio Keyboard Controller Deluxe [20] (capture): Studio Keyboard MIDI 1",
       {},
       "Studio Keyboard Controller Delu"}}},
};

// Runs each list through both steps: the full name is split by the rules of its system, then the
// display names are made for the list as a whole. The cases also fix the limits of the rules. A
// number at the end of a client's name is dropped in "Tavrix-Q7-208:Tavrix-Q7", where the port's
// name confirms the rest, but kept in "Keys-88:midi_out", where nothing does. Names end after 31
// bytes, so "Deluxe" becomes "Delu".
TEST(PortDisplayName, EachPortShowsTheNameAUserKnowsItBy) {
    for (const ListCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so ports of one case cannot cause a "2- " in the next.
        std::vector<MidiPortInfo> ports;
        std::vector<std::string> expected;
        for (const Port& port : c.ports) {
            // The two systems build their full names differently: ALSA's ends in the client and
            // port numbers, such as "24:0", which must not reach the user, while JACK's is the
            // client and the port with a colon between them.
            ports.push_back(c.jack ? JackPortNames(port.fullName, port.aliases)
                                   : AlsaPortNames(port.fullName));
            expected.emplace_back(port.shown);
        }
        // Compares the lists as wholes, so a missing name, an extra one or two names in the wrong
        // order fail as well as a wrong text.
        EXPECT_EQ(PortDisplayNames(ports), expected);
    }
}

}  // namespace
}  // namespace tavrix::midi
