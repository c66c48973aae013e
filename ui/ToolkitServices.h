// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <optional>
#include <string>

namespace tavrix {

// The answers to the question asked before closing a window with unsaved work.
enum class UnsavedWorkAnswer { Save, Discard, Cancel };

// The modal boxes and file dialogs the editor window uses. All calls come from the window's
// thread and return when the user has closed the box or dialog. Texts are UTF-8.
class ToolkitServices {
  public:
    virtual ~ToolkitServices() = default;

    // Modal box with one OK button, captioned with the application title.
    virtual void ShowInformation(const std::string& text) = 0;

    // Question captioned "Hint" with Yes and No; true only for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;

    // Question captioned "Hint" with Save, Discard and Cancel; Cancel when the box is closed
    // otherwise.
    virtual UnsavedWorkAnswer AskAboutUnsavedWork(const std::string& text) = 0;

    // Error box with one OK button, captioned with the application title.
    virtual void ShowError(const std::string& text) = 0;

    // An existing preset file chosen by the user, as a full path; nothing on Cancel.
    virtual std::optional<std::string> ChooseFileToOpen() = 0;

    // A file name chosen by the user, starting at initialPath; nothing on Cancel. An existing
    // file is not questioned: the caller replaces it.
    virtual std::optional<std::string> ChooseFileToSave(const std::string& initialPath) = 0;
};

}  // namespace tavrix
