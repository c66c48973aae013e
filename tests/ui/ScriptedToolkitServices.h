// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/ToolkitServices.h"

namespace tavrix {

// Answers the window's boxes and dialogs from queues the test fills, and records every text
// shown. A question or dialog without a queued answer fails the test and is answered No/Cancel.
class ScriptedToolkitServices : public ToolkitServices {
  public:
    // Taken from the front, one per question; an answer left unused stays queued for the next one.
    std::deque<bool> yesNoAnswers;
    // A queued nullopt is a scripted Cancel and passes; only an empty queue fails the test.
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    std::deque<UnsavedWorkAnswer> unsavedWorkAnswers;

    std::vector<std::string> informationTexts;
    // Shared by AskYesNo and AskAboutUnsavedWork, so the order across both kinds is kept.
    std::vector<std::string> questions;
    std::vector<std::string> errors;
    std::vector<std::string> saveStartPaths;
    int openDialogs = 0;

    void ShowInformation(const std::string& text) override { informationTexts.push_back(text); }

    bool AskYesNo(const std::string& text) override {
        // Recorded before the queue is checked, so an unexpected question is listed too.
        questions.push_back(text);
        if (yesNoAnswers.empty()) {
            // ADD_FAILURE does not leave the function; the return below keeps front() from being
            // called on an empty deque.
            ADD_FAILURE() << "unexpected question: " << text;
            return false;
        }
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }

    UnsavedWorkAnswer AskAboutUnsavedWork(const std::string& text) override {
        questions.push_back(text);
        if (unsavedWorkAnswers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return UnsavedWorkAnswer::Cancel;
        }
        // Copied, because pop_front destroys the element front() refers to.
        const UnsavedWorkAnswer answer = unsavedWorkAnswers.front();
        unsavedWorkAnswers.pop_front();
        return answer;
    }

    void ShowError(const std::string& text) override { errors.push_back(text); }

    std::optional<std::string> ChooseFileToOpen() override {
        // Counts cancelled and unexpected dialogs as well.
        ++openDialogs;
        return Next(openAnswers, "open");
    }

    std::optional<std::string> ChooseFileToSave(const std::string& initialPath) override {
        saveStartPaths.push_back(initialPath);
        return Next(saveAnswers, "save");
    }

  private:
    // Takes the queue by reference so that the pop uses up the caller's answer: with {nullopt,
    // "a.cus"} the first call returns Cancel, the second "a.cus", and a third fails the test.
    static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers,
                                           const char* dialog) {
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected " << dialog << " dialog";
            return std::nullopt;
        }
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace tavrix
