// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "presets/PresetFile.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/ui/ScriptedToolkitServices.h"
#include "ui/ClickTarget.h"
#include "ui/CommandLabel.h"
#include "ui/TForm1.h"

namespace tavrix {

// A fresh program folder per test and the window opened on it, driven through its widgets.
class EditorFixture : public ::testing::Test {
  protected:
    void TearDown() override { form_.reset(); }

    // Builds the window and runs its creation handler, as the composition root does.
    TForm1& Open() {
        form_ = std::make_unique<TForm1>(services_, folder_);
        formCreateCompleted_ = form_->RunHandler([this] { form_->FormCreate(); });
        return *form_;
    }
    // Whether the last Open's FormCreate ran to its end, so that device discovery would follow.
    bool FormCreateCompleted() const { return formCreateCompleted_; }

    TForm1& Form() { return *form_; }
    std::string Path(const std::string& name) const { return folder_ + name; }

    template <class T>
    T& W(const char* name) {
        return form_->Child<T>(name);
    }
    QLineEdit& ValueBox() { return W<QLineEdit>("EdtValue"); }
    QLineEdit& NameBox() { return W<QLineEdit>("EdtNameEditor"); }
    QString NameLabel() { return W<QLabel>("BtnParaName").text(); }
    QComboBox& Box(const char* name) { return W<QComboBox>(name); }

    void ClickControl(int control) {
        const std::string name = "mCode" + std::to_string(control);
        QTest::mouseClick(&W<ClickTarget>(name.c_str()), Qt::LeftButton);
    }
    void ClickCommand(const char* name) {
        QTest::mouseClick(&W<CommandLabel>(name), Qt::LeftButton);
    }
    bool HighlightVisible(int control) {
        const std::string name = "ImgData" + std::to_string(control);
        return !W<QWidget>(name.c_str()).isHidden();
    }

    // Writes table as a preset file holding its first `records` records.
    static void WritePreset(const std::string& path, const ParaTable& table, int records = 21) {
        SaveParaToFile(path, table);
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(records) * 216);
    }

    static ParaTable ReadPreset(const std::string& path) {
        ParaTable table;
        LoadParaFromFile(path, table);
        return table;
    }

    static std::string Contents(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // A table unlike the factory one in every record, so that mixing shows.
    static ParaTable DistinctTable(int32_t base) {
        ParaTable table;
        for (int control = 1; control <= kControlCount; ++control) {
            TParaRecord& record = table[control];
            record.ParaName = "Ctl" + std::to_string(base + control);
            record.Value = (base + control) % 128;
            record.Channel = control % 16;
            record.DataType = control % 4;
        }
        table[1].Global = {1, 3, 2, 4, 2, 1, 5, 9};
        return table;
    }

    testing::TemporaryFolder temporary_;
    ScriptedToolkitServices services_;
    std::string folder_ = temporary_.path();
    std::unique_ptr<TForm1> form_;
    bool formCreateCompleted_ = false;
};

}  // namespace tavrix
