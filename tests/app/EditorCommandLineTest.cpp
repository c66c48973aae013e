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
#include "tests/app/EditorCompositionFixture.h"

namespace tavrix {
namespace {

// Follows the command line from its arguments to the opened preset. Parsing gives either an exit
// code with text for one output stream, or leave to start, with the preset's path if a file was
// named. A separate check on the raw arguments tells whether the window system can be left out.
// Just the last test starts the editor, since the others need no more than files in the fixture's
// fresh folder.
class EditorCommandLineTest : public EditorCompositionFixture {
  protected:
    // Puts the program's name first, where the parser expects it. The list is taken by value, so
    // the caller's copy stays without the name and can still be used in a trace.
    EditorCommandLine Parse(QStringList arguments) {
        arguments.prepend(QStringLiteral("tavrix-q7-editor"));
        return ParseEditorCommandLine(arguments);
    }

    // Creates the file, or overwrites it, and returns its full path. Its single byte is no preset,
    // so it serves tests that parse a name and never load the file.
    QString Existing(const char* name) {
        const std::string path = folder_ + name;
        std::ofstream(path, std::ios::binary) << "x";
        return QString::fromStdString(path);
    }

    // Reads in binary so that line ends are compared as they are on the disk. A file that cannot
    // be opened gives an empty string.
    static std::string Contents(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
};

TEST_F(EditorCommandLineTest, RefusesWithOneLineAndCodeTwo) {
    const QString folder = QString::fromStdString(folder_);
    // Both files of the pair exist, so their number is the only reason to refuse them. The last
    // case exists too, but is a folder.
    const QStringList refused[] = {
        {QStringLiteral("--bogus")},
        {QStringLiteral("-x")},
        {folder + QStringLiteral("missing.cus")},
        {Existing("a.cus"), Existing("b.cus")},
        {folder},
    };
    for (const QStringList& arguments : refused) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const EditorCommandLine result = Parse(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.standardOutput.isEmpty());
        // The three checks together prove a single complete line: the program's name in front, a
        // line end at the close, and no other line end between.
        EXPECT_TRUE(result.standardError.startsWith(QStringLiteral("tavrix-q7-editor: ")));
        EXPECT_TRUE(result.standardError.endsWith('\n'));
        EXPECT_EQ(result.standardError.count('\n'), 1);
        EXPECT_FALSE(result.presetPath);
    }
    // The message has to name what was wrong, so that the user can find it among several
    // arguments.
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
        EXPECT_TRUE(help.standardError.isEmpty());
    }
    for (const char* option : {"--version", "-v"}) {
        const EditorCommandLine version = Parse({QString::fromLatin1(option)});
        EXPECT_EQ(version.exitCode, 0);
        // The whole text is compared, so a new version number has to be entered here as well.
        EXPECT_EQ(version.standardOutput, QStringLiteral("tavrix-q7-editor 0.2\n"));
    }
}

TEST_F(EditorCommandLineTest, NoArgumentsStartTheEditorAsUsual) {
    const EditorCommandLine result = Parse({});
    EXPECT_FALSE(result.exitCode);
    EXPECT_FALSE(result.presetPath);
}

TEST_F(EditorCommandLineTest, AFileGivenRelativeIsOpenedByItsAbsolutePath) {
    Existing("live set.cus");
    // The current folder belongs to the whole process. It is put back straight after parsing,
    // before a failed check can leave the test and pass the wrong folder on to later ones.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder_)));
    const EditorCommandLine result = Parse({QStringLiteral("live set.cus")});
    QDir::setCurrent(previous);
    EXPECT_FALSE(result.exitCode);
    ASSERT_TRUE(result.presetPath);
    EXPECT_EQ(*result.presetPath, QFileInfo(QString::fromStdString(folder_ + "live set.cus"))
                                      .absoluteFilePath()
                                      .toStdString());
}

TEST_F(EditorCommandLineTest, OnlyHelpAndVersionAreAnsweredWithoutTheWindowSystem) {
    struct Case {
        std::vector<const char*> arguments;
        bool textOnly;
    };
    // An unknown option is left to the full parser, which refuses it. Help counts after a file
    // name too, but behind "--" options end, so "--help" is then the name of a file.
    const Case cases[] = {
        {{"tavrix-q7-editor"}, false},
        {{"tavrix-q7-editor", "set.cus"}, false},
        {{"tavrix-q7-editor", "--bogus"}, false},
        {{"tavrix-q7-editor", "--help"}, true},
        {{"tavrix-q7-editor", "set.cus", "-h"}, true},
        {{"tavrix-q7-editor", "--version"}, true},
        {{"tavrix-q7-editor", "--", "--help"}, false},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        // The cast only fits the type of main's argv. The texts are string literals, so the
        // function called must not write to them.
        for (const char* argument : c.arguments) argv.push_back(const_cast<char*>(argument));
        EXPECT_EQ(AsksForTextOnly(static_cast<int>(argv.size()), argv.data()), c.textOnly)
            << c.arguments.back();
    }
}

// The file of the command line is opened as OPEN opens a chosen file: the label and
// ParaFilePath name it, the table and widgets show it, the settings file still names the
// preset of the next start.
TEST_F(EditorCommandLineTest, TheGivenPresetIsOpenedAfterStartUpAsOpenDoes) {
    const std::string other = folder_ + "sets/live set.cus";
    // The subfolder has to exist before the preset is saved into it.
    std::filesystem::create_directories(folder_ + "sets");
    ParaTable table;
    table[kSliderControl].ParaName = "Fader";
    table[kSliderControl].Value = 42;
    // Entry 1 carries the global settings. Mode 2 is expected as "RANDOM" in the selector below.
    table[1].Global.ARPMode = 2;
    SaveParaToFile(other, table);

    Start();
    // Read after the start, which may write the settings file itself, so that a difference at the
    // end can come only from opening the preset.
    const std::string settingsBefore = Contents(folder_ + "System.ini");
    const EditorCommandLine commandLine = Parse({QString::fromStdString(other)});
    ASSERT_TRUE(commandLine.presetPath);
    Window().RunHandler([&] { Window().OpenPresetFile(*commandLine.presetPath); });

    EXPECT_EQ(Text("LbProFile"), QStringLiteral("live set"));
    // On Windows either separator may name the folders of the path.
    EXPECT_EQ(QDir::fromNativeSeparators(QString::fromStdString(Window().ParaFilePath())),
              QDir::fromNativeSeparators(QString::fromStdString(other)));
    EXPECT_EQ(Text("BtnParaName"), QStringLiteral("Fader"));
    EXPECT_EQ(W<QLineEdit>("EdtValue").text(), QStringLiteral("42"));
    EXPECT_EQ(W<QComboBox>("CmbARPMode").currentText(), QStringLiteral("RANDOM"));
    EXPECT_EQ(Contents(folder_ + "System.ini"), settingsBefore);
    EXPECT_TRUE(services_.errors.empty());
}

}  // namespace
}  // namespace tavrix
