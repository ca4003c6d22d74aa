// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The localization store: the languages found in content/Localization, the current language and
// term translation.
//
// Languages are listed English first, then by code. The current language is chosen once, at the
// first start, from the system language (when the game has it, else English) and remembered
// through the language store hooks; later starts use the remembered one while it is available.
//
// Translation looks the term up in the current language, then in English; a term found in
// neither translates to its own key (GetTranslation, logged once per key) or to nothing
// (TryGetTranslation, which callers use when absence is an answer, such as the last tutorial
// step). An empty text counts as not translated.
//
// The store loads itself on first use; Initialize loads it again (after the content root or the
// hooks changed). Main thread only.
namespace Platform::Localization {

struct LanguageInfo {
    std::string Code;  // "en", "de"
    std::string Name;  // as shown to the player: "English", "Deutsch"
};

class LocalizationManager {
public:
    using HandlerToken = std::uint64_t;
    using LoadLanguage = std::function<std::optional<std::string>()>;
    using SaveLanguage = std::function<void(const std::string&)>;
    using SystemLocale = std::function<std::string()>;
    using SystemLocales = std::function<std::vector<std::string>()>;

    static constexpr std::string_view DefaultLanguage = "en";
    static constexpr std::string_view Folder = "Localization";

    // Where the chosen language is remembered. Unset hooks (the default) keep it in memory.
    static void SetLanguageStore(LoadLanguage load, SaveLanguage save);
    // Where the system language comes from: a locale name such as "de_DE.UTF-8". The default
    // reads LC_ALL, LC_MESSAGES and LANG.
    static void SetSystemLocaleSource(SystemLocale source);
    // Where the languages the user prefers come from, most wanted first (a phone's list, or
    // LANGUAGE's); the first the game has is chosen. Set, it is asked before the single-locale
    // source; the default is EnvironmentLocales().
    static void SetSystemLocalesSource(SystemLocales source);
    // The system's locale as the source (or, without one, the environment) reports it: the
    // first of the preferred ones.
    static std::string SystemLocaleName();

    // (Re)loads the languages and settles the current language; live labels are re-translated.
    static void Initialize();
    static bool IsInitialized();

    // Valid until the next Initialize or Reset.
    static const std::vector<LanguageInfo>& Languages();
    // Position of the language in Languages(), or -1.
    static int IndexOfLanguage(std::string_view code);

    static const std::string& CurrentLanguage();
    // Display name of the current language ("" when no language is loaded at all).
    static std::string CurrentLanguageName();
    // Makes an available language current, remembers it and raises the language-changed
    // notification (not when it already was current). False, and nothing changes, for a
    // language the store does not have.
    static bool SetCurrentLanguage(std::string_view code);

    static std::string GetTranslation(std::string_view term);
    static bool TryGetTranslation(std::string_view term, std::string& translation);
    // True when TryGetTranslation would find the term.
    static bool HasTerm(std::string_view term);

    // Language-changed notification. Handlers run in the order they were added; one may remove
    // itself or others while it runs (a removed handler that has not run yet is skipped).
    // Handlers added during a notification first run at the next one.
    static HandlerToken AddLanguageChangedHandler(std::function<void()> handler);
    static bool RemoveLanguageChangedHandler(HandlerToken token);

    // Back to the state before the first use: no languages, default hooks, no handlers, no
    // remembered language, no logged warnings (tests).
    static void Reset();
};

// "de_DE.UTF-8" -> "de-de", "pt_BR" -> "pt-br", "C", "POSIX" or "" -> "".
std::string LanguageTagFromLocale(std::string_view locale);

// The locale of the process environment: the first non-empty of LC_ALL, LC_MESSAGES, LANG.
std::string EnvironmentLocale();
// The languages the environment asks for, most wanted first: LANGUAGE's colon-separated
// entries (as gettext reads them), then EnvironmentLocale().
std::vector<std::string> EnvironmentLocales();

// Whether a language is written right to left (Arabic, Hebrew, Persian, Urdu).
bool IsRightToLeft(std::string_view code);

}  // namespace Platform::Localization
