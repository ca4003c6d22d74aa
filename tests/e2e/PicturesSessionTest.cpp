// SPDX-License-Identifier: MIT
// Which pictures a whole game holds, and at what size: the menu's background decoded at the
// size it is shown at and shared by every screen that shows it, and the reduced art in windows
// small enough to show it at its own size.

#include <algorithm>
#include <string>
#include <vector>

#include "Session.hpp"
#include "app/MenuScene.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/Display.hpp"
#include "platform/render/Texture.hpp"
#include "platform/ui/Graphic.hpp"
#include "screens/menu/UILevelsScreen.hpp"
#include "ui/UIManager.hpp"

namespace {

using SessionTest::Session;
using PicturesSession = Session;

// The sprites the menu scene's background pictures show, one per screen that has been shown.
std::vector<std::shared_ptr<Platform::Render::Sprite>> BackgroundSprites() {
    std::vector<std::shared_ptr<Platform::Render::Sprite>> sprites;
    for (App::BackgroundPicture* picture :
         Platform::FindObjectsOfType<App::BackgroundPicture>(false)) {
        const auto* image = picture->GetGameObject().GetComponent<Platform::UI::Image>();
        if (image != nullptr && image->GetSprite() != nullptr) {
            sprites.push_back(image->GetSprite());
        }
    }
    return sprites;
}

// The pixel size a background picture is drawn at.
Platform::Render::RectF DrawnRect(const std::shared_ptr<Platform::Render::Sprite>& sprite) {
    for (App::BackgroundPicture* picture :
         Platform::FindObjectsOfType<App::BackgroundPicture>(false)) {
        const auto* image = picture->GetGameObject().GetComponent<Platform::UI::Image>();
        if (image != nullptr && image->GetSprite() == sprite) {
            return image->PixelRect().value_or(Platform::Render::RectF{});
        }
    }
    return {};
}

// Whether a texture of that name is uploaded; the names of those that are, when not.
::testing::AssertionResult Holds(const std::string& name) {
    std::string shown;
    for (const Platform::Render::Texture* texture : Platform::Render::Texture::All()) {
        if (texture->UploadedBytes() > 0) {
            if (texture->Name() == name) {
                return ::testing::AssertionSuccess();
            }
            shown += " \"" + texture->Name() + "\"";
        }
    }
    return ::testing::AssertionFailure() << "no " << name << " among" << shown;
}

TEST_F(PicturesSession, TheMenuBackgroundIsDecodedAtTheSizeItIsShownAtAndShared) {
    Start("desktop");
    ASSERT_TRUE(
        Run("wait-scene Menu\nwait-screen UIMenuScreen\npress HandleSettingsClicked\n"
            "wait-screen UISettingsScreen"))
        << Errors();
    // 540 x 960: the square picture covers it at 960 x 960 and is drawn at that size, unscaled
    // (SDL takes whole pixels of the rectangle).
    auto sprites = BackgroundSprites();
    ASSERT_GE(sprites.size(), 2u);
    for (const auto& sprite : sprites) {
        EXPECT_EQ(sprite, sprites.front()) << "every screen shows the one picture";
    }
    EXPECT_EQ(sprites.front()->texture->Width(), 960);
    EXPECT_EQ(sprites.front()->texture->Height(), 960);
    EXPECT_EQ(static_cast<int>(DrawnRect(sprites.front()).w), 960);
    EXPECT_EQ(static_cast<int>(DrawnRect(sprites.front()).h), 960);

    // A larger window: scaled to it at once, decoded again once the size has held a moment.
    Platform::Render::Display::Resize(600, 1066);
    ASSERT_TRUE(Run("wait 0.1")) << Errors();
    EXPECT_EQ(static_cast<int>(DrawnRect(BackgroundSprites().front()).w), 1066);
    EXPECT_EQ(BackgroundSprites().front()->texture->Width(), 960);
    ASSERT_TRUE(Run("wait 0.5")) << Errors();
    sprites = BackgroundSprites();
    EXPECT_EQ(sprites.front()->texture->Width(), 1066);
    EXPECT_EQ(static_cast<int>(DrawnRect(sprites.front()).w), 1066);
}

TEST_F(PicturesSession, APictureSmallerThanTheWindowIsShownWholeAndScaledToCoverIt) {
    Start("tablet");  // 1600 x 2560: more than the 1600-pixel picture
    ASSERT_TRUE(Run("wait-scene Menu\nwait-screen UIMenuScreen")) << Errors();
    const auto sprites = BackgroundSprites();
    ASSERT_FALSE(sprites.empty());
    EXPECT_EQ(sprites.front()->texture->Width(), 1600);
    EXPECT_EQ(static_cast<int>(DrawnRect(sprites.front()).w), 2560);
}

// The reduced kit and tiles are made at half the design size: the 540 x 960 desktop window
// shows them at their own size, a phone's full window needs the full art.
TEST_F(PicturesSession, ASmallWindowLoadsTheReducedArtAndAPhoneTheFullArt) {
    struct Case {
        const char* device;
        const char* kit;
        const char* tiles;
    };
    for (const Case& c : {Case{"desktop", "UI/Kit_SD", "Atlases/Default_SD"},
                          Case{"phone", "UI/Kit", "Atlases/Default"}}) {
        SCOPED_TRACE(c.device);
        Start(c.device, "Game");
        ASSERT_TRUE(Run("wait-scene Game\nwait-playing\nwait 1")) << Errors();
        EXPECT_TRUE(Holds(c.kit));
        EXPECT_TRUE(Holds(c.tiles));
    }
}

// A level page decodes the pictures of the page shown and of the pages beside it, each at the
// size of its frame; the others are not decoded. A level started from the page lets them go.
TEST_F(PicturesSession, ALevelPageDecodesOnlyThePicturesNearItAtTheSizeOfTheirFrames) {
    // A first start that opens the settings uses up the tutorial offer.
    Start("desktop");
    ASSERT_TRUE(Run("wait-scene Menu\npress HandleSettingsClicked\nwait-screen UISettingsScreen"))
        << Errors();
    Start("desktop");
    ASSERT_TRUE(Run(R"(
        wait-scene Menu
        press HandleArcadeButtonClicked
        wait-screen UIChaptersScreen
        press HandleItemClicked_0
        wait-screen UILevelsScreen
        wait 0.5
    )")) << Errors();
    auto* levels = Tessaro::UI::UIManager::Instance().GetScreen<Tessaro::UI::UILevelsScreen>();
    ASSERT_EQ(levels->Pages().size(), 4u);
    for (int32_t level = 0; level < 24; ++level) {
        SCOPED_TRACE(level);
        const Platform::UI::Image* preview = levels->LevelView(level)->GetParts().preview;
        const auto& sprite = preview->GetSprite();
        ASSERT_NE(sprite, nullptr);
        const Platform::Render::RectF frame = preview->PixelRect().value();
        if (level < 12) {  // the page shown and the one beside it
            EXPECT_EQ(sprite->texture->Width(), static_cast<int>(frame.w));
            EXPECT_EQ(sprite->texture->Height(), static_cast<int>(frame.h));
        } else {
            EXPECT_EQ(sprite->texture->Width(), 360) << "the whole picture, not decoded";
        }
        EXPECT_EQ(sprite->texture->UploadedBytes() > 0, level < 6) << "drawn: the page shown";
    }
    ASSERT_TRUE(Run("press HandleNextButtonClicked\nwait 1")) << Errors();
    EXPECT_EQ(levels->LevelView(12)->GetParts().preview->GetSprite()->texture->Width(),
              static_cast<int>(levels->LevelView(12)->GetParts().preview->PixelRect()->w))
        << "the page beside the new one";
    EXPECT_TRUE(Holds("Levels/Chapter_00/Previews/06 (scaled to its frame)"));

    ASSERT_TRUE(
        Run("press HandlePreviousButtonClicked\nwait 1\npress HandleItemClicked_0\n"
            "wait-scene Game\nwait-playing"))
        << Errors();
    for (const Platform::Render::Texture* texture : Platform::Render::Texture::All()) {
        EXPECT_EQ(texture->Name().find("Previews/"), std::string::npos) << texture->Name();
    }
}

}  // namespace
