#include "visual/VisualizationLinks.hpp"

#include "platform/core/Object.hpp"
#include "services/DeviceDisplay.hpp"

namespace Core::Visualization {

namespace {

IHudLayout* g_hudLayout = nullptr;
std::optional<Tessaro::UI::Orientation> g_orientationOverride;

}  // namespace

void SetHudLayout(IHudLayout* layout) {
    g_hudLayout = layout;
}

IHudLayout* HudLayout() {
    return g_hudLayout;
}

namespace Links {

const DefaultNamespace::Data::GameSettings& Settings() {
    // Held here as well as in the resource cache, so the reference outlives a cache flush.
    static std::shared_ptr<const DefaultNamespace::Data::GameSettings> held;
    held = DefaultNamespace::Data::GameSettings::Load();
    return *held;
}

float TileWidth() {
    const auto& settings = Settings();
    return settings.PixelsInUnit > 0 ? static_cast<float>(settings.TileWidthPixels) /
                                           static_cast<float>(settings.PixelsInUnit)
                                     : 1.0f;
}

bool IsHighLight() {
    return true;
}

Tessaro::UI::Orientation CurrentOrientation() {
    if (g_orientationOverride) {
        return *g_orientationOverride;
    }
    return Tessaro::UI::Orientation::Unknown;
}

void SetOrientationOverride(std::optional<Tessaro::UI::Orientation> orientation) {
    g_orientationOverride = orientation;
}

void FitCamera(bool, bool, bool) {}

void UpdateFade() {}

void HideShadowInStash() {}

int32_t UndoStackCount() {
    return 0;
}

Insets SafeAreaInsets() {
    return {};
}

}  // namespace Links

}  // namespace Core::Visualization
