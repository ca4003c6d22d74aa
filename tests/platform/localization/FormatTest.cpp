#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/localization/Format.hpp"

namespace {

using Platform::Localization::Format;
using Platform::Localization::FormatArg;
using Platform::Localization::FormatList;
using Severity = Platform::Log::Severity;

struct Case {
    const char* pattern;
    std::vector<FormatArg> args;
    const char* expected;
};

TEST(FormatTest, FormsTheTextsUse) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        // Plain insertion.
        {"", {}, ""},
        {"no placeholders", {1}, "no placeholders"},
        {"{0}", {42}, "42"},
        {"{0}/{1}", {12, 30}, "12/30"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0}", {7}, "77"},
        {"{0}%", {100}, "100%"},
        {"{0} {1}", {"Twinstack", std::string("Support")}, "Twinstack Support"},
        {"{0}", {-5}, "-5"},
        {"{0}", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
        {"{0}", {std::numeric_limits<uint64_t>::max()}, "18446744073709551615"},
        {"{0}", {static_cast<int8_t>(-3)}, "-3"},
        // Floating values: shortest round-trip text.
        {"{0}", {0.1}, "0.1"},
        {"{0}", {1.5f}, "1.5"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {100.0}, "100"},
        {"{0}", {1e14}, "100000000000000"},
        {"{0}", {1e15}, "1E+15"},
        {"{0}", {1e20}, "1E+20"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {0.00001}, "1E-05"},
        {"{0}", {-2.5}, "-2.5"},
        {"{0}", {0.0}, "0"},
        {"{0}", {nan}, "NaN"},
        {"{0}", {-infinity}, "-Infinity"},
        // Zero padding to the count of zeros.
        {"CHAPTER_{0:00}", {1}, "CHAPTER_01"},
        {"CHAPTER_{0:00}", {12}, "CHAPTER_12"},
        {"CHAPTER_{0:00}", {123}, "CHAPTER_123"},
        {"{0:000}", {7}, "007"},
        {"{0:0}", {0}, "0"},
        {"{0:00}", {-5}, "-05"},
        {"{0:00}", {2.5}, "03"},
        {"{0:00}", {-2.5}, "-03"},
        {"{0:00}", {-0.4}, "00"},
        // Integers padded to a digit count.
        {"{0:D2}:{1:D2}", {3, 9}, "03:09"},
        {"{0:D2}:{1:D2}:{2:D2}", {1, 0, 59}, "01:00:59"},
        {"{0:D2}", {125}, "125"},
        {"{0:D2}", {-7}, "-07"},
        {"{0:d3}", {5u}, "005"},
        {"{0:D}", {0}, "0"},
        // Fixed decimals, rounded half away from zero on the exact value.
        {"{0:0.0}", {2.25}, "2.3"},
        {"{0:0.0}", {2.0}, "2.0"},
        {"{0:0.0}", {3}, "3.0"},
        {"{0:00.00}", {3.14159}, "03.14"},
        {"{0:F1}", {0.25}, "0.3"},
        {"{0:F1}", {0.15}, "0.1"},  // 0.15 is stored just below 0.15
        {"{0:F2}", {1.005}, "1.00"},
        {"{0:F2}", {0.125f}, "0.13"},
        {"{0:F1}", {9.96}, "10.0"},
        {"{0:F0}", {-0.5}, "-1"},
        {"{0:F}", {1.0 / 3.0}, "0.33"},
        {"{0:F1}", {-0.01}, "0.0"},
        {"{0:F3}", {12}, "12.000"},
        {"{0:F1}", {infinity}, "Infinity"},
        {"{0:F2}", {1180591620717411303424.0}, "1180591620717411303424.00"},  // 2^70
        // Literal braces.
        {"{{0}}", {5}, "{0}"},
        {"{{{0}}}", {5}, "{5}"},
        {"}}", {}, "}"},
        // A format on a string is ignored.
        {"{0:D2}", {"ab"}, "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatList(c.pattern, c.args), c.expected) << "pattern \"" << c.pattern << "\"";
    }
}

TEST(FormatTest, VariadicFormMatchesTheList) {
    EXPECT_EQ(Format("{0} {1} {2}", 1, 2.5, "three"), "1 2.5 three");
    EXPECT_EQ(Format("{0:D2}", static_cast<unsigned short>(4)), "04");
    const std::string text = "x";
    EXPECT_EQ(Format("[{0}]", text), "[x]");
    EXPECT_EQ(Format("{0}", std::string_view("view")), "view");
}

TEST(FormatTest, BadPlaceholdersStayAsTheyAreAndAreLoggedOnce) {
    Platform::Localization::Detail::ResetFormatWarnings();
    const std::vector<Case> cases = {
        {"{2}", {1, 2}, "{2}"},           // no such argument
        {"{0}", {}, "{0}"},               // no arguments at all
        {"{x}", {1}, "{x}"},              // not an index
        {"{}", {1}, "{}"},                // empty
        {"{ 0}", {1}, "{ 0}"},            // spaces are not allowed
        {"{0,5}", {1}, "{0,5}"},          // alignment is not supported
        {"{0:}", {1}, "{0:}"},            // empty format
        {"{0:X2}", {255}, "{0:X2}"},      // unsupported format
        {"{0:#.##}", {1.5}, "{0:#.##}"},  // unsupported custom format
        {"{0:0.}", {1.5}, "{0:0.}"},      // point without decimals
        {"{0:D2}", {2.5}, "{0:D2}"},      // D takes integers only
        {"{0:D100}", {1}, "{0:D100}"},    // digit count too large
        {"{0:F999999999}", {1.0}, "{0:F999999999}"},
        {"{9999999999}", {1}, "{9999999999}"},  // index too large
        {"Version {[VERSION]}", {}, "Version {[VERSION]}"},
        {"open { {0}", {1}, "open { 1"},  // stray opening brace
        {"trailing {", {}, "trailing {"},
        {"a } b {0}", {1}, "a } b 1"},  // stray closing brace
    };
    Platform::Log::Capture capture;
    for (const Case& c : cases) {
        EXPECT_EQ(FormatList(c.pattern, c.args), c.expected) << "pattern \"" << c.pattern << "\"";
    }
    EXPECT_EQ(capture.Count(Severity::Warning), cases.size());
    EXPECT_TRUE(capture.Contains("{0:X2}"));

    // The same problems again: no new lines.
    capture.Clear();
    for (const Case& c : cases) {
        FormatList(c.pattern, c.args);
    }
    EXPECT_EQ(capture.Count(Severity::Warning), 0u);
}

}  // namespace
