// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/ConnectedDevice.h"
#include "device/ParameterBlock.h"
#include "device/SysExCodec.h"
#include "device/VirtualDeviceConnector.h"
#include "midi/virtual/VirtualMidiDriver.h"
#include "model/ResetPara.h"
#include "presets/PresetFile.h"
#include "presets/PresetRecord.h"
#include "tests/cli/CliRun.h"
#include "tests/presets/FileBytes.h"
#include "tests/support/TemporaryFolder.h"
#include "usb/UsbInventory.h"

namespace tavrix {
namespace {

using testing::CliRun;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Runs the device commands of the program against virtual MIDI ports held by the test, with no
// hardware involved. Each run gets a new connection on the same MIDI driver and USB inventory, so
// what one command sends is still there for the next command or for the test to inspect. One
// fixture has a complete virtual device whose parameter block can be set and read. The other has a
// device that replies to the identity request and stays silent after it, which brings out the
// errors of a synchronisation that starts but does not finish.
ParaTable FactoryTable() {
    ParaTable table;
    ResetParaTable(table);
    return table;
}

// The built-in virtual device on a virtual MIDI system that the test owns, so that it can
// set the device up before a command and look at it after.
class VirtualDeviceCommands : public ::testing::Test {
  protected:
    // Puts the backend option before the command, so tests name just the command itself. The input
    // is what the user would type, and the flag says whether it comes from a terminal, which
    // decides if reset may ask.
    CliRun Run(std::vector<std::string_view> arguments, std::string input = {},
               bool inputIsTerminal = false) {
        arguments.insert(arguments.begin(), {"--midi", "virtual"});
        return testing::RunCliWith(arguments, std::move(input), inputIsTerminal,
                                   [this](std::optional<midi::MidiBackend> backend) {
                                       // Proves that the option was parsed and reached the place
                                       // where the connection is made.
                                       EXPECT_EQ(backend, midi::MidiBackend::Virtual);
                                       // The connection is new for each run, but it works on the
                                       // fixture's driver and inventory. That is why device state
                                       // set before a run is visible to the command.
                                       return std::make_unique<cli::ConnectedDevice>(services_,
                                                                                     usb_);
                                   });
    }

    // Reads through the editor's own loader, so a test compares what the editor would show, not
    // the raw bytes.
    ParaTable TableIn(const std::string& path) {
        ParaTable table;
        LoadParaFromFile(path, table);
        return table;
    }

