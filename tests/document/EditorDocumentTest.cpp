// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "document/EditorDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "document/ParameterRules.h"
#include "model/ResetPara.h"
#include "presets/PresetFile.h"
#include "tests/document/ReadFailingFileCalls.h"
#include "tests/support/TemporaryFolder.h"

namespace tavrix {
namespace {

// A document started in a fresh program folder: the factory table, the slider selected.
class EditorDocumentTest : public ::testing::Test {
  protected:
    // Follows the program's first start in order: a fresh folder holds no preset, so the load
    // returns false, and the factory table is set up and then written as the preset file. factory_
    // is a separate copy, which the tests compare with after they edit the document's table.
    void SetUp() override {
        document_.LoadSettings();
        ASSERT_FALSE(document_.LoadPresetAtStart());
        document_.ResetPara();
        document_.CreateDefaultPresetFile();
        ResetParaTable(factory_);
    }

    // What the widgets hold when nothing was edited since the slider was shown.
    static ParameterArea Untouched() {
        // Value 7, channel 0 and type 4 are those of the slider's factory record, so committing
        // this area to the slider leaves them unchanged.
        return {.valueText = "7",
                .nameText = "",
                .channel = 0,
                .dataType = 4,
                .enabled = true,
                .controlMode = -1};
    }

    // Sets the one field that tells the tests' settings apart; the others keep their defaults.
    static GlobalSettings Globals(int32_t arpMode) {
        GlobalSettings global;
        global.ARPMode = arpMode;
        return global;
    }

