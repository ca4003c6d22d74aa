// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "LocalizationFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/localization/LanguageFile.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/resources/Resources.hpp"

namespace LocalizationTests {
namespace {

using Platform::Localization::LanguageInfo;
using Severity = Platform::Log::Severity;

// Runs the static language manager against small JSON files written by the fixture, and checks
// which language it picks, how it looks up terms and whom it notifies. The manager loads on first
// use or on Initialize, takes a remembered language if its file still loads, and otherwise goes by
// the system locale. Its state is shared by the whole process, so tests that need a fresh start
// call Reset and then install again the hooks they rely on. Later tests cover the locale helpers
// on their own and the languages the game ships. This helper reduces the language list to its
// codes, so that order and content can be compared in one step.
std::vector<std::string> Codes() {
    std::vector<std::string> codes;
    for (const LanguageInfo& language : Platform::Localization::LocalizationManager::Languages()) {
        codes.push_back(language.Code);
    }
    return codes;
}

TEST_F(LocalizationTest, ListsEnglishFirstThenByCodeWithDisplayNames) {
    WriteThreeLanguages();
    WriteLanguage("ar", "العربية", R"("APP_NAME": "Twinstack")");
    Manager::Initialize();

    // Plain sorting would put "ar" before "en"; English is pulled to the front and the rest follow
    // by code. The index checks below rely on this order.
    EXPECT_EQ(Codes(), (std::vector<std::string>{"en", "ar", "de", "fr"}));
    EXPECT_EQ(Manager::Languages()[3].Name, "Français");
    EXPECT_EQ(Manager::IndexOfLanguage("de"), 2);
    // Codes are matched without regard to case.
    EXPECT_EQ(Manager::IndexOfLanguage("DE"), 2);
    EXPECT_EQ(Manager::IndexOfLanguage("it"), -1);
}

TEST_F(LocalizationTest, TranslationFallsBackToEnglishThenToTheKey) {
    WriteThreeLanguages();
    systemLocale = "de_DE.UTF-8";
    // No Initialize is needed: asking for the current language loads the files and makes the
    // choice. Loading here also keeps messages from that step out of the capture below.
    ASSERT_EQ(Manager::CurrentLanguage(), "de");

    Platform::Log::Capture capture;
    EXPECT_EQ(Manager::GetTranslation("RESTART_LABEL"), "Neustart");
    EXPECT_EQ(Manager::GetTranslation("ONLY_GERMAN"), "Nur Deutsch");
    EXPECT_EQ(Manager::GetTranslation("ONLY_ENGLISH"), "English only");
    // An empty text is an untranslated one.
    EXPECT_EQ(Manager::GetTranslation("EMPTY_ELSEWHERE"), "Filled");
    EXPECT_EQ(Manager::GetTranslation("NO_SUCH_TERM"), "NO_SUCH_TERM");
    // Asked twice on purpose: the warning is given once per missing term, so the count below stays
    // at 1.
    EXPECT_EQ(Manager::GetTranslation("NO_SUCH_TERM"), "NO_SUCH_TERM");
    EXPECT_EQ(capture.Count(Severity::Warning), 1u);
    EXPECT_TRUE(capture.Contains("NO_SUCH_TERM"));

    // The fallback is English only, never another language.
    ASSERT_TRUE(Manager::SetCurrentLanguage("fr"));
    EXPECT_EQ(Manager::GetTranslation("RESTART_LABEL"), "Recommencer");
    EXPECT_EQ(Manager::GetTranslation("APP_NAME"), "Twinstack");
    // The same key gave "Nur Deutsch" while German was current, so this shows that nothing of the
    // earlier language lingers after the switch.
    EXPECT_EQ(Manager::GetTranslation("ONLY_GERMAN"), "ONLY_GERMAN");

    // TryGetTranslation answers absence without a fallback to the key and without a warning.
    capture.Clear();
    // A preset value shows that a failed lookup leaves the output string alone.
    std::string text = "unchanged";
    EXPECT_FALSE(Manager::TryGetTranslation("TUTORIAL_STEP_4", text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(Manager::TryGetTranslation("ONLY_ENGLISH", text));
    EXPECT_EQ(text, "English only");
    EXPECT_TRUE(Manager::HasTerm("APP_NAME"));
    // HasTerm follows the same rule as the lookup: the current language or English has to contain
    // the term. A term known only to German does not count while French is current.
    EXPECT_FALSE(Manager::HasTerm("ONLY_GERMAN"));
    EXPECT_EQ(capture.Count(Severity::Warning), 0u);
}

TEST_F(LocalizationTest, FirstStartTakesTheSystemLanguageWhenAvailable) {
    struct Case {
        const char* locale;
        const char* expected;
    };
    // The region, codeset and modifier do not prevent a match: "fr_CA.UTF-8@euro" leads to "fr".
    // Japanese has no file here, and "C", "POSIX" and the empty name carry no language, so these
    // four kinds fall back to English.
    const Case cases[] = {
        {"de_DE.UTF-8", "de"}, {"fr", "fr"},      {"de_AT", "de"}, {"fr_CA.UTF-8@euro", "fr"},
        {"ja_JP.UTF-8", "en"}, {"C.UTF-8", "en"}, {"POSIX", "en"}, {"", "en"},
        {"EN_gb", "en"},
    };
    WriteThreeLanguages();
    for (const Case& c : cases) {
        // Reset drops both hooks, so each round installs them again. The remembered code has to be
        // cleared as well, or the choice of the previous round would win over the new locale.
        Manager::Reset();
        stored.reset();
        saves.clear();
        systemLocale = c.locale;
        Manager::SetSystemLocaleSource([this] { return systemLocale; });
        Manager::SetLanguageStore([this] { return stored; },
                                  [this](const std::string& code) {
                                      stored = code;
                                      saves.push_back(code);
                                  });
        Manager::Initialize();
        EXPECT_EQ(Manager::CurrentLanguage(), c.expected) << "locale \"" << c.locale << "\"";
        // The choice is remembered once, at once.
        EXPECT_EQ(saves, std::vector<std::string>{c.expected}) << "locale \"" << c.locale << "\"";
    }
}

TEST_F(LocalizationTest, TheRememberedLanguageWinsLater) {
    WriteThreeLanguages();
    systemLocale = "de_DE.UTF-8";
    stored = "fr";
    Manager::Initialize();
    EXPECT_EQ(Manager::CurrentLanguage(), "fr");
    // A remembered language that still loads is taken as it is and not saved a second time.
    EXPECT_TRUE(saves.empty());

    // A player's choice survives a restart even when the system language differs.
    ASSERT_TRUE(Manager::SetCurrentLanguage("en"));
    EXPECT_EQ(stored, "en");
    // Initialize asks the store again. The system locale is still German, so getting English
    // proves that the stored choice takes precedence.
    Manager::Initialize();
    EXPECT_EQ(Manager::CurrentLanguage(), "en");

    // A remembered language whose file is gone: chosen again from the system, and remembered.
    stored = "it";
    // Clears the save of "en" made above, so that the list below holds just the replacement
    // choice.
    saves.clear();
    Manager::Initialize();
    EXPECT_EQ(Manager::CurrentLanguage(), "de");
    EXPECT_EQ(saves, std::vector<std::string>{"de"});
}

TEST_F(LocalizationTest, WithoutHooksTheChoiceIsRememberedInMemory) {
    WriteThreeLanguages();
    // Removes the hooks installed by SetUp. Only the locale source is put back, which leaves the
    // manager without a language store.
    Manager::Reset();
    Manager::SetSystemLocaleSource([] { return std::string("fr_FR"); });
    EXPECT_EQ(Manager::CurrentLanguage(), "fr");
    ASSERT_TRUE(Manager::SetCurrentLanguage("de"));
    // Loading again would give French if the locale decided, so German here comes from the choice
    // kept in memory.
    Manager::Initialize();
    EXPECT_EQ(Manager::CurrentLanguage(), "de");
    // Reset forgets it.
    Manager::Reset();
    Manager::SetSystemLocaleSource([] { return std::string("fr_FR"); });
    EXPECT_EQ(Manager::CurrentLanguage(), "fr");
}

TEST_F(LocalizationTest, SetCurrentLanguageNotifiesOnlyOnAChange) {
    WriteThreeLanguages();
    Manager::Initialize();
    int raised = 0;
    // Added after Initialize, so the first choice of a language is not counted.
    Manager::AddLanguageChangedHandler([&] { ++raised; });

    // Choosing the language that is already current succeeds, but raises nothing and saves
    // nothing.
    EXPECT_TRUE(Manager::SetCurrentLanguage("en"));
    EXPECT_EQ(raised, 0);
    // The code is accepted in any case, and the manager reports it in the spelling of the language
    // file.
    EXPECT_TRUE(Manager::SetCurrentLanguage("DE"));
    EXPECT_EQ(Manager::CurrentLanguage(), "de");
    EXPECT_EQ(Manager::CurrentLanguageName(), "Deutsch");
    EXPECT_EQ(raised, 1);

    Platform::Log::Capture capture;
    // An unknown code is refused with one warning, and the current language stays in place.
    EXPECT_FALSE(Manager::SetCurrentLanguage("it"));
    EXPECT_EQ(Manager::CurrentLanguage(), "de");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(capture.Count(Severity::Warning), 1u);
    // "en" was saved by the first choice in Initialize and "de" by the switch. Neither the
    // repeated "en" nor the refused "it" adds an entry.
    EXPECT_EQ(saves, (std::vector<std::string>{"en", "de"}));
}

TEST_F(LocalizationTest, HandlersMayRemoveThemselvesAndOthersDuringTheNotification) {
    WriteThreeLanguages();
    Manager::Initialize();
    std::vector<std::string> calls;
    // The tokens are declared ahead of the handlers because the lambdas capture them by reference
    // and read them when they run, after registration has filled them in. Zero stands for no
    // handler, which the last check of this test confirms.
    Manager::HandlerToken self = 0;
    Manager::HandlerToken victim = 0;
    Manager::HandlerToken late = 0;
    self = Manager::AddLanguageChangedHandler([&] {
        calls.push_back("self");
        EXPECT_TRUE(Manager::RemoveLanguageChangedHandler(self));
    });
    Manager::AddLanguageChangedHandler([&] {
        calls.push_back("remover");
        Manager::RemoveLanguageChangedHandler(victim);
        // Adds the late handler once only. Without this guard the second change would register
        // another one.
        if (late == 0) {
            late = Manager::AddLanguageChangedHandler([&] { calls.push_back("late"); });
        }
    });
    victim = Manager::AddLanguageChangedHandler([&] { calls.push_back("victim"); });
    Manager::AddLanguageChangedHandler([&] { calls.push_back("last"); });

    ASSERT_TRUE(Manager::SetCurrentLanguage("de"));
    // The removed handler is skipped; the one added during the notification waits for the next.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "remover", "last"}));

    // In the second round "self" and "victim" are gone, and removing the victim again has no
    // effect. "late" now takes its turn, after the handlers registered before it.
    calls.clear();
    ASSERT_TRUE(Manager::SetCurrentLanguage("fr"));
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "last", "late"}));

