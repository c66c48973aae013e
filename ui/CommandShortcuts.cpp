// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/CommandShortcuts.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <array>

#include "ui/CommandLabel.h"

namespace tavrix {

namespace {

// Ties each row of a key table to the command label of that object name, adding a shortcut and a
// tooltip. Call it once per window: a second shortcut on the same key makes Qt report the key as
// ambiguous instead of activating either.
struct CommandKey {
    const char* labelName;
    const char* caption;
    QKeyCombination key;
};

const std::array<CommandKey, 4> kCommandKeys = {{
    {"BtnNEW", "NEW", Qt::CTRL | Qt::Key_N},
    {"BtnOpen", "OPEN", Qt::CTRL | Qt::Key_O},
    {"BtnSave", "SAVE", Qt::CTRL | Qt::Key_S},
    {"BtnExport", "EXPORT", Qt::CTRL | Qt::SHIFT | Qt::Key_S},
}};

}  // namespace

void InstallCommandShortcuts(QWidget& window) {
    for (const CommandKey& command : kCommandKeys) {
        auto* label = window.findChild<CommandLabel*>(QString::fromLatin1(command.labelName));
        // A label not found is passed over; the other rows still get their shortcuts.
        if (label == nullptr) continue;
        const QKeySequence sequence(command.key);
        auto* shortcut = new QShortcut(sequence, &window);
        shortcut->setObjectName(QStringLiteral("Shortcut") + label->objectName());
        // Signal to signal: the key emits the label's own Clicked().
        QObject::connect(shortcut, &QShortcut::activated, label, &CommandLabel::Clicked);
        label->setToolTip(QString::fromLatin1(command.caption) + QStringLiteral(" (") +
                          sequence.toString(QKeySequence::NativeText) + QStringLiteral(")"));
    }
}

}  // namespace tavrix
