// SPDX-License-Identifier: MIT
#include "screens/menu/UISettingsScreen.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "common/Constants.hpp"
#include "common/TsDebug.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/localization/Format.hpp"
#include "platform/localization/LocalizationManager.hpp"
#include "platform/render/Display.hpp"
#include "platform/ui/RectTransform.hpp"
#include "progress/Settings.hpp"
#include "screens/game/UIScoringScreen.hpp"
#include "screens/menu/UICreditsScreen.hpp"
#include "screens/menu/UIExitScreen.hpp"
#include "services/AppController.hpp"
#include "services/AudioManager.hpp"
#include "services/ConsentStep.hpp"
#include "ui/LocalizedLabel.hpp"
#include "ui/UIManager.hpp"

namespace Tessaro::UI {

using Platform::Localization::LocalizationManager;
using C = Tessaro::Constants;

namespace {

// Shows the settings, stores each change and logs it, and runs the shared chooser for language,
// tileset and background. Initialize loads the stored values into the controls and then subscribes
// the handlers; Unsubscribe undoes exactly those subscriptions. A control's handler writes to
// Settings first and then logs. For a chooser, OpenChooser fills UISelectionScreen, listens for
// one opening, and gets back either a chosen index or a dismissal. Volume sliders act in two
// stages: the sound follows the drag, and the value is stored when the change is final.
void Log(const char* event, std::vector<AnalyticsParameter> parameters = {}) {
    MobileExtensions::AppController::AnalyticsController().LogEvent(event, parameters);
}

void LogState(const char* event, bool value) {
    Log(event, {{C::Analytics::StateParameter, value}});
}

void LogName(const char* event, const std::string& name) {
    Log(event, {{C::Analytics::NameParameter, name}});
}

// A volume in whole percent, as it is logged.
void LogVolume(const char* event, float volume) {
    // Rounds to the nearest percent instead of cutting off: a volume of 0.456 is logged as "46",
    // where a plain cast would give 45.
    Log(event, {{C::Analytics::VolumeParameter,
                 std::to_string(static_cast<int>(std::lround(volume * 100.0f)))}});
}

// Sets a switch to a stored value without animation and subscribes its handler.
void Bind(UISwitch* control, bool value, UISettingsScreen* screen,
          void (UISettingsScreen::*handler)(bool)) {
    // The value goes in before the handler is added, so that showing a stored setting cannot come
    // back as a change to be stored and logged. A template without this control is accepted.
    if (control != nullptr) {
        control->SetOn(value, false);
        control->OnValueChanged().Add(screen, handler);
    }
}

// Has to be given the same screen and handler as Bind was, since the pair identifies the
// subscription.
void Unbind(UISwitch* control, UISettingsScreen* screen, void (UISettingsScreen::*handler)(bool)) {
    if (control != nullptr) {
        control->OnValueChanged().Remove(screen, handler);
    }
}

// A slider has two events: `changing` while it is being moved and `changed` for the final value.
// As with the switch, the value is set before either is subscribed.
void Bind(UISlider* control, float value, UISettingsScreen* screen,
          void (UISettingsScreen::*changing)(float), void (UISettingsScreen::*changed)(float)) {
    if (control != nullptr) {
        control->SetValue(value);
        control->OnValueChanging().Add(screen, changing);
        control->OnValueChanged().Add(screen, changed);
    }
}

void Unbind(UISlider* control, UISettingsScreen* screen, void (UISettingsScreen::*changing)(float),
            void (UISettingsScreen::*changed)(float)) {
    if (control != nullptr) {
        control->OnValueChanging().Remove(screen, changing);
        control->OnValueChanged().Remove(screen, changed);
    }
}

// Positions count in the order of LocalizationManager::Languages, the order in which the language
// pictures have to stand too, since the same index picks both.
int32_t CurrentLanguageIndex() {
    return LocalizationManager::IndexOfLanguage(LocalizationManager::CurrentLanguage());
}

std::string Translate(const char* term) {
    return LocalizationManager::GetTranslation(term);
}

// Shows a picture in its image, which is kept as large as fits into its parent rectangle with
// the picture's proportions.
void ShowSprite(Platform::UI::Image* image, std::shared_ptr<Platform::Render::Sprite> sprite,
                Platform::UI::Image::Type type) {
    // Without an image there is nothing to show or lay out. Without a picture, or with one of zero
    // width or height, only the layout is skipped; this also keeps the division below from a zero
    // height.
    if (image == nullptr) {
        return;
    }
    image->SetType(type);
    Platform::UI::RectTransform* rect = Platform::UI::AsRect(image->GetGameObject().GetTransform());
    if (rect != nullptr && sprite != nullptr && sprite->rect.w > 0 && sprite->rect.h > 0) {
        const Platform::Vector2 room = rect->ParentRect().Size();
        const float aspect =
            static_cast<float>(sprite->rect.w) / static_cast<float>(sprite->rect.h);
        // Takes the full width first and falls back to the full height if that is too tall. In a
        // room of 200 by 100, a picture of 400 by 100 (aspect 4) becomes 200 by 50 and fits; one
        // of 400 by 400 would be 200 by 200, so it becomes 100 by 100.
        Platform::Vector2 size{room.x, room.x / aspect};
        if (size.y > room.y) {
            size = {room.y * aspect, room.y};
        }
        // Both anchors are put at the parent's centre, so that the size delta below is the size
        // itself and not an addition to a stretched rectangle.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        rect->SetSizeDelta(size);
    }
    // Comes last because the sprite is moved away here and its rectangle is read above. A null
    // sprite is passed on as well.
    image->SetSprite(std::move(sprite));
}

}  // namespace

// ---- UISelectionScreen ----

void UISelectionScreen::SetParts(Platform::UI::Label* title, std::vector<UISelectionItem*> items) {
    // The order of the items matters: an item's place here is the index of the picture it shows
    // and of the value it stands for.
    _title = title;
    _items = std::move(items);
}

// Prepares the one chooser for a kind of setting. All items are first switched off and hidden,
// since the previous kind may have used more of them or marked another one. With 8 items and 3
// pictures, items 0 to 2 are shown and 3 to 7 stay hidden. Call it before SetSelectedIndex, whose
// mark it would clear.
void UISelectionScreen::SetTypeAndInfo(SelectionType type, const SelectionInfo& info) {
    for (UISelectionItem* item : _items) {
        item->SetOn(false);
        item->GetGameObject().SetActive(false);
    }
    _type = type;
    if (Platform::UI::Label* title = _title.Get()) {
        // The component is reused when the screen is opened again, and added only the first time;
        // binding the title to a term leaves the wording to the localization.
        auto* localized = title->GetGameObject().GetComponent<LocalizedLabel>();
        if (localized == nullptr) {
            localized = title->GetGameObject().AddComponent<LocalizedLabel>();
        }
        localized->SetTerm(info.Title);
    }
    // Stops at the shorter of the two lists. Pictures beyond the last item are not shown, which
    // the warning below reports.
    for (size_t i = 0; i < info.Icons.size() && i < _items.size(); ++i) {
        UISelectionItem* item = _items[i];
        item->GetGameObject().SetActive(true);
        ShowSprite(item->Icon(), info.Icons[i], info.ImageType);
        item->SetIndex(static_cast<int32_t>(i));
    }
    if (info.Icons.size() > _items.size()) {
        TsDebug::LogWarning("UISelectionScreen: " + std::to_string(info.Icons.size()) +
                            " pictures for " + std::to_string(_items.size()) + " items");
    }
}

// Marks the current value and relies on SetTypeAndInfo having cleared the others. An index outside
// the items is still remembered but marks nothing, so a tap on any shown item then counts as a new
// choice.
void UISelectionScreen::SetSelectedIndex(int32_t index) {
    _selectedIndex = index;
    if (index >= 0 && static_cast<size_t>(index) < _items.size()) {
        _items[static_cast<size_t>(index)]->SetOn(true);
    }
}

void UISelectionScreen::HandleItemClicked(UISelectionItem* item) {
    // A tap on the value already in use leaves the chooser open. Once a choice is made, further
    // taps are ignored until the next Open, so one opening reports one choice at most.
    if (item == nullptr || item->Index() == _selectedIndex || _chosen) {
        return;
    }
    if (_selectedIndex >= 0 && static_cast<size_t>(_selectedIndex) < _items.size()) {
        _items[static_cast<size_t>(_selectedIndex)]->SetOn(false);
    }
    _selectedIndex = item->Index();
    item->SetOn(true);
    // Has to be set before the screen closes, because Close reports a dismissal while it is false.
    // The listener hears of the choice first, then the closing starts.
    _chosen = true;
    _onItemSelected.Raise(_type, _selectedIndex);
    UIManager::Instance().CloseActiveScreen();
}

void UISelectionScreen::HandleCrossButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

// Forgets the choice of the last opening; otherwise the items would stay deaf to taps. An open
// screen returns early, so a choice already made is not forgotten while it is closing.
void UISelectionScreen::Open(Done done) {
    if (IsOpened()) {
        return;
    }
    _chosen = false;
    UIScreen::Open(std::move(done));
}

// Raises the dismissal only when nothing was chosen, so a listener hears of either a choice or a
// dismissal, and can drop its subscriptions on whichever comes. The check for an open screen keeps
// a second Close from reporting again.
void UISelectionScreen::Close(Done done) {
    if (!IsOpened()) {
        return;
    }
    UIScreen::Close(std::move(done));
    if (!_chosen) {
        _onDismissed.Raise();
    }
}

// ---- UISettingsScreen ----

void UISettingsScreen::Initialize() {
    UIScreen::Initialize();
    // The base may be initialized again, but the controls are filled and subscribed once; a second
    // pass would add the handlers twice and each change would be stored and logged twice.
    if (_subscribed) {
        return;
    }
    Parts& p = _parts;
    if (p.musicSwitch != nullptr) {
        p.musicSwitch->SetOn(Settings::IsMusicOn(), false);
        p.musicSwitch->OnValueChanged().Add(this, &UISettingsScreen::HandleMusicValueChanged);
    }
    if (p.sfxSwitch != nullptr) {
        p.sfxSwitch->SetOn(Settings::IsSfxOn(), false);
        p.sfxSwitch->OnValueChanged().Add(this, &UISettingsScreen::HandleSfxValueChanged);
    }
    if (p.orientationSegment != nullptr) {
        // The segments stand in the order of the RotationMode values: the stored mode is cast to
        // an index here, and the handler casts the index back.
        p.orientationSegment->SetSelectedIndex(
            static_cast<int32_t>(Settings::SelectedRotationMode()), false);
        p.orientationSegment->OnValueChanged().Add(
            this, &UISettingsScreen::HandleOrientationValueChanged);
    }
    if (p.highlightFreeTilesSwitch != nullptr) {
        p.highlightFreeTilesSwitch->SetOn(Settings::IsHighlightFreeTilesOn(), false);
        p.highlightFreeTilesSwitch->OnValueChanged().Add(
            this, &UISettingsScreen::HandleHighlightFreeTilesValueChanged);
    }
    if (p.autoFitSwitch != nullptr) {
        p.autoFitSwitch->SetOn(Settings::IsAutoFitOn(), false);
        p.autoFitSwitch->OnValueChanged().Add(this, &UISettingsScreen::HandleAutoFitValueChanged);
    }
    Bind(p.musicVolumeSlider, Settings::MusicVolume(), this,
         &UISettingsScreen::HandleMusicVolumeChanging, &UISettingsScreen::HandleMusicVolumeChanged);
    Bind(p.sfxVolumeSlider, Settings::SfxVolume(), this, &UISettingsScreen::HandleSfxVolumeChanging,
         &UISettingsScreen::HandleSfxVolumeChanged);
    Bind(p.clockSwitch, Settings::IsClockShown(), this, &UISettingsScreen::HandleClockValueChanged);
    Bind(p.highContrastSwitch, Settings::IsHighContrastOn(), this,
         &UISettingsScreen::HandleHighContrastValueChanged);
    Bind(p.fullScreenSwitch, Settings::IsFullScreenOn(), this,
         &UISettingsScreen::HandleFullScreenValueChanged);
    if (p.textSizeSegment != nullptr) {
        p.textSizeSegment->SetSelectedIndex(static_cast<int32_t>(Settings::TextSize()), false);
        p.textSizeSegment->OnValueChanged().Add(this,
                                                &UISettingsScreen::HandleTextSizeValueChanged);
    }
    // This event belongs to Settings and not to a control of the screen, so it can outlive the
    // screen; Unsubscribe has to remove it.
    Settings::OnFullScreenChanged.Add(this, &UISettingsScreen::HandleFullScreenSettingChanged);
    _subscribed = true;
    // The row makes sense only where the display can also run in a window; elsewhere it is hidden,
    // though its switch stays bound.
    if (p.fullScreenRow != nullptr) {
        p.fullScreenRow->SetActive(Platform::Render::Display::HasWindowedMode());
    }

    // The three chooser rows show the picture of the value now in force, taken from the same lists
    // the chooser offers.
    ShowPicture(p.language, SelectionType::Language, CurrentLanguageIndex());
    ShowPicture(p.backgroundStyle, SelectionType::Background,
                static_cast<int32_t>(Settings::BackgroundStyle()));
    ShowPicture(p.tileset, SelectionType::Tileset, static_cast<int32_t>(Settings::Tileset()));

    // Decided once, when the screen is initialized; the consent row is shown only to players whose
    // consent is required.
    if (p.consentRow != nullptr) {
        p.consentRow->SetActive(ConsentStep::Current().IsConsentRequired());
    }
    ShowAnalyticsState();
}

// Both sets of subscriptions go before the base tears down: those on the controls and Settings,
// and those on a chooser that may still be open.
void UISettingsScreen::OnDestroy() {
    Unsubscribe();
    UnsubscribeSelection();
    UIScreen::OnDestroy();
}

// Mirrors Initialize: a handler added there needs its removal here. The flag makes a call without
// subscriptions, or a second one, do nothing, and lets a later Initialize subscribe again.
void UISettingsScreen::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    Parts& p = _parts;
    if (p.musicSwitch != nullptr) {
        p.musicSwitch->OnValueChanged().Remove(this, &UISettingsScreen::HandleMusicValueChanged);
    }
    if (p.sfxSwitch != nullptr) {
        p.sfxSwitch->OnValueChanged().Remove(this, &UISettingsScreen::HandleSfxValueChanged);
    }
    if (p.orientationSegment != nullptr) {
        p.orientationSegment->OnValueChanged().Remove(
            this, &UISettingsScreen::HandleOrientationValueChanged);
    }
    if (p.highlightFreeTilesSwitch != nullptr) {
        p.highlightFreeTilesSwitch->OnValueChanged().Remove(
            this, &UISettingsScreen::HandleHighlightFreeTilesValueChanged);
    }
    if (p.autoFitSwitch != nullptr) {
        p.autoFitSwitch->OnValueChanged().Remove(this,
                                                 &UISettingsScreen::HandleAutoFitValueChanged);
    }
    Unbind(p.musicVolumeSlider, this, &UISettingsScreen::HandleMusicVolumeChanging,
           &UISettingsScreen::HandleMusicVolumeChanged);
    Unbind(p.sfxVolumeSlider, this, &UISettingsScreen::HandleSfxVolumeChanging,
           &UISettingsScreen::HandleSfxVolumeChanged);
    Unbind(p.clockSwitch, this, &UISettingsScreen::HandleClockValueChanged);
    Unbind(p.highContrastSwitch, this, &UISettingsScreen::HandleHighContrastValueChanged);
    Unbind(p.fullScreenSwitch, this, &UISettingsScreen::HandleFullScreenValueChanged);
    if (p.textSizeSegment != nullptr) {
        p.textSizeSegment->OnValueChanged().Remove(this,
                                                   &UISettingsScreen::HandleTextSizeValueChanged);
    }
    Settings::OnFullScreenChanged.Remove(this, &UISettingsScreen::HandleFullScreenSettingChanged);
}