    // The order matters: document_ is built from the folder's path and calls_, so both must be
    // constructed before it and destroyed after it.
    testing::TemporaryFolder folder_;
    testing::ReadFailingFileCalls calls_;
    EditorDocument document_{folder_.path(), calls_};
    ParaTable factory_;
};

TEST_F(EditorDocumentTest, FirstStartCreatesTheFactoryPresetAndShowsTheSlider) {
    EXPECT_EQ(document_.ParaFilePath(), folder_ / "customer.cus");
    // 21 controls at 216 bytes a record make 4536 bytes.
    EXPECT_EQ(std::filesystem::file_size(folder_ / "customer.cus"), 4536u);
    EXPECT_EQ(document_.CurrentControl(), 17);

    const ParameterAreaView shown = document_.InitialState();
    EXPECT_EQ(shown.paraName, "Slider");
    EXPECT_EQ(shown.nameText, "");
    EXPECT_EQ(shown.value, 7);
    EXPECT_EQ(shown.channel, 0);
    EXPECT_EQ(shown.dataType, 4);
    EXPECT_EQ(shown.controlMode, -1);
    EXPECT_EQ(shown.controlModeEnabled, false);
    EXPECT_EQ(shown.enabled, true);
    EXPECT_EQ(shown.globals, GlobalSettingsOf(factory_));
    // The list and the boxes' visibility stay as the layout gives them.
    EXPECT_FALSE(shown.typeList);
    EXPECT_FALSE(shown.typeAndChannelVisible);
}

TEST_F(EditorDocumentTest, ASecondStartLoadsThePresetFileInstead) {
    document_.Table()[5].ParaName = "Snare";
    document_.SaveParaToFile();
    // A second document on the same folder plays the next start; it can know the new name only
    // from the saved file.
    EditorDocument again(folder_.path());
    again.LoadSettings();
    EXPECT_TRUE(again.LoadPresetAtStart());
    EXPECT_EQ(again.Table()[5].ParaName, "Snare");
    EXPECT_EQ(again.CurrentControl(), 17);
}

TEST_F(EditorDocumentTest, AClickCommitsTheValueAndNameBoxesIntoTheControlLeft) {
    struct Case {
        std::string value;
        std::string name;
        int32_t storedValue;
        std::string nameEditor;
        std::string paraName;
    };
    // 200 is bounded to 127 and an empty box counts as 0, while -5 is kept, as there is no lower
    // bound here. A name is cut to 80 characters. An empty name box and "[NAME]" both mean that no
    // name was typed, so ParaName stays "Slider".
    const Case cases[] = {
        {"200", "", 127, "[NAME]", "Slider"},
        {"", "Kick", 0, "Kick", "Kick"},
        {"-5", "[NAME]", -5, "[NAME]", "Slider"},
        {"12", std::string(100, 'n'), 12, std::string(80, 'n'), std::string(80, 'n')},
    };
    for (const Case& c : cases) {
        // The case before left control 3 selected and the slider edited, so both are put back
        // first.
        document_.SetCurrentControl(17);
        document_.Table()[17] = factory_[17];
        ParameterArea area = Untouched();
        area.valueText = c.value;
        area.nameText = c.name;
        area.channel = 3;
        area.dataType = 1;
        // The area belongs to the control being left: the click on 3 writes these boxes into
        // control 17.
        document_.SelectControl(3, area);
        const TParaRecord& slider = document_.Table()[17];
        EXPECT_EQ(slider.Value, c.storedValue) << c.value;
        EXPECT_EQ(slider.NameEditor, c.nameEditor) << c.name;
        EXPECT_EQ(slider.ParaName, c.paraName) << c.name;
        EXPECT_EQ(slider.Channel, 3);
        EXPECT_EQ(slider.DataType, 1);
        EXPECT_EQ(document_.CurrentControl(), 3);
    }
}

TEST_F(EditorDocumentTest, AValueBoxWithoutANumberStoresNothingAndKeepsTheSelection) {
    ParameterArea area = Untouched();
    // The name and the global settings alone would be valid, so this shows that the number is
    // checked before the first field is written; otherwise "Lead" would remain in the table.
    area.valueText = "1a";
    area.nameText = "Lead";
    EXPECT_THROW(document_.SelectControl(3, area), InvalidIntegerError);
    EXPECT_THROW(document_.SaveCurrentPara(area, Globals(2)), InvalidIntegerError);
    EXPECT_THROW(document_.BtselfSave(area, Globals(2)), InvalidIntegerError);
    EXPECT_EQ(document_.Table(), factory_);
    EXPECT_EQ(document_.CurrentControl(), 17);
}

// The three commits share their fields; a click adds NameEditor and leaves the global boxes,
// SAVE adds the global boxes, the hidden Save button also the two hidden boxes.
TEST_F(EditorDocumentTest, EachCommitWritesItsOwnFieldSet) {
    enum class Commit { Click, Save, SelfSave };
    struct Case {
        Commit commit;
        bool nameEditor;
        bool globals;
        bool hiddenBoxes;
    };
    for (const Case& c :
         {Case{Commit::Click, true, false, false}, Case{Commit::Save, false, true, false},
          Case{Commit::SelfSave, false, true, true}}) {
        // Each case loads the preset file anew. The commits change only the table in memory, so
        // the next case starts from the factory values again.
        EditorDocument document(folder_.path());
        document.LoadSettings();
        ASSERT_TRUE(document.LoadPresetAtStart());
        // The values differ from the slider's factory record, so both a missing write and one too
        // many show in the comparison of whole records.
        const ParameterArea area{.valueText = "99",
                                 .nameText = "Lead",
                                 .channel = 9,
                                 .dataType = 2,
                                 .enabled = false,
                                 .controlMode = 1};
        switch (c.commit) {
            case Commit::Click:
                // Clicking the control that is already selected still commits its boxes.
                document.SelectControl(17, area);
                break;
            case Commit::Save:
                document.SaveCurrentPara(area, Globals(3));
                break;
            case Commit::SelfSave:
                document.BtselfSave(area, Globals(3));
                break;
        }
        TParaRecord expected = factory_[17];
        expected.Value = 99;
        expected.Channel = 9;
        expected.DataType = 2;
        expected.ParaName = "Lead";
        if (c.nameEditor) expected.NameEditor = "Lead";
        if (c.hiddenBoxes) {
            // The record stores the opposite of the check box: enabled false becomes Disabled 1.
            expected.Disabled = 1;
            expected.ControlMode = 1;
        }
        EXPECT_EQ(document.Table()[17], expected) << static_cast<int>(c.commit);
        EXPECT_EQ(GlobalSettingsOf(document.Table()),
                  c.globals ? Globals(3) : GlobalSettingsOf(factory_))
            << static_cast<int>(c.commit);
    }
}

TEST_F(EditorDocumentTest, SelectingAControlBoundsItsTypeIntoItsListAndShowsIt) {
    struct Case {
        int control;
        int32_t stored;
        int32_t selected;
        std::size_t listSize;
        bool typeAndChannelVisible;
    };
    // Pads and the slider have five types, 0 to 4, and knobs six, 0 to 5. A type beyond the list
    // becomes its last entry, so pad 7 goes from 6 to 4 and knob 20 from 9 to 5, but -2 stays.
    // Pads hide the type and channel boxes.
    for (const Case& c : {Case{7, 6, 4, 5, false}, Case{17, 5, 4, 5, true}, Case{19, 5, 5, 6, true},
                          Case{20, 9, 5, 6, true}, Case{21, -2, -2, 6, true}}) {
        document_.Table()[c.control].DataType = c.stored;
        // Besides showing the control, selecting it stores the bounded type in the table. It also
        // commits the boxes into the control left, which is why each case sets its own stored type
        // first.
        const ParameterAreaView shown = document_.SelectControl(c.control, Untouched());
        EXPECT_EQ(document_.Table()[c.control].DataType, c.selected) << c.control;
        EXPECT_EQ(shown.dataType, c.selected) << c.control;
        ASSERT_TRUE(shown.typeList);
        EXPECT_EQ(shown.typeList->size(), c.listSize) << c.control;
        EXPECT_EQ(shown.typeAndChannelVisible, c.typeAndChannelVisible) << c.control;
    }
}

TEST_F(EditorDocumentTest, AClickOffersTheNameBoxOnlyToAControlWithoutName) {
    // Both controls have an old NameEditor, but only 6 lacks a ParaName, so the difference in the
    // name box comes from ParaName alone.
    document_.Table()[6].ParaName.clear();
    document_.Table()[6].NameEditor = "Old";
    document_.Table()[8].NameEditor = "Old";
    const ParameterAreaView unnamed = document_.SelectControl(6, Untouched());
    EXPECT_EQ(unnamed.nameText, "[NAME]");
    EXPECT_EQ(unnamed.paraName, "");
    const ParameterAreaView named = document_.SelectControl(8, Untouched());
    EXPECT_EQ(named.nameText, "");
    EXPECT_EQ(named.paraName, "A|PAD8");
    // 37 is the pad's own value; the 7 in the boxes went to control 6, which was left.
    EXPECT_EQ(named.value, 37);
}

TEST_F(EditorDocumentTest, TheRefreshShowsTheSelectedRecordAndTheGlobalSettings) {
    document_.SetCurrentControl(3);
    document_.Table()[3].NameEditor = "Edited";
    document_.Table()[3].ControlMode = 1;
    const ParameterAreaView shown = document_.Refresh();
    EXPECT_EQ(shown.paraName, "A|PAD3");
    // Unlike a click, the refresh shows NameEditor even for a control that has a name.
    EXPECT_EQ(shown.nameText, "Edited");
    EXPECT_EQ(shown.value, 32);
    EXPECT_EQ(shown.controlMode, 1);
    EXPECT_EQ(shown.globals, GlobalSettingsOf(factory_));
    EXPECT_FALSE(shown.typeList);
    EXPECT_FALSE(shown.enabled);

    // Control 0 means no selection: the view then has no value and no name but still carries the
    // global settings.
    document_.SetCurrentControl(0);
    const ParameterAreaView unselected = document_.Refresh();
    EXPECT_FALSE(unselected.value);
    EXPECT_FALSE(unselected.paraName);
    EXPECT_EQ(unselected.globals, GlobalSettingsOf(factory_));
}

TEST_F(EditorDocumentTest, WithoutASelectionTheCommitsStoreOnlyTheGlobalBoxes) {
    document_.SetCurrentControl(0);
    ParameterArea area = Untouched();
    // Without a selection the value box is not read, so this text must not raise
    // InvalidIntegerError.
    area.valueText = "not a number";
    document_.SaveCurrentPara(area, Globals(1));
    ParaTable expected = factory_;
    // GlobalSettingsOf gives access to the table's own settings, so the assignment changes
    // expected itself.
    GlobalSettingsOf(expected) = Globals(1);
    EXPECT_EQ(document_.Table(), expected);
}

// A failed OPEN leaves the table and the path as they were, so that no later save writes a
// partly loaded table over the file that could not be read; the same file read whole is taken.
TEST_F(EditorDocumentTest, AFailedOpenChangesNeitherTheTableNorThePath) {
    const std::string other = folder_ / "other.cus";
    ParaTable written = factory_;
    // Every control gets 100, so that even one record taken over from a failed read would make the
    // table differ from the factory's.
    for (int control = 1; control <= kControlCount; ++control) written[control].Value = 100;
    SaveParaToFile(other, written);
    const struct {
        const char* what;
        std::string path;
        std::optional<std::size_t> readable;
        const char* text;
    } cases[] = {
        {"no such file", folder_ / "missing.cus", std::nullopt, "File not found"},
        {"a read fails after ten and a half records", other, 10 * 216 + 108, "I/O error 5"},
        {"a read fails after the first record", other, 216, "I/O error 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The limit counts bytes: 10 * 216 + 108 = 2268 lets ten records through and breaks off in
        // the middle of the eleventh. Without a value no read is made to fail, and the missing
        // file fails by itself.
        calls_.FailReadsAfter(c.readable);
        try {
            document_.OpenPresetFile(c.path);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.text);
        }
        EXPECT_EQ(document_.Table(), factory_);
        EXPECT_EQ(document_.ParaFilePath(), folder_ / "customer.cus");
    }
    calls_.FailReadsAfter(std::nullopt);
    // The same document and file as in the failed cases: a failure must not keep a later open from
    // working.
    document_.OpenPresetFile(other);
    EXPECT_EQ(document_.Table(), written);
    EXPECT_EQ(document_.ParaFilePath(), other);
}

TEST_F(EditorDocumentTest, ExportWritesACusCopyAndKeepsThePresetPath) {
    document_.Table()[2].Value = 99;
    // EXPORT replaces the chosen extension, so the copy is written to backup.cus.
    document_.ExportTo(folder_ / "backup.txt");
    ParaTable exported;
    LoadParaFromFile(folder_ / "backup.cus", exported);
    EXPECT_EQ(exported, document_.Table());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "backup.txt"));
    // Later saves must still go to the preset file and not to the exported copy.
    EXPECT_EQ(document_.ParaFilePath(), folder_ / "customer.cus");
}

