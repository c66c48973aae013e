// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "model/ResetPara.h"
#include "model/UserTexts.h"
#include "tests/ui/EditorFixture.h"
#ifndef _WIN32
#include "tests/presets/SpecialFiles.h"
#endif

namespace tavrix {
namespace {

// Drives the NEW, OPEN, SAVE and EXPORT buttons of an opened editor window and checks the table,
// the labels and the files on disk afterwards. SetUp starts the window and keeps a copy of its
// table to compare with. A test first queues the answers to the dialogs it expects, then clicks,
// then reads what the scripted services recorded. The button handlers take their answers during
// the click, so an answer has to be queued before it.
class FileCommandsTest : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Open();
        // A failed start-up would leave a table that is not the factory one, and comparisons with
        // factory_ would then mean nothing.
        ASSERT_TRUE(services_.errors.empty());
        factory_ = Form().Table();
    }

    // Opens a preset file of `records` records through OPEN.
    void OpenPreset(const std::string& name, const ParaTable& table, int records = 21) {
        WritePreset(Path(name), table, records);
        // The click takes this answer from the front of the queue. With an empty queue the
        // scripted services would fail the test and cancel the dialog.
        services_.openAnswers.push_back(Path(name));
        ClickCommand("BtnOpen");
    }

    ParaTable factory_;
};

TEST_F(FileCommandsTest, NewAnsweredNoChangesNothing) {
    // This edit stands only in the box. Answering No must neither discard it nor write it to the
    // file.
    ValueBox().setText("99");
    const std::string before = Contents(Path("customer.cus"));
    services_.yesNoAnswers.push_back(false);
    ClickCommand("BtnNEW");
    EXPECT_EQ(services_.questions, std::vector<std::string>{kResetEditorQuestion});
    EXPECT_EQ(ValueBox().text(), "99");
    EXPECT_EQ(Contents(Path("customer.cus")), before);
}

TEST_F(FileCommandsTest, NewAnsweredYesResetsIntoTheCurrentPresetFile) {
    // With a second preset open, the current file is no longer customer.cus, so the test can tell
    // which of the two the reset is written to.
    OpenPreset("other.cus", DistinctTable(0));
    const std::string customer = Contents(Path("customer.cus"));
    ValueBox().setText("99");
    services_.yesNoAnswers.push_back(true);
    ClickCommand("BtnNEW");
    EXPECT_EQ(ValueBox().text(), "7");
    EXPECT_EQ(NameLabel(), "Slider");
    // The expected table starts from the opened one, not from an empty one, so a field that
    // ResetParaTable leaves alone has to keep its opened value.
    ParaTable expected = DistinctTable(0);
    ResetParaTable(expected);
    EXPECT_EQ(ReadPreset(Path("other.cus")), expected);
    EXPECT_EQ(Contents(Path("customer.cus")), customer);
    EXPECT_EQ(W<QLabel>("LbProFile").text(), "other");
    EXPECT_TRUE(services_.informationTexts.empty());
}

TEST_F(FileCommandsTest, OpenCancelledChangesNothing) {
    services_.openAnswers.push_back(std::nullopt);
    ClickCommand("BtnOpen");
    EXPECT_EQ(services_.openDialogs, 1);
    EXPECT_EQ(Form().Table(), factory_);
    EXPECT_EQ(Form().ParaFilePath(), Path("customer.cus"));
    EXPECT_EQ(W<QLabel>("LbProFile").text(), "PROFILE");
}

TEST_F(FileCommandsTest, OpenOfFiveRecordsMixesAndSaveWritesTheMixIntoTheOpenedFile) {
    const ParaTable opened = DistinctTable(0);
    OpenPreset("live set.cus", opened, 5);
    EXPECT_EQ(W<QLabel>("LbProFile").text(), "live set");
    EXPECT_EQ(Form().ParaFilePath(), Path("live set.cus"));
    // A short file replaces only the records it holds: control 5 comes from the opened file, while
    // control 6 keeps its factory values.
    for (int control = 1; control <= kControlCount; ++control) {
        EXPECT_EQ(Form().Table()[control], control <= 5 ? opened[control] : factory_[control])
            << control;
    }
    // The global boxes now show record 1 of the opened file.
    EXPECT_EQ(Box("CmbARPMode").currentText(), "DOWN");

    ClickCommand("BtnSave");
    EXPECT_EQ(services_.informationTexts, std::vector<std::string>{kSavedText});
    // SAVE writes a full-size file, the same 4536 bytes as an export, and not one cut to the five
    // records that were opened.
    EXPECT_EQ(std::filesystem::file_size(Path("live set.cus")), 4536u);
    EXPECT_EQ(ReadPreset(Path("live set.cus")), Form().Table());
    // This is the table the first start put into customer.cus. Finding it there unchanged shows
    // that SAVE followed the opened path.
    ParaTable factoryFile;
    ResetParaTable(factoryFile);
    EXPECT_EQ(ReadPreset(Path("customer.cus")), factoryFile);
    // OPEN does not touch the settings: the next start loads customer.cus again.
    EXPECT_EQ(Contents(Path("System.ini")).find("live set"), std::string::npos);
}