// An index with no picture leaves the image as it is, so a negative index from a lookup is
// harmless. The type itself is not checked and must have an entry in selectionInfos.
void UISettingsScreen::ShowPicture(Platform::UI::Image* image, SelectionType type, int32_t index) {
    const SelectionInfo& info = _parts.selectionInfos[static_cast<size_t>(type)];
    if (image == nullptr || index < 0 || static_cast<size_t>(index) >= info.Icons.size()) {
        return;
    }
    ShowSprite(image, info.Icons[static_cast<size_t>(index)], info.ImageType);
}

// ---- Switches and the orientation ----

void UISettingsScreen::HandleMusicValueChanged(bool value) {
    Settings::SetIsMusicOn(value);
    LogState(C::Analytics::SetMusic, value);
}

void UISettingsScreen::HandleSfxValueChanged(bool value) {
    Settings::SetIsSfxOn(value);
    LogState(C::Analytics::SetSounds, value);
}

void UISettingsScreen::HandleOrientationValueChanged(int32_t index) {
    const auto mode = static_cast<RotationMode>(index);
    // An index that is no RotationMode is dropped before anything is stored, applied or logged.
    if (!IsDefined(mode)) {
        return;
    }
    // UpdateOrientation is given no mode, so the new one has to be in Settings before the call.
    Settings::SetSelectedRotationMode(mode);
    MobileExtensions::AppController::UpdateOrientation();
    LogName(C::Analytics::SetOrientation, ToString(Settings::SelectedRotationMode()));
}