// Only a file the user did not name, that exists, needs the user's word before EXPORT replaces
// it.
TEST_F(EditorDocumentTest, ExportNamesTheExistingFileTheUserDidNotName) {
    SaveParaToFile(folder_ / "backup.cus", factory_);
    const struct {
        std::string chosen;
        std::optional<std::string> unnamed;
    } cases[] = {
        {folder_ / "backup.txt", folder_ / "backup.cus"},
        {folder_ / "backup", folder_ / "backup.cus"},
        {folder_ / "backup.cus", std::nullopt},
        {folder_ / "fresh.txt", std::nullopt},
    };
    // "backup.txt" and "backup" both lead to backup.cus, which exists, so that path is returned.
    // Nothing is returned if the user chose backup.cus himself, or if the resulting file, as for
    // fresh.txt, does not exist yet.
    for (const auto& c : cases) {
        EXPECT_EQ(document_.UnnamedFileExportReplaces(c.chosen), c.unnamed) << c.chosen;
    }
}

TEST_F(EditorDocumentTest, TheTableIsModifiedUntilTheFileHoldsItAgain) {
    EXPECT_FALSE(document_.IsModified());
    ParameterArea area = Untouched();
    area.valueText = "90";
    // Passes the factory's global settings, so that the value is the only change.
    document_.SaveCurrentPara(area, GlobalSettingsOf(factory_));
    EXPECT_TRUE(document_.IsModified());
    document_.SaveParaToFile();
    EXPECT_FALSE(document_.IsModified());

    // Back to what the file holds is clean; EXPORT writes another file, which changes nothing.
    document_.Table()[17].Value = 91;
    EXPECT_TRUE(document_.IsModified());
    document_.ExportTo(folder_ / "copy.cus");
    EXPECT_TRUE(document_.IsModified());
    // The preset file still holds 90 from the save above, so the same table counts as unmodified
    // again without another save.
    document_.Table()[17].Value = 90;
    EXPECT_FALSE(document_.IsModified());

    // The unsaved 92 is dropped by the open, and from then on the table is compared with copy.cus.
    document_.Table()[17].Value = 92;
    document_.OpenPresetFile(folder_ / "copy.cus");
    EXPECT_FALSE(document_.IsModified());
}

