// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "document/EditorDocument.h"
#include "model/ResetPara.h"
#include "presets/PresetFile.h"
#include "presets/Utf8Path.h"
#include "tests/support/TemporaryFolder.h"

namespace tavrix {
namespace {

// A user folder such as "C:\users\Jörg" and a folder name no ANSI code page holds ("Ω"): every
// file the document reads or writes is found there by its UTF-8 name.
class NonAsciiFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(Utf8Path(program_));
        std::filesystem::create_directories(Utf8Path(sets_));
    }

    // The editor's start: the preset System.ini names, else the factory table in a new one.
    void Start(EditorDocument& document) {
        document.LoadSettings();
        if (document.LoadPresetAtStart()) return;
        document.ResetPara();
        document.CreateDefaultPresetFile();
    }

    static ParameterArea SliderAt(const std::string& value) {
        return {.valueText = value, .nameText = "", .channel = 0, .dataType = 4, .enabled = true};
    }

    testing::TemporaryFolder base_;
    const std::string program_ = base_ / "J\xC3\xB6rg/Tavrix \xCE\xA9/";
    const std::string sets_ = base_ /
                              "J\xC3\xB6rg/\xC3\x9C"
                              "bung \xCE\xA9/";
};

TEST_F(NonAsciiFolderTest, SaveOpenAndExportReachTheFilesAndARestartKeepsTheSavedPreset) {
    EditorDocument first(program_);
    Start(first);
    first.BtselfSave(SliderAt("55"), GlobalSettings{});
    first.SaveParaToFile();  // SAVE

    EditorDocument restarted(program_);
    restarted.LoadSettings();
    ASSERT_TRUE(restarted.LoadPresetAtStart()) << "the saved preset was not found at start";
    EXPECT_EQ(restarted.ParaFilePath(), program_ + "customer.cus");
    EXPECT_EQ(restarted.Table()[kSliderControl].Value, 55);

    ParaTable other;
    ResetParaTable(other);
    other[2].Value = 99;
    const std::string otherPath = sets_ + "live \xC3\xB6.cus";
    SaveParaToFile(otherPath, other);
    restarted.OpenPresetFile(otherPath);  // OPEN
    EXPECT_EQ(restarted.Table(), other);

    restarted.ExportTo(sets_ + "Kopie \xCE\xA9");  // EXPORT
    ParaTable exported;
    LoadParaFromFile(sets_ + "Kopie \xCE\xA9.cus", exported);
    EXPECT_EQ(exported, other);
}

}  // namespace
}  // namespace tavrix
