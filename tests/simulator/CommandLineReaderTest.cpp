// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tavrix-Q7 Editor developers

#include "simulator/CommandLineReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/SimulatorCommand.h"

namespace tavrix::simulator {
namespace {

// Checks how a reader cuts a stream of bytes into command lines, whatever the sizes of the pieces
// it is fed. LinesOf drives a fresh reader through Feed and then Finish, and its handler records
// each line as a Seen, which the tests compare with the expected lines. The last test calls Feed
// directly, because its handler has to return false to stop the reading.
struct Seen {
    std::string text;
    bool tooLong;

    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails. Only the first 40
// bytes are printed, so a line of thousands of bytes doesn't flood the log; the size still tells
// such lines apart.
void PrintTo(const Seen& seen, std::ostream* out) {
    *out << (seen.tooLong ? "too long: " : "") << '"' << seen.text.substr(0, 40) << "\" ("
         << seen.text.size() << " bytes)";
}

// Feeds the input in pieces of the given size, then ends it; gives every line handed on.
std::vector<Seen> LinesOf(const std::string& input, std::size_t piece) {
    std::vector<Seen> seen;
    const CommandLineReader::Handler keep = [&](const CommandLine& line) {
        // Copies the text, so the record doesn't depend on the reader's storage once the handler
        // returns.
        seen.push_back({std::string(line.text), line.tooLong});
        return true;
    };
    CommandLineReader reader;
    // The piece must not be zero, or the loop would never end; substr shortens the last piece to
    // what is left.
    for (std::size_t at = 0; at < input.size(); at += piece) {
        EXPECT_TRUE(reader.Feed(std::string_view(input).substr(at, piece), keep));
    }
    EXPECT_TRUE(reader.Finish(keep));
    return seen;
}

TEST(CommandLineReader, LinesWhateverPiecesTheyArriveIn) {
    // Only the newline ends a line: the carriage return stays in the text, and "slider 9" arrives
    // through Finish.
    const std::string input = "pad A1\nknob 2 64\r\n\nslider 9";
    const std::vector<Seen> expected = {
        {"pad A1", false}, {"knob 2 64\r", false}, {"", false}, {"slider 9", false}};
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, input.size()}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(LinesOf(input, piece), expected);
    }
    EXPECT_EQ(LinesOf("", 1), std::vector<Seen>{}) << "no input, no line";
}

TEST(CommandLineReader, ALineOverTheCapIsRefusedWithItsStartAndTheNextLineIsRead) {
    // "slider " takes 7 bytes, so the digits fill the line to exactly the cap.
    const std::string atCap = "slider " + std::string(kMaxCommandLineBytes - 7, '1');
    const std::string overCap = atCap + "2";
    const std::string huge = "pad " + std::string(std::size_t{1} << 20, 'x');
    struct Case {
        const char* name;
        const std::string& line;
        bool refused;
    };
    const Case cases[] = {
        {"at the cap", atCap, false}, {"one byte over", overCap, true}, {"a mebibyte", huge, true}};
    for (const Case& c : cases) {
        // The added 8 bytes are "\npad B1\n", so the last size feeds everything at once.
        for (const std::size_t piece : {std::size_t{1000}, std::size_t{4096}, c.line.size() + 8}) {
            SCOPED_TRACE(testing::Message() << c.name << ", pieces of " << piece);
            const std::vector<Seen> seen = LinesOf(c.line + "\npad B1\n", piece);
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[0].tooLong, c.refused);
            const std::size_t kept = c.refused ? kMaxCommandLineBytes : c.line.size();
            EXPECT_EQ(seen[0].text, c.line.substr(0, kept));
            EXPECT_EQ(seen[1], (Seen{"pad B1", false}));
        }
    }
    const std::vector<Seen> unfinished = LinesOf(huge, 4096);
    ASSERT_EQ(unfinished.size(), 1u) << "an overlong last line without a newline";
    EXPECT_TRUE(unfinished[0].tooLong);
}

TEST(CommandLineReader, StopsAtTheLineThatAsksAndDropsWhatFollows) {
    std::vector<std::string> seen;
    CommandLineReader reader;
    const CommandLineReader::Handler untilQuit = [&](const CommandLine& line) {
        seen.emplace_back(line.text);
        return line.text != "quit";
    };
    // "pad A2" is in the same piece as "quit", yet must not reach the handler.
    EXPECT_FALSE(reader.Feed("pad A1\nquit\npad A2\n", untilQuit));
    EXPECT_EQ(seen, (std::vector<std::string>{"pad A1", "quit"}));
}

}  // namespace
}  // namespace tavrix::simulator