    // Removing a handler twice, or passing zero, returns false and does nothing else.
    EXPECT_FALSE(Manager::RemoveLanguageChangedHandler(self));
    EXPECT_FALSE(Manager::RemoveLanguageChangedHandler(0));
}

TEST_F(LocalizationTest, AMalformedLanguageFileIsSkippedWithOneError) {
    struct Case {
        const char* what;
        std::string json;
    };
    // Each entry breaks a single rule of the file format. One bad term is enough to reject the
    // file: {"A": "a", "B": 2} does not load with just "A".
    const std::vector<Case> cases = {
        {"not JSON", R"({"code": "de", "name": )"},
        {"not an object", R"(["de", "Deutsch"])"},
        {"no code", R"({"name": "Deutsch", "terms": {}})"},
        {"code of another file", R"({"code": "fr", "name": "Deutsch", "terms": {}})"},
        {"empty name", R"({"code": "de", "name": "", "terms": {}})"},
        {"name not text", R"({"code": "de", "name": 7, "terms": {}})"},
        {"no terms", R"({"code": "de", "name": "Deutsch"})"},
        {"terms not an object", R"({"code": "de", "name": "Deutsch", "terms": ["a"]})"},
        {"a term not text", R"({"code": "de", "name": "Deutsch", "terms": {"A": "a", "B": 2}})"},
        {"an empty term key", R"({"code": "de", "name": "Deutsch", "terms": {"": "a"}})"},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        WriteLanguage("en", "English", R"("APP_NAME": "Twinstack")");
        WriteLanguage("de", c.json);
        // Forces a new load for every case. The language store is not installed again, so no
        // remembered code can influence the choice.
        Manager::Reset();
        systemLocale = "de_DE";
        Manager::SetSystemLocaleSource([this] { return systemLocale; });
        // Opened before Initialize, because the error is logged while the files load. Each round
        // has its own capture, so the count starts at zero.
        Platform::Log::Capture capture;
        Manager::Initialize();
        // The locale asks for German, so both the list and the current language would differ if
        // the broken file had been accepted.
        EXPECT_EQ(Codes(), std::vector<std::string>{"en"}) << c.what;
        EXPECT_EQ(Manager::CurrentLanguage(), "en") << c.what;
        EXPECT_EQ(capture.Count(Severity::Error), 1u) << c.what;
        EXPECT_TRUE(capture.Contains("de.json")) << c.what;
        EXPECT_EQ(Manager::GetTranslation("APP_NAME"), "Twinstack") << c.what;
    }
}

TEST_F(LocalizationTest, WithoutEnglishMissingTermsShowTheirKeys) {
    WriteLanguage("de", "Deutsch", R"("RESTART_LABEL": "Neustart")");
    Platform::Log::Capture capture;
    Manager::Initialize();
    // A missing English file is reported as an error although another language loaded.
    EXPECT_EQ(capture.Count(Severity::Error), 1u);
    // The system locale asks for English. With no such file, the manager settles on a language
    // that does exist.
    EXPECT_EQ(Manager::CurrentLanguage(), "de");
    EXPECT_EQ(Manager::GetTranslation("RESTART_LABEL"), "Neustart");
    EXPECT_EQ(Manager::GetTranslation("APP_NAME"), "APP_NAME");
}

TEST_F(LocalizationTest, WithoutAnyLanguageEveryTermShowsItsKey) {
    Platform::Log::Capture capture;
    // Asking for the list triggers the load, so the capture must already be open. The empty folder
    // yields one error.
    EXPECT_TRUE(Manager::Languages().empty());
    EXPECT_EQ(capture.Count(Severity::Error), 1u);
    // English is still named as the current language even though it has no file, hence the empty
    // display name.
    EXPECT_EQ(Manager::CurrentLanguage(), "en");
    EXPECT_EQ(Manager::CurrentLanguageName(), "");
    EXPECT_EQ(Manager::GetTranslation("APP_NAME"), "APP_NAME");
    // Setting a language requires a loaded file, so this fails even for the code that is reported
    // as current.
    EXPECT_FALSE(Manager::SetCurrentLanguage("en"));
}

TEST_F(LocalizationTest, InitializeAgainReloadsTheContentAndNotifies) {
    WriteLanguage("en", "English", R"("APP_NAME": "Twinstack")");
    // Loads the first version of the content, so that the later Initialize is a reload and not the
    // first load.
    EXPECT_EQ(Codes(), std::vector<std::string>{"en"});
    int raised = 0;
    Manager::AddLanguageChangedHandler([&] { ++raised; });

    WriteLanguage("en", "English", R"("APP_NAME": "Twinstack 2")");
    WriteLanguage("de", "Deutsch", R"("APP_NAME": "Zwillingsstapel")");
    // A reload keeps the registered handlers and notifies them once, although the current language
    // is still English: its texts may have changed.
    Manager::Initialize();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"en", "de"}));
    EXPECT_EQ(Manager::GetTranslation("APP_NAME"), "Twinstack 2");
    EXPECT_EQ(raised, 1);
}