void UISettingsScreen::HandleHighlightFreeTilesValueChanged(bool value) {
    Settings::SetIsHighlightFreeTilesOn(value);
    LogState(C::Analytics::SetHighlight, value);
}

void UISettingsScreen::HandleAutoFitValueChanged(bool value) {
    Settings::SetIsAutoFitOn(value);
    LogState(C::Analytics::SetAutoFit, value);
}

// Runs while the slider moves and touches only the sound output, so a drag does not store or log
// its in-between values. With the music switched off the output is left alone, or dragging would
// make it audible.
void UISettingsScreen::HandleMusicVolumeChanging(float value) {
    if (Settings::IsMusicOn()) {
        Platform::Audio::SetMusicVolume(value);
    }
}

// Runs for the final value. The event is logged from Settings and not from the argument, so it
// reports what is stored.
void UISettingsScreen::HandleMusicVolumeChanged(float value) {
    Settings::SetMusicVolume(value);
    LogVolume(C::Analytics::SetMusicVolume, Settings::MusicVolume());
}

// The same rule as for the music: the drag is heard only while the effects are on, and nothing is
// stored yet.
void UISettingsScreen::HandleSfxVolumeChanging(float value) {
    if (Settings::IsSfxOn()) {
        Platform::Audio::SetEffectsVolume(value);
    }
}

