// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Json.hpp"

namespace {

using Platform::Json::IsValid;
using Platform::Json::Parse;
using Platform::Json::TooDeep;

// Wraps the inner text in the given number of lists: a depth of 2 gives [[1]].
std::string Nested(int depth, const std::string& inside = "1") {
    return std::string(static_cast<size_t>(depth), '[') + inside +
           std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonParse, RefusesWhatTheLibraryWouldThrowForAndSaysWhy) {
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
        bool truncated;
    };
    // The byte in the first message counts from 0: the number follows a brace, the quoted key of
    // ten characters, a colon and a space. The truncated flag marks text that merely stops too
    // early, the empty text included, as opposed to text that is wrong where it stands.
    const Case cases[] = {
        {"number beyond a double", R"({"WinCount": 1e400})",
         "the number 1e400 at byte 13 is beyond the range of a double", false},
        {"negative number beyond a double", "[0, -2.5e999]", "-2.5e999", false},
        {"syntax error", R"({"a": tru})", "invalid literal", false},
        {"trailing text", "{} {}", "expected end of input", false},
        {"cut in a list", R"({"a": [1, 2)", "unexpected end of input", true},
        {"cut in a string", R"({"a": "tex)", "missing closing quote", true},
        {"nothing", "", "unexpected end of input", true},
        {"invalid UTF-8", "\"\xff\"", "invalid string", false},
        {"too deep", Nested(65), "nests deeper than 64 levels", false},
        {"far too deep", Nested(100000), "nests deeper than 64 levels", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Platform::Json::Parsed parsed = Parse(c.text);
        EXPECT_FALSE(parsed.ok);
        // A failed parse leaves a null value, never a partly built one.
        EXPECT_TRUE(parsed.value.is_null());
        EXPECT_NE(parsed.problem.find(c.problem), std::string::npos) << parsed.problem;
        EXPECT_EQ(parsed.truncated, c.truncated);
        EXPECT_FALSE(IsValid(c.text));
    }
}

TEST(JsonParse, ReadsWhatTheLibraryReadsUpToTheDepthLimit) {
    // A depth of 64 is the last that fits, and 1.7e308 lies just below the largest double.
    // Comparing with the library's own parse also fixes what a repeated key gives.
    for (const std::string& text :
         {std::string(R"({"a": [1, -2, 3.5, "x\u00e9", true, null, {"b": {}}], "c": 1.7e308})"),
          Nested(64), std::string("  42 "), std::string(R"({"a": 1, "a": 2})")}) {
        SCOPED_TRACE(text.substr(0, 40));
        const Platform::Json::Parsed parsed = Parse(text);
        ASSERT_TRUE(parsed.ok) << parsed.problem;
        EXPECT_EQ(parsed.value, nlohmann::json::parse(text));
        EXPECT_TRUE(IsValid(text));
    }
    EXPECT_TRUE(Parse("[[1]]", {.maxDepth = 2}).ok);
    EXPECT_FALSE(Parse("[[[1]]]", {.maxDepth = 2}).ok);
}

TEST(JsonParse, DroppingMembersKeepsTheRestOfAnObject) {
    // The first deep member sits directly in the object; the second hides its depth one level
    // further down, under "y". Dropping works on members of the outermost object, so all of "more"
    // goes and not just "y".
    const std::string text = R"({"keep": 1, "junk": )" + Nested(100000) +
                             R"(, "also": {"x": [2]}, "more": {"y": )" + Nested(70) +
                             R"(}, "last": 3})";
    const Platform::Json::Parsed parsed = Parse(text, {.tooDeep = TooDeep::DropMember});
    ASSERT_TRUE(parsed.ok) << parsed.problem;
    EXPECT_EQ(parsed.value, nlohmann::json::parse(R"({"keep": 1, "also": {"x": [2]}, "last": 3})"));
    EXPECT_EQ(parsed.droppedMembers, (std::vector<std::string>{"junk", "more"}));

    // Nothing to drop at the top of a list, or with the top itself too deep.
    EXPECT_FALSE(Parse(Nested(100), {.tooDeep = TooDeep::DropMember}).ok);
    // With a limit of 0 even the outer object is too deep, and no member could be dropped to save
    // it.
    EXPECT_FALSE(Parse(R"({"a": 1})", {.maxDepth = 0, .tooDeep = TooDeep::DropMember}).ok);
}

}  // namespace