TEST_F(EditorDocumentTest, CommitWouldChangeTellsPendingEditsFromUntouchedWidgets) {
    EXPECT_FALSE(document_.CommitWouldChange(Untouched(), GlobalSettingsOf(factory_)));
    ParameterArea typed = Untouched();
    typed.valueText = "8";
    EXPECT_TRUE(document_.CommitWouldChange(typed, GlobalSettingsOf(factory_)));
    GlobalSettings globals = GlobalSettingsOf(factory_);
    globals.Beat = 0;
    EXPECT_TRUE(document_.CommitWouldChange(Untouched(), globals));
    // Text that is no number counts as a pending edit and raises no error here, unlike in a
    // commit.
    typed.valueText = "x";
    EXPECT_TRUE(document_.CommitWouldChange(typed, GlobalSettingsOf(factory_)));
    // Asking must not store anything, as the widgets' contents are only compared.
    EXPECT_EQ(document_.Table(), factory_);
}

TEST_F(EditorDocumentTest, UndoRestoresTheTableAndSelectsTheControlTheStepChanged) {
    // The first call records the state that later steps are compared with; without it there would
    // be nothing to undo to.
    document_.RecordStep();
    ParameterArea area = Untouched();
    area.valueText = "99";
    const ParameterAreaView padShown = document_.SelectControl(3, area);  // commits the slider
    ASSERT_TRUE(document_.RecordStep());
    EXPECT_EQ(padShown.value, 32);
    // Nothing changed since the last step, so no second one is recorded.
    EXPECT_FALSE(document_.RecordStep());

    const std::optional<ParameterAreaView> undone = document_.Undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(document_.Table(), factory_);
    // Control 3 was selected when the step was undone; the selection goes back to the slider
    // because that is the record the step changed.
    EXPECT_EQ(document_.CurrentControl(), 17);
    EXPECT_EQ(undone->value, 7);
    EXPECT_EQ(undone->paraName, "Slider");
    EXPECT_EQ(undone->typeAndChannelVisible, true);
    ASSERT_TRUE(undone->typeList);
    EXPECT_EQ(undone->typeList->size(), 5u);
    EXPECT_TRUE(undone->globals);
    // The first recorded state is the floor: there is no step before it.
    EXPECT_FALSE(document_.Undo());
    EXPECT_FALSE(document_.IsModified());

    // Moves the selection away, so that Redo has to bring it back to the slider.
    document_.SetCurrentControl(3);
    ASSERT_TRUE(document_.Redo());
    EXPECT_EQ(document_.Table()[17].Value, 99);
    EXPECT_EQ(document_.CurrentControl(), 17);
    EXPECT_TRUE(document_.IsModified());
}