void UISettingsScreen::HandleSfxVolumeChanged(float value) {
    // Stored before the sample sound is played below, so that the sound follows the new volume.
    Settings::SetSfxVolume(value);
    LogVolume(C::Analytics::SetSoundsVolume, Settings::SfxVolume());
    // The player hears the level the effects now have.
    AudioManager::Instance().PlaySfx("Button");
}

void UISettingsScreen::HandleClockValueChanged(bool value) {
    Settings::SetIsClockShown(value);
    LogState(C::Analytics::SetClock, value);
}

void UISettingsScreen::HandleHighContrastValueChanged(bool value) {
    Settings::SetIsHighContrastOn(value);
    LogState(C::Analytics::SetHighContrast, value);
}

void UISettingsScreen::HandleTextSizeValueChanged(int32_t index) {
    const auto size = static_cast<TextSize>(index);
    // As with the orientation, the segment index is the enum value, and one outside TextSize
    // changes nothing.
    if (!IsDefined(size)) {
        return;
    }
    Settings::SetTextSize(size);
    LogName(C::Analytics::SetTextSize, ToString(Settings::TextSize()));
}

// Setting and switch each follow the other, and the comparison ends the circle. A tap stores the
// new value; the setting then reports a change, but the switch already agrees. A change from
// elsewhere moves the switch, and when that arrives here the values are equal.
void UISettingsScreen::HandleFullScreenValueChanged(bool value) {
    if (value == Settings::IsFullScreenOn()) {
        // The switch followed the setting (F11): nothing new to store or log.
        return;
    }
    Settings::SetIsFullScreenOn(value);
    LogState(C::Analytics::SetFullScreen, value);
}

