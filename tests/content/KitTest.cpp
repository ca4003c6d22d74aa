#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/SpriteAtlas.hpp"
#include "platform/resources/Resources.hpp"

namespace {

std::shared_ptr<Platform::Render::SpriteAtlas> ParsedKit(const std::string& path) {
    std::ifstream in(Platform::Resources::FilePath(path, ".json"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto atlas = Platform::Render::SpriteAtlas::Parse(text.str(), error);
    EXPECT_NE(atlas, nullptr) << path << ": " << error;
    return atlas;
}

}  // namespace

// The low-end device's reduced interface kit has half the pixels of the full one, and its
// frames say so: the layouts that take a frame's size in pixels (the HUD's bars) read the full
// kit's sizes from either kit, so the reduced kit lays the screens out the same.
TEST(KitContent, TheReducedKitsFramesHaveTheFullKitsSizes) {
    const auto full = ParsedKit("UI/Kit");
    const auto reduced = ParsedKit("UI/Kit_SD");
    ASSERT_TRUE(full && reduced);
    ASSERT_EQ(full->SpriteCount(), reduced->SpriteCount());
    for (const auto& sprite : full->GetSprites()) {
        const auto small = reduced->GetSprite(sprite->name);
        ASSERT_NE(small, nullptr) << sprite->name;
        EXPECT_LT(small->rect.w, sprite->rect.w) << sprite->name << " has fewer pixels";
        // Halving rounds: a pixel either way.
        EXPECT_NEAR(small->ArtSize().x, sprite->ArtSize().x, 2.0f) << sprite->name;
        EXPECT_NEAR(small->ArtSize().y, sprite->ArtSize().y, 2.0f) << sprite->name;
        EXPECT_NEAR(small->WorldSize().x, sprite->WorldSize().x, 0.03f) << sprite->name;
    }
}
