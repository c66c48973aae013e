// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <fstream>
#include <iterator>

#include "app/EditorCommandLine.h"
#include "presets/PresetFile.h"
#include "presets/Utf8Path.h"
#include "tests/app/EditorCompositionFixture.h"

namespace tavrix {
namespace {

// Checks what the command line is turned into: an exit code with text for one of the output
// streams, or a start of the editor with or without a preset path. Most tests only parse, so they
// never call Start and use the fixture just for its temporary folder. The last ones also hand the
// parsed path to OpenPresetFile in a running editor and look at the window. Tests that change the
// current directory put it back before they check results.
class EditorCommandLineTest : public EditorCompositionFixture {
  protected:
    EditorCommandLine Parse(QStringList arguments) {
        // The parser expects the program's name as the first entry, so Parse({}) hands it a list
        // of one, not an empty list.
        arguments.prepend(QStringLiteral("tavrix-q7-editor"));
        return ParseEditorCommandLine(arguments);
    }

    QString Existing(const char* name) {
        // The name is appended as it stands, so folder_ has to end in a separator; otherwise the
        // file would land beside the folder, not in it.
        const std::string path = folder_ + name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned. One byte is enough, as the parsing tests need a file that
        // exists, not a readable preset.
        std::ofstream(path, std::ios::binary) << "x";
        return QString::fromStdString(path);
    }

    static std::string Contents(const std::string& path) {
        // Binary mode keeps line endings as they are on disk, so two results compare byte for
        // byte. A file that cannot be opened gives an empty string.
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

TEST_F(EditorCommandLineTest, RefusesWithOneLineAndCodeTwo) {
    const QString folder = QString::fromStdString(folder_);
    // Each inner list is one whole command line. There is no short form of --version, two files
    // are too many even though both exist, and the folder exists but is not a file.
    const QStringList refused[] = {
        {QStringLiteral("--bogus")},
        {QStringLiteral("-x")},
        {QStringLiteral("-v")},
        {QStringLiteral("-x.cus")},
        {folder + QStringLiteral("missing.cus")},
        {Existing("a.cus"), Existing("b.cus")},
        {folder},
    };
    for (const QStringList& arguments : refused) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const EditorCommandLine result = Parse(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.standardOutput.isEmpty());
        EXPECT_TRUE(result.standardError.startsWith(QStringLiteral("tavrix-q7-editor: ")));
        EXPECT_TRUE(result.standardError.endsWith('\n'));
        // Together with the newline at the end, a count of one means the message is a single line.
        EXPECT_EQ(result.standardError.count('\n'), 1);
        EXPECT_FALSE(result.presetPath);
    }
    EXPECT_TRUE(Parse({QStringLiteral("--bogus")}).standardError.contains("bogus"));
    EXPECT_TRUE(Parse({folder + QStringLiteral("missing.cus")})
                    .standardError.contains(folder + QStringLiteral("missing.cus")));
}

TEST_F(EditorCommandLineTest, HelpAndVersionAnswerOnStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        const EditorCommandLine help = Parse({QString::fromLatin1(option)});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.standardOutput.contains(QStringLiteral("[FILE.cus]")));
        EXPECT_TRUE(help.standardOutput.contains(QStringLiteral("--version")));
        EXPECT_TRUE(help.standardOutput.contains(QStringLiteral("Options end at \"--\"")));
        EXPECT_FALSE(help.standardOutput.contains(QStringLiteral("platform")));
        EXPECT_TRUE(help.standardError.isEmpty());
    }
    const EditorCommandLine version = Parse({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // The whole output is compared, newline included, so a new version number has to be entered
    // here too.
    EXPECT_EQ(version.standardOutput, QStringLiteral("tavrix-q7-editor 0.2\n"));
}

// QApplication takes its own options out only after the command line was read.
TEST_F(EditorCommandLineTest, QtsOwnOptionsAreLeftToQt) {
    const QString file = Existing("set.cus");
    // "offscreen" and "fusion" are values of the options before them and must not be taken for
    // files, or there would be three. "-reverse" takes no value, so the entry after it is the
    // preset.
    const EditorCommandLine result =
        Parse({QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-reverse"),
               file, QStringLiteral("-style"), QStringLiteral("fusion")});
    EXPECT_FALSE(result.exitCode) << result.standardError.toStdString();
    ASSERT_TRUE(result.presetPath);
    EXPECT_EQ(QString::fromStdString(*result.presetPath), file);
}

TEST_F(EditorCommandLineTest, ArgumentsAfterTwoDashesAreFiles) {
    // Both files must exist, since a missing file is refused whatever its name; their names look
    // like options on purpose.
    Existing("-x.cus");
    Existing("--help");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder_)));
    const EditorCommandLine dashed = Parse({QStringLiteral("--"), QStringLiteral("-x.cus")});
    const EditorCommandLine help = Parse({QStringLiteral("--"), QStringLiteral("--help")});
    // The current directory belongs to the whole process. It is restored before the assertions,
    // because a failed ASSERT leaves the test at once and later tests would start in this folder.
    QDir::setCurrent(previous);
    EXPECT_FALSE(dashed.exitCode) << dashed.standardError.toStdString();
    ASSERT_TRUE(dashed.presetPath);
    EXPECT_EQ(std::filesystem::path(*dashed.presetPath).filename(), "-x.cus");
    EXPECT_FALSE(help.exitCode) << help.standardError.toStdString();
    ASSERT_TRUE(help.presetPath);
    EXPECT_EQ(std::filesystem::path(*help.presetPath).filename(), "--help");
}