// Brings the switch, with animation, to a value changed outside this screen. It is moved only when
// it differs, so a change that began at the switch does not set it again.
void UISettingsScreen::HandleFullScreenSettingChanged() {
    UISwitch* control = _parts.fullScreenSwitch;
    if (control != nullptr && control->IsOn() != Settings::IsFullScreenOn()) {
        control->SetOn(Settings::IsFullScreenOn(), true);
    }
}

// ---- Choosers ----

void UISettingsScreen::HandleLanguageClicked() {
    OpenChooser(SelectionType::Language, CurrentLanguageIndex());
}

void UISettingsScreen::HandleTilesetClicked() {
    OpenChooser(SelectionType::Tileset, static_cast<int32_t>(Settings::Tileset()));
}

void UISettingsScreen::HandleBackgroundClicked() {
    OpenChooser(SelectionType::Background, static_cast<int32_t>(Settings::BackgroundStyle()));
}

// Fills the chooser, marks the current value, subscribes and only then opens it, so it appears
// complete and no answer can come before the handlers are in place. A chooser that is already open
// is left untouched, since refilling it would change the kind under the player's finger.
void UISettingsScreen::OpenChooser(SelectionType type, int32_t current) {
    UIManager& manager = UIManager::Instance();
    auto* selection = manager.GetScreen<UISelectionScreen>();
    if (selection == nullptr || selection->IsOpened()) {
        return;
    }
    selection->SetTypeAndInfo(type, _parts.selectionInfos[static_cast<size_t>(type)]);
    selection->SetSelectedIndex(current);
    // One subscription per opening: whichever way the screen closes removes it.
    UnsubscribeSelection();
    // Remembered so that the handlers are later removed from the very screen they were added to.
    _selection = selection;
    selection->OnItemSelected().Add(this, &UISettingsScreen::HandleSelectionChanged);
    selection->OnDismissed().Add(this, &UISettingsScreen::HandleSelectionDismissed);
    manager.OpenScreen(selection);
}

