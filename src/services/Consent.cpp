// SPDX-License-Identifier: MIT
#include "services/Consent.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "common/Constants.hpp"
#include "common/TsDebug.hpp"
#include "platform/core/Json.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/storage/Preferences.hpp"
#include "services/AppController.hpp"
#include "services/ConsentDialog.hpp"

namespace Tessaro::Consent {

using Platform::Storage::Preferences;

// Decides whether the player must be asked for consent, supplies the dialog's texts in a fitting
// language and stores the answers in the preferences. ConsentFlow is the entry point:
// CheckShouldPrompt settles the case where no question is needed, Prompt opens the dialog, and
// TakeUpdatedStatus hands a changed ads status to its caller once. AttributionTracker keeps the
// granted and prompt-shown flags, and ConsentBehaviour keeps the ads status with an in-memory mark
// that it has changed. The texts come from one JSON file per language, with the default language
// as the fallback.
std::string ToString(PersonalizedAdsStatus status) {
    switch (status) {
        case PersonalizedAdsStatus::Unknown:
            return "Unknown";
        case PersonalizedAdsStatus::Accepted:
            return "Accepted";
        case PersonalizedAdsStatus::Declined:
            return "Declined";
        case PersonalizedAdsStatus::NotRequired:
            return "NotRequired";
    }
    return std::to_string(static_cast<int32_t>(status));
}

// ---- ConsentBehaviour ----

PersonalizedAdsStatus ConsentBehaviour::AdsStatus() {
    if (!Preferences::HasKey(Tessaro::Constants::AdsStatusKey)) {
        return PersonalizedAdsStatus::Unknown;
    }
    const int32_t stored = Preferences::GetInt(Tessaro::Constants::AdsStatusKey, 0);
    // Checked before the cast, so that a stored number outside the enum never travels on as a
    // status.
    if (stored < 0 || stored > static_cast<int32_t>(PersonalizedAdsStatus::NotRequired)) {
        TsDebug::LogWarning("Preferences: AdsStatus " + std::to_string(stored) +
                            " names no consent status; read as Unknown");
        return PersonalizedAdsStatus::Unknown;
    }
    return static_cast<PersonalizedAdsStatus>(stored);
}

void ConsentBehaviour::SetAdsStatus(PersonalizedAdsStatus status) {
    // Must be compared before the new value is stored; afterwards the two would be equal and no
    // change would be noticed. Storing the same status again leaves the mark as it was.
    if (status != AdsStatus()) {
        _hasUpdatedConsentAds = true;
    }
    Preferences::SetInt(Tessaro::Constants::AdsStatusKey, static_cast<int32_t>(status));
}

// ---- ConsentModel ----

bool ConsentModel::Parse(const std::string& text, ConsentModel& model, std::string& problem) {
    const Platform::Json::Parsed parsed = Platform::Json::Parse(text);
    if (!parsed) {
        problem = "malformed JSON: " + parsed.problem;
        return false;
    }
    const nlohmann::json& json = parsed.value;
    if (!json.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    // Filled separately and moved into the caller's model only at the end, so a failed parse
    // leaves that model untouched.
    ConsentModel read;
    const std::pair<const char*, std::string*> fields[] = {
        {"Title", &read.Title},       {"Description", &read.Description},
        {"AdsTitle", &read.AdsTitle}, {"AdsDescription", &read.AdsDescription},
        {"Agree", &read.Agree},       {"Details", &read.Details}};
    // The first field that is missing or not a string ends the parse and is the one named in the
    // problem. Empty strings pass here; only an empty Agree is refused below.
    for (const auto& [name, value] : fields) {
        const auto found = json.find(name);
        if (found == json.end() || !found->is_string()) {
            problem = std::string("no text for ") + name;
            return false;
        }
        *value = found->get<std::string>();
    }
    if (read.Agree.empty()) {
        problem = "the agree button has no text";
        return false;
    }
    model = std::move(read);
    return true;
}

namespace {

// A missing file is a warning and an unusable one an error, but both return false, which lets
// LoadConsentModel go on to its next choice.
bool LoadModel(const std::string& language, ConsentModel& model) {
    const std::string path = std::string(Constants::ModelsFolder) + "/" + language;
    const auto bytes = Platform::Resources::ReadBytes(path, ".json");
    if (!bytes) {
        TsDebug::LogWarning(path + ".json: missing");
        return false;
    }
    std::string problem;
    if (!ConsentModel::Parse(*bytes, model, problem)) {
        TsDebug::LogError(path + ".json: " + problem);
        return false;
    }
    return true;
}

}  // namespace

// Only the part before the first hyphen counts: "pt-BR" gives "pt" and so "Portuguese", and a tag
// without a hyphen is compared whole. The comparison is case-sensitive, and a code not in the
// table, such as "ja", gives the default language.
std::string LanguageNameOfTag(std::string_view tag) {
    const std::string_view primary = tag.substr(0, tag.find('-'));
    static const std::pair<const char*, const char*> names[] = {
        {"en", "English"}, {"de", "German"},  {"fr", "French"},    {"es", "Spanish"},
        {"it", "Italian"}, {"ru", "Russian"}, {"pt", "Portuguese"}};
    for (const auto& [code, name] : names) {
        if (primary == code) {
            return name;
        }
    }
    return Constants::DefaultLanguage;
}

std::string SystemLanguageName() {
    return LanguageNameOfTag(Platform::Localization::LanguageTagFromLocale(
        Platform::Localization::LocalizationManager::SystemLocaleName()));
}

std::string ModelLanguageName() {
    using Platform::Localization::LocalizationManager;
    // The store settles its language from the system's at the first start and keeps the
    // player's choice after; without any language loaded the system's is all there is.
    if (LocalizationManager::Languages().empty()) {
        return SystemLanguageName();
    }
    std::string tag = LocalizationManager::CurrentLanguage();
    // Lowered because the table's codes are lower case: "DE" would otherwise fall to the default
    // language. The unsigned char parameter matters, as tolower is undefined for negative values.
    std::transform(tag.begin(), tag.end(), tag.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return LanguageNameOfTag(tag);
}

ConsentModel LoadConsentModel() {
    ConsentModel model;
    const std::string language = ModelLanguageName();
    // The default language is skipped here, so that its file is not tried, and its failure not
    // logged, twice.
    if (language != Constants::DefaultLanguage && LoadModel(language, model)) {
        return model;
    }
    if (LoadModel(Constants::DefaultLanguage, model)) {
        return model;
    }
    TsDebug::LogError(std::string(Constants::ModelsFolder) + "/" + Constants::DefaultLanguage +
                      ".json: no usable consent texts; the dialog shows only its title and button");
    using Platform::Localization::LocalizationManager;
    model = {};
    model.Title = LocalizationManager::GetTranslation("CONSENT_LABEL");
    model.Agree = LocalizationManager::GetTranslation("OK_LABEL");
    return model;
}

// ---- AttributionTracker ----

bool AttributionTracker::IsConsentRequired() {
    // An override that is set wins even when it holds false; only an unset one leaves the decision
    // to the profile.
    if (_requiredOverride) {
        return *_requiredOverride;
    }
    return MobileExtensions::AppController::Profile()._consentRequired;
}

bool AttributionTracker::IsConsentGrantedOrNotRequired() {
    return !IsConsentRequired() ||
           Preferences::GetBool(Tessaro::Constants::AttributionConsentGrantedKey, false);
}

// Asks only once: when the prompt was shown but consent not granted, this is false while
// IsConsentGrantedOrNotRequired is false too. A caller therefore cannot read "no prompt" as
// "consent given".
bool AttributionTracker::ShouldShowConsentPrompt() {
    return IsConsentRequired() &&
           !Preferences::GetBool(Tessaro::Constants::AttributionConsentGrantedKey, false) &&
           !Preferences::GetBool(Tessaro::Constants::AttributionPromptShownKey, false);
}

void AttributionTracker::SetConsentGranted(bool granted) {
    Preferences::SetBool(Tessaro::Constants::AttributionConsentGrantedKey, granted);
}

void AttributionTracker::ConsentPromptShown() {
    Preferences::SetBool(Tessaro::Constants::AttributionPromptShownKey, true);
}

// ---- ConsentFlow ----

ConsentFlow& ConsentFlow::Instance() {
    static ConsentFlow flow;
    return flow;
}

// More than a query: when consent is granted or not required and the ads status is still Unknown,
// it stores NotRequired, which also marks the status as changed for TakeUpdatedStatus. A status
// already chosen is kept.
bool ConsentFlow::CheckShouldPrompt() {
    if (AttributionTracker::IsConsentGrantedOrNotRequired()) {
        if (ConsentBehaviour::AdsStatus() == PersonalizedAdsStatus::Unknown) {
            ConsentBehaviour::SetAdsStatus(PersonalizedAdsStatus::NotRequired);
        }
        return false;
    }
    return AttributionTracker::ShouldShowConsentPrompt();
}

bool ConsentFlow::IsConsentRequired() {
    return AttributionTracker::IsConsentRequired();
}

void ConsentFlow::Prompt(std::function<void()> done) {
    ConsentDialog::Instance().Prompt(std::move(done));
}

void ConsentFlow::ConsentPromptShown() {
    AttributionTracker::ConsentPromptShown();
}

void ConsentFlow::EnableTrackingPermissionRequest() {
    AttributionTracker::EnableTrackingPermissionRequest();
}

// Reading takes the change: the mark is cleared, so a second call returns false until SetAdsStatus
// stores a different status. On false the caller's string is left alone.
bool ConsentFlow::TakeUpdatedStatus(std::string& status) {
    if (!ConsentBehaviour::HasUpdatedConsentAds()) {
        return false;
    }
    ConsentBehaviour::SetHasUpdatedConsentAds(false);
    status = ToString(ConsentBehaviour::AdsStatus());
    return true;
}

}  // namespace Tessaro::Consent
