// SPDX-License-Identifier: MIT
#include "RenderFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/MemoryReport.hpp"
#include "platform/render/Draw.hpp"

// An image is held once: by the renderer once it is uploaded, made again from its file (or a
// label from its text) when another renderer needs it.
namespace RenderTest {
namespace {

class TextureMemoryTest : public RenderTest {
protected:
    // Draws the texture over the whole frame and returns the colour at a point (the middle).
    static Rgba DrawnColour(const Texture& texture, int x = Size / 2, int y = Size / 2) {
        Display::BeginFrame(Colors::Black());
        Draw::TextureRegion(texture, nullptr, {0, 0, Size, Size}, Colors::White());
        Display::EndFrame();
        Frame frame;
        frame.surface = Display::Capture();
        return frame.At(x, y);
    }

    // How many pixels of the frame are lit after drawing the texture over it.
    static int LitPixels(const Texture& texture) {
        DrawnColour(texture);
        Frame frame;
        frame.surface = Display::Capture();
        int lit = 0;
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                lit += frame.At(x, y).r > 128 ? 1 : 0;
            }
        }
        return lit;
    }
};

TEST_F(TextureMemoryTest, ALoadedImageIsFreedOnceUploadedAndDecodedAgainForANewRenderer) {
    SavePng("Pictures/Red", MakeSurface(8, 4, Red));
    auto texture = Texture::Load("Pictures/Red");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Name(), "Pictures/Red");
    EXPECT_TRUE(texture->HoldsPixels()) << "decoded (and checked) when loaded";
    EXPECT_EQ(texture->PixelBytes(), 8u * 4u * 4u);

    EXPECT_TRUE(Near(DrawnColour(*texture), RedPx));
    EXPECT_FALSE(texture->HoldsPixels());
    EXPECT_EQ(texture->PixelBytes(), 0u);
    EXPECT_EQ(texture->UploadedBytes(), 8u * 4u * 4u);
    EXPECT_EQ(texture->RemakeCount(), 0);

    // A headless resize makes a new renderer: the image is decoded from its file again.
    Display::Resize(Size, Size + 1);
    Display::Resize(Size, Size);
    EXPECT_TRUE(Near(DrawnColour(*texture), RedPx));
    EXPECT_EQ(texture->RemakeCount(), 1);
    EXPECT_FALSE(texture->HoldsPixels());

    // The file gone by the next renderer: said once, nothing drawn, nothing broken.
    fs::remove(_root / "Pictures/Red.png");
    Display::Resize(Size, Size + 1);
    Display::Resize(Size, Size);
    Log::Capture log;
    EXPECT_TRUE(Near(DrawnColour(*texture), BlackPx));
    EXPECT_TRUE(Near(DrawnColour(*texture), BlackPx));
    EXPECT_EQ(log.Count(Log::Severity::Error), 2u) << "the missing file, then the texture";
    EXPECT_TRUE(log.Contains("Pictures/Red"));
}

TEST_F(TextureMemoryTest, PixelsWithoutASourceStayAndALabelIsRenderedAgainFromItsText) {
    auto built = Texture::FromSurface(MakeSurface(4, 4, Green));
    EXPECT_TRUE(Near(DrawnColour(*built), GreenPx));
    EXPECT_TRUE(built->HoldsPixels()) << "nothing could make them again";

    const std::string font = FindFont();
    if (font.empty()) {
        GTEST_SKIP() << "no TrueType font found (set TS_TEST_FONT)";
    }
    const TextStyle style{.font = font, .size = 40};
    auto label = Text::Render("HH", style);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Name(), "label: HH");
    const int lit = LitPixels(*label);
    EXPECT_GT(lit, 100);
    EXPECT_FALSE(label->HoldsPixels());
    const uint64_t renders = Text::RenderCount();
    Display::Resize(Size, Size + 1);
    Display::Resize(Size, Size);
    EXPECT_EQ(LitPixels(*label), lit) << "the same picture";
    EXPECT_EQ(Text::RenderCount(), renders + 1) << "rendered again from the cached key";
    EXPECT_EQ(Text::Render("HH", style), label);
}

