// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "progress/ChapterInfo.hpp"

using Tessaro::ReadChapterInfo;

// Feeds chapter descriptions as JSON text to ReadChapterInfo and checks both outcomes: a sound one
// gives an info and its summary, a broken one gives no info but a list of problems. The second
// argument is the name under which problems are reported; no file is read from it here.
TEST(ChapterInfo, ReadsADescriptionAndNamesEveryBrokenField) {
    const auto sound = ReadChapterInfo(
        R"({"Path": "Levels/Chapter_03", "Index": 3, "SaveIndex": 3, "LevelsCount": 24,
            "RequiredStars": 144, "Difficulty": 1})",
        "Infos/Chapter_03.json");
    // Fatal, because the next line reads through info.
    ASSERT_TRUE(sound.info);
    EXPECT_EQ(sound.info->ToString(),
              "Path: Levels/Chapter_03; Index: 3; LevelsCount: 24; Difficulty: Medium");

    struct Case {
        const char* json;
        const char* expected;
    };
    // Each object breaks one field and keeps the others sound, so the first problem reported must
    // be the one expected.
    const Case cases[] = {
        {"[1]", "must be an object"},
        {R"({"Index": 0, "SaveIndex": 0, "LevelsCount": 1, "RequiredStars": 0, "Difficulty": 0})",
         "field \"Path\" must be a text"},
        {R"({"Path": "../x", "Index": 0, "SaveIndex": 0, "LevelsCount": 1, "RequiredStars": 0,
             "Difficulty": 0})",
         "must be a folder inside the content"},
        {R"({"Path": "L", "Index": -2, "SaveIndex": 0, "LevelsCount": 1, "RequiredStars": 0,
             "Difficulty": 0})",
         "Index -2 must be -1 (classic) or more"},
        {R"({"Path": "L", "Index": 0, "SaveIndex": 0, "LevelsCount": 0, "RequiredStars": 0,
             "Difficulty": 0})",
         "LevelsCount must be positive"},
        {R"({"Path": "L", "Index": 0, "SaveIndex": 0, "LevelsCount": 1, "RequiredStars": 0,
             "Difficulty": 7})",
         "unknown Difficulty 7"},
        {R"({"Path": "L", "Index": 0, "LevelsCount": 1, "RequiredStars": 0, "Difficulty": 0})",
         "missing field \"SaveIndex\""},
    };
    for (const Case& c : cases) {
        const auto result = ReadChapterInfo(c.json, "Infos/x.json");
        EXPECT_FALSE(result.info) << c.json;
        // Fatal, because front() on an empty list is undefined.
        ASSERT_FALSE(result.problems.empty()) << c.json;
        EXPECT_NE(result.problems.front().find(c.expected), std::string::npos)
            << c.json << "\n  got: " << result.problems.front();
        // Searching backwards from position 0 can match only at the very start, so the message
        // must begin with the given name.
        EXPECT_EQ(result.problems.front().rfind("Infos/x.json: ", 0), 0u);
    }
}
