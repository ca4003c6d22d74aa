// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "support/Fixtures.hpp"

namespace {

// Runs the built command-line tool as a separate process and checks what a script would see of it:
// the exit code, the standard output and the files it leaves behind. Tool starts the process and
// collects an Output; the tests then parse its text as JSON, numbers or lines. Tests that write
// files put the process id in the name, so test programs running side by side don't disturb each
// other. Across the tests, 0 stands for success, 1 for refused content and 2 for wrong usage.
struct Output {
    // Stays -1 when the pipe can't be opened or the tool doesn't exit normally; no real exit code
    // has that value.
    int status = -1;
    std::string text;  // standard output only
};

// The command goes through the shell, which splits the arguments at spaces, so a path with a space
// in it needs quoting by the caller.
Output Tool(const std::string& arguments) {
    const std::string command = std::string(TS_TOOL_PATH) + " " + arguments + " 2>/dev/null";
    Output result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer{};
    size_t read = 0;
    // Reads to the end of the output before closing the pipe, so the tool can finish writing
    // however much it prints.
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.text.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS turns it back into 2.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Layout(const std::string& name) {
    return TestSupport::FixturePath("layouts/" + name + ".json");
}

}  // namespace

TEST(TwinstackTool, FacesPrintsTheCatalogue) {
    const Output out = Tool("faces");
    ASSERT_EQ(out.status, 0);
    const auto faces = nlohmann::json::parse(out.text);
    ASSERT_EQ(faces.size(), 42u);
    // Compared as JSON values, so spacing and the order of the keys don't matter.
    EXPECT_EQ(faces[35], nlohmann::json::parse(R"({"Id": 35, "EqualCards": [34, 35, 36, 37]})"));
}

TEST(TwinstackTool, BakeIsDeterministicPerSeedAndClearable) {
    const Output first = Tool("bake --layout " + Layout("turtle") + " --seed 7");
    const Output again = Tool("bake --layout " + Layout("turtle") + " --seed 7");
    const Output other = Tool("bake --layout " + Layout("turtle") + " --seed 8");
    ASSERT_EQ(first.status, 0);
    // The raw text is compared, so even a change in formatting between two runs with one seed
    // fails.
    EXPECT_EQ(first.text, again.text);
    EXPECT_NE(first.text, other.text);
    const auto result = nlohmann::json::parse(first.text);
    EXPECT_GE(result["attempts"].get<int>(), 1);
    EXPECT_TRUE(result["solved"].get<bool>());
    // The baked tiles are spread over the layers, so only their sum can be checked against the
    // board's 144.
    size_t tiles = 0;
    for (const auto& layer : result["layout"]["_layers"]) {
        tiles += layer["_bakedTiles"].size();
    }
    EXPECT_EQ(tiles, 144u);

    // A layout that can't be solved must still end in a report, with solved false and the attempts
    // made, rather than run on.
    const Output hopeless = Tool("bake --layout " + Layout("stacked_pair") + " --seed 1");
    const auto stuck = nlohmann::json::parse(hopeless.text);
    EXPECT_EQ(stuck["attempts"], 1002);
    EXPECT_EQ(stuck["solved"], false);
}

TEST(TwinstackTool, RandomPrintsTheDrawsOfTheStream) {
    const Output out = Tool("random --seed 5 --min 10 --max 13 --count 1000");
    ASSERT_EQ(out.status, 0);
    std::istringstream lines(out.text);
    int count = 0;
    // One slot for each of 10, 11 and 12, as the maximum is exclusive. The range checks in the
    // loop leave the test before a value such as 13 could index past the end.
    std::array<int, 3> seen{};
    for (int value; lines >> value; ++count) {
        ASSERT_GE(value, 10);
        ASSERT_LT(value, 13);
        ++seen[static_cast<size_t>(value - 10)];
    }
    EXPECT_EQ(count, 1000);
    // The product is 0 as soon as one value was never drawn. With 1000 draws it stays below about
    // 37 million, which fits an int.
    EXPECT_GT(seen[0] * seen[1] * seen[2], 0);
    EXPECT_EQ(out.text, Tool("random --seed 5 --min 10 --max 13 --count 1000").text);
}

TEST(TwinstackTool, AllShippedContentIsValid) {
    const Output out = Tool(std::string("validate ") + TS_SOURCE_CONTENT_DIR);
    EXPECT_EQ(out.status, 0) << out.text;
}

TEST(TwinstackTool, ContactSheetsAreDrawnForEveryTileset) {
    const auto out = std::filesystem::temp_directory_path() /
                     ("twinstack-contact-test-" + std::to_string(::getpid()));
    // Clears leftovers first: a sheet from an earlier run under the same process id would
    // otherwise satisfy the checks below.
    std::filesystem::remove_all(out);
    const Output result = Tool("contact-sheet --out " + out.string());
    EXPECT_EQ(result.status, 0);
    for (const char* file :
         {"tiles_Default_36.png", "tiles_Letters_96.png", "kit.png", "backgrounds.png"}) {
        EXPECT_TRUE(std::filesystem::exists(out / file)) << file;
    }
    std::filesystem::remove_all(out);
}

TEST(TwinstackTool, ValidateAndUsageExitCodes) {
    // The fixtures include layouts made to be hopeless for the baker's tests: only those, and
    // only for that reason, are refused.
    const Output fixtures = Tool("validate " + TestSupport::FixturePath("layouts") + " " +
                                 std::string(TS_SOURCE_CONTENT_DIR) + "/Bones/Default");
    EXPECT_EQ(fixtures.status, 1);
    std::istringstream lines(fixtures.text);
    std::set<std::string> refused;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.find(": cannot be cleared: "), std::string::npos) << line;
        // The text before the first ": " is the path, so "layouts/empty.json: cannot be cleared:
        // ..." is recorded as "empty.json". The set makes the order of the lines irrelevant.
        refused.insert(std::filesystem::path(line.substr(0, line.find(": "))).filename());
    }
    EXPECT_EQ(refused, (std::set<std::string>{"empty.json", "single_free.json", "stacked_pair.json",
                                              "three_same.json"}));
    const auto broken = std::filesystem::temp_directory_path() /
                        ("twinstack-broken-layout-" + std::to_string(::getpid()) + ".json");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the tool reads it.
    std::ofstream(broken) << R"({"_width": 4, "_height": 2, "_layers": []})";
    const Output bad = Tool("validate " + broken.string());
    std::filesystem::remove(broken);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.text.find("missing field \"_actualTiles\""), std::string::npos) << bad.text;
    EXPECT_NE(bad.text.find(broken.string()), std::string::npos);

    // The version is the build's own: a profile that still names one is refused.
    const auto profile = std::filesystem::temp_directory_path() /
                         ("twinstack-old-profile-" + std::to_string(::getpid()) + ".json");
    std::ofstream(profile) << R"({"_bundleId": {"iOS": "a", "Android": "a", "Amazon": "a",
                                  "Other": "a"}, "_version": "0.9", "_build": 3})";
    const Output old = Tool("validate " + profile.string());
    std::filesystem::remove(profile);
    EXPECT_EQ(old.status, 1);
    // Both fields must be reported in the one run, so the check can't stop at its first finding.
    EXPECT_NE(old.text.find("\"_version\" is set by the build"), std::string::npos) << old.text;
    EXPECT_NE(old.text.find("\"_build\" is set by the build"), std::string::npos) << old.text;

    for (const char* arguments :
         {"", "unknown", "bake --seed 1", "bake --layout x --seed -1",
          "random --seed 1 --min 3 --max 3 --count 1", "validate", "faces extra",
          "random --seed 1 --min 0 --max 2 --count 1 --x 1"}) {
        EXPECT_EQ(Tool(arguments).status, 2) << arguments;
    }
}