TEST_F(EditorCommandLineTest, NoArgumentsStartTheEditorAsUsual) {
    const EditorCommandLine result = Parse({});
    EXPECT_FALSE(result.exitCode);
    EXPECT_FALSE(result.presetPath);
}

TEST_F(EditorCommandLineTest, AFileGivenRelativeIsOpenedByItsAbsolutePath) {
    Existing("live set.cus");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder_)));
    const EditorCommandLine result = Parse({QStringLiteral("live set.cus")});
    // From here on the bare name would no longer lead to the file, so the path in the result must
    // have been made absolute during parsing.
    QDir::setCurrent(previous);
    EXPECT_FALSE(result.exitCode);
    ASSERT_TRUE(result.presetPath);
    // Compared as paths: Windows names the folder with either separator.
    EXPECT_EQ(Utf8Path(*result.presetPath),
              Utf8Path(QFileInfo(QString::fromStdString(folder_ + "live set.cus"))
                           .absoluteFilePath()
                           .toStdString()));
}

#ifndef _WIN32
// A file name is bytes on POSIX: one in Latin-1, say, is no text in a UTF-8 locale, and Qt's
// arguments hold replacement characters for it. The bytes of the command line still name it,
// and the editor opens it as OPEN does.
TEST_F(EditorCommandLineTest, AFileNameThatIsNoUtf8IsOpened) {
    // The escape ends before the "t", which is no hexadecimal digit. In UTF-8 the byte E9 opens a
    // three-byte sequence that "t" cannot continue, so the name is invalid there.
    const std::string name = folder_ + "s\xe9t.cus";
    ParaTable table;
    table[kSliderControl].ParaName = "Latin";
    SaveParaToFile(name, table);
    const std::vector<std::string> bytes{"tavrix-q7-editor", name};
    const QStringList arguments{QStringLiteral("tavrix-q7-editor"),
                                QString::fromLocal8Bit(name.c_str())};

    // Both lists describe the same command line entry by entry: index 1 is the file in each, and
    // the path expected back is the one from the bytes.
    const EditorCommandLine commandLine = ParseEditorCommandLine(arguments, bytes);

    EXPECT_FALSE(commandLine.exitCode) << commandLine.standardError.toStdString();
    ASSERT_TRUE(commandLine.presetPath);
    EXPECT_EQ(*commandLine.presetPath, name);
    Start();
    Window().RunHandler([&] { Window().OpenPresetFile(*commandLine.presetPath); });
    EXPECT_EQ(Text("BtnParaName"), QStringLiteral("Latin"));
    EXPECT_TRUE(services_.errors.empty());
}
#endif

// The file of the command line is opened as OPEN opens a chosen file: the label and
// ParaFilePath name it, the table and widgets show it, the settings file still names the
// preset of the next start.
TEST_F(EditorCommandLineTest, TheGivenPresetIsOpenedAfterStartUpAsOpenDoes) {
    const std::string other = folder_ + "sets/live set.cus";
    std::filesystem::create_directories(folder_ + "sets");
    ParaTable table;
    table[kSliderControl].ParaName = "Fader";
    table[kSliderControl].Value = 42;
    table[1].Global.ARPMode = 2;
    SaveParaToFile(other, table);

    Start();
    // Taken after the start, so that anything written while starting does not count as a change
    // made by opening the preset.
    const std::string settingsBefore = Contents(folder_ + "System.ini");
    const EditorCommandLine commandLine = Parse({QString::fromStdString(other)});
    ASSERT_TRUE(commandLine.presetPath);
    Window().RunHandler([&] { Window().OpenPresetFile(*commandLine.presetPath); });

    // The label shows the name without folder and extension: "sets/live set.cus" becomes "live
    // set".
    EXPECT_EQ(Text("LbProFile"), QStringLiteral("live set"));
    // On Windows either separator may name the folders of the path.
    EXPECT_EQ(QDir::fromNativeSeparators(QString::fromStdString(Window().ParaFilePath())),
              QDir::fromNativeSeparators(QString::fromStdString(other)));
    // The slider is the control selected after a start, so its name and value appear without a
    // click.
    EXPECT_EQ(Text("BtnParaName"), QStringLiteral("Fader"));
    EXPECT_EQ(W<QLineEdit>("EdtValue").text(), QStringLiteral("42"));
    EXPECT_EQ(W<QComboBox>("CmbARPMode").currentText(), QStringLiteral("RANDOM"));
    EXPECT_EQ(Contents(folder_ + "System.ini"), settingsBefore);
    EXPECT_TRUE(services_.errors.empty());
}

}  // namespace
}  // namespace tavrix