// Can be called at any time: the reference yields nothing if the chooser is gone or was never
// opened, and it is cleared at the end, so a repeated call does nothing.
void UISettingsScreen::UnsubscribeSelection() {
    if (UISelectionScreen* selection = _selection.Get()) {
        selection->OnItemSelected().Remove(this, &UISettingsScreen::HandleSelectionChanged);
        selection->OnDismissed().Remove(this, &UISettingsScreen::HandleSelectionDismissed);
    }
    _selection = nullptr;
}

void UISettingsScreen::HandleSelectionDismissed() {
    UnsubscribeSelection();
}

// Applies the choice by its kind. The subscriptions are dropped first, and have to be here,
// because after a choice the chooser raises no dismissal that would do it. An index that is not
// valid for its kind returns before the picture, the setting or the log is touched.
void UISettingsScreen::HandleSelectionChanged(SelectionType type, int32_t index) {
    UnsubscribeSelection();
    switch (type) {
        case SelectionType::Tileset: {
            const auto tileset = static_cast<Tileset>(index);
            if (!IsDefined(tileset)) {
                return;
            }
            // The row's picture is changed along with the setting, since Initialize fills it only
            // once.
            ShowPicture(_parts.tileset, type, index);
            Settings::SetTileset(tileset);
            LogName(C::Analytics::SetTileset, ToString(Settings::Tileset()));
            break;
        }
        case SelectionType::Background: {
            const auto style = static_cast<BackgroundStyle>(index);
            if (!IsDefined(style)) {
                return;
            }
            ShowPicture(_parts.backgroundStyle, type, index);
            Settings::SetBackgroundStyle(style);
            LogName(C::Analytics::SetBackground, ToString(Settings::BackgroundStyle()));
            break;
        }
        case SelectionType::Language: {
            // Languages are a list and not an enum, so the index is checked against its length and
            // then turned into the language's code.
            const auto& languages = LocalizationManager::Languages();
            if (index < 0 || static_cast<size_t>(index) >= languages.size()) {
                return;
            }
            LocalizationManager::SetCurrentLanguage(languages[static_cast<size_t>(index)].Code);
            // Asks for the index again after the change, so the row shows the language really in
            // force and not just the one tapped.
            ShowPicture(_parts.language, type, CurrentLanguageIndex());
            LogName(C::Analytics::SetLanguage, LocalizationManager::CurrentLanguageName());
            break;
        }
        default:
            break;
    }
}

// ---- Pages ----

