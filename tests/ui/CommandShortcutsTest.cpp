// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "model/ResetPara.h"
#include "model/UserTexts.h"
#include "tests/ui/EditorFixture.h"
#include "ui/QtToolkitServices.h"

namespace tavrix {
namespace {

// Adds to the fixture a window that can receive key presses as shortcuts; a window that was merely
// created is neither shown nor active.
class CommandShortcutsTest : public EditorFixture {
  protected:
    // The window as a user has it: shown and active, so that its shortcuts are live.
    TForm1& OpenActive() {
        TForm1& form = Open();
        form.show();
        QApplication::setActiveWindow(&form);
        // Activation arrives through the event loop, so the test has to wait for it before it
        // presses a key.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        return form;
    }
};

struct ShortcutCase {
    const char* name;
    QKeyCombination key;
    const char* focusedWidget;  // where the keyboard focus is when the key is pressed
};

// Each shortcut must reach its command's handler, also while a box of the window has the
// keyboard focus (the value box filters the characters typed into it).
TEST_F(CommandShortcutsTest, EachShortcutRunsItsCommandWhereverTheFocusIs) {
    const ShortcutCase cases[] = {
        {"Ctrl+N", Qt::CTRL | Qt::Key_N, "EdtValue"},
        {"Ctrl+O", Qt::CTRL | Qt::Key_O, "EdtNameEditor"},
        {"Ctrl+S", Qt::CTRL | Qt::Key_S, "EdtValue"},
        {"Ctrl+Shift+S", Qt::CTRL | Qt::SHIFT | Qt::Key_S, "CmbARPMode"},
    };
    TForm1& form = OpenActive();
    for (const ShortcutCase& shortcut : cases) {
        SCOPED_TRACE(shortcut.name);
        QWidget& focus = W<QWidget>(shortcut.focusedWidget);
        focus.setFocus();
        // The answers are set afresh for each case, so none is left over from the one before. No
        // to the question and nothing chosen in the file dialogs let each command start without
        // replacing the table or writing an export.
        services_.yesNoAnswers = {false};
        services_.openAnswers = {std::nullopt};
        services_.saveAnswers = {std::nullopt};
        // The window and its services serve all cases, so the counts are taken before the key
        // press and only their growth is checked.
        const auto questions = services_.questions.size();
        const int openDialogs = services_.openDialogs;
        const auto informations = services_.informationTexts.size();
        const auto saveDialogs = services_.saveStartPaths.size();

        QTest::keyClick(&focus, shortcut.key.key(), shortcut.key.keyboardModifiers());

        // The comparison includes the modifiers, so Ctrl+Shift+S does not pass for Ctrl+S and is
        // left as the export. Exactly one of the four counts may grow by one; the others must
        // stand still, which also catches a key that runs two commands.
        const bool isNew = shortcut.key == (Qt::CTRL | Qt::Key_N);
        const bool isOpen = shortcut.key == (Qt::CTRL | Qt::Key_O);
        const bool isSave = shortcut.key == (Qt::CTRL | Qt::Key_S);
        const bool isExport = !isNew && !isOpen && !isSave;
        EXPECT_EQ(services_.questions.size() - questions, isNew ? 1u : 0u);
        EXPECT_EQ(services_.openDialogs - openDialogs, isOpen ? 1 : 0);
        EXPECT_EQ(services_.informationTexts.size() - informations, isSave ? 1u : 0u);
        EXPECT_EQ(services_.saveStartPaths.size() - saveDialogs, isExport ? 1u : 0u);
    }
    // Ctrl+N is the first case, so its question is the first one recorded.
    EXPECT_EQ(services_.questions.front(), kResetEditorQuestion);
    EXPECT_EQ(services_.informationTexts.back(), kSavedText);
    // The export dialog has to start from the path of the current parameter file.
    EXPECT_EQ(services_.saveStartPaths.back(), form.ParaFilePath());
    EXPECT_TRUE(services_.errors.empty());
}

TEST_F(CommandShortcutsTest, CtrlSSavesTheEditsAsTheSaveLabelDoes) {
    OpenActive();
    // The text is set without Return and without moving the focus, so saving has to pick up a
    // value that is still being edited.
    ValueBox().setText(QStringLiteral("99"));
    QTest::keyClick(&ValueBox(), Qt::Key_S, Qt::ControlModifier);
    // Read back from the file rather than the window, which shows that the edit was written. No
    // control was clicked before, so the value belongs to the slider.
    EXPECT_EQ(ReadPreset(Path("customer.cus"))[kSliderControl].Value, 99);
    EXPECT_EQ(services_.informationTexts, (std::vector<std::string>{kSavedText}));
}

TEST_F(CommandShortcutsTest, TooltipsOfTheCommandLabelsNameTheirShortcuts) {
    Open();
    // Each tooltip is the label's caption with the keys in brackets; a changed shortcut needs its
    // tooltip changed as well.
    EXPECT_EQ(W<CommandLabel>("BtnNEW").toolTip(), QStringLiteral("NEW (Ctrl+N)"));
    EXPECT_EQ(W<CommandLabel>("BtnOpen").toolTip(), QStringLiteral("OPEN (Ctrl+O)"));
    EXPECT_EQ(W<CommandLabel>("BtnSave").toolTip(), QStringLiteral("SAVE (Ctrl+S)"));
    EXPECT_EQ(W<CommandLabel>("BtnExport").toolTip(), QStringLiteral("EXPORT (Ctrl+Shift+S)"));
}

// With the real question box: Ctrl+N and then Return answer Yes, the box's default button.
TEST(CommandShortcutsRealBoxTest, CtrlNThenReturnResetsThroughTheDefaultYes) {
    const testing::TemporaryFolder temporary;
    const std::string& folder = temporary.path();
    // The real services instead of the scripted ones, so that an actual QMessageBox opens.
    QtToolkitServices services(folder);
    {
        TForm1 form(services, folder);
        ASSERT_TRUE(form.RunHandler([&form] { form.FormCreate(); }));
        // Makes the saved file differ from the factory table, whose slider value is 7. Without
        // this the last check could pass although nothing was reset.
        form.Table()[kSliderControl].Value = 5;
        form.SaveParaToFile();
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

        bool yesWasDefault = false;
        // Has to be set up before the key press, because the modal box runs its own event loop and
        // keyClick does not return until the box is closed. The timer fires inside that loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // If no box is open, yesWasDefault stays false and the check after the key press
            // reports it.
            if (box == nullptr) return;
            yesWasDefault = box->defaultButton() == box->button(QMessageBox::Yes);
            // Return goes to the box and not to a button, so it is the default button that
            // answers.
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);

        EXPECT_TRUE(yesWasDefault);
        ParaTable factory;
        ResetParaTable(factory);
        // The reset must also have reached the file, so the table is loaded from there and
        // compared with a fresh factory table.
        ParaTable saved;
        LoadParaFromFile(folder + "customer.cus", saved);
        EXPECT_TRUE(saved == factory);
    }
}

}  // namespace
}  // namespace tavrix
