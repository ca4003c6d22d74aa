// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LocalizationFixture.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizedText.hpp"

namespace LocalizationTests {
namespace {

using Platform::Localization::ApplyParameters;
using Platform::Localization::LocalizedText;

// Checks texts that keep themselves translated: a LocalizedText holds a term, looks it up through
// the manager and passes the result to a setter. It does so at creation and again on each language
// change, for as long as it exists. The fixture supplies an English and a German file that differ
// in every term, so a missed update shows up in the recorded texts. Tests then stress the
// subscription by destroying and moving texts, also in the middle of a notification, and by
// resetting the manager underneath them. Placeholder replacement is also tested alone, as a plain
// function.
class LocalizedTextTest : public LocalizationTest {
protected:
    void SetUp() override {
        // The base creates the content root and installs the hooks, so it has to run before any
        // file is written or the manager is initialized.
        LocalizationTest::SetUp();
        WriteLanguage("en", "English",
                      R"js("RESTART_LABEL": "Restart", "CHAPTER_03": "Chapter 3",
                           "VERSION_LABEL": "Version {[VERSION]} ({[BUILD]})")js");
        WriteLanguage("de", "Deutsch",
                      R"js("RESTART_LABEL": "Neustart", "CHAPTER_03": "Kapitel 3",
                           "VERSION_LABEL": "Version {[VERSION]} (Build {[BUILD]})")js");
        Manager::Initialize();
    }