void UISettingsScreen::HandleTutorialClicked() {
    UIManager& manager = UIManager::Instance();
    manager.OpenScreen(manager.GetScreen<UIHowToPlayScreen>());
}

void UISettingsScreen::HandleScoringClicked() {
    UIManager& manager = UIManager::Instance();
    manager.OpenScreen(manager.GetScreen<UIScoringScreen>());
}

void UISettingsScreen::HandleCreditsClicked() {
    UIManager& manager = UIManager::Instance();
    manager.OpenScreen(manager.GetScreen<UICreditsScreen>());
}

void UISettingsScreen::HandleBackButtonClicked() {
    UIManager::Instance().CloseActiveScreen();
}

// A plain toggle: the stored state is inverted and the caption drawn from it afterwards, so the
// two cannot differ.
void UISettingsScreen::HandleAnalyticsLogClicked() {
    Settings::SetIsAnalyticsLogOn(!Settings::IsAnalyticsLogOn());
    ShowAnalyticsState();
}

void UISettingsScreen::ShowAnalyticsState() {
    Platform::UI::Label* label = _parts.analyticsLabel;
    if (label == nullptr) {
        return;
    }
    // Bound to its term, so that the caption follows a change of language at once.
    auto* localized = label->GetGameObject().GetComponent<LocalizedLabel>();
    // Only a component added here needs to be told its label; one found on the object is used as
    // it is. The term is set on each call, since it depends on the state.
    if (localized == nullptr) {
        localized = label->GetGameObject().AddComponent<LocalizedLabel>();
        localized->SetLabel(label);
    }
    localized->SetTerm(Settings::IsAnalyticsLogOn() ? C::Localization::AnalyticsLogOn
                                                    : C::Localization::AnalyticsLogOff);
}

// ---- Links ----

void UISettingsScreen::HandleLikeButtonClicked() {
    auto& social = MobileExtensions::AppController::SocialController();
    social.OpenPage(social.LikeLink());
    Log(C::Analytics::InfoFacebook);
}

void UISettingsScreen::HandleFollowButtonClicked() {
    auto& social = MobileExtensions::AppController::SocialController();
    social.OpenPage(social.FollowLink());
    Log(C::Analytics::InfoTwitter);
}

// The invitation text is a pattern in which {0} becomes the app's name and {1} the share link, so
// a translation may place them in any order. The name serves as the dialog's title too.
void UISettingsScreen::HandleInviteButtonClicked() {
    auto& social = MobileExtensions::AppController::SocialController();
    const std::string appName = Translate(C::Localization::AppName);
    const std::string message = Platform::Localization::Format(
        Translate(C::Localization::InviteText), appName, social.ShareLink());
    social.ShareDialog(appName, message);
    Log(C::Analytics::InfoFriends);
}

// The request's title is the translated app name, a space and the translated support text, so it
// is written in the player's language.
void UISettingsScreen::HandleSupportButtonClicked() {
    const std::string title = Platform::Localization::Format(
        "{0} {1}", Translate(C::Localization::AppName), Translate(C::Localization::SupportText));
    MobileExtensions::AppController::SocialController().CustomerSupport(title);
    Log(C::Analytics::InfoSupport);
}

void UISettingsScreen::HandlePrivacyPolicyButtonClicked() {
    auto& social = MobileExtensions::AppController::SocialController();
    social.OpenPage(social.PrivacyPolicyLink());
    Log(C::Analytics::InfoPrivacy);
}

void UISettingsScreen::HandleTermsOfUsageButtonClicked() {
    auto& social = MobileExtensions::AppController::SocialController();
    social.OpenPage(social.TermsOfUsageLink());
    Log(C::Analytics::InfoTerms);
}

// The answer comes through a callback that captures nothing from the screen, so it may run after
// the screen is gone. Analytics and ads are told only when there is an updated status to take;
// otherwise both keep what they have.
void UISettingsScreen::HandleConsentButtonClicked() {
    ConsentStep::Current().Prompt([] {
        std::string status;
        if (ConsentStep::Current().TakeUpdatedStatus(status)) {
            MobileExtensions::AppController::AnalyticsController().UpdateUserConsentAdsProperty(
                status);
            MobileExtensions::AppController::AdsController().UpdateConsentAds();
        }
    });
}

}  // namespace Tessaro::UI
