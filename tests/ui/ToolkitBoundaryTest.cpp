#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <fstream>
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

TEST(RunGuardedTest, ShowsTheTextOfWhatTheHandlerThrows) {
    ScriptedToolkitServices services;
    bool ranBefore = false;
    RunGuarded(services, [&] {
        ranBefore = true;
        throw std::runtime_error("File access denied");
    });
    RunGuarded(services, [] { throw 42; });
    RunGuarded(services, [] {});
    EXPECT_TRUE(ranBefore);
    EXPECT_EQ(services.errors, (std::vector<std::string>{"File access denied", "Unknown error"}));
}

TEST(RunGuardedTest, AFailingErrorBoxDoesNotEscape) {
    struct BrokenBox : ScriptedToolkitServices {
        void ShowError(const std::string&) override { throw std::bad_alloc(); }
    } services;
    EXPECT_NO_THROW(RunGuarded(services, [] { throw std::runtime_error("Disk full"); }));
}

// Runs the event loop until done() or two seconds pass.
template <class Done>
bool ProcessEventsUntil(Done done) {
    QDeadlineTimer deadline(2000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

TEST(QtWindowThreadTest, RunsTasksOfOtherThreadsOnTheWindowThreadInOrder) {
    ScriptedToolkitServices services;
    QObject context;
    QtWindowThread windowThread(context, services);
    std::vector<int> order;
    std::vector<QThread*> threads;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i) {
            windowThread.Post([&, i] {
                order.push_back(i);
                threads.push_back(QThread::currentThread());
            });
        }
        windowThread.Post([] { throw std::runtime_error("Dump rejected"); });
    });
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
    MessageBoxWatcher() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            poll_.stop();
            text_ = box->text();
            format_ = box->textFormat();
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
        MessageBoxWatcher watcher;
        show();
        EXPECT_TRUE(watcher.text_.startsWith(QString::fromStdString(markup))) << kind;
        EXPECT_EQ(watcher.format_, Qt::PlainText) << kind;
    }
}

class ProgramFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavrix-folder-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path root_;
};

TEST_F(ProgramFolderTest, TakesTheExecutableFolderWhenFilesCanBeCreatedThere) {
    const std::string perUser = (root_ / "per-user").string();
    EXPECT_EQ(ChooseProgramFolder(root_.string(), perUser), root_.string() + "/");
    EXPECT_EQ(ChooseProgramFolder(root_.string() + "/", perUser), root_.string() + "/");
    EXPECT_FALSE(std::filesystem::exists(perUser));
    EXPECT_TRUE(std::filesystem::is_empty(root_)) << "the write probe was left behind";
}

TEST_F(ProgramFolderTest, FallsBackToThePerUserFolderAndCreatesIt) {
    // A folder below a regular file can be neither written nor created, even by root.
    std::ofstream(root_ / "file").put('x');
    const std::string unwritable = (root_ / "file" / "bin").string();
    const std::string perUser = (root_ / "data" / "tavrix-q7-editor").string();
    EXPECT_EQ(ChooseProgramFolder(unwritable, perUser), perUser + "/");
    EXPECT_TRUE(std::filesystem::is_directory(perUser));
}

// An executable folder the system did not name, or named with bytes that are not UTF-8, is not
// taken, however writable: "" would have become "/", and a name the toolkit cannot hold would
// send the file dialogs and EXPORT into another folder.
TEST_F(ProgramFolderTest, FolderThatCannotBeNamedFallsBackToThePerUserFolder) {
    const std::string notUtf8 = (root_ / "sets \xE9t\xE9").string();
    std::filesystem::create_directory(notUtf8);
    const std::string perUser = (root_ / "per-user").string();
    for (const std::string& executableFolder : {std::string(), notUtf8, notUtf8 + "/"}) {
        SCOPED_TRACE(executableFolder);
        EXPECT_EQ(ChooseProgramFolder(executableFolder, perUser), perUser + "/");
    }
    EXPECT_TRUE(std::filesystem::is_empty(notUtf8));
}

TEST_F(ProgramFolderTest, ExecutableFolderIsTheFolderOfTheRunningProgram) {
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::equivalent(folder + "ui_tests", "/proc/self/exe"));
}

TEST_F(ProgramFolderTest, KeepsThePerUserFolderWhenThatCannotBeCreatedEither) {
    std::ofstream(root_ / "file").put('x');
    const std::string unwritable = (root_ / "file" / "data").string();
    EXPECT_EQ(ChooseProgramFolder((root_ / "file" / "bin").string(), unwritable), unwritable + "/");
}

TEST_F(ProgramFolderTest, FoldersOfInstalledProgramsAreShared) {
    for (const char* shared : {"/usr/bin", "/usr/bin/", "/usr/local/bin", "/bin", "/usr/./bin"}) {
        EXPECT_TRUE(IsSharedProgramFolder(shared)) << shared;
    }
    for (const char* own : {"/opt/tavrix-q7-editor", "/home/user/tavrix", "/usr/bin/tavrix"}) {
        EXPECT_FALSE(IsSharedProgramFolder(own)) << own;
    }
    EXPECT_FALSE(IsSharedProgramFolder(root_.string()));
}

}  // namespace
}  // namespace tavrix
