// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/ui/ScriptedToolkitServices.h"
#include "ui/HandlerGuard.h"
#include "ui/ProgramFolder.h"
#include "ui/QtToolkitServices.h"
#include "ui/QtWindowThread.h"

namespace tavrix {
namespace {

// Checks the places where the editor meets Qt and the operating system: exceptions leaving a
// handler, work handed over from other threads, message boxes and the choice of the folder for its
// files. The first tests use the scripted services to catch the error texts. The message box test
// opens real boxes and needs a watcher to close them, and the folder tests work on real
// directories below a temporary one.
TEST(RunGuardedTest, ShowsTheTextOfWhatTheHandlerThrows) {
    ScriptedToolkitServices services;
    bool ranBefore = false;
    RunGuarded(services, [&] {
        ranBefore = true;
        throw std::runtime_error("File access denied");
    });
    // An int carries no message, so a fixed text stands in for it. The empty handler that follows
    // must add no error, which leaves two entries in the list.
    RunGuarded(services, [] { throw 42; });
    RunGuarded(services, [] {});
    EXPECT_TRUE(ranBefore);
    EXPECT_EQ(services.errors, (std::vector<std::string>{"File access denied", "Unknown error"}));
}

TEST(RunGuardedTest, AFailingErrorBoxDoesNotEscape) {
    struct BrokenBox : ScriptedToolkitServices {
        void ShowError(const std::string&) override { throw std::bad_alloc(); }
    } services;
    bool ran = false;
    // RunGuarded is noexcept: an error box's failure that escaped would end the program here.
    RunGuarded(services, [&ran] {
        ran = true;
        throw std::runtime_error("Disk full");
    });
    EXPECT_TRUE(ran);
}

// Runs the event loop until done() or two seconds pass.
template <class Done>
bool ProcessEventsUntil(Done done) {
    // The deadline keeps a task that never arrives from hanging the test run.
    QDeadlineTimer deadline(2000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Asked once more, so a condition met in the last round before the deadline still counts.
    return done();
}

TEST(QtWindowThreadTest, RunsTasksOfOtherThreadsOnTheWindowThreadInOrder) {
    ScriptedToolkitServices services;
    // A QObject belongs to the thread that creates it, here the test's own, which is also the
    // application's thread.
    QObject context;
    QtWindowThread windowThread(context, services);
    std::vector<int> order;
    std::vector<QThread*> threads;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i) {
            // The number is captured by value, because the loop has moved on by the time the task
            // runs. The vectors are captured by reference and need no lock, as only the window
            // thread touches them.
            windowThread.Post([&, i] {
                order.push_back(i);
                threads.push_back(QThread::currentThread());
            });
        }
        // Posted last, so once its error appears the three tasks before it have run and their
        // order can be checked.
        windowThread.Post([] { throw std::runtime_error("Dump rejected"); });
    });
    // The tasks run only when events are processed below. Post must therefore return without
    // waiting for its task, or this join would never end.
    poster.join();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !services.errors.empty(); }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (QThread* thread : threads) EXPECT_EQ(thread, QCoreApplication::instance()->thread());
    EXPECT_EQ(services.errors, std::vector<std::string>{"Dump rejected"});
}

// Closes the next message box with its default button once it is shown, first noting how it
// shows its text.
class MessageBoxWatcher {
  public:
    // A message box runs its own event loop and returns only when closed, so the test cannot act
    // on it from outside. The timer fires within that loop and looks for the box every 10 ms.
    MessageBoxWatcher() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The box is not up yet; the next tick tries again.
            if (box == nullptr) return;
            // Stopped before the click, so a further tick cannot act on the same box twice.
            poll_.stop();
            text_ = box->text();
            format_ = box->textFormat();
            // The question is answered with its default button as well, and since the test expects
            // true, that button has to be Yes.
            if (QPushButton* button = box->defaultButton()) {
                button->click();
            } else {
                box->accept();
            }
        });
        poll_.start(10);
    }
    QString text_;
    Qt::TextFormat format_ = Qt::AutoText;

  private:
    QTimer poll_;
};

// Box texts carry file names and system texts: markup in them is shown as it is.
TEST(QtToolkitServicesTest, BoxesShowTheirTextsAsPlainText) {
    QtToolkitServices services("/tmp/");
    const std::string markup = "<b>live.cus</b>";
    const std::vector<std::pair<const char*, std::function<void()>>> boxes = {
        {"information", [&] { services.ShowInformation(markup); }},
        {"question", [&] { EXPECT_TRUE(services.AskYesNo(markup)); }},
        {"error", [&] { services.ShowError(markup); }},
    };
    for (const auto& [kind, show] : boxes) {
        // It has to exist before show() is called, because show() blocks until the box is closed.
        // A new one is made for each box, since a watcher stops after its first.
        MessageBoxWatcher watcher;
        show();
        // Only the start is compared, because an error text that lacks a full stop gets one added.
        EXPECT_TRUE(watcher.text_.startsWith(QString::fromStdString(markup))) << kind;
        EXPECT_EQ(watcher.format_, Qt::PlainText) << kind;
    }
}

class ProgramFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An ASSERT that fails in SetUp keeps the test body from running with an unusable folder.
        ASSERT_TRUE(temporary_.isValid()) << temporary_.errorString().toStdString();
        root_ = temporary_.path().toStdString();
    }
    std::string Path(const std::string& name) const { return root_ + "/" + name; }
    // What the program folder must look like: in the system's notation, ending with its
    // separator.
    static std::string Folder(const std::string& path) {
        return (QDir::toNativeSeparators(QString::fromStdString(path)) + QDir::separator())
            .toStdString();
    }
    static bool IsEmptyFolder(const std::string& path) {
        // Hidden and system entries count too, so a leftover probe file is noticed even under a
        // hidden name.
        return QDir(QString::fromStdString(path))
            .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    static void WriteFile(const std::string& path) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.putChar('x');
    }

    // Qt replaces the XXXXXX with random characters and removes the folder with the object.
    QTemporaryDir temporary_{QDir::tempPath() + QStringLiteral("/tavrix-folder-XXXXXX")};
    std::string root_;
};

TEST_F(ProgramFolderTest, TakesTheExecutableFolderWhenFilesCanBeCreatedThere) {
    const std::string perUser = Path("per-user");
    EXPECT_EQ(ChooseProgramFolder(root_, perUser), Folder(root_));
    // A separator already at the end must not be doubled: both spellings give the same folder.
    EXPECT_EQ(ChooseProgramFolder(root_ + "/", perUser), Folder(root_));
    // The fallback folder is created only when it is needed.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(perUser)));
    EXPECT_TRUE(IsEmptyFolder(root_)) << "the write probe was left behind";
}

TEST_F(ProgramFolderTest, FallsBackToThePerUserFolderAndCreatesIt) {
    // A folder below a regular file can be neither written nor created, even by root.
    WriteFile(Path("file"));
    const std::string unwritable = Path("file/bin");
    const std::string perUser = Path("data/tavrix-q7-editor");
    EXPECT_EQ(ChooseProgramFolder(unwritable, perUser), Folder(perUser));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(perUser)).isDir());
}

// Windows names folders in UTF-16, which always converts to UTF-8.
#ifndef _WIN32
// An executable folder the system did not name, or named with bytes that are not UTF-8, is not
// taken, however writable: "" would have become the root folder, and a name the toolkit cannot
// hold would send the file dialogs and EXPORT into another folder.
TEST_F(ProgramFolderTest, FolderThatCannotBeNamedFallsBackToThePerUserFolder) {
    const std::string notUtf8 = Path("sets \xE9t\xE9");
    std::filesystem::create_directory(notUtf8);
    const std::string perUser = Path("per-user");
    for (const std::string& executableFolder : {std::string(), notUtf8, notUtf8 + "/"}) {
        SCOPED_TRACE(executableFolder);
        EXPECT_EQ(ChooseProgramFolder(executableFolder, perUser), Folder(perUser));
    }
    EXPECT_TRUE(std::filesystem::is_empty(notUtf8));
}
#endif

TEST_F(ProgramFolderTest, ExecutableFolderIsTheFolderOfTheRunningProgram) {
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    // The separator at the end lets callers append a file name directly, as the next check does.
    EXPECT_EQ(QString::fromStdString(folder).back(), QDir::separator());
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // Both paths are resolved first, so symbolic links or different spellings of the same file do
    // not matter.
    EXPECT_EQ(QFileInfo(QString::fromStdString(folder) + program.fileName()).canonicalFilePath(),
              program.canonicalFilePath());
}

TEST_F(ProgramFolderTest, KeepsThePerUserFolderWhenThatCannotBeCreatedEither) {
    WriteFile(Path("file"));
    const std::string unwritable = Path("file/data");
    // The folder cannot be created, yet its name is returned all the same, in the usual form and
    // with no exception.
    EXPECT_EQ(ChooseProgramFolder(Path("file/bin"), unwritable), Folder(unwritable));
}

TEST_F(ProgramFolderTest, FoldersOfInstalledProgramsAreShared) {
    // Different spellings of one folder count as the same: a separator at the end and a "." in the
    // middle make no difference.
    for (const char* shared : {"/usr/bin", "/usr/bin/", "/usr/local/bin", "/bin", "/usr/./bin"}) {
        EXPECT_TRUE(IsSharedProgramFolder(shared)) << shared;
    }
    // The whole path has to match, not just its beginning: "/usr/bin/tavrix" lies below a shared
    // folder but is not shared itself.
    for (const char* own : {"/opt/tavrix-q7-editor", "/home/user/tavrix", "/usr/bin/tavrix"}) {
        EXPECT_FALSE(IsSharedProgramFolder(own)) << own;
    }
    EXPECT_FALSE(IsSharedProgramFolder(root_));
}

}  // namespace
}  // namespace tavrix
