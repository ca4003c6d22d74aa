// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/SceneSingleton.hpp"
#include "progress/Enumerations.hpp"
#include "visual/SkinDescription.hpp"

namespace Core {

// Keeps the skin of the selected tileset loaded. The loaded skin and its tileset are
// class-wide, so the skin survives scene changes and is reloaded only when the player has
// chosen another tileset, or when the window has changed so that the other size of the tile
// art suits it (DeviceInfo::UseReducedArt). The game controller calls Initialize() before the first
// tile of a level is built.
class SkinController : public Staff::Singleton::SceneSingleton<SkinController> {
public:
    // Loads the skin of the selected tileset unless it is already loaded.
    void Initialize();
    // The loaded skin: the selected tileset's, or the Default one when that cannot be loaded
    // (logged); none when not even that loads, or nothing was loaded yet.
    static const std::shared_ptr<Data::Skin::SkinDescription>& Skin() { return CurrentSkin(); }

    // "Skins/<member name>Skin".
    static std::string SkinPath(Tessaro::Tileset tileset);
    // Loads the skin for the tileset when it differs from the loaded one, or when the loaded
    // one's art is of the size the window no longer takes (no component needed).
    static void LoadFor(Tessaro::Tileset tileset);
    // How many times a skin asset was read (for the tests of the reload rule).
    static int LoadCount();
    // Forgets the loaded skin (a fresh start in tests).
    static void Reset();

    static std::shared_ptr<Data::Skin::SkinDescription>& CurrentSkin();
    static std::optional<Tessaro::Tileset>& CurrentTileset();

protected:
    void InitSingleton() override {}

private:
    static void UnloadCurrentSkin(Tessaro::Tileset tileset);
    static void LoadSkin(Tessaro::Tileset tileset);
};

}  // namespace Core
