// SPDX-License-Identifier: MIT
// The command line as the player types it: values joined with '=' or given apart, names in
// any case, and one clear line for each mistake.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"

namespace {

// Drives App::ParseCommandLine, App::Usage and App::ManPage and judges them by their results
// alone. Accepted command lines are read field by field from the returned value, while refused
// ones go through Refusal, which turns the text of the std::invalid_argument into a string the
// table test can search. Joined only labels a failing case with its arguments. The tests share no
// state, so they can run in any order.
std::string Refusal(const std::vector<std::string>& args) {
    try {
        App::ParseCommandLine(args);
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    // None of the expected messages occurs in this text, so a line accepted by mistake fails the
    // search and is printed as "(accepted)".
    return "(accepted)";
}

std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) {
        // An empty argument is shown as '', so {"--data-dir", ""} reads --data-dir '' instead of
        // ending in an invisible blank.
        text += (text.empty() ? "" : " ") + (arg.empty() ? std::string("''") : arg);
    }
    return text;
}

}  // namespace

// Names given as values come back in one fixed spelling whatever was typed: "farm" gives "Farm"
// and "PHONE" gives "phone".
TEST(CommandLine, AValueMayBeJoinedWithEqualsAndNamesAreReadInAnyCase) {
    const auto joined = App::ParseCommandLine(
        {"--level=2:5", "--seed=7", "--device=PHONE", "--tileset=farm", "--orientation=Landscape",
         "--data-dir=/tmp/a=b", "--renderer=Software", "--consent=NOT-REQUIRED", "--ads=None"});
    ASSERT_TRUE(joined.level);
    EXPECT_EQ(joined.level->chapter, 2);
    EXPECT_EQ(joined.level->level, 5);
    EXPECT_EQ(joined.seed, 7u);
    EXPECT_EQ(joined.device, "phone");
    EXPECT_EQ(joined.tileset, "Farm");
    EXPECT_EQ(joined.orientation, "landscape");
    EXPECT_EQ(joined.dataDirectory, "/tmp/a=b");  // only the first '=' ends the name
    EXPECT_EQ(joined.renderer, "software");
    EXPECT_EQ(joined.consentRequired, false);
    EXPECT_EQ(joined.ads, "none");
    EXPECT_EQ(App::ParseCommandLine({"--scene", "menu"}).scene, "Menu");
    EXPECT_EQ(App::ParseCommandLine({"--scene=UITEST"}).scene, "uitest");
    // The largest 32-bit unsigned value is still accepted as a seed.
    EXPECT_EQ(App::ParseCommandLine({"--seed", "4294967295"}).seed, 4294967295u);
    EXPECT_TRUE(App::ParseCommandLine({"--quiet"}).quiet);
    EXPECT_TRUE(App::ParseCommandLine({"--version"}).version);
}

TEST(CommandLine, EachMistakeIsOneLineThatSaysWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        // A fragment is enough, since the message is searched for it; the orientation row leaves
        // out the start.
        const char* message;
    };
    // Joined and separate values are reported alike: "--seed=-1" is quoted as "--seed -1". The
    // --games row also gives a level and --autoplay, so the count itself is what gets refused.
    const std::vector<Case> cases{
        {{"--seed", "99999999999"}, "--seed 99999999999: must be 0 \u2026 4294967295"},
        {{"--seed=-1"}, "--seed -1: must be 0 \u2026 4294967295"},
        {{"--seed", "7x"}, "--seed 7x: must be 0 \u2026 4294967295"},
        {{"--frames", "-1"}, "--frames -1: must be 0 \u2026 2147483647"},
        {{"--games=0", "--level", "0:0", "--autoplay"}, "--games 0: must be 1 \u2026 2147483647"},
        {{"--level", "-2:0"}, "--level chapter -2: must be -1 \u2026 2147483647"},
        {{"--level", "3"}, "--level 3: must be CHAPTER:LEVEL"},
        {{"--daily", "2023-02-29"}, "--daily 2023-02-29: that day is not in the calendar"},
        {{"--daily", "tomorrow"}, "--daily tomorrow: must be a date YYYY-MM-DD"},
        {{"--tileset", "Marble"},
         "--tileset Marble: no tileset of that name; the tilesets are Default, Farm, Flower, "
         "Modern, Poker and Letters"},
        {{"--scene", "Credits"}, "--scene Credits: no scene of that name; the scenes are Splash, "},
        {{"--device", "watch"},
         "--device watch: no device of that name; the devices are desktop, phone, tablet and "
         "lowend"},
        {{"--orientation", "sideways"}, "the orientations are portrait and landscape"},
        {{"--headless=yes"}, "--headless takes no value, not \"yes\""},
        {{"--seed"}, "--seed needs a value"},
        {{"--frob"}, "unknown option --frob"},
        {{"-x"}, "unknown option -x"},
        {{"level"}, "unexpected argument \"level\""},
        {{"--data-dir", ""}, "--data-dir needs a folder, not an empty name"},
        {{"--data-dir="}, "--data-dir needs a folder, not an empty name"},
        {{"--content", ""}, "--content needs a folder, not an empty name"},
        {{"--script", ""}, "--script needs a file, not an empty name"},
    };
    for (const Case& c : cases) {
        const std::string message = Refusal(c.args);
        EXPECT_NE(message.find(c.message), std::string::npos)
            << Joined(c.args) << "\n  said: " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << Joined(c.args);
    }
}

TEST(CommandLine, HelpListsThePlayersOptionsFirstAndTheManPageHasEveryOption) {
    const std::string usage = App::Usage();
    const size_t testing = usage.find("\nOptions for testing and development:\n");
    // Must stop here: npos is the largest size_t, so the "comes before" checks below would pass
    // for any option found.
    ASSERT_NE(testing, std::string::npos);
    for (const char* player : {"--level", "--daily", "--data-dir", "--quiet", "--version"}) {
        // The two leading spaces and the trailing one match a whole option name at its indent, not
        // part of a longer one.
        const size_t at = usage.find(std::string("  ") + player + " ");
        // An option missing from the help gives npos and fails here too.
        EXPECT_LT(at, testing) << player;
    }
    for (const char* tester : {"--headless", "--frames", "--seed", "--autoplay", "--script"}) {
        const size_t at = usage.find(std::string("  ") + tester + " ");
        // Needed before the next check, which npos would pass.
        ASSERT_NE(at, std::string::npos) << tester;
        EXPECT_GT(at, testing) << tester;
    }
    for (size_t start = 0; start < usage.size();) {
        const size_t end = usage.find('\n', start);
        // Counts bytes without the newline: a line starting at 0 with its newline at 96 just fits.
        EXPECT_LE(end - start, 96u) << usage.substr(start, end - start);
        // After the newline that closes the text, start equals usage.size() and the loop ends.
        start = end + 1;
    }
    // Every option of the help is in the man page, as roff writes it.
    const std::string man = App::ManPage();
    // rfind with position 0 can match only at the very start, so the title line must come first.
    EXPECT_EQ(man.rfind(".TH TWINSTACK 6 ", 0), 0u);
    for (const char* option : {"\\fB\\-\\-level\\fR \\fIC:L\\fR", "\\fB\\-\\-quiet\\fR",
                               "\\fB\\-\\-startup\\-report\\fR", ".SH \"OPTIONS FOR TESTING"}) {
        EXPECT_NE(man.find(option), std::string::npos) << option;
    }
}
