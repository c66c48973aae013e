// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>

#include <QComboBox>
#include <optional>

#include "ui/KeyCharacter.h"
#include "ui/QtToolkitServices.h"

namespace tavrix {
namespace {

// Checks small rules the editor window builds on, each in a test that shares no state with the
// others. A table of key, modifiers and typed text goes through KeyCharacter and must give one
// Latin-1 character or none. Sample messages go through ErrorBoxText, and the last test pins down
// how Qt's own combo box treats an index it has no entry for.
TEST(KeyCharacterTest, MapsKeysToTheCharacterTheyType) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::optional<char> character;
    };
    // With Ctrl held, a letter gives its place in the alphabet whether or not the text carries it:
    // C is the 3rd letter, so '\x03', and X the 24th, so '\x18'. Alt with Ctrl types the character
    // in the text instead. The euro sign has no Latin-1 code and becomes '?', while é fits as
    // '\xe9'.
    const Case cases[] = {
        {Qt::Key_7, Qt::NoModifier, "7", '7'},
        {Qt::Key_A, Qt::NoModifier, "a", 'a'},
        {Qt::Key_A, Qt::ShiftModifier, "A", 'A'},
        {Qt::Key_C, Qt::ControlModifier, "", '\x03'},
        {Qt::Key_V, Qt::ControlModifier, "\x16", '\x16'},
        {Qt::Key_X, Qt::ControlModifier, "", '\x18'},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "", '\x01'},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", '\b'},
        {Qt::Key_Return, Qt::NoModifier, "\r", '\r'},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", '\r'},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", std::nullopt},
        {Qt::Key_Tab, Qt::NoModifier, "\t", std::nullopt},
        {Qt::Key_Backtab, Qt::ShiftModifier, "\t", std::nullopt},
        {Qt::Key_Left, Qt::NoModifier, "", std::nullopt},
        {Qt::Key_F5, Qt::NoModifier, "", std::nullopt},
        {Qt::Key_Shift, Qt::ShiftModifier, "", std::nullopt},
        {Qt::Key_E, Qt::AltModifier | Qt::ControlModifier, QString::fromUtf8("€"), '?'},
        {Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("é"), '\xe9'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCharacter(c.key, c.modifiers, c.text), c.character)
            << "key " << c.key << " text '" << c.text.toStdString() << "'";
    }
}

TEST(ErrorBoxTextTest, AppendsAFullStopWhenMissing) {
    EXPECT_EQ(ErrorBoxText("File not found"), "File not found.");
    EXPECT_EQ(ErrorBoxText("'abc' is not a valid integer value"),
              "'abc' is not a valid integer value.");
    EXPECT_EQ(ErrorBoxText("Disk full."), "Disk full.");
}

// The window relies on this: a table value outside a box's list shows as no selection, and the
// commit then stores -1.
TEST(ComboBoxTest, AnIndexOutsideTheListLeavesNoSelection) {
    QComboBox box;
    box.addItems({"UP", "DOWN", "RANDOM"});
    for (const int index : {3, 99, -1, -7}) {
        // Starting each round from a valid entry proves that the next call clears the selection,
        // and that -1 is not left over from the round before.
        box.setCurrentIndex(1);
        box.setCurrentIndex(index);
        EXPECT_EQ(box.currentIndex(), -1) << "index " << index;
        EXPECT_EQ(box.currentText(), QString()) << "index " << index;
    }
}

}  // namespace
}  // namespace tavrix