TEST(LocaleTest, LanguageTagsFromLocaleNames) {
    using Platform::Localization::LanguageTagFromLocale;
    // The tag is in lower case with a hyphen before the region. Everything from the dot or the at
    // sign is cut off, so "sr_RS@latin" becomes "sr-rs".
    EXPECT_EQ(LanguageTagFromLocale("de_DE.UTF-8"), "de-de");
    EXPECT_EQ(LanguageTagFromLocale("pt_BR"), "pt-br");
    EXPECT_EQ(LanguageTagFromLocale("sr_RS@latin"), "sr-rs");
    EXPECT_EQ(LanguageTagFromLocale("fr"), "fr");
    // "C" and "POSIX" name no language. They give an empty tag, with or without a codeset.
    EXPECT_EQ(LanguageTagFromLocale("C"), "");
    EXPECT_EQ(LanguageTagFromLocale("C.UTF-8"), "");
    EXPECT_EQ(LanguageTagFromLocale("POSIX"), "");
    EXPECT_EQ(LanguageTagFromLocale(""), "");
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // Saves the values first and then unsets the variables, so the test starts without any locale
    // from the machine it runs on.
    ScopedEnvironment() {
        for (const char* name : Names) {
            const char* value = ::getenv(name);
            // An unset variable is kept as nullopt and an empty one as an empty string, since the
            // two must be restored differently.
            _saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        for (size_t i = 0; i < std::size(Names); ++i) {
            if (_saved[i]) {
                ::setenv(Names[i], _saved[i]->c_str(), 1);
            } else {
                ::unsetenv(Names[i]);
            }
        }
    }
    // A copy would write the old values back a second time when it is destroyed.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    static constexpr const char* Names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

private:
    // Holds one entry for each of Names, in the same order; the destructor pairs them by index.
    std::vector<std::optional<std::string>> _saved;
};

TEST(LocaleTest, EnvironmentLocaleFollowsTheUsualPrecedence) {
    using Platform::Localization::EnvironmentLocale;
    ScopedEnvironment environment;
    // No variable is set, which gives an empty name and not a default such as "C".
    EXPECT_EQ(EnvironmentLocale(), "");
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(EnvironmentLocale(), "fr_FR.UTF-8");
    ::setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
    // LC_MESSAGES wins over LANG, and further down a filled LC_ALL wins over both.
    EXPECT_EQ(EnvironmentLocale(), "de_DE.UTF-8");
    ::setenv("LC_ALL", "", 1);  // set but empty: ignored
    EXPECT_EQ(EnvironmentLocale(), "de_DE.UTF-8");
    ::setenv("LC_ALL", "es_ES", 1);
    EXPECT_EQ(EnvironmentLocale(), "es_ES");
}

TEST(LocaleTest, RightToLeftLanguages) {
    using Platform::Localization::IsRightToLeft;
    // The language part decides, whatever the case, and both "-" and "_" may end it.
    for (const char* code : {"ar", "he", "fa", "ur", "AR", "ar-EG", "he_IL"}) {
        EXPECT_TRUE(IsRightToLeft(code)) << code;
    }
    // "arn" starts with "ar" but is a different language code, so comparing prefixes would be
    // wrong here.
    for (const char* code : {"en", "de", "ja", "", "arn", "fr-CA"}) {
        EXPECT_FALSE(IsRightToLeft(code)) << code;
    }
}

// The languages the game ships: each loads, English is first, and each has every English term.
TEST(ShippedLanguagesTest, LoadCleanlyAndCoverTheEnglishTerms) {
    using Manager = Platform::Localization::LocalizationManager;
    // Uses the content of the source tree in place of a temporary folder. No fixture is involved,
    // so the test has to reset the manager and the content root itself at the end.
    Platform::Resources::SetContentRoot(TS_SOURCE_CONTENT_DIR);
    Manager::Reset();
    Platform::Log::Capture capture;
    Manager::Initialize();
    ASSERT_FALSE(Manager::Languages().empty());
    EXPECT_EQ(Manager::Languages().front().Code, "en");
    EXPECT_EQ(capture.Count(Severity::Error), 0u);

    std::vector<Platform::Localization::Language> languages;
    for (const LanguageInfo& info : Manager::Languages()) {
        // Parses the files directly, because a lookup through the manager falls back to English
        // and would hide a missing term.
        const auto bytes =
            Platform::Resources::ReadBytes(std::string("Localization/") + info.Code, ".json");
        ASSERT_TRUE(bytes) << info.Code;
        std::string error;
        auto language = Platform::Localization::ParseLanguage(*bytes, error);
        ASSERT_TRUE(language) << info.Code << ": " << error;
        languages.push_back(std::move(*language));
    }
    for (const auto& language : languages) {
        // The first language is English, as checked above, so its terms are the reference. The
        // check goes one way: a language may have terms that English lacks.
        for (const auto& [term, text] : languages.front().Terms) {
            EXPECT_TRUE(language.Terms.contains(term)) << language.Code << " lacks " << term;
        }
    }
    std::string version;
    ASSERT_TRUE(Manager::TryGetTranslation("VERSION_LABEL", version));
    // Parameters are filled in by name, so both placeholders must be present in the text exactly
    // like this.
    EXPECT_NE(version.find("{[VERSION]}"), std::string::npos);
    EXPECT_NE(version.find("{[BUILD]}"), std::string::npos);

    Manager::Reset();
    Platform::Resources::SetContentRoot("");
}

}  // namespace
}  // namespace LocalizationTests
