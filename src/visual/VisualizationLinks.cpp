// SPDX-License-Identifier: MIT
#include "visual/VisualizationLinks.hpp"

#include "flow/GameController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "play/LevelController.hpp"
#include "progress/Settings.hpp"
#include "services/DeviceDisplay.hpp"
#include "ui/UIManager.hpp"

namespace Core::Visualization {

namespace {

// Gives the board's drawing code one place to reach the rest of the game. The first part keeps
// pointers and an override that other code sets and that stay until they are set again. The
// functions in Links look up the owning scene object through Find on each call, then forward to
// it. Without that object, a query falls back to the settings asset, Tessaro::Settings or a
// neutral value, and a command does nothing.
IHudLayout* g_hudLayout = nullptr;
const IBoardReserve* g_boardReserve = nullptr;
// Empty means the screen manager decides; a held value wins over it in CurrentOrientation.
std::optional<Tessaro::UI::Orientation> g_orientationOverride;

// The scene's object of type T, or nullptr without logging: the board is also drawn where
// there is no game controller, level controller or screen manager. A found object is
// remembered until it goes.
template <class T>
T* Find() {
    // Each T gets its own static, so the controllers and the screen manager are cached separately.
    static Platform::Ref<T> cached;
    // A failed search leaves the reference empty, so the next call searches again and finds an
    // object that was created later.
    if (!cached) {
        cached = Platform::FindObjectOfType<T>();
    }
    return cached.Get();
}

}  // namespace

// Keeps the bare pointer without owning it, so the layout must stay alive until nullptr or another
// layout is set.
void SetHudLayout(IHudLayout* layout) {
    g_hudLayout = layout;
}

IHudLayout* HudLayout() {
    return g_hudLayout;
}

void SetBoardReserve(const IBoardReserve* reserve) {
    g_boardReserve = reserve;
}

const IBoardReserve* BoardReserve() {
    return g_boardReserve;
}

namespace Links {

const DefaultNamespace::Data::GameSettings& Settings() {
    if (const Core::GameController* game = Find<Core::GameController>()) {
        return game->Settings();
    }
    // Held here as well as in the resource cache, so the reference outlives a cache flush.
    static std::shared_ptr<const DefaultNamespace::Data::GameSettings> held;
    // Runs on each call without a game controller. If Load returns a different object, the
    // previous one loses this owner, so callers should ask again rather than keep the reference.
    held = DefaultNamespace::Data::GameSettings::Load();
    return *held;
}

// The controller's width counts only when it is above zero; otherwise the width comes from the
// settings.
float TileWidth() {
    if (const Core::GameController* game = Find<Core::GameController>();
        game != nullptr && game->TileWidth() > 0.0f) {
        return game->TileWidth();
    }
    const auto& settings = Settings();
    // The test avoids a division by zero and yields one unit instead. For example, 128 pixels at
    // 100 per unit give 1.28.
    return settings.PixelsInUnit > 0 ? static_cast<float>(settings.TileWidthPixels) /
                                           static_cast<float>(settings.PixelsInUnit)
                                     : 1.0f;
}

bool IsHighLight() {
    const Core::GameController* game = Find<Core::GameController>();
    return game != nullptr ? game->IsHighLight() : Tessaro::Settings::IsHighlightFreeTilesOn();
}

bool IsHighContrast() {
    const Core::GameController* game = Find<Core::GameController>();
    return game != nullptr ? game->IsHighContrast() : Tessaro::Settings::IsHighContrastOn();
}

Tessaro::UI::Orientation CurrentOrientation() {
    // Checked before the lookup, so a pinned orientation needs no screen manager.
    if (g_orientationOverride) {
        return *g_orientationOverride;
    }
    const Tessaro::UI::UIManager* manager = Find<Tessaro::UI::UIManager>();
    return manager != nullptr ? manager->CurrentOrientation() : Tessaro::UI::Orientation::Unknown;
}

void SetOrientationOverride(std::optional<Tessaro::UI::Orientation> orientation) {
    g_orientationOverride = orientation;
}

void FitCamera(bool animated, bool ignoreSettings, bool save) {
    if (Core::LevelController* level = Find<Core::LevelController>()) {
        level->FitCamera(animated, ignoreSettings, save);
    }
}

void FitCameraAfterMove() {
    if (Core::LevelController* level = Find<Core::LevelController>()) {
        level->FitCameraAfterMove();
    }
}

void UpdateFade() {
    if (Core::LevelController* level = Find<Core::LevelController>()) {
        level->UpdateFade();
    }
}

void HideShadowInStash() {
    if (Core::LevelController* level = Find<Core::LevelController>()) {
        level->HideShadowInStash();
    }
}

// Without a level controller the four outputs are left untouched, so read them only after a true
// result.
bool BoardBorders(float& left, float& right, float& top, float& bottom) {
    const Core::LevelController* level = Find<Core::LevelController>();
    return level != nullptr && level->ComputeBorders(left, right, top, bottom);
}

int32_t UndoStackCount() {
    const Core::LevelController* level = Find<Core::LevelController>();
    return level != nullptr ? level->UndoStackCount() : 0;
}

Insets SafeAreaInsets() {
    const auto insets = Tessaro::MobileExtensions::DeviceDisplay::DefaultSafeAreaInsets();
    // Filled by position, in the order Insets declares its fields: left, bottom, right, top.
    return {insets.left, insets.bottom, insets.right, insets.top};
}

}  // namespace Links

}  // namespace Core::Visualization