TEST_F(FileCommandsTest, OpenWithAPadSelectedShowsThePadAndKeepsBoxesHidden) {
    ClickControl(12);
    // The 88 is never committed: OPEN replaces the table and refills the box from the new record
    // 12, whose value is 12.
    ValueBox().setText("88");
    OpenPreset("pads.cus", DistinctTable(0));
    EXPECT_EQ(Form().CurrentControl(), 12);
    EXPECT_EQ(NameLabel(), "Ctl12");
    EXPECT_EQ(ValueBox().text(), "12");
    for (const char* name : {"CmbDataType", "LbType", "CmbChannel", "LbCHANNEL"}) {
        EXPECT_TRUE(W<QWidget>(name).isHidden()) << name;
    }
    EXPECT_TRUE(HighlightVisible(12));
}

TEST_F(FileCommandsTest, GlobalEditIsLostToOpenAndKeptBySave) {
    // The choice is still uncommitted when OPEN loads a table, so the box returns to that table's
    // NORM.
    Box("CmbScale").setCurrentIndex(5);
    OpenPreset("a.cus", factory_);
    EXPECT_EQ(Box("CmbScale").currentText(), "NORM");

    // The choice has to be made again because OPEN refreshed the box. SAVE commits it first, into
    // record 1, which holds the global settings.
    Box("CmbScale").setCurrentIndex(5);
    ClickCommand("BtnSave");
    EXPECT_EQ(ReadPreset(Path("a.cus"))[1].Global.Scale, 5);
}

TEST_F(FileCommandsTest, ExportWritesACusCopyAndKeepsThePresetPath) {
    ValueBox().setText("42");
    std::filesystem::create_directory(Path("backups"));
    const std::string target = Path("backups/backup.cus");
    services_.saveAnswers.push_back(Path("backups/backup.txt"));
    ClickCommand("BtnExport");
    EXPECT_EQ(services_.saveStartPaths, std::vector<std::string>{Path("customer.cus")});
    EXPECT_TRUE(services_.questions.empty());
    EXPECT_EQ(std::filesystem::file_size(target), 4536u);
    EXPECT_EQ(ReadPreset(target)[17].Value, 42);
    EXPECT_FALSE(std::filesystem::exists(Path("backups/backup.txt")));
    EXPECT_EQ(Form().ParaFilePath(), Path("customer.cus"));
    EXPECT_EQ(W<QLabel>("LbProFile").text(), "PROFILE");
    EXPECT_EQ(ReadPreset(Path("customer.cus"))[17].Value, 7);
    EXPECT_TRUE(services_.informationTexts.empty());
}

