// SPDX-License-Identifier: MIT
// Reading a script: every line is checked before anything runs, and a bad one is named.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ScriptDriver.hpp"

namespace {

using App::ParseScript;
using App::ScriptCommand;

// Pins down how script text becomes a list of commands and which message comes back when it
// cannot. ParseScript takes the text itself and LoadScript a path; both answer with a bool and
// fill a command list and an error string passed in by the caller. Accepted input is checked
// first, then a table of refused scripts, then paths that give no script. Messages are compared
// whole, so rewording one in the parser means changing it here too.
TEST(ScriptParse, ReadsCommandsSkippingCommentsAndBlankLines) {
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(
        ParseScript("# a session\n"
                    "\n"
                    "wait 0.5   # the splash\n"
                    "  press   HandleItemClicked 3\n"
                    "tap 10 20.5\n"
                    "key Escape\n"
                    "wait-screen UIMenuScreen 4\n"
                    "autoplay\n",
                    commands, error))
        << error;
    // Eight lines go in; the comment line and the blank one yield no command, which leaves six.
    // The check is fatal because the lines below index up to 5.
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[0].verb, "wait");
    // The trailing "# the splash" is cut off and does not turn into further arguments.
    EXPECT_EQ(commands[0].args, std::vector<std::string>{"0.5"});
    EXPECT_EQ(commands[1].line, 4);
    // Leading and repeated spaces produce no empty arguments, and the number stays text. The outer
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(commands[1].args, (std::vector<std::string>{"HandleItemClicked", "3"}));
    EXPECT_EQ(commands[4].verb, "wait-screen");
    EXPECT_EQ(commands[5].verb, "autoplay");
    EXPECT_TRUE(commands[5].args.empty());
}

TEST(ScriptParse, NamesTheFirstBadLineAndTheProblem) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", "script: line 2: unknown command \"jump\""},
        {"wait\n", "script: line 1: expected \"wait SECONDS\", found 0 arguments"},
        {"wait -1\n", "script: line 1: wait needs a number of seconds from 0 to 3600, not \"-1\""},
        {"wait soon\n",
         "script: line 1: wait needs a number of seconds from 0 to 3600, not \"soon\""},
        {"press\n", "script: line 1: expected \"press HANDLER [N]\", found 0 arguments"},
        {"press HandleX -2\n",
         "script: line 1: press needs a control number (0 or more), not \"-2\""},
        {"press HandleX 1 2\n",
         "script: line 1: expected \"press HANDLER [N]\", found 3 arguments"},
        {"tap 10\n", "script: line 1: expected \"tap X Y\", found 1 argument"},
        {"tap 10 y\n", "script: line 1: tap needs two pixel coordinates, not \"y\""},
        {"key NoSuchKey\n", "script: line 1: no key named \"NoSuchKey\""},
        {"autoplay 1 2\n", "script: line 1: expected \"autoplay [PAIRS]\", found 2 arguments"},
        {"autoplay 0\n", "script: line 1: autoplay needs a number of pairs (1 or more), not \"0\""},
        {"# fine\n\nwait-scene Game x\n",
         "script: line 3: wait-scene needs a number of seconds from 0 to 3600, not \"x\""},
        {"screenshot\n", "script: line 1: expected \"screenshot FILE\", found 0 arguments"},
        {"wait 1e30\n",
         "script: line 1: wait needs a number of seconds from 0 to 3600, not \"1e30\""},
        {"wait-screen UIMenuScreen 3601\n",
         "script: line 1: wait-screen needs a number of seconds from 0 to 3600, not \"3601\""},
        {"wait-playing soon\n",
         "script: line 1: wait-playing needs a number of seconds from 0 to 3600, not \"soon\""},
        {"drag 1 2 3\n",
         "script: line 1: expected \"drag X1 Y1 X2 Y2 [FRAMES]\", found 3 arguments"},
        {"drag 1 2 3 y\n", "script: line 1: drag needs four pixel coordinates, not \"y\""},
        {"drag 1 2 3 4 -1\n",
         "script: line 1: drag needs a number of frames (0 or more), not \"-1\""},
        {"wheel 10 20\n", "script: line 1: expected \"wheel X Y NOTCHES\", found 2 arguments"},
        {"wheel 10 y 1\n", "script: line 1: wheel needs two pixel coordinates, not \"y\""},
        {"wheel 10 20 up\n", "script: line 1: wheel needs a number of notches, not \"up\""},
        {"resize 800\n", "script: line 1: expected \"resize W H\", found 1 argument"},
        {"resize 0 300\n",
         "script: line 1: resize needs a width and a height in pixels (1 to 16384), not \"0\""},
        {"resize 800 wide\n",
         "script: line 1: resize needs a width and a height in pixels (1 to 16384), not "
         "\"wide\""},
        {"resize 800 20000\n",
         "script: line 1: resize needs a width and a height in pixels (1 to 16384), not "
         "\"20000\""},
        {"expect-onscreen\n",
         "script: line 1: expected \"expect-onscreen HANDLER [N]\", found 0 arguments"},
        {"expect-onscreen HandleX first\n",
         "script: line 1: expect-onscreen needs a control number (0 or more), not \"first\""},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the previous script cannot satisfy the
        // comparison.
        std::vector<ScriptCommand> commands;
        std::string error;
        // The script is printed on failure because all cases share this source line.
        EXPECT_FALSE(ParseScript(c.script, commands, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

TEST(ScriptParse, AMissingFileIsNamed) {
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(App::LoadScript("/no/such/script.txt", commands, error));
    EXPECT_EQ(error, "script: /no/such/script.txt cannot be read");
    // A folder reads as an empty file: it is refused rather than run as a script that holds.
    const std::string folder = std::filesystem::temp_directory_path().string();
    // The same error string is passed again, so the exact comparison below also requires the
    // earlier message to be replaced, not extended.
    EXPECT_FALSE(App::LoadScript(folder, commands, error));
    EXPECT_EQ(error, "script: " + folder + " is not a regular file (a directory)");
}

}  // namespace
