// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/localization/Format.hpp"

namespace {

using Platform::Localization::Format;
using Platform::Localization::FormatArg;
using Platform::Localization::FormatList;
using Severity = Platform::Log::Severity;

// Checks one pattern through the variadic form and through a list built at run time.
struct Checker {
    int count = 0;
    template <class... Args>
    void operator()(const std::string& expected, const char* pattern, const Args&... args) {
        ++count;
        EXPECT_EQ(Format(pattern, args...), expected) << "pattern \"" << pattern << "\"";
        const std::vector<FormatArg> list{FormatArg(args)...};
        EXPECT_EQ(FormatList(pattern, list), expected) << "pattern \"" << pattern << "\"";
    }
};

TEST(FormatTest, FormsTheTextsUse) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    Checker check;
    // Plain insertion.
    check("", "");
    check("no placeholders", "no placeholders", 1);
    check("42", "{0}", 42);
    check("12/30", "{0}/{1}", 12, 30);
    check("b before a", "{1} before {0}", "a", "b");
    check("77", "{0}{0}", 7);
    check("100%", "{0}%", 100);
    check("Twinstack Support", "{0} {1}", "Twinstack",
          std::string("Support"));  // a temporary lives through the call
    check("-5", "{0}", -5);
    check("-9223372036854775808", "{0}", std::numeric_limits<int64_t>::min());
    check("18446744073709551615", "{0}", std::numeric_limits<uint64_t>::max());
    check("-3", "{0}", static_cast<int8_t>(-3));
    // Floating values: shortest round-trip text.
    check("0.1", "{0}", 0.1);
    check("1.5", "{0}", 1.5f);
    check("0.1", "{0}", 0.1f);
    check("100", "{0}", 100.0);
    check("100000000000000", "{0}", 1e14);
    check("1E+15", "{0}", 1e15);
    check("1E+20", "{0}", 1e20);
    check("0.0001", "{0}", 0.0001);
    check("1E-05", "{0}", 0.00001);
    check("-2.5", "{0}", -2.5);
    check("0", "{0}", 0.0);
    check("NaN", "{0}", nan);
    check("-Infinity", "{0}", -infinity);
    // Zero padding to the count of zeros.
    check("CHAPTER_01", "CHAPTER_{0:00}", 1);
    check("CHAPTER_12", "CHAPTER_{0:00}", 12);
    check("CHAPTER_123", "CHAPTER_{0:00}", 123);
    check("007", "{0:000}", 7);
    check("0", "{0:0}", 0);
    check("-05", "{0:00}", -5);
    check("03", "{0:00}", 2.5);
    check("-03", "{0:00}", -2.5);
    check("00", "{0:00}", -0.4);
    // Integers padded to a digit count.
    check("03:09", "{0:D2}:{1:D2}", 3, 9);
    check("01:00:59", "{0:D2}:{1:D2}:{2:D2}", 1, 0, 59);
    check("125", "{0:D2}", 125);
    check("-07", "{0:D2}", -7);
    check("005", "{0:d3}", 5u);
    check("0", "{0:D}", 0);
    // Fixed decimals, rounded half away from zero on the exact value.
    check("2.3", "{0:0.0}", 2.25);
    check("2.0", "{0:0.0}", 2.0);
    check("3.0", "{0:0.0}", 3);
    check("03.14", "{0:00.00}", 3.14159);
    check("0.3", "{0:F1}", 0.25);
    check("0.1", "{0:F1}", 0.15);  // 0.15 is stored just below 0.15
    check("1.00", "{0:F2}", 1.005);
    check("0.13", "{0:F2}", 0.125f);
    check("10.0", "{0:F1}", 9.96);
    check("-1", "{0:F0}", -0.5);
    check("0.33", "{0:F}", 1.0 / 3.0);
    check("0.0", "{0:F1}", -0.01);
    check("12.000", "{0:F3}", 12);
    check("Infinity", "{0:F1}", infinity);
    check("1180591620717411303424.00", "{0:F2}", 1180591620717411303424.0);  // 2^70
    // Literal braces.
    check("{0}", "{{0}}", 5);
    check("{5}", "{{{0}}}", 5);
    check("}", "}}");
    // A format on a string is ignored.
    check("ab", "{0:D2}", "ab");
}

TEST(FormatTest, AcceptsTheUsualArgumentTypes) {
    EXPECT_EQ(Format("{0} {1} {2}", 1, 2.5, "three"), "1 2.5 three");
    EXPECT_EQ(Format("{0:D2}", static_cast<unsigned short>(4)), "04");
    const std::string text = "x";
    EXPECT_EQ(Format("[{0}]", text), "[x]");
    EXPECT_EQ(Format("{0}", std::string_view("view")), "view");
}

TEST(FormatTest, BadPlaceholdersStayAsTheyAreAndAreLoggedOnce) {
    Platform::Localization::Detail::ResetFormatWarnings();
    Platform::Log::Capture capture;
    Checker check;
    check("{2}", "{2}", 1, 2);           // no such argument
    check("{0}", "{0}");                 // no arguments at all
    check("{x}", "{x}", 1);              // not an index
    check("{}", "{}", 1);                // empty
    check("{ 0}", "{ 0}", 1);            // spaces are not allowed
    check("{0,5}", "{0,5}", 1);          // alignment is not supported
    check("{0:}", "{0:}", 1);            // empty format
    check("{0:X2}", "{0:X2}", 255);      // unsupported format
    check("{0:#.##}", "{0:#.##}", 1.5);  // unsupported custom format
    check("{0:0.}", "{0:0.}", 1.5);      // point without decimals
    check("{0:D2}", "{0:D2}", 2.5);      // D takes integers only
    check("{0:D100}", "{0:D100}", 1);    // digit count too large
    check("{0:F999999999}", "{0:F999999999}", 1.0);
    check("{9999999999}", "{9999999999}", 1);  // index too large
    check("Version {[VERSION]}", "Version {[VERSION]}");
    check("open { 1", "open { {0}", 1);  // stray opening brace
    check("trailing {", "trailing {");
    check("a } b 1", "a } b {0}", 1);  // stray closing brace
    // Each problem is logged once, though each pattern was formatted twice.
    EXPECT_EQ(capture.Count(Severity::Warning), static_cast<size_t>(check.count));
    EXPECT_TRUE(capture.Contains("{0:X2}"));

    // The same problems again: no new lines.
    capture.Clear();
    EXPECT_EQ(Format("{0:X2}", 255), "{0:X2}");
    EXPECT_EQ(capture.Count(Severity::Warning), 0u);
    // Another pattern with the same problem is logged on its own.
    EXPECT_EQ(Format("x{0:X2}", 255), "x{0:X2}");
    EXPECT_EQ(capture.Count(Severity::Warning), 1u);
}

// Tools format from worker threads; the once-only warnings are shared between them.
TEST(FormatTest, FormatsFromSeveralThreads) {
    Platform::Localization::Detail::ResetFormatWarnings();
    Platform::Log::Capture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                const std::string expected =
                    std::string("0").append(std::to_string(t)).append(" {1:Q}");
                EXPECT_EQ(Format("{0:D2} {1:Q}", t, i), expected);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(capture.Count(Severity::Warning), 1u);
}

}  // namespace
