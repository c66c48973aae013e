/*
 * Checks which MIDI back-end the factory picks from an environment variable or, with that variable
 * unset, from the system, and that the virtual back-end starts with no ports. The fixture owns the
 * variable, so a test sets or unsets it first and only then asks for a choice.
 */
#include "midi/MidiServicesFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "midi/MidiError.h"
#include "midi/VirtualMidiServices.h"
#include "tests/support/ScopedEnvironmentVariable.h"

namespace tavrix::midi {
namespace {

class BackendVariable : public ::testing::Test {
  protected:
    void Set(const char* value) { variable_.Assign(value); }
    void Unset() { variable_.Assign(std::nullopt); }

  private:
    // googletest builds a new fixture for each test, so a value set by one test is not carried
    // into the next through this member.
    tavrix::testing::ScopedEnvironmentVariable variable_{"TAVRIX_Q7_MIDI", std::nullopt};
};

TEST_F(BackendVariable, NamesTheBackend) {
    const std::pair<const char*, MidiBackend> cases[] = {{"alsa", MidiBackend::Alsa},
                                                         {"jack", MidiBackend::Jack},
                                                         {"virtual", MidiBackend::Virtual}};
    for (const auto& [value, backend] : cases) {
        Set(value);
        EXPECT_EQ(ChooseMidiBackend(), backend) << value;
        EXPECT_FALSE(ChooseMidiSystem().jackServerAnswered) << value << ": nothing was asked";
        EXPECT_EQ(MidiBackendName(backend), value);
    }
}

// Unset, JACK is chosen only because a server answered, and the choice says so, so that
// opening the system does not ask the server again.
TEST_F(BackendVariable, AChoiceByTheSystemTellsWhetherAJackServerAnswered) {
    Unset();
    const MidiBackendChoice choice = ChooseMidiSystem();
    // The equality holds in both directions, so the test gives a verdict on machines with and
    // without a JACK server: JACK needs the flag true, another back-end needs it false.
    EXPECT_EQ(choice.jackServerAnswered, choice.backend == MidiBackend::Jack);
}

TEST_F(BackendVariable, AnUnknownValueNamesTheAllowedOnes) {
    Set("coreaudio");
    try {
        ChooseMidiBackend();
        ADD_FAILURE() << "no error";
    } catch (const MidiError& e) {
        const std::string text = e.what();
        for (const char* word : {"coreaudio", "alsa", "jack", "virtual"}) {
            EXPECT_NE(text.find(word), std::string::npos) << text;
        }
    }
}

TEST(CreateMidiServices, VirtualHasNoPorts) {
    const auto services = CreateMidiServices(MidiBackend::Virtual);
    // The cast also gives null for a null pointer, and ASSERT stops the test before services is
    // dereferenced below.
    ASSERT_NE(dynamic_cast<VirtualMidiServices*>(services.get()), nullptr);
    EXPECT_EQ(services->InGetNumDevs(), 0u);
    EXPECT_EQ(services->OutGetNumDevs(), 0u);
}

}  // namespace
}  // namespace tavrix::midi