// A backdrop is decoded only when first drawn, and only at the size that covers the screen;
// its world size stays the whole picture's.
TEST_F(TextureMemoryTest, ACoveringPictureIsDecodedWhenDrawnAtTheSizeItCovers) {
    SDL_Surface* picture = MakeSurface(400, 200, Red);
    FillArea(picture, {0, 0, 200, 200}, Blue);
    SavePng("Backgrounds/Wide", picture);
    struct Case {
        int width;
        int height;
        int expectedWidth;
        int expectedHeight;
    };
    for (const Case& c : {Case{100, 100, 200, 100}, Case{100, 50, 100, 50},
                          Case{1000, 10, 400, 200}, Case{0, 0, 400, 200}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        auto sprite = Sprite::LoadCovering("Backgrounds/Wide", c.width, c.height, 100.0f);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->texture->Width(), c.expectedWidth);
        EXPECT_EQ(sprite->texture->Height(), c.expectedHeight);
        EXPECT_NEAR(sprite->WorldSize().x, 4.0f, 1e-4f);
        EXPECT_NEAR(sprite->WorldSize().y, 2.0f, 1e-4f);
        EXPECT_FALSE(sprite->texture->HoldsPixels());
        EXPECT_EQ(sprite->texture->UploadedBytes(), 0u) << "nothing decoded before it is drawn";
    }
    auto sprite = Sprite::LoadCovering("Backgrounds/Wide", 100, 100, 100.0f);
    Display::BeginFrame(Colors::Black());
    Draw::SpriteRect(*sprite, {0, 0, Size, Size});
    Display::EndFrame();
    Frame frame;
    frame.surface = Display::Capture();
    EXPECT_TRUE(Near(frame.At(20, 100), BluePx));
    EXPECT_TRUE(Near(frame.At(180, 100), RedPx));
    EXPECT_EQ(sprite->texture->UploadedBytes(), 200u * 100u * 4u);

    // Unloaded when no longer shown, decoded again when shown again.
    sprite->texture->Unload();
    EXPECT_EQ(sprite->texture->UploadedBytes(), 0u);
    EXPECT_TRUE(Near(DrawnColour(*sprite->texture, 50, 100), BluePx));
    EXPECT_EQ(sprite->texture->RemakeCount(), 2);

    Log::Capture log;
    SaveText("Backgrounds/Broken.png", "not an image");
    EXPECT_EQ(Sprite::LoadCovering("Backgrounds/Missing", 100, 100), nullptr);
    EXPECT_EQ(Sprite::LoadCovering("Backgrounds/Broken", 100, 100), nullptr);
    EXPECT_TRUE(log.Contains("Backgrounds/Missing"));
    EXPECT_TRUE(log.Contains("Backgrounds/Broken"));
}

// Images are cached only while something holds them; a scene change carries what the next
// scene loads again.
TEST_F(TextureMemoryTest, TheCacheKeepsImagesOnlyWhileTheyAreHeld) {
    SavePng("Pictures/Green", MakeSurface(4, 4, Green));
    auto first = Texture::Load("Pictures/Green");
    EXPECT_EQ(Texture::Load("Pictures/Green"), first);
    const Texture* address = first.get();
    {
        const auto carried = Resources::HoldCached();
        first.reset();
        EXPECT_EQ(Texture::Load("Pictures/Green").get(), address) << "held across the change";
    }
    const size_t before = Texture::All().size();
    auto again = Texture::Load("Pictures/Green");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Texture::All().size(), before + 1) << "nothing held it: read from the file again";
}

TEST_F(TextureMemoryTest, TheMemoryReportListsTexturesBuffersAndTheTotal) {
    SavePng("Pictures/Red", MakeSurface(8, 4, Red));
    auto texture = Texture::Load("Pictures/Red");
    DrawnColour(*texture);
    auto waiting = Texture::FromSurface(MakeSurface(2, 2, Green));
    waiting->SetName("built");
    const int pools = MemoryReport::AddSource([](std::vector<MemoryReport::Item>& items) {
        items.push_back({"pool", "Game/Tile", "3 made", 0});
    });
    const auto items = MemoryReport::Collect();
    MemoryReport::RemoveSource(pools);
    const auto find = [&](const std::string& name) -> const MemoryReport::Item* {
        for (const auto& item : items) {
            if (item.name == name) {
                return &item;
            }
        }
        return nullptr;
    };
    const auto* red = find("Pictures/Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->kind, "texture");
    EXPECT_EQ(red->detail, "8 x 4");
    EXPECT_EQ(red->bytes, 8u * 4u * 4u) << "the upload only";
    const auto* built = find("built");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->detail, "2 x 2, not uploaded");
    const auto* frame = find("headless surface");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->bytes, size_t{Size} * Size * 4);
    ASSERT_NE(find("Game/Tile"), nullptr);
    ASSERT_NE(find("resources: Texture"), nullptr);
    for (size_t i = 1; i < items.size(); ++i) {
        EXPECT_GE(items[i - 1].bytes, items[i].bytes) << "largest first";
    }

    const std::string text = MemoryReport::Format(items, 2);
    EXPECT_NE(text.find("headless surface"), std::string::npos);
    EXPECT_NE(text.find("more"), std::string::npos);
    size_t total = 0;
    for (const auto& item : items) {
        total += item.bytes;
    }
    char expected[64];
    std::snprintf(expected, sizeof expected, "%10.1f KiB  total of %zu items",
                  static_cast<double>(total) / 1024.0, items.size());
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    EXPECT_NE(text.find("resident"), std::string::npos);
}

}  // namespace
}  // namespace RenderTest
