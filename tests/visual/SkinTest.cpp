// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "platform/core/Log.hpp"
#include "platform/device/Device.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/testing/Headless.hpp"
#include "progress/Settings.hpp"
#include "visual/SkinController.hpp"
#include "visual/SpriteAtlasController.hpp"

namespace {

using Core::SkinController;
using Tessaro::SpriteAtlasController;
using Tessaro::Tileset;

// Tests which skin and atlas a tileset gets on a given device and window, when a skin is loaded
// again, and what is shown when its art is broken. SkinController keeps the current skin in static
// state, so every test starts and ends with a reset, which also covers the chosen device. The
// tests load either directly with LoadFor or through the tileset setting and Initialize, then read
// the result back from Skin(). The last test points the content root at a temporary copy and has
// to put it back.
class SkinTest : public ::testing::Test {
protected:
    void SetUp() override { SkinController::Reset(); }
    void TearDown() override {
        SkinController::Reset();
        Platform::Device::Reset();
    }

    // As a member, the runner exists before SetUp and outlives TearDown, so both resets happen
    // while the headless platform is up.
    Platform::Testing::HeadlessRunner runner;
};

TEST_F(SkinTest, EveryTilesetHasItsSkinWithFacesTileShadowAndHint) {
    for (Tileset tileset : {Tileset::Default, Tileset::Farm, Tileset::Flower, Tileset::Modern,
                            Tileset::Poker, Tileset::Letters}) {
        SCOPED_TRACE(Tessaro::ToString(tileset));
        SkinController::LoadFor(tileset);
        const auto& skin = SkinController::Skin();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->FaceCount(), 42u);
        // Faces run from 0 to 41. Both neighbours of that range, 42 and -1, must give null instead
        // of reading outside the list.
        ASSERT_NE(skin->GetSprite(41), nullptr);
        EXPECT_EQ(skin->GetSprite(42), nullptr);
        EXPECT_EQ(skin->GetSprite(-1), nullptr);
        // One tile width is one world unit; the shadow and hint reach past the tile.
        EXPECT_NEAR(skin->Tile->WorldSize().x, 1.0f, 1e-4f);
        EXPECT_NEAR(skin->Tile->WorldSize().y, 1.25f, 1e-4f);
        EXPECT_GT(skin->Shadow->WorldSize().x, 1.0f);
        EXPECT_GT(skin->Hint->WorldSize().x, 1.0f);
    }
    EXPECT_EQ(SkinController::SkinPath(Tileset::Poker), "Skins/PokerSkin");
}

TEST_F(SkinTest, TheSkinReloadsOnlyWhenTheTilesetChanges) {
    Platform::GameObject* object = Platform::GameObject::Create("Skins");
    auto* controller = object->AddComponent<SkinController>();

    Tessaro::Settings::SetTileset(Tileset::Farm);
    // Later counts are relative to this value, so loads made by earlier tests in the same process
    // do not matter.
    const int before = SkinController::LoadCount();
    controller->Initialize();
    const auto farm = SkinController::Skin();
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->Name, "Farm");
    // The tileset is unchanged here: the count stays at before + 1 and the very same skin object
    // is kept.
    controller->Initialize();
    EXPECT_EQ(SkinController::LoadCount(), before + 1);
    EXPECT_EQ(SkinController::Skin(), farm);

    Tessaro::Settings::SetTileset(Tileset::Letters);
    controller->Initialize();
    EXPECT_EQ(SkinController::LoadCount(), before + 2);
    ASSERT_NE(SkinController::Skin(), nullptr);
    EXPECT_EQ(SkinController::Skin()->Name, "Letters");
    EXPECT_EQ(SkinController::CurrentTileset(), Tileset::Letters);

    // A window grown past what the reduced tiles suit gets the full ones at the next level, and
    // back; the same size again reloads nothing.
    SpriteAtlasController::Instance().Touch();
    // The last column counts loads since the start of the test. Farm and Letters made two, the
    // small window makes the third, its repetition adds none and the large window makes the
    // fourth.
    for (const auto& [width, height, atlas, loads] :
         {std::tuple{540, 960, "Atlases/Letters_SD", 3}, std::tuple{540, 960, "", 3},
          std::tuple{1080, 1920, "Atlases/Letters", 4}}) {
        Platform::Device::HandleWindowResized({width, height});
        controller->Initialize();
        EXPECT_EQ(SkinController::LoadCount(), before + loads);
        // A row without an atlas name checks the load count alone. The tuple turns the literals
        // into const char*, so this reads the first character.
        if (*atlas != '\0') {
            EXPECT_EQ(SkinController::Skin()->Atlas->TexturePath(), atlas);
        }
    }
    Platform::Device::HandleWindowResized({0, 0});
}