TEST_F(EditorDocumentTest, PasteShowsTheSelectedControlAndRefusesAnotherKind) {
    document_.SelectControl(3, Untouched());
    document_.CopySelected();
    // Repeats what pad 3 holds, value 32 and type 0, so that leaving the pad commits no other
    // value or type into it.
    ParameterArea padShown = Untouched();
    padShown.valueText = "32";
    padShown.dataType = 0;
    document_.SelectControl(18, padShown);
    EXPECT_FALSE(document_.CanPasteOnSelected());
    EXPECT_FALSE(document_.PasteOnSelected());

    ParameterArea knobShown = Untouched();
    knobShown.valueText = "12";
    // Pad 10 lies in the second bank. The copy from pad 3 can go there, although the same copy was
    // refused on knob 18.
    document_.SelectControl(10, knobShown);
    ASSERT_TRUE(document_.CanPasteOnSelected());
    // Fills controls 9 to 16, but the returned view is that of the selected pad 10.
    const std::optional<ParameterAreaView> shown = document_.PasteOnSelectedBank();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->value, 32);
    EXPECT_EQ(shown->typeAndChannelVisible, false);
    for (int pad = 9; pad <= 16; ++pad) EXPECT_EQ(document_.Table()[pad].Value, 32) << pad;
    // Pad 1 lies in the other bank and keeps its value.
    EXPECT_EQ(document_.Table()[1].Value, 30);
}

}  // namespace
}  // namespace tavrix
