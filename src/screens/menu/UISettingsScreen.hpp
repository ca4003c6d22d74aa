// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/ui/Graphic.hpp"
#include "progress/Enumerations.hpp"
// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIScreen.hpp"
#include "ui/UISegment.hpp"
#include "ui/UISelectionItem.hpp"
#include "ui/UISlider.hpp"
#include "ui/UISwitch.hpp"

namespace Tessaro::UI {

// What a chooser offers: the selection screen's title (a localization term) and one picture
// per choice, in choice order, drawn in the items with this image type.
struct SelectionInfo {
    std::string Title;
    std::vector<std::shared_ptr<Platform::Render::Sprite>> Icons;
    Platform::UI::Image::Type ImageType = Platform::UI::Image::Type::Simple;
};

// The grid of pictures for the language, the background or the tileset, with a check mark on
// the current choice. Shared by the three choosers: its content is rebuilt at every opening.
class UISelectionScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UISelectionScreen";

    // Set by the template: the title label and the item slots (at least as many as the longest
    // picture list).
    void SetParts(Platform::UI::Label* title, std::vector<UISelectionItem*> items);
    const std::vector<UISelectionItem*>& Items() const { return _items; }

    // Hides every item, then shows one per picture of the info, in order, with its index.
    void SetTypeAndInfo(SelectionType type, const SelectionInfo& info);
    void SetSelectedIndex(int32_t index);
    SelectionType Type() const { return _type; }
    int32_t SelectedIndex() const { return _selectedIndex; }

    // The marked item does nothing; another one moves the mark, raises OnItemSelected and
    // closes the screen.
    void HandleItemClicked(UISelectionItem* item);
    // Closes the screen without a choice.
    void HandleCrossButtonClicked();

    void Open(Done done = {}) override;
    // The base close; a closing without a choice (cross, back key, backdrop) raises
    // OnDismissed.
    void Close(Done done = {}) override;

    Platform::Event<SelectionType, int32_t>& OnItemSelected() { return _onItemSelected; }
    Platform::Event<>& OnDismissed() { return _onDismissed; }

private:
    Platform::Ref<Platform::UI::Label> _title;
    std::vector<UISelectionItem*> _items;
    SelectionType _type = SelectionType::Language;
    int32_t _selectedIndex = -1;
    bool _chosen = false;
    Platform::Event<SelectionType, int32_t> _onItemSelected;
    Platform::Event<> _onDismissed;
};

// The player's options: music and effects (each a switch and a volume slider), orientation,
// free-tile highlight, auto-fit, the clock shown in play, high-contrast tiles, the text size,
// full screen (where the window can leave it), language, tileset and background, the rules
// and scoring pages, the advertising consent (where it is
// required), the local event log, and the social pages, invitation, support mail and legal
// pages. Every change is stored at once, applied, and logged.
class UISettingsScreen : public UIScreen {
public:
    static constexpr const char* TypeName = "UISettingsScreen";

    struct Parts {
        // Indexed by SelectionType: languages, backgrounds, tilesets.
        std::array<SelectionInfo, 3> selectionInfos;
        UISwitch* musicSwitch = nullptr;
        UISwitch* sfxSwitch = nullptr;
        UISegment* orientationSegment = nullptr;
        Platform::UI::Image* language = nullptr;
        UISwitch* highlightFreeTilesSwitch = nullptr;
        UISwitch* autoFitSwitch = nullptr;
        Platform::UI::Image* tileset = nullptr;
        Platform::UI::Image* backgroundStyle = nullptr;
        Platform::GameObject* consentRow = nullptr;
        Platform::UI::Label* analyticsLabel = nullptr;
        UISlider* musicVolumeSlider = nullptr;
        UISlider* sfxVolumeSlider = nullptr;
        UISwitch* clockSwitch = nullptr;
        UISwitch* highContrastSwitch = nullptr;
        // Three segments in TextSize order: normal, large, larger.
        UISegment* textSizeSegment = nullptr;
        UISwitch* fullScreenSwitch = nullptr;
        // The full-screen row, shown only where the window has a windowed mode to leave.
        Platform::GameObject* fullScreenRow = nullptr;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const { return _parts; }

    // Sets every control to the stored value without animation and subscribes the handlers;
    // shows the consent row only where consent is required.
    void Initialize() override;

    void HandleMusicValueChanged(bool value);
    void HandleSfxValueChanged(bool value);
    void HandleOrientationValueChanged(int32_t index);
    void HandleHighlightFreeTilesValueChanged(bool value);
    void HandleAutoFitValueChanged(bool value);
    // While a volume slider is dragged the sound follows it; when it is let go the volume is
    // stored and logged (one write per gesture, not one per frame of the drag).
    void HandleMusicVolumeChanging(float value);
    void HandleMusicVolumeChanged(float value);
    void HandleSfxVolumeChanging(float value);
    void HandleSfxVolumeChanged(float value);
    void HandleClockValueChanged(bool value);
    void HandleHighContrastValueChanged(bool value);
    void HandleTextSizeValueChanged(int32_t index);
    void HandleFullScreenValueChanged(bool value);
    void HandleLanguageClicked();
    void HandleTilesetClicked();
    void HandleBackgroundClicked();
    void HandleSelectionChanged(SelectionType type, int32_t index);
    void HandleTutorialClicked();
    void HandleScoringClicked();
    void HandleBackButtonClicked();
    void HandleLikeButtonClicked();
    void HandleFollowButtonClicked();
    void HandleInviteButtonClicked();
    void HandleSupportButtonClicked();
    void HandlePrivacyPolicyButtonClicked();
    void HandleTermsOfUsageButtonClicked();
    void HandleConsentButtonClicked();
    // Opens the credits page.
    void HandleCreditsClicked();
    // Turns the local event log on or off.
    void HandleAnalyticsLogClicked();

protected:
    void OnDestroy() override;

private:
    void OpenChooser(SelectionType type, int32_t current);
    void HandleSelectionDismissed();
    void Unsubscribe();
    void UnsubscribeSelection();
    void ShowAnalyticsState();
    void ShowPicture(Platform::UI::Image* image, SelectionType type, int32_t index);
    // F11 turns full screen over while the screen is open: the switch follows.
    void HandleFullScreenSettingChanged();

    Parts _parts;
    bool _subscribed = false;
    Platform::Ref<UISelectionScreen> _selection;
};

}  // namespace Tessaro::UI
