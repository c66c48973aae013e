// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <string>
#include <string_view>

#include "ui/ToolkitServices.h"

namespace tavrix {

// The error box's text: a full stop is appended when the text does not end in one.
std::string ErrorBoxText(std::string_view text);

// The boxes and dialogs as Qt widgets. The question box is owned by the active window; the
// information and error boxes have no owner and so are centred on the screen. The open dialog
// starts in the program's folder with "*.cus", the save dialog at the given path; neither shows
// hidden files, and the save dialog does not ask before an existing file is replaced.
class QtToolkitServices : public ToolkitServices {
  public:
    // programFolder ends with its separator.
    explicit QtToolkitServices(std::string programFolder);

    void ShowInformation(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    UnsavedWorkAnswer AskAboutUnsavedWork(const std::string& text) override;
    void ShowError(const std::string& text) override;
    std::optional<std::string> ChooseFileToOpen() override;
    std::optional<std::string> ChooseFileToSave(const std::string& initialPath) override;

  private:
    std::string programFolder_;
};

}  // namespace tavrix
