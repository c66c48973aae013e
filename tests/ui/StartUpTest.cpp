// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <QCheckBox>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#endif

#include "model/ResetPara.h"
#include "presets/Settings.h"
#include "tests/ui/EditorFixture.h"
#ifndef _WIN32
#include "tests/presets/SpecialFiles.h"
#endif

namespace tavrix {
namespace {

using StartUpTest = EditorFixture;

// Starts the editor on a folder prepared in different ways and checks what the window shows, which
// files exist and which errors were reported. A test lays out System.ini and a preset first, since
// Open() reads them, and then looks at the form. The settings name the preset, and the preset
// fills the table from which the boxes are set. The failure tests block one of these steps and
// check that the later ones leave no trace.
std::string SettingsText(const std::string& presetPath) {
    return "[System]\nFilePath=" + presetPath + "\n";
}

void WriteText(const std::string& path, const std::string& text) {
    // Binary mode keeps "\n" as a single byte on Windows. The unnamed stream closes at the end of
    // the statement, so the file is complete when the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(StartUpTest, FirstStartCreatesBothFilesAndShowsTheSlider) {
    Open();
    EXPECT_TRUE(services_.errors.empty());
    EXPECT_TRUE(FormCreateCompleted());

    EXPECT_EQ(std::filesystem::file_size(Path("customer.cus")), 4536u);
    ParaTable factory;
    ResetParaTable(factory);
    EXPECT_EQ(ReadPreset(Path("customer.cus")), factory);
    EXPECT_NE(Contents(Path("System.ini")).find("FilePath=" + Path("customer.cus")),
              std::string::npos);
    EXPECT_EQ(Form().ParaFilePath(), Path("customer.cus"));
    // Start-up ends with the slider, control 17, selected. The name, value, type and channel
    // checked below are those of its record.
    EXPECT_EQ(Form().CurrentControl(), 17);

    EXPECT_EQ(NameLabel(), "Slider");
    EXPECT_EQ(ValueBox().text(), "7");
    EXPECT_EQ(Box("CmbDataType").currentText(), "CC");
    EXPECT_EQ(Box("CmbChannel").currentText(), "0");
    struct Shown {
        const char* box;
        const char* text;
    };
    for (const Shown& s :
         {Shown{"CmbARPMode", "UP"}, Shown{"CmbARPTime", "1/4"}, Shown{"CmbARPOctave", "1"},
          Shown{"CmbScale", "NORM"}, Shown{"CmbVelocity", "NORM"}, Shown{"CmbPadMode", "PAD"},
          Shown{"CmbBeat", "4 beat"}, Shown{"CmbKeyChannel", "0"}}) {
        EXPECT_EQ(Box(s.box).currentText(), s.text) << s.box;
    }
    // Exactly one highlight may be visible, so the 16 controls before the slider and those after
    // it are checked as well.
    for (int control = 1; control <= kControlCount; ++control) {
        EXPECT_EQ(HighlightVisible(control), control == 17) << control;
    }
    EXPECT_FALSE(W<QWidget>("CmbDataType").isHidden());
    EXPECT_EQ(W<QLabel>("LbProFile").text(), "PROFILE");
    EXPECT_TRUE(W<QCheckBox>("CbEnable").isChecked());
    // This box has no selection and is disabled, unlike the other boxes, which show a value from
    // the table.
    EXPECT_EQ(Box("CmbControlMode").currentIndex(), -1);
    EXPECT_FALSE(Box("CmbControlMode").isEnabled());
}

TEST_F(StartUpTest, SecondStartLoadsThePresetAndWritesNeitherFile) {
    Open();
    // The first window has to be gone before the files are changed, or a write of its own could be
    // taken for one by the second start.
    form_.reset();
    // Whole seconds: MinGW's library sets file times through a call that takes no fraction.
    const std::filesystem::file_time_type old = std::chrono::floor<std::chrono::seconds>(
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
    // With both files dated a day back, a write by the second start would move the time to the
    // present and show up below.
    for (const char* name : {"customer.cus", "System.ini"}) {
        std::filesystem::last_write_time(Path(name), old);
    }
    // The offset 40 is added to the control number: record 17 gets the name "Ctl57", which cannot
    // be confused with the factory's "Slider".
    ParaTable stored = DistinctTable(40);
    stored[17].Disabled = 1;
    WritePreset(Path("customer.cus"), stored);
    // Writing the preset has just renewed its time, so it is set back again.
    std::filesystem::last_write_time(Path("customer.cus"), old);

    Open();
    EXPECT_TRUE(services_.errors.empty());
    for (const char* name : {"customer.cus", "System.ini"}) {
        EXPECT_EQ(std::filesystem::last_write_time(Path(name)), old) << name;
    }
    EXPECT_EQ(Form().Table(), stored);
    EXPECT_EQ(NameLabel(), "Ctl57");
    EXPECT_EQ(Box("CmbARPMode").currentText(), "DOWN");
    EXPECT_FALSE(W<QCheckBox>("CbEnable").isChecked());
}

TEST_F(StartUpTest, GlobalSettingsComeFromRecordOne) {
    ParaTable stored = DistinctTable(0);
    // The two records disagree on purpose. Mode 2 in record 1 shows as RANDOM; had the selected
    // control's record 17 been used, its 0 would have shown as UP.
    stored[1].Global.ARPMode = 2;
    stored[17].Global.ARPMode = 0;
    WritePreset(Path("live.cus"), stored);
    WriteText(Path("System.ini"), SettingsText(Path("live.cus")));
    Open();
    EXPECT_EQ(Box("CmbARPMode").currentText(), "RANDOM");
    EXPECT_EQ(Form().ParaFilePath(), Path("live.cus"));
    // The settings name another preset, so the default one is not created beside it.
    EXPECT_FALSE(std::filesystem::exists(Path("customer.cus")));
}

TEST_F(StartUpTest, PresetWithFewerThanSeventeenRecordsLeavesTheSliderZero) {
    // Only records 1 to 5 come from the file. Record 17 is not filled with factory values but
    // stays zero, which shows as an empty name, the value 0 and the type NOTE.
    WritePreset(Path("customer.cus"), DistinctTable(0), 5);
    Open();
    EXPECT_TRUE(services_.errors.empty());
    EXPECT_EQ(NameLabel(), "");
    EXPECT_EQ(ValueBox().text(), "0");
    EXPECT_EQ(Box("CmbDataType").currentText(), "NOTE");
    EXPECT_EQ(Box("CmbChannel").currentText(), "0");
    EXPECT_EQ(Form().Table()[5].ParaName, "Ctl5");
}

TEST_F(StartUpTest, UnreadablePresetShowsTheErrorAndTheWindowStillOpens) {
#ifdef _WIN32
    // A file another program holds open without sharing cannot be opened, not even to read.
    WriteText(Path("held.cus"), std::string(216, '\0'));
    const HANDLE held =
        ::CreateFileW(QString::fromStdString(Path("held.cus")).toStdWString().c_str(), GENERIC_READ,
                      0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Takes over the handle only after the check above, so an invalid one is never closed. It is
    // released when the test body ends, before the fixture is torn down, and the file stays locked
    // throughout Open().
    const std::unique_ptr<void, decltype(&::CloseHandle)> closeHeld(held, &::CloseHandle);
    WriteText(Path("System.ini"), SettingsText(Path("held.cus")));
#else
    // Reading the start of a process's own memory file fails with an I/O error, even for root.
    WriteText(Path("System.ini"), SettingsText("/proc/self/mem"));
#endif
    Open();
    ASSERT_EQ(services_.errors.size(), 1u);
    // The cause differs between the systems, so the test asks only that some text was given.
    EXPECT_FALSE(services_.errors[0].empty());
    EXPECT_FALSE(FormCreateCompleted());
    // The initial state was not taken: every highlight of the layout is still shown.
    EXPECT_TRUE(HighlightVisible(1));
    EXPECT_TRUE(HighlightVisible(17));
    // A line edit takes 32767 characters by default. The limit of 3 shows that the box had been
    // set up although start-up stopped later.
    EXPECT_EQ(ValueBox().maxLength(), 3);
    Form().show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Form()));
}

TEST_F(StartUpTest, UnwritableSettingsStopStartUpWithTheirText) {
    // A folder whose settings file is a directory: writing it must fail.
    std::filesystem::create_directory(Path("System.ini"));
    Open();
    ASSERT_EQ(services_.errors.size(), 1u);
    EXPECT_EQ(services_.errors[0], "Unable to write to " + Path("System.ini"));
    // The settings are written before the default preset, so a failure there means that no preset
    // file is created either.
    EXPECT_FALSE(std::filesystem::exists(Path("customer.cus")));
    // Control numbers start at 1; 0 means that none is selected.
    EXPECT_EQ(Form().CurrentControl(), 0);
}

// A start-up that failed before the slider was selected leaves no control selected: the commits
// and refreshes then leave the parameter area out and stay inside the table.
TEST_F(StartUpTest, WithoutASelectedControlOnlyTheGlobalSettingsMove) {
    std::filesystem::create_directory(Path("System.ini"));
    Open();
    ASSERT_EQ(Form().CurrentControl(), 0);
    ValueBox().setText("99");
    NameBox().setText("Lead");

    Form().RegainData();
    EXPECT_EQ(ValueBox().text(), "99");
    EXPECT_EQ(Box("CmbARPTime").currentText(), "1");

    Box("CmbARPTime").setCurrentIndex(4);
    Form().SaveCurrentPara();
    Form().BtselfSaveClick();
    ParaTable expected;
    expected[1].Global.ARPTime = 4;
    EXPECT_EQ(Form().Table(), expected);

    ClickControl(3);
    EXPECT_EQ(Form().Table(), expected);
    EXPECT_EQ(Form().CurrentControl(), 3);
    EXPECT_EQ(ValueBox().text(), "0");
    EXPECT_EQ(NameBox().text(), "[NAME]");
    EXPECT_EQ(services_.errors.size(), 1u);
    EXPECT_EQ(Form().ProgramFolder(), folder_);
}
// Windows has no FIFOs or device nodes among its files.
#ifndef _WIN32
// Start-up would have waited in the settings file's open for a writer that never comes.
TEST_F(StartUpTest, SettingsFileThatIsAFifoStopsStartUpWithoutWaiting) {
    const testing::FifoWithWriter fifo(Path("System.ini"));
    Open();
    EXPECT_EQ(services_.errors,
              std::vector<std::string>{"Unable to write to " + Path("System.ini")});
    EXPECT_FALSE(FormCreateCompleted());
    EXPECT_EQ(testing::FileTypeOf(Path("System.ini")), S_IFIFO);
    EXPECT_FALSE(std::filesystem::exists(Path("customer.cus")));
}

TEST_F(StartUpTest, DefaultPresetThatIsADeviceIsNotReplaced) {
    if (!testing::MakeNullDevice(Path("customer.cus"))) GTEST_SKIP() << "cannot make a device node";
    Open();
    EXPECT_EQ(services_.errors, std::vector<std::string>{"File access denied"});
    EXPECT_EQ(testing::FileTypeOf(Path("customer.cus")), S_IFCHR);
}
#endif

// Without a preset path there is nothing to save into; no folder, not even the working one,
// gets a file.
TEST_F(StartUpTest, SaveAfterAStartUpWithoutPresetPathIsFileNotFound) {
    std::filesystem::create_directory(Path("System.ini"));
    std::filesystem::create_directory(Path("working"));
    const std::filesystem::path previous = std::filesystem::current_path();
    // The working folder is now an empty one, so a preset saved under an empty or relative path
    // would turn up there and be seen by the last check.
    std::filesystem::current_path(Path("working"));
    Open();
    ASSERT_EQ(Form().ParaFilePath(), "");
    ClickCommand("BtnSave");
    std::filesystem::current_path(previous);
    // The order matters: the first error comes from start-up, the second from the SAVE click.
    EXPECT_EQ(services_.errors, (std::vector<std::string>{
                                    "Unable to write to " + Path("System.ini"), "File not found"}));
    EXPECT_TRUE(services_.informationTexts.empty());
    EXPECT_TRUE(std::filesystem::is_empty(Path("working")));
}

}  // namespace
}  // namespace tavrix