TEST_F(SkinTest, LowMemoryDevicesAreServedTheReducedAtlas) {
    SpriteAtlasController::Instance().Touch();
    struct Case {
        const char* profile;
        const char* path;
    };
    // No window size is reported in this loop, so the profile alone decides between the full and
    // the reduced atlas.
    for (const Case& c : {Case{"desktop", "Atlases/Default"}, Case{"phone", "Atlases/Default"},
                          Case{"lowend", "Atlases/Default_SD"}}) {
        SCOPED_TRACE(c.profile);
        std::string error;
        ASSERT_TRUE(Platform::Device::SelectProfile(c.profile, error)) << error;
        EXPECT_EQ(SpriteAtlasController::AtlasPath("Default"), c.path);

        std::shared_ptr<Platform::Render::SpriteAtlas> served;
        Platform::Render::SpriteAtlas::RequestByTag(
            "Default", [&](std::shared_ptr<Platform::Render::SpriteAtlas> atlas) {
                served = std::move(atlas);
            });
        // The callback must already have run when RequestByTag returns, as no frame is stepped in
        // between.
        ASSERT_NE(served, nullptr);
        // Pointer equality: the request by tag and the direct load have to share one atlas, not
        // hold two copies of it.
        EXPECT_EQ(served, Platform::Render::SpriteAtlas::Load(c.path));
        // Both atlases describe the same world sizes.
        EXPECT_NEAR(served->GetSprite("tile")->WorldSize().x, 1.0f, 1e-4f);
    }
    // Whatever the device, a window that shows the reduced art at its own size gets it; a
    // larger one (the low-end profile's own) keeps what the device gets.
    struct Window {
        const char* profile;
        int width, height;
        const char* path;
    };
    // Device and window both count: 720 x 1280 gives the full atlas on the desktop profile but the
    // reduced one on the low-end profile.
    for (const Window& w : {Window{"desktop", 540, 960, "Atlases/Default_SD"},
                            Window{"desktop", 720, 1280, "Atlases/Default"},
                            Window{"phone", 500, 1083, "Atlases/Default_SD"},
                            Window{"lowend", 720, 1280, "Atlases/Default_SD"}}) {
        SCOPED_TRACE(std::string(w.profile) + " in " + std::to_string(w.width) + " x " +
                     std::to_string(w.height));
        std::string error;
        ASSERT_TRUE(Platform::Device::SelectProfile(w.profile, error)) << error;
        Platform::Device::HandleWindowResized({w.width, w.height});
        EXPECT_EQ(SpriteAtlasController::AtlasPath("Default"), w.path);
    }
    Platform::Device::HandleWindowResized({0, 0});
    // Starts as a real atlas, so that a callback bringing null can be told from a callback that
    // never came.
    std::shared_ptr<Platform::Render::SpriteAtlas> missing =
        std::make_shared<Platform::Render::SpriteAtlas>();
    Platform::Render::SpriteAtlas::RequestByTag(
        "NoSuchAtlas",
        [&](std::shared_ptr<Platform::Render::SpriteAtlas> atlas) { missing = std::move(atlas); });
    EXPECT_EQ(missing, nullptr);
}

// Content with broken tile art: the game goes on with the default art and says which file is
// at fault.
TEST_F(SkinTest, BrokenOrMissingTileArtFallsBackToTheDefaultAndNamesTheFile) {
    namespace fs = std::filesystem;
    const fs::path content = Platform::Resources::ContentRoot();
    // The process id keeps test runs that happen at the same time apart, and remove_all clears
    // what an earlier run with the same id left.
    const fs::path root = fs::temp_directory_path() / ("ts_skins_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Atlases");
    fs::copy(content / "Skins", root / "Skins");
    // Flower.png is left out on purpose and Farm.png is written as garbage below. Default.png
    // stays intact, because it is the fallback.
    for (const char* file :
         {"Default.png", "Default.json", "Default_SD.json", "Farm.json", "Flower.json"}) {
        fs::copy(content / "Atlases" / file, root / "Atlases" / file);
    }
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // anything loads them.
    std::ofstream(root / "Atlases/Farm.png") << "not a picture";
    std::ofstream(root / "Atlases/Default_SD.png") << "\x89PNG broken";
    Platform::Resources::SetContentRoot(root.string());
    // Art already cached from the real content would hide the broken files.
    Platform::Resources::UnloadAll();
    SpriteAtlasController::Instance().Touch();

    struct Case {
        Tileset tileset;
        const char* profile;
        const char* namedFile;
    };
    // Three ways to fail: a picture that cannot be decoded, one that is absent, and a broken
    // reduced atlas whose fallback is the full one of the same tileset.
    for (const Case& c : {Case{Tileset::Farm, "desktop", "Atlases/Farm"},
                          Case{Tileset::Flower, "desktop", "Atlases/Flower"},
                          Case{Tileset::Default, "lowend", "Atlases/Default_SD"}}) {
        SCOPED_TRACE(c.namedFile);
        std::string error;
        ASSERT_TRUE(Platform::Device::SelectProfile(c.profile, error)) << error;
        SkinController::Reset();
        Platform::Resources::UnloadAll();  // the profile is chosen before anything loads
        // A new capture for each case, so a message from the case before cannot satisfy the check.
        Platform::Log::Capture log;
        SkinController::LoadFor(c.tileset);
        ASSERT_NE(SkinController::Skin(), nullptr) << "the board still gets tiles";
        EXPECT_EQ(SkinController::Skin()->Name, "Default");
        EXPECT_EQ(SkinController::Skin()->Atlas->TexturePath(), "Atlases/Default");
        EXPECT_TRUE(log.Contains(c.namedFile));
        EXPECT_EQ(SkinController::CurrentTileset(), c.tileset) << "not tried again each level";
    }
    // The skin and the cached files go first, then the root, and the folder is deleted once
    // nothing is loaded from it.
    SkinController::Reset();
    Platform::Resources::UnloadAll();
    Platform::Resources::SetContentRoot("");
    fs::remove_all(root);
}

}  // namespace