    // A stand-in for a UI label: records every text it was given.
    struct Label {
        std::vector<std::string> texts;
        LocalizedText::Setter Setter() {
            // The setter keeps a pointer to this label. The label therefore has to outlive the
            // text that uses it and must not move; the tests declare it first for that reason.
            return [this](const std::string& text) {
                texts.push_back(text);
            };
        }
    };
};

TEST_F(LocalizedTextTest, LiveLabelsFollowTheLanguage) {
    Label restart;
    Label chapter;
    LocalizedText restartText("RESTART_LABEL", restart.Setter());
    // The format "00" pads 3 to two digits, which gives the term "CHAPTER_03".
    LocalizedText chapterText(Platform::Localization::Format("CHAPTER_{0:00}", 3),
                              chapter.Setter());
    // The constructor delivers the first text itself, without waiting for a language change.
    EXPECT_EQ(restart.texts, std::vector<std::string>{"Restart"});
    EXPECT_EQ(chapterText.Text(), "Chapter 3");

    ASSERT_TRUE(Manager::SetCurrentLanguage("de"));
    EXPECT_EQ(restart.texts, (std::vector<std::string>{"Restart", "Neustart"}));
    EXPECT_EQ(chapter.texts.back(), "Kapitel 3");

    // A new term is translated at once, in the current language.
    chapterText.SetTerm("RESTART_LABEL");
    EXPECT_EQ(chapter.texts.back(), "Neustart");
    EXPECT_EQ(chapterText.Term(), "RESTART_LABEL");

    // A destroyed label no longer hears about changes.
    {
        Label gone;
        LocalizedText goneText("RESTART_LABEL", gone.Setter());
    }
    // If goneText were still subscribed, this change would call a setter whose label no longer
    // exists.
    ASSERT_TRUE(Manager::SetCurrentLanguage("en"));
    EXPECT_EQ(restart.texts.back(), "Restart");
}

TEST_F(LocalizedTextTest, ParametersAreWrittenIntoTheTranslation) {
    Label label;
    LocalizedText version("VERSION_LABEL", label.Setter());
    // The first value is only stored, the second refreshes the label.
    version.SetParameter("VERSION", "0.1.0", false);
    // The single entry is the text delivered at creation.
    EXPECT_EQ(label.texts.size(), 1u);
    version.SetParameter("BUILD", "42");
    EXPECT_EQ(label.texts.size(), 2u);
    EXPECT_EQ(version.Text(), "Version 0.1.0 (42)");

    // Parameters survive a language change.
    ASSERT_TRUE(Manager::SetCurrentLanguage("de"));
    EXPECT_EQ(version.Text(), "Version 0.1.0 (Build 42)");

    // Clearing refreshes the text at once, and with no values left the placeholders show again.
    version.ClearParameters();
    EXPECT_EQ(version.Text(), "Version {[VERSION]} (Build {[BUILD]})");
}

TEST(ApplyParametersTest, FillsKnownPlaceholdersOnly) {
    const std::map<std::string, std::string> parameters = {
        {"VERSION", "1.2"}, {"BUILD", "7"}, {"EVIL", "{[VERSION]}"}, {"EMPTY", ""}};
    struct Case {
        const char* text;
        const char* expected;
    };
    // An unknown name stays visible, while a known name with an empty value disappears. In
    // "{[A{[BUILD]}" the inner opening starts a new placeholder, so "{[A" remains as plain text
    // and "7" follows. An opening without its end is copied unchanged.
    const Case cases[] = {
        {"{[VERSION]}/{[BUILD]}", "1.2/7"},
        {"{[VERSION]}{[VERSION]}", "1.21.2"},
        {"{[UNKNOWN]} {[BUILD]}", "{[UNKNOWN]} 7"},
        {"{[A{[BUILD]}", "{[A7"},
        {"{[EVIL]}", "{[VERSION]}"},  // values are not expanded again
        {"[{[EMPTY]}]", "[]"},
        {"{[BUILD", "{[BUILD"},
        {"{0} {[BUILD]}", "{0} 7"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplyParameters(c.text, parameters), c.expected) << c.text;
    }
    EXPECT_EQ(ApplyParameters("{[VERSION]}", {}), "{[VERSION]}");
}

TEST_F(LocalizedTextTest, LabelsMayBeDestroyedDuringTheNotification) {
    // Subscribed in this order: a label whose setter destroys itself and the next label, the
    // next label, and a last one.
    std::unique_ptr<LocalizedText> selfText;
    std::unique_ptr<LocalizedText> victimText;
    int selfCalls = 0;
    // The setter already runs during construction, with "Restart", before selfText has been
    // assigned. Acting on "Neustart" alone delays the destruction until the language change, when
    // both pointers are filled.
    selfText = std::make_unique<LocalizedText>("RESTART_LABEL", [&](const std::string& text) {
        ++selfCalls;
        if (text == "Neustart") {
            selfText.reset();
            victimText.reset();
        }
    });
    Label victim;
    Label last;
    // Registered after the first text, so the notification has yet to reach it when it is
    // destroyed. Its label must keep just the text from creation.
    victimText = std::make_unique<LocalizedText>("RESTART_LABEL", victim.Setter());
    LocalizedText lastText("RESTART_LABEL", last.Setter());

    ASSERT_TRUE(Manager::SetCurrentLanguage("de"));
    EXPECT_EQ(selfText, nullptr);
    EXPECT_EQ(victimText, nullptr);
    EXPECT_EQ(selfCalls, 2);  // at creation and at the change
    EXPECT_EQ(victim.texts, std::vector<std::string>{"Restart"});
    EXPECT_EQ(last.texts, (std::vector<std::string>{"Restart", "Neustart"}));
}

TEST_F(LocalizedTextTest, MovedTextsKeepFollowingTheLanguage) {
    Label label;
    LocalizedText original("RESTART_LABEL", label.Setter());
    LocalizedText moved(std::move(original));
    EXPECT_EQ(moved.Text(), "Restart");
    EXPECT_EQ(original.Term(), "");  // NOLINT(bugprone-use-after-move): moved-from is empty

    std::vector<LocalizedText> texts;
    texts.push_back(std::move(moved));
    // Growing the vector moves the elements to new memory, so the subscription has to follow the
    // object and must not hold its old address.
    for (int i = 0; i < 8; ++i) {
        texts.emplace_back("CHAPTER_03");  // forces the vector to move its elements
    }
    label.texts.clear();
    ASSERT_TRUE(Manager::SetCurrentLanguage("de"));
    // Exactly one entry: a lost subscription would leave none, and one left behind by a move could
    // add a second.
    EXPECT_EQ(label.texts, std::vector<std::string>{"Neustart"});
    EXPECT_EQ(texts.back().Text(), "Kapitel 3");

    // Move assignment drops the target's own subscription.
    Label replaced;
    LocalizedText target("CHAPTER_03", replaced.Setter());
    // The first element is the text that began as "original", so target now serves "label" and no
    // longer "replaced".
    target = std::move(texts.front());
    replaced.texts.clear();
    label.texts.clear();
    ASSERT_TRUE(Manager::SetCurrentLanguage("en"));
    EXPECT_TRUE(replaced.texts.empty());
    EXPECT_EQ(label.texts, std::vector<std::string>{"Restart"});

    // A moved-from text can be used again.
    original.SetTerm("CHAPTER_03");
    EXPECT_EQ(original.Text(), "Chapter 3");
}

TEST_F(LocalizedTextTest, ALabelOutlivingAResetIsHarmless) {
    Label label;
    // Held by pointer so that the test can destroy the text after the reset, while a newer handler
    // is registered.
    auto text = std::make_unique<LocalizedText>("RESTART_LABEL", label.Setter());
    Manager::Reset();
    // Reset dropped the fixture's locale source. An English locale makes the switch to German
    // below a real change, which is what the handler counts.
    Manager::SetSystemLocaleSource([] { return std::string("en_GB"); });
    int raised = 0;
    const auto token = Manager::AddLanguageChangedHandler([&] { ++raised; });
    text.reset();  // its old token must not remove the new handler
    ASSERT_TRUE(Manager::SetCurrentLanguage("de"));
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(Manager::RemoveLanguageChangedHandler(token));
}

}  // namespace
}  // namespace LocalizationTests
