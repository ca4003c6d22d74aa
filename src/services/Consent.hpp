// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "services/ConsentStep.hpp"

// Advertising consent: the stored answer, the texts of the dialog in the game's language, the
// desktop's attribution tracker, and the consent step the splash and the settings use. The
// dialog itself is ConsentDialog (services/ConsentDialog.hpp). Main thread only.
namespace Tessaro::Consent {

enum class PersonalizedAdsStatus : int32_t {
    Unknown = 0,
    Accepted = 1,
    Declined = 2,
    NotRequired = 3
};
std::string ToString(PersonalizedAdsStatus status);

namespace Constants {
inline constexpr const char* DefaultLanguage = "English";
inline constexpr const char* ModelsFolder = "Models";
inline constexpr float ScaleDuration = 0.75f;
inline constexpr float FadeDuration = 0.2f;
inline constexpr float FadeInAlpha = 0.65f;
inline constexpr float FadeOutAlpha = 0.0f;
inline constexpr float InAmplitude = 1.75f;
inline constexpr float InPeriod = 1.75f;
inline constexpr float OutAmplitude = 1.5f;
inline constexpr float OutPeriod = 0.75f;
}  // namespace Constants

class ConsentBehaviour {
public:
    ConsentBehaviour() = delete;
    // "AdsStatus" in the preference store; Unknown when absent. A stored number that names no
    // status reads as Unknown (logged).
    static PersonalizedAdsStatus AdsStatus();
    // Stores the status; a value other than the stored one sets HasUpdatedConsentAds.
    static void SetAdsStatus(PersonalizedAdsStatus status);
    // In memory only: the status changed and the change has not been forwarded yet.
    static bool HasUpdatedConsentAds() { return _hasUpdatedConsentAds; }
    static void SetHasUpdatedConsentAds(bool value) { _hasUpdatedConsentAds = value; }

private:
    static inline bool _hasUpdatedConsentAds = false;
};

// The dialog's texts in one language ("Models/<Language>" in the content). Details may hold
// links written <link="https://...">text</link>.
struct ConsentModel {
    std::string Title;
    std::string Description;
    std::string AdsTitle;
    std::string AdsDescription;
    std::string Agree;
    std::string Details;

    // Reads a model; false (with the problem) when the text is not one.
    static bool Parse(const std::string& text, ConsentModel& model, std::string& problem);
};

// The model of the game's language (ModelLanguageName), else the English one; each missing or
// broken file is logged with its path and the problem. Without a usable English model the
// dialog still gets a title and an agree button from the localization store.
ConsentModel LoadConsentModel();
// A language tag ("de", "pt-br") as the models are named ("German", "Portuguese"); "English"
// for a language the game does not know.
std::string LanguageNameOfTag(std::string_view tag);
// The system's language as the models are named ("English", "German"...).
std::string SystemLanguageName();
// The language the dialog speaks: the game's current language, which is the one chosen in the
// settings once one is chosen and the system's before; the system's when no language is
// loaded at all.
std::string ModelLanguageName();

// The attribution tracker of the desktop build: the project profile says whether this user is
// asked for consent; the tracker remembers in the preference store whether consent was granted
// and whether its prompt was shown.
class AttributionTracker {
public:
    AttributionTracker() = delete;
    static bool IsConsentRequired();
    static bool IsConsentGrantedOrNotRequired();
    // Required, not granted, and never shown.
    static bool ShouldShowConsentPrompt();
    static void SetConsentGranted(bool granted);
    static void ConsentPromptShown();
    static void EnableTrackingPermissionRequest() { _trackingPermissionRequested = true; }
    static bool TrackingPermissionRequested() { return _trackingPermissionRequested; }
    // Replaces the profile's answer for this process (the command line, tests); none: the
    // profile's.
    static void SetRequiredOverride(std::optional<bool> required) { _requiredOverride = required; }

private:
    static inline bool _trackingPermissionRequested = false;
    static inline std::optional<bool> _requiredOverride;
};

// The consent step of the splash and the settings: asks the tracker, shows the dialog and
// hands on a changed answer once.
class ConsentFlow final : public IConsentStep {
public:
    // The flow the app installs with ConsentStep::Set.
    static ConsentFlow& Instance();

    // Tracker granted or not required: stores NotRequired over Unknown and answers false;
    // otherwise the tracker's should-prompt answer.
    bool CheckShouldPrompt() override;
    bool IsConsentRequired() override;
    void Prompt(std::function<void()> done) override;
    void ConsentPromptShown() override;
    void EnableTrackingPermissionRequest() override;
    // When HasUpdatedConsentAds: clears it and gives the status's name.
    bool TakeUpdatedStatus(std::string& status) override;
};

}  // namespace Tessaro::Consent