    // Declared before device_, which is constructed on it; the reverse order would hand over a
    // driver that does not exist yet.
    midi::VirtualMidiDriver services_;
    VirtualDeviceConnector device_{services_};
    // Starts as plugged in. Discovery looks here before it sends anything, so the tests would
    // otherwise stop at the USB error.
    VirtualUsbInventory usb_{true};
    testing::TemporaryFolder folder_;
};

// The index counts separately for inputs and outputs, so the same device is input 0 and output 1.
TEST_F(VirtualDeviceCommands, ListMarksTheDeviceAndTheSynthesizer) {
    const CliRun run = Run({"list"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Input ports:\n"
              "  0  Tavrix-Q7  [device]\n"
              "Output ports:\n"
              "  0  FLUID Synth (virtual)  [synthesizer]\n"
              "  1  Tavrix-Q7  [device]\n");
}

// The minor number is padded to two digits: 2 and 7 print as V2.07.
TEST_F(VirtualDeviceCommands, IdentifyPrintsThePortAndTheFirmwareVersion) {
    device_.SetFirmwareVersion(2, 7);
    const CliRun run = Run({"identify"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Tavrix-Q7: FW: V2.07\n");
}

TEST_F(VirtualDeviceCommands, EveryDeviceCommandFailsClearlyWhenNoDeviceAnswers) {
    // The ports stay listed and the USB device stays present; only the answers stop, so the error
    // is about the missing reply.
    device_.SetSilent(true);
    const std::string out = folder_ / "out.cus";
    const std::string in = folder_ / "in.cus";
    // A good preset, so that push and diff get past reading the file and fail at the device.
    SaveParaToFile(in, FactoryTable());
    // Each waits the identity poll's whole time (about 2 s), so only a few of them.
    const std::vector<std::vector<std::string_view>> commands = {
        {"pull", out}, {"push", in}, {"diff", "device", in}};
    for (const auto& command : commands) {
        const CliRun run = Run(command);
        EXPECT_EQ(run.status, 1) << command[0];
        EXPECT_EQ(run.err, "tavrix-q7-cli: no Tavrix-Q7 answered the identity request\n")
            << command[0];
    }
    EXPECT_FALSE(std::filesystem::exists(out)) << "a pull without an answer wrote a file";
}

// Discovery asks nothing when the inventory lists no device; the error says so and how to
// run a simulator, instead of a request that was never sent.
TEST_F(VirtualDeviceCommands, WithoutTheUsbDeviceTheErrorSaysItIsNotPluggedIn) {
    // The MIDI ports are still there, so the error can come from the USB inventory alone. The
    // commands fail before a request goes out.
    usb_.SetPresent(false);
    for (const std::vector<std::string_view>& command :
         std::vector<std::vector<std::string_view>>{{"identify"}, {"reset", "--yes"}}) {
        const CliRun run = Run(command);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "tavrix-q7-cli: Tavrix-Q7 is not plugged in (USB); set TAVRIX_Q7_USB=present "
                  "for a simulator\n")
            << command[0];
    }
}

// A dump carries only part of a preset. The rest comes from the factory table, or from the file
// given with --base.
TEST_F(VirtualDeviceCommands, PullWritesTheDevicesTableOverTheFactoryOrTheBase) {
    ParaTable onDevice = FactoryTable();
    onDevice[17].Value = 64;
    onDevice[17].Channel = 9;
    onDevice[20].DataType = 5;
    GlobalSettingsOf(onDevice).Scale = 3;
    // The block holds just the fields the device knows; names, for example, are lost in this step.
    device_.SetBlock(ParameterBlockFromTable(onDevice));

    const std::string pulled = folder_ / "pulled.cus";
    const CliRun run = Run({"pull", pulled});
    EXPECT_EQ(run.status, 0) << run.err;
    // The names match because onDevice started from the factory table, which also fills the gaps
    // of a pull without a base.
    EXPECT_EQ(TableIn(pulled), onDevice);
    // 21 records of 216 bytes.
    EXPECT_EQ(testing::ReadBytes(pulled).size(), 4536u);

    // The fields the dump does not carry come from the base file.
    ParaTable base = FactoryTable();
    base[3].ParaName = "Snare";
    base[3].NameEditor = "Snare";
    base[5].Disabled = 1;
    base[2].Channel = 7;  // a pad's channel: not in the dump
    base[17].Value = 1;   // in the dump: the device's value wins
    const std::string basePath = folder_ / "base.cus";
    SaveParaToFile(basePath, base);
    const std::string rebased = folder_ / "rebased.cus";
    // Stops the test here on failure, since the comparison below needs the file.
    ASSERT_EQ(Run({"pull", rebased, "--base", basePath}).status, 0);
    // Start from the device's table and add the four base fields that the dump lacks. The base's
    // Value of 1 for control 17 is left out, because the device's 64 replaces it.
    ParaTable expected = onDevice;
    expected[3].ParaName = "Snare";
    expected[3].NameEditor = "Snare";
    expected[5].Disabled = 1;
    expected[2].Channel = 7;
    EXPECT_EQ(TableIn(rebased), expected);
}

// The old content must survive a failed pull, so the target may not be opened for writing until
// the base has been read.
TEST_F(VirtualDeviceCommands, PullKeepsTheOldFileWhenTheBaseCannotBeRead) {
    const std::string target = folder_ / "kept.cus";
    testing::WriteText(target, "old content");
    const CliRun run = Run({"pull", target, "--base", folder_ / "missing.cus"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavrix-q7-cli: " + (folder_ / "missing.cus") + ": File not found\n");
    EXPECT_EQ(testing::ReadText(target), "old content");
}

// Checks the transfer from both sides: the program's own report after reading back, and the block
// that the virtual device now holds.
TEST_F(VirtualDeviceCommands, PushSendsTheFilesTableAndVerifyReadsItBack) {
    ParaTable table = FactoryTable();
    table[1].Value = 99;
    table[18].Channel = 3;
    GlobalSettingsOf(table).KeyChannel = 12;
    const std::string path = folder_ / "push.cus";
    SaveParaToFile(path, table);
    // Kept to show that push only reads its file.
    const auto before = testing::ReadBytes(path);

    const CliRun run = Run({"push", path, "--verify"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Editor data successfully synchronized to the device.\n"
              "verified: the device holds every field that was sent\n");
    EXPECT_EQ(device_.Block(), ParameterBlockFromTable(table));
    EXPECT_EQ(testing::ReadBytes(path), before) << "push rewrote the file it sent";
}

// Covers the four ways to start a reset: declined, accepted, agreed in advance with --yes, and
// with nobody to ask. The device's block shows each time whether anything was sent.
TEST_F(VirtualDeviceCommands, ResetAsksOnATerminalAndSendsTheFactoryTableOnYes) {
    ParaTable changed = FactoryTable();
    changed[17].Value = 100;
    const ParameterBlock changedBlock = ParameterBlockFromTable(changed);
    device_.SetBlock(changedBlock);

    // The input counts as a terminal here, so the question is printed. A no ends with status 1 and
    // leaves the block alone.
    const CliRun declined = Run({"reset"}, "n\n", true);
    EXPECT_EQ(declined.status, 1);
    EXPECT_EQ(declined.out, "Do you want to reset the factory parameters? [y/N] ");
    EXPECT_EQ(declined.err, "tavrix-q7-cli: cancelled; nothing was sent\n");
    EXPECT_EQ(device_.Block(), changedBlock);

    const CliRun accepted = Run({"reset"}, "yes\n", true);
    EXPECT_EQ(accepted.status, 0) << accepted.err;
    EXPECT_EQ(device_.Block(), FactoryParameterBlock());

    // The accepted reset left the factory block, so the changed one is put back; otherwise the
    // next check would pass even if nothing were sent.
    device_.SetBlock(changedBlock);
    const CliRun unasked = Run({"reset", "--yes"});
    EXPECT_EQ(unasked.status, 0) << unasked.err;
    EXPECT_EQ(unasked.out, "Editor data successfully synchronized to the device.\n");
    EXPECT_EQ(device_.Block(), FactoryParameterBlock());

    // Without a terminal there is nobody to ask: refused before the device is touched.
    device_.SetBlock(changedBlock);
    // The y on the input does not count as consent when it comes from a pipe. This is a usage
    // error with status 2, not a cancelled reset.
    const CliRun refused = Run({"reset"}, "y\n", false);
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.err, HasSubstr("give --yes to reset without asking"));
    EXPECT_EQ(device_.Block(), changedBlock);
}

// Names exist only in the file, so they are left out of the comparison. The word device may stand
// on either side.
TEST_F(VirtualDeviceCommands, DiffWithTheDeviceComparesOnlyWhatTheDeviceHolds) {
    ParaTable file = FactoryTable();
    file[3].ParaName = "Snare";  // not on the device: no difference
    const std::string path = folder_ / "file.cus";
    SaveParaToFile(path, file);

    const CliRun same = Run({"diff", path, "device"});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_THAT(same.out, IsEmpty());

    ParaTable onDevice = FactoryTable();
    onDevice[17].Value = 64;
    GlobalSettingsOf(onDevice).Beat = 5;
    device_.SetBlock(ParameterBlockFromTable(onDevice));
    // The first operand gives the left value, so with the device first its 64 is printed before
    // the file's 7.
    const CliRun differs = Run({"diff", "device", path});
    EXPECT_EQ(differs.status, 1);
    EXPECT_EQ(differs.out,
              "control 1 (A|PAD1) Beat: 5 -> 3\n"
              "control 17 (Slider) Value: 64 -> 7\n");
}

// A device that answers the identity request and nothing else, as one whose firmware hangs
// in the middle of a synchronisation.
class DeviceAnsweringOnlyItsIdentity : public ::testing::Test {
  protected:
    // Builds a device by hand from two ports. The output callback is what the program's messages
    // arrive at, and it answers one kind of them through the input port.
    DeviceAnsweringOnlyItsIdentity() {
        // The number of the input port is stored first, because the callback needs it to send the
        // reply.
        input_ = services_.AddInputPort("Tavrix-Q7");
        services_.AddOutputPort("Tavrix-Q7", [this](std::span<const uint8_t> message) {
            // Every other request is dropped without a reply, so the program has to run into its
            // own time limit.
            if (ParseEditorRequest(message).kind == EditorRequest::IdentityRequest) {
                services_.InjectSysEx(input_, IdentityReplyMessage(1, 5));
            }
        });
    }

    // Passes no backend option, so the requested backend is ignored and the connection always uses
    // this fixture's driver.
    CliRun Run(std::vector<std::string_view> arguments) {
        return testing::RunCliWith(arguments, {}, false, [this](std::optional<midi::MidiBackend>) {
            return std::make_unique<cli::ConnectedDevice>(services_, usb_);
        });
    }

    midi::VirtualMidiDriver services_;
    uint32_t input_ = 0;
    VirtualUsbInventory usb_{true};
    testing::TemporaryFolder folder_;
};

// Each command reports the step that got no answer, so a hanging device can be told apart from one
// that was not found.
TEST_F(DeviceAnsweringOnlyItsIdentity, SynchronisationsWithoutAnAnswerFailNamingWhatIsMissing) {
    const std::string in = folder_ / "in.cus";
    SaveParaToFile(in, FactoryTable());
    const std::string out = folder_ / "out.cus";
    struct Case {
        std::vector<std::string_view> arguments;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"pull", out}, "tavrix-q7-cli: the device sent no dump\n"},
        {{"push", in}, "tavrix-q7-cli: the device did not acknowledge the table\n"},
        {{"reset", "--yes"}, "tavrix-q7-cli: the device did not acknowledge the factory table\n"},
    };
    // Shows first that the device is found and answers; otherwise the cases below could fail for
    // the wrong reason.
    ASSERT_EQ(Run({"identify"}).status, 0);
    for (const Case& c : cases) {
        const CliRun run = Run(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments[0];
        EXPECT_EQ(run.err, c.error);
        EXPECT_THAT(run.out, IsEmpty()) << c.arguments[0];
    }
    // The target is not created until a dump has arrived.
    EXPECT_FALSE(std::filesystem::exists(out)) << "a pull without a dump wrote a file";
}

// check's findings stand between a file and the device: no preset, no dump; fields out of
// range only when forced, and then as the editor loads them.
TEST_F(VirtualDeviceCommands, PushSendsOnlyWhatCheckAllows) {
    // The device's starting state, compared after each refusal to prove that nothing was sent.
    const ParameterBlock before = device_.Block();
    const std::string empty = folder_ / "empty.cus";
    testing::WriteText(empty, "");
    const std::string random = folder_ / "random.cus";
    // 1000 bytes make 4 whole records of 216 and 136 bytes over, so the file is refused for its
    // size, whatever its fields hold.
    testing::WriteText(random, std::string(1000, '\x5a'));
    for (const std::string& path : {empty, random}) {
        const CliRun run = Run({"push", path});
        EXPECT_EQ(run.status, 1) << path;
        EXPECT_THAT(run.out, IsEmpty());
        // Only the start of the message is compared, as the findings about the two files differ.
        EXPECT_THAT(run.err, HasSubstr("tavrix-q7-cli: " + path +
                                       " is not a preset file; nothing was sent:\n  file: "));
        EXPECT_EQ(device_.Block(), before) << path;
    }

    ParaTable table = FactoryTable();
    table[17].Value = 64;
    std::vector<uint8_t> bytes = EncodePresetFile(table);
    // Control 17's record starts at 16 * 216, and 172 is the offset of Value. The stored 64 fits
    // in the lowest byte, so replacing that byte is enough to make the value 200.
    bytes[16 * kPresetRecordSize + 172] = 200;  // control 17's Value, as stored
    const std::string outOfRange = folder_ / "range.cus";
    testing::WriteBytes(outOfRange, bytes);
    const CliRun refused = Run({"push", outOfRange});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "tavrix-q7-cli: " + outOfRange +
                               " has fields out of range; nothing was sent (--force sends the "
                               "table as the editor loads it):\n"
                               "  control 17 (Slider) Value: 200 loads as 127\n");
    EXPECT_EQ(device_.Block(), before);

    const CliRun forced = Run({"push", outOfRange, "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    // Forcing does not send the raw 200. The loader cuts it to 127, and that is what the device
    // must hold.
    table[17].Value = 127;
    EXPECT_EQ(device_.Block(), ParameterBlockFromTable(table));
}

// Exact text, since scripts depend on the keys. Both marks of the text list appear on every port
// as true or false, and the version keeps the form of the text output.
TEST_F(VirtualDeviceCommands, ListAndIdentifyAnswerInJsonForScripts) {
    const CliRun list = Run({"list", "--json"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out,
              "{\n"
              "  \"inputs\": [\n"
              "    {\"index\": 0, \"name\": \"Tavrix-Q7\", \"device\": true, \"synthesizer\": "
              "false}\n"
              "  ],\n"
              "  \"outputs\": [\n"
              "    {\"index\": 0, \"name\": \"FLUID Synth (virtual)\", \"device\": false, "
              "\"synthesizer\": true},\n"
              "    {\"index\": 1, \"name\": \"Tavrix-Q7\", \"device\": true, \"synthesizer\": "
              "false}\n"
              "  ]\n"
              "}\n");
    device_.SetFirmwareVersion(2, 7);
    const CliRun identify = Run({"identify", "--json"});
    EXPECT_EQ(identify.status, 0) << identify.err;
    EXPECT_EQ(identify.out, "{\"port\": \"Tavrix-Q7\", \"versionText\": \"FW: V2.07\"}\n");
}

}  // namespace
}  // namespace tavrix