// The dialog asked about the name typed, not about the ".cus" file written in its place: an
// existing file of that name is replaced only on Yes, and No writes nothing. The file the user
// chose is replaced without a question.
TEST_F(FileCommandsTest, ExportAsksBeforeReplacingAFileTheUserDidNotName) {
    const std::string question = std::string("backup.cus") + kReplaceUnnamedFileQuestion;
    const struct {
        const char* typed;
        std::vector<bool> answers;
        bool replaced;
    } cases[] = {
        {"backup.txt", {false}, false},
        {"backup", {false}, false},
        {"backup.txt", {true}, true},
        {"backup.cus", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::ofstream(Path("backup.cus")) << "an older export";
        ValueBox().setText("42");
        services_.questions.clear();
        services_.yesNoAnswers.assign(c.answers.begin(), c.answers.end());
        services_.saveAnswers.push_back(Path(c.typed));
        ClickCommand("BtnExport");
        EXPECT_EQ(services_.questions,
                  c.answers.empty() ? std::vector<std::string>{} : std::vector{question});
        if (c.replaced) {
            EXPECT_EQ(ReadPreset(Path("backup.cus"))[17].Value, 42);
        } else {
            EXPECT_EQ(Contents(Path("backup.cus")), "an older export");
            EXPECT_EQ(Form().Table()[17].Value, 7);  // nothing committed either
        }
        EXPECT_TRUE(services_.errors.empty());
    }
}

TEST_F(FileCommandsTest, ExportCancelledLeavesTheEditsUncommitted) {
    ValueBox().setText("42");
    services_.saveAnswers.push_back(std::nullopt);
    ClickCommand("BtnExport");
    // The commit comes after the file is chosen: on Cancel the table keeps 7 while the box still
    // shows 42.
    EXPECT_EQ(Form().Table()[17].Value, 7);
    EXPECT_EQ(ValueBox().text(), "42");
}

TEST_F(FileCommandsTest, SaveWithAPastedTextShowsTheErrorAndWritesNothing) {
    const std::string before = Contents(Path("customer.cus"));
    // setText sends no key events, so the letters get into the box as a paste would bring them,
    // past any check on single keys.
    ValueBox().setText("abc");
    ClickCommand("BtnSave");
    // The conversion fails before the file is opened for writing, so the one error stands alone,
    // with no saved message and the old file contents intact.
    EXPECT_EQ(services_.errors, std::vector<std::string>{"'abc' is not a valid integer value"});
    EXPECT_TRUE(services_.informationTexts.empty());
    EXPECT_EQ(Contents(Path("customer.cus")), before);
}

TEST_F(FileCommandsTest, FailingFileOperationsReachTheErrorBox) {
    services_.openAnswers.push_back(Path("missing.cus"));
    ClickCommand("BtnOpen");
    ASSERT_EQ(services_.errors.size(), 1u);
    EXPECT_EQ(services_.errors[0], "File not found");
    // A failed OPEN changes nothing: SAVE still writes the file that was current.
    EXPECT_EQ(W<QLabel>("LbProFile").text(), "PROFILE");
    EXPECT_EQ(Form().ParaFilePath(), Path("customer.cus"));
    EXPECT_EQ(Form().Table(), factory_);
    ClickCommand("BtnSave");
    EXPECT_FALSE(std::filesystem::exists(Path("missing.cus")));

    services_.saveAnswers.push_back(Path("no-such-folder/x.cus"));
    ClickCommand("BtnExport");
    EXPECT_EQ(services_.errors.size(), 2u);
}

// Windows has no FIFOs or device nodes among its files.
#ifndef _WIN32
// A FIFO chosen as a preset (OPEN would wait for a writer) and a device node chosen as the
// export file: OPEN refuses the FIFO and keeps the current file, so SAVE and NEW go on writing
// that one; EXPORT refuses the device, even once the user agreed to replace it. Both are left
// as they are.
TEST_F(FileCommandsTest, FifoAndDeviceAreNeitherReadNorReplacedByAnyCommand) {
    const testing::FifoWithWriter fifo(Path("x.cus"));
    services_.openAnswers.push_back(Path("x.cus"));
    ClickCommand("BtnOpen");
    EXPECT_EQ(services_.errors, std::vector<std::string>{"File access denied"});
    EXPECT_EQ(Form().Table(), factory_);
    EXPECT_EQ(Form().ParaFilePath(), Path("customer.cus"));

    ClickCommand("BtnSave");
    services_.yesNoAnswers.push_back(true);
    ClickCommand("BtnNEW");
    EXPECT_EQ(services_.errors.size(), 1u);
    EXPECT_EQ(testing::FileTypeOf(Path("x.cus")), S_IFIFO);

    if (!testing::MakeNullDevice(Path("device.cus"))) GTEST_SKIP() << "cannot make a device node";
    services_.saveAnswers.push_back(Path("device.txt"));
    services_.yesNoAnswers.push_back(true);
    ClickCommand("BtnExport");
    EXPECT_EQ(services_.errors, std::vector<std::string>(2, "File access denied"));
    EXPECT_EQ(testing::FileTypeOf(Path("device.cus")), S_IFCHR);
}
#endif

}  // namespace
}  // namespace tavrix
