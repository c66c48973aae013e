// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "ui/QtToolkitServices.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "model/UserTexts.h"

namespace tavrix {

namespace {

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The editor keeps paths in the system's notation (backslashes on Windows, as System.ini and
// the preset label show them); Qt's dialogs speak with '/'.
QString DialogPath(const std::string& path) {
    return QDir::fromNativeSeparators(Utf8(path));
}

// File dialogs run as modal widgets of their own, shown over the active window.
std::optional<std::string> RunFileDialog(QFileDialog& dialog) {
    // Clears the Hidden bit alone; the dialog's other filters stay as they were.
    dialog.setFilter(dialog.filter() & ~QDir::Hidden);
    // A cancelled dialog and an accepted one without a selection both give no value, so a caller
    // that gets a path never gets it from an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // Both callers set a mode that selects a single file, so the first entry is the whole choice.
    // The conversion reverses the one in DialogPath.
    return QDir::toNativeSeparators(dialog.selectedFiles().front()).toStdString();
}

// Texts of boxes carry file names and system texts: markup in them is shown, not obeyed.
int RunMessageBox(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
    // The boxes here use standard buttons only, so the result is the StandardButton value of the
    // one chosen, which the callers compare.
    return box.exec();
}

}  // namespace

std::string ErrorBoxText(std::string_view text) {
    std::string shown(text);
    // The empty test must come first, since back() needs a character. "Disk full" becomes "Disk
    // full.", "Disk full!" becomes "Disk full!." and an empty text becomes a lone full stop.
    if (shown.empty() || shown.back() != '.') shown += '.';
    return shown;
}

QtToolkitServices::QtToolkitServices(std::string programFolder)
    : programFolder_(std::move(programFolder)) {}

void QtToolkitServices::ShowInformation(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), Utf8(text),
                    QMessageBox::Ok);
    RunMessageBox(box);
}

bool QtToolkitServices::AskYesNo(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Hint"), Utf8(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // Return answers Yes. Escape or closing the box counts as No, the only button with a rejecting
    // role, and so gives false.
    box.setDefaultButton(QMessageBox::Yes);
    return RunMessageBox(box) == QMessageBox::Yes;
}

UnsavedWorkAnswer QtToolkitServices::AskAboutUnsavedWork(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Hint"), Utf8(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Save);
    // Escape and closing the box count as Cancel, so leaving the question unanswered is never
    // taken as Discard.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (RunMessageBox(box)) {
        case QMessageBox::Save:
            return UnsavedWorkAnswer::Save;
        case QMessageBox::Discard:
            return UnsavedWorkAnswer::Discard;
        // Cancel lands here, as does any result other than the two above.
        default:
            return UnsavedWorkAnswer::Cancel;
    }
}

void QtToolkitServices::ShowError(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(kApplicationTitle),
                    Utf8(ErrorBoxText(text)), QMessageBox::Ok);
    RunMessageBox(box);
}

std::optional<std::string> QtToolkitServices::ChooseFileToOpen() {
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Open file"),
                       DialogPath(programFolder_), QStringLiteral("cus files (*.cus)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog accepts only the name of a file that exists, so a mistyped name does not come
    // back as a path.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile(QStringLiteral("*.cus"));
    return RunFileDialog(dialog);
}

std::optional<std::string> QtToolkitServices::ChooseFileToSave(const std::string& initialPath) {
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("Save file"),
                       DialogPath(initialPath), QStringLiteral("All files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Lets the user type the name of a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The returned path may therefore name an existing file, and the caller is not told that it
    // does.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    return RunFileDialog(dialog);
}

}  // namespace tavrix
