// SPDX-License-Identifier: MIT
#include "platform/localization/LocalizationManager.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include "platform/core/Log.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LanguageFile.hpp"
#include "platform/resources/Resources.hpp"

namespace Platform::Localization {
namespace {

// The function is shared so that the snapshot in RaiseLanguageChanged copies pointers only, and so
// that a handler removing itself does not destroy the function that is still running.
struct Handler {
    LocalizationManager::HandlerToken token;
    std::shared_ptr<std::function<void()>> function;
};

struct State {
    bool initialized = false;
    std::vector<Language> languages;  // in list order: English first, then by code
    std::vector<LanguageInfo> infos;
    // Holds the default code even when no language is loaded; currentLanguage is null in that
    // case.
    std::string current{LocalizationManager::DefaultLanguage};
    // Looked up once per change rather than per translation; both point into languages.
    const Language* currentLanguage = nullptr;
    const Language* english = nullptr;

    LocalizationManager::LoadLanguage load;
    LocalizationManager::SaveLanguage save;
    std::optional<std::string> remembered;  // the in-memory store behind unset hooks
    LocalizationManager::SystemLocale systemLocale;
    LocalizationManager::SystemLocales systemLocales;

    std::vector<Handler> handlers;
    // Survives Initialize and is emptied by Reset, so a reload does not log the same missing term
    // again. std::less<> lets a string_view be looked up without building a string.
    std::set<std::string, std::less<>> warnedTerms;
};

State& S() {
    static State state;
    return state;
}

// Tokens are never reused, not even after Reset: a label that outlived a reset must not be
// able to remove a handler added later.
LocalizationManager::HandlerToken NextToken() {
    // Incremented before use, so the first token is 1 and 0 can stand for "not registered".
    static LocalizationManager::HandlerToken next = 0;
    return ++next;
}

// Changes ASCII letters only, whatever the C locale is; other bytes, such as those of UTF-8
// sequences, pass through unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// Lower case, '_' read as '-'.
std::string NormalizedTag(std::string_view code) {
    std::string out = Lower(code);
    std::replace(out.begin(), out.end(), '_', '-');
    return out;
}

// "pt_BR" becomes "pt-br" and then "pt". Without a '-' find returns npos and substr keeps the
// whole tag.
std::string PrimarySubtag(std::string_view tag) {
    const std::string normalized = NormalizedTag(tag);
    return normalized.substr(0, normalized.find('-'));
}

// Both sides are normalized, so "PT_br" finds "pt-BR". The result points into State::languages and
// must not be kept across a change to that vector.
const Language* FindLanguage(std::string_view code) {
    const std::string wanted = NormalizedTag(code);
    for (const Language& language : S().languages) {
        if (NormalizedTag(language.Code) == wanted) {
            return &language;
        }
    }
    return nullptr;
}

// The available language closest to a system language tag: the same tag, else the same
// primary language ("de-at" -> "de", "pt" -> "pt-br").
const Language* MatchSystemLanguage(const std::string& tag) {
    // An empty tag means the locale names no language; null lets ChooseLanguage go on to English.
    if (tag.empty()) {
        return nullptr;
    }
    if (const Language* exact = FindLanguage(tag)) {
        return exact;
    }
    const std::string primary = PrimarySubtag(tag);
    if (const Language* general = FindLanguage(primary)) {
        return general;
    }
    // List order decides between regional variants: with "pt-br" and "pt-pt" loaded, "pt-ao" gets
    // "pt-br", which sorts first.
    for (const Language& language : S().languages) {
        if (PrimarySubtag(language.Code) == primary) {
            return &language;
        }
    }
    return nullptr;
}

std::optional<std::string> LoadRemembered() {
    State& s = S();
    return s.load ? s.load() : s.remembered;
}

// Expects the code as spelled in the list; both callers pass Language::Code or a copy of it.
void Remember(const std::string& code) {
    State& s = S();
    if (s.save) {
        s.save(code);
    } else {
        s.remembered = code;
    }
}

// Rebuilds the list from nothing. A bad file is logged and skipped, so it cannot keep the other
// languages from loading. Both language pointers are left null for Initialize to set.
void LoadLanguages() {
    State& s = S();
    // Cleared before the vector, because they point at its elements.
    s.currentLanguage = nullptr;
    s.english = nullptr;
    s.languages.clear();
    s.infos.clear();
    const std::string folder(LocalizationManager::Folder);
    for (const std::string& name : Resources::ListFolder(folder, ".json")) {
        const std::string path = folder + "/" + name;
        const auto fail = [&](const std::string& problem) {
            Log::Write(Log::Severity::Error, "Localization: language file \"" +
                                                 Resources::FilePath(path, ".json") +
                                                 "\" skipped: " + problem);
        };
        const std::optional<std::string> bytes = Resources::ReadBytes(path, ".json");
        if (!bytes) {
            fail("cannot be read");
            continue;
        }
        std::string error;
        std::optional<Language> language = ParseLanguage(*bytes, error);
        if (!language) {
            fail(error);
            continue;
        }
        // An exact comparison, unlike FindLanguage: code "DE" in a file named "de" is rejected.
        if (language->Code != name) {
            fail("its code \"" + language->Code + "\" does not match the file name");
            continue;
        }
        // Names that differ as files can still normalize alike, such as "pt-br" and "pt_BR". The
        // one listed first stays; FindLanguage could never reach the second.
        if (FindLanguage(language->Code) != nullptr) {
            fail("language \"" + language->Code + "\" is already loaded");
            continue;
        }
        s.languages.push_back(std::move(*language));
    }
    const std::string english = NormalizedTag(LocalizationManager::DefaultLanguage);
    // English is recognized by its normalized code, the rest are ordered by their code as written:
    // "de", "en", "cs" becomes "en", "cs", "de". Sorting moves the elements, so no pointer into
    // the list may be taken before this.
    std::stable_sort(s.languages.begin(), s.languages.end(),
                     [&](const Language& a, const Language& b) {
                         const bool aEnglish = NormalizedTag(a.Code) == english;
                         const bool bEnglish = NormalizedTag(b.Code) == english;
                         if (aEnglish != bEnglish) {
                             return aEnglish;
                         }
                         return a.Code < b.Code;
                     });
    // Filled after the sort, so that one index means the same language in both vectors;
    // IndexOfLanguage relies on this.
    for (const Language& language : s.languages) {
        s.infos.push_back({language.Code, language.Name});
    }
    if (s.languages.empty()) {
        Log::Write(Log::Severity::Error, "Localization: no language files in \"" +
                                             Resources::FilePath(folder, "") + "\"");
    } else if (FindLanguage(LocalizationManager::DefaultLanguage) == nullptr) {
        Log::Write(Log::Severity::Error,
                   "Localization: no English texts; missing terms show their keys");
    }
}

// The locales to choose the language from, most wanted first: the list source's, else the
// single source's, else the environment's.
std::vector<std::string> PreferredLocales() {
    const State& s = S();
    if (s.systemLocales) {
        return s.systemLocales();
    }
    if (s.systemLocale) {
        return {s.systemLocale()};
    }
    return EnvironmentLocales();
}

// The remembered language while available; else (first start, or its file is gone) the system
// language, else English, else the first language there is. A new choice is remembered.
std::string ChooseLanguage() {
    State& s = S();
    if (const std::optional<std::string> saved = LoadRemembered()) {
        if (const Language* language = FindLanguage(*saved)) {
            return language->Code;
        }
        Log::Write(Log::Severity::Warning, "Localization: the remembered language \"" + *saved +
                                               "\" is not available; choosing again");
    }
    std::string chosen;
    for (const std::string& locale : PreferredLocales()) {
        if (const Language* system = MatchSystemLanguage(LanguageTagFromLocale(locale))) {
            chosen = system->Code;
            break;
        }
    }
    if (chosen.empty()) {
        if (const Language* english = FindLanguage(LocalizationManager::DefaultLanguage)) {
            chosen = english->Code;
        } else if (!s.languages.empty()) {
            chosen = s.languages.front().Code;
        } else {
            return std::string(LocalizationManager::DefaultLanguage);
        }
    }
    Remember(chosen);
    return chosen;
}

// Call this only once the current language and its pointers are settled, since handlers translate
// their terms again from here.
void RaiseLanguageChanged() {
    // A snapshot, so that handlers may add and remove handlers; each is checked again just
    // before it runs, so one removed by an earlier handler is skipped.
    const std::vector<Handler> snapshot = S().handlers;
    for (const Handler& handler : snapshot) {
        // Looked at afresh for each handler, as the one before may have changed the list. Entries
        // are matched by token because std::function objects cannot be compared with each other.
        const std::vector<Handler>& live = S().handlers;
        const bool registered = std::any_of(
            live.begin(), live.end(), [&](const Handler& h) { return h.token == handler.token; });
        if (registered) {
            (*handler.function)();
        }
    }
}

void EnsureInitialized() {
    if (!S().initialized) {
        LocalizationManager::Initialize();
    }
}

// Null stands for "no such language" and for "no usable text" alike, so Lookup can chain calls
// without testing its pointers.
const std::string* FindText(const Language* language, std::string_view term) {
    if (language == nullptr) {
        return nullptr;
    }
    const auto found = language->Terms.find(term);
    if (found == language->Terms.end() || found->second.empty()) {
        return nullptr;
    }
    return &found->second;
}

// If German has "APP_NAME" as "" and English has "Twinstack", the result is "Twinstack". The
// pointer leads into the loaded terms and is valid until the next load or Reset, so the callers
// copy the text at once.
const std::string* Lookup(std::string_view term) {
    EnsureInitialized();
    const State& s = S();
    if (const std::string* text = FindText(s.currentLanguage, term)) {
        return text;
    }
    return FindText(s.english, term);
}

}  // namespace

// Takes effect at the next load or save of the choice; a current language already settled stays
// until Initialize runs again.
void LocalizationManager::SetLanguageStore(LoadLanguage load, SaveLanguage save) {
    S().load = std::move(load);
    S().save = std::move(save);
}

std::string LocalizationManager::SystemLocaleName() {
    const std::vector<std::string> locales = PreferredLocales();
    return locales.empty() ? std::string() : locales.front();
}

void LocalizationManager::SetSystemLocaleSource(SystemLocale source) {
    S().systemLocale = std::move(source);
}

void LocalizationManager::SetSystemLocalesSource(SystemLocales source) {
    S().systemLocales = std::move(source);
}

void LocalizationManager::Initialize() {
    State& s = S();
    const bool wasInitialized = s.initialized;
    LoadLanguages();
    // The code is settled first and the pointers are looked up from it, after LoadLanguages has
    // finished moving elements.
    s.current = ChooseLanguage();
    s.currentLanguage = FindLanguage(s.current);
    s.english = FindLanguage(DefaultLanguage);
    s.initialized = true;
    // The first load raises nothing, because it usually happens inside a lookup. A new
    // LocalizedText adds its handler and then translates; if that starts the load, a notification
    // here would run its setter an extra time.
    if (wasInitialized) {
        RaiseLanguageChanged();
    }
}

bool LocalizationManager::IsInitialized() {
    return S().initialized;
}

const std::vector<LanguageInfo>& LocalizationManager::Languages() {
    EnsureInitialized();
    return S().infos;
}

int LocalizationManager::IndexOfLanguage(std::string_view code) {
    EnsureInitialized();
    const Language* language = FindLanguage(code);
    if (language == nullptr) {
        return -1;
    }
    // The vector is contiguous, so the pointer difference is the index, and infos has the same
    // order.
    return static_cast<int>(language - S().languages.data());
}

const std::string& LocalizationManager::CurrentLanguage() {
    EnsureInitialized();
    return S().current;
}

std::string LocalizationManager::CurrentLanguageName() {
    EnsureInitialized();
    const Language* language = S().currentLanguage;
    return language != nullptr ? language->Name : std::string();
}

bool LocalizationManager::SetCurrentLanguage(std::string_view code) {
    EnsureInitialized();
    const Language* language = FindLanguage(code);
    if (language == nullptr) {
        Log::Write(Log::Severity::Warning,
                   "Localization: language \"" + std::string(code) + "\" is not available");
        return false;
    }
    State& s = S();
    // Compares the list's spelling, so asking for "DE" while "de" is current succeeds without
    // saving or notifying.
    if (language->Code == s.current) {
        return true;
    }
    s.current = language->Code;
    s.currentLanguage = language;
    // Saved before the handlers run, so a handler that switches the language again has its choice
    // stored last.
    Remember(s.current);
    RaiseLanguageChanged();
    return true;
}

// Returns a copy, which stays valid when the languages are loaded again.
std::string LocalizationManager::GetTranslation(std::string_view term) {
    if (const std::string* text = Lookup(term)) {
        return *text;
    }
    State& s = S();
    if (!s.warnedTerms.contains(term)) {
        s.warnedTerms.emplace(term);
        Log::Write(Log::Severity::Warning, "Localization: no translation for term \"" +
                                               std::string(term) + "\" (the key is shown)");
    }
    return std::string(term);
}

// On false, translation keeps whatever the caller had in it.
bool LocalizationManager::TryGetTranslation(std::string_view term, std::string& translation) {
    if (const std::string* text = Lookup(term)) {
        translation = *text;
        return true;
    }
    return false;
}

bool LocalizationManager::HasTerm(std::string_view term) {
    return Lookup(term) != nullptr;
}

LocalizationManager::HandlerToken LocalizationManager::AddLanguageChangedHandler(
    std::function<void()> handler) {
    const HandlerToken token = NextToken();
    S().handlers.push_back({token, std::make_shared<std::function<void()>>(std::move(handler))});
    return token;
}

// False for an unknown token or one already removed. Erasing keeps the order of the remaining
// handlers.
bool LocalizationManager::RemoveLanguageChangedHandler(HandlerToken token) {
    std::vector<Handler>& handlers = S().handlers;
    const auto found = std::find_if(handlers.begin(), handlers.end(),
                                    [&](const Handler& h) { return h.token == token; });
    if (found == handlers.end()) {
        return false;
    }
    handlers.erase(found);
    return true;
}

// Replacing the whole State covers every field in it, including ones added later. The token
// counter lives outside it and runs on.
void LocalizationManager::Reset() {
    S() = State();
    Detail::ResetFormatWarnings();
}

// Codeset and modifier are cut first: "sr_RS@latin" becomes "sr_RS" and then "sr-rs", and
// "C.UTF-8" is reduced to "C" and gives "".
std::string LanguageTagFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") {
        return std::string();
    }
    return NormalizedTag(name);
}

std::vector<std::string> EnvironmentLocales() {
    std::vector<std::string> locales;
    if (const char* language = std::getenv("LANGUAGE"); language != nullptr) {
        std::string_view rest = language;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            if (!entry.empty()) {
                locales.emplace_back(entry);
            }
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    if (std::string locale = EnvironmentLocale(); !locale.empty()) {
        locales.push_back(std::move(locale));
    }
    return locales;
}

// An empty variable counts as unset: with LC_ALL="" and LANG="de_DE.UTF-8" the result comes from
// LANG if LC_MESSAGES is unset too.
std::string EnvironmentLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return std::string();
}

// Only the primary subtag counts, so "ar-EG" and "AR_eg" are both right to left. The language need
// not be loaded.
bool IsRightToLeft(std::string_view code) {
    const std::string primary = PrimarySubtag(code);
    return primary == "ar" || primary == "he" || primary == "fa" || primary == "ur";
}

}  // namespace Platform::Localization
