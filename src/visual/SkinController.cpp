// SPDX-License-Identifier: MIT
#include "visual/SkinController.hpp"

#include "common/Constants.hpp"
#include "platform/core/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "progress/Settings.hpp"
#include "services/DeviceInfo.hpp"

namespace Core {

namespace {

// Keeps one skin loaded at a time, together with the tileset it was requested for and whether
// reduced art was in use then. LoadFor compares a request with this state, lets go of a skin that
// no longer fits and then loads the wanted one, so repeating a satisfied request reads nothing.
// The state is static or file-wide, hence shared by all callers.
int g_loadCount = 0;
// The loaded skin's atlas is the reduced one.
bool g_reducedArt = false;

}  // namespace

std::shared_ptr<Data::Skin::SkinDescription>& SkinController::CurrentSkin() {
    static std::shared_ptr<Data::Skin::SkinDescription> skin;
    return skin;
}

std::optional<Tessaro::Tileset>& SkinController::CurrentTileset() {
    static std::optional<Tessaro::Tileset> tileset;
    return tileset;
}

std::string SkinController::SkinPath(Tessaro::Tileset tileset) {
    return std::string(Tessaro::Constants::Resources::Skins) + Tessaro::ToString(tileset) + "Skin";
}

void SkinController::Initialize() {
    LoadFor(Tessaro::Settings::Tileset());
}

void SkinController::LoadFor(Tessaro::Tileset tileset) {
    const bool reduced = Tessaro::MobileExtensions::DeviceInfo::UseReducedArt();
    // A change of art size leaves the tileset equal, so the checks further down would keep the old
    // skin. Going from full to reduced art on the same tileset, this empties the pointer;
    // UnloadCurrentSkin then does nothing, and LoadSkin sees null and reads again.
    if (CurrentSkin() != nullptr && reduced != g_reducedArt && CurrentTileset()) {
        // The same tiles at the size the window takes now.
        Platform::Resources::Release<Data::Skin::SkinDescription>(SkinPath(*CurrentTileset()));
        CurrentSkin().reset();
    }
    UnloadCurrentSkin(tileset);
    LoadSkin(tileset);
    g_reducedArt = reduced;
}

void SkinController::UnloadCurrentSkin(Tessaro::Tileset tileset) {
    if (CurrentSkin() != nullptr && CurrentTileset() != tileset) {
        if (CurrentTileset()) {
            Platform::Resources::Release<Data::Skin::SkinDescription>(SkinPath(*CurrentTileset()));
        }
        CurrentSkin().reset();
    }
}

void SkinController::LoadSkin(Tessaro::Tileset tileset) {
    if (CurrentSkin() == nullptr || CurrentTileset() != tileset) {
        // Holds the requested tileset even when Default is shown in its place, so the next request
        // for it keeps the fallback instead of trying the broken skin again.
        CurrentTileset() = tileset;
        ++g_loadCount;
        CurrentSkin() = Platform::Resources::Load<Data::Skin::SkinDescription>(SkinPath(tileset));
        if (CurrentSkin() == nullptr && tileset != Tessaro::Tileset::Default) {
            // Its skin or atlas is missing or broken (logged with the file): the board is
            // played with the default tiles rather than with none.
            Platform::Log::Write(Platform::Log::Severity::Warning,
                                 "SkinController: the " + Tessaro::ToString(tileset) +
                                     " tiles cannot be shown; showing the Default tiles");
            CurrentSkin() = Platform::Resources::Load<Data::Skin::SkinDescription>(
                SkinPath(Tessaro::Tileset::Default));
        }
    }
}

int SkinController::LoadCount() {
    return g_loadCount;
}

void SkinController::Reset() {
    // The path is built from the tileset, so the release must come before the tileset is cleared.
    // The load count is kept.
    if (CurrentTileset()) {
        Platform::Resources::Release<Data::Skin::SkinDescription>(SkinPath(*CurrentTileset()));
    }
    CurrentSkin().reset();
    CurrentTileset().reset();
}

}  // namespace Core
