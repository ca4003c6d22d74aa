// SPDX-License-Identifier: MIT
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "RenderFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/MemoryReport.hpp"
#include "platform/render/Draw.hpp"
#include "platform/render/Pictures.hpp"

// An image is held once: by the renderer once it is uploaded, made again from its file (or a
// label from its text) when another renderer needs it.
namespace RenderTest {
namespace {

// Adds two helpers that draw a texture over the whole frame. Tests also call them just to cause an
// upload, since that happens on drawing.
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
        // Only the drawing matters here, so the colour is ignored; the finished frame is then
        // captured once more.
        DrawnColour(texture);
        Frame frame;
        frame.surface = Display::Capture();
        int lit = 0;
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                // Textures are drawn in white, so for a label the red channel alone tells text
                // from the black background.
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
    EXPECT_EQ(texture->Width(), 8);
    EXPECT_EQ(texture->Height(), 4);
    EXPECT_FALSE(texture->HoldsPixels()) << "decoded when first drawn, not when loaded";
    EXPECT_EQ(texture->PixelBytes(), 0u);

    EXPECT_TRUE(Near(DrawnColour(*texture), RedPx));
    EXPECT_FALSE(texture->HoldsPixels());
    EXPECT_EQ(texture->PixelBytes(), 0u);
    EXPECT_EQ(texture->UploadedBytes(), 8u * 4u * 4u);
    EXPECT_EQ(texture->RemakeCount(), 1);

    // A headless resize makes a new renderer: the image is decoded from its file again.
    Display::Resize(Size, Size + 1);
    Display::Resize(Size, Size);
    EXPECT_TRUE(Near(DrawnColour(*texture), RedPx));
    EXPECT_EQ(texture->RemakeCount(), 2);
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

// A file that is not a whole PNG (cut short, say) is decoded when loaded, so that a broken
// picture is found then, as before, and not when it should first be shown.
TEST_F(TextureMemoryTest, AFileCutShortIsFoundBrokenWhenLoaded) {
    SavePng("Pictures/Whole", MakeSurface(8, 4, Red));
    std::string bytes;
    {
        std::ifstream in(_root / "Pictures/Whole.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 60u);
    std::ofstream(_root / "Pictures/Cut.png", std::ios::binary)
        << bytes.substr(0, bytes.size() - 20);
    Log::Capture log;
    EXPECT_EQ(Texture::Load("Pictures/Cut"), nullptr);
    EXPECT_TRUE(log.Contains("Pictures/Cut"));
    EXPECT_NE(Texture::Load("Pictures/Whole"), nullptr);
}

TEST_F(TextureMemoryTest, PixelsWithoutASourceStayAndALabelIsRenderedAgainFromItsText) {
    // This texture has no file or text behind it, so its pixels must stay in memory after the
    // upload.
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
    // The number of lit pixels serves as a fingerprint of the picture and is compared again after
    // the renderer has changed.
    const int lit = LitPixels(*label);
    EXPECT_GT(lit, 100);
    EXPECT_FALSE(label->HoldsPixels());
    const uint64_t renders = Text::RenderCount();
    Display::Resize(Size, Size + 1);
    Display::Resize(Size, Size);
    EXPECT_EQ(LitPixels(*label), lit) << "the same picture";
    // The count rises by one for the rebuild. The last check shows that the cache still returns
    // the same texture object, not a second one.
    EXPECT_EQ(Text::RenderCount(), renders + 1) << "rendered again from the cached key";
    EXPECT_EQ(Text::Render("HH", style), label);
}

// A backdrop is decoded only when first drawn, and only at the size that covers the screen;
// its world size stays the whole picture's.
TEST_F(TextureMemoryTest, ACoveringPictureIsDecodedWhenDrawnAtTheSizeItCovers) {
    // Blue on the left and red on the right, so a drawn pixel also shows which part of the picture
    // it came from.
    SDL_Surface* picture = MakeSurface(400, 200, Red);
    FillArea(picture, {0, 0, 200, 200}, Blue);
    SavePng("Backgrounds/Wide", picture);
    struct Case {
        int width;
        int height;
        int expectedWidth;
        int expectedHeight;
    };
    // The picture is scaled by the larger of the two ratios and never enlarged. For 100 x 100 the
    // ratios are 0.25 and 0.5, giving 200 x 100; 1000 x 10 would need 2.5 and stays at 400 x 200.
    // A request of 0 x 0 also means full size.
    for (const Case& c : {Case{100, 100, 200, 100}, Case{100, 50, 100, 50},
                          Case{1000, 10, 400, 200}, Case{0, 0, 400, 200}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        auto sprite = Sprite::LoadCovering("Backgrounds/Wide", c.width, c.height, 100.0f);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->texture->Width(), c.expectedWidth);
        EXPECT_EQ(sprite->texture->Height(), c.expectedHeight);
        // 400 / 100 = 4 and 200 / 100 = 2 world units, taken from the whole picture even when the
        // texture is smaller.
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
    // 80,000 bytes for the reduced picture, where the full one would take 320,000.
    EXPECT_EQ(sprite->texture->UploadedBytes(), 200u * 100u * 4u);

    // Unloaded when no longer shown, decoded again when shown again.
    sprite->texture->Unload();
    EXPECT_EQ(sprite->texture->UploadedBytes(), 0u);
    EXPECT_TRUE(Near(DrawnColour(*sprite->texture, 50, 100), BluePx));
    // The first draw counts as well, because LoadCovering had decoded nothing: one for that draw
    // and one after Unload.
    EXPECT_EQ(sprite->texture->RemakeCount(), 2);

    Log::Capture log;
    SaveText("Backgrounds/Broken.png", "not an image");
    EXPECT_EQ(Sprite::LoadCovering("Backgrounds/Missing", 100, 100), nullptr);
    // A file that is not an image is turned down on loading, although decoding normally waits for
    // the first draw.
    EXPECT_EQ(Sprite::LoadCovering("Backgrounds/Broken", 100, 100), nullptr);
    EXPECT_TRUE(log.Contains("Backgrounds/Missing"));
    EXPECT_TRUE(log.Contains("Backgrounds/Broken"));
}

// A picture stretched over its frame is decoded at the frame's size (never larger than it is),
// and one decoded ahead on a worker gives the same pixels as one decoded when drawn.
TEST_F(TextureMemoryTest, AScaledPictureIsDecodedAtItsFramesSizeAheadOrWhenDrawn) {
    SDL_Surface* picture = MakeSurface(400, 200, Red);
    FillArea(picture, {0, 0, 200, 200}, Blue);
    SavePng("Previews/Wide", picture);
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    for (const Case& c : {Case{100, 80, 100, 80}, Case{600, 50, 400, 50}, Case{0, 0, 400, 200}}) {
        auto sprite = Sprite::LoadScaled("Previews/Wide", c.width, c.height);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->texture->Width(), c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(sprite->texture->Height(), c.expectedHeight) << c.width << " x " << c.height;
        EXPECT_EQ(sprite->texture->UploadedBytes(), 0u);
    }
    const auto drawn = [](const Sprite& sprite) {
        Display::BeginFrame(Colors::Black());
        Draw::SpriteRect(sprite, {0, 0, 100, 80});
        Display::EndFrame();
        SDL_Surface* frame = Display::Capture();
        std::vector<Uint32> pixels;
        for (int y = 0; y < 80; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(frame->pixels) + y * frame->pitch);
            pixels.insert(pixels.end(), row, row + 100);
        }
        SDL_FreeSurface(frame);
        return pixels;
    };
    const auto itself = drawn(*Sprite::LoadScaled("Previews/Wide", 100, 80));
    Sprite::PrepareScaled("Previews/Wide", 100, 80);
    const auto ahead = Sprite::LoadScaled("Previews/Wide", 100, 80);
    // Until the worker has made them, the picture draws nothing; then what it made.
    for (int i = 0; i < 500 && !Platform::Render::Pictures::Ready("Previews/Wide", 100, 80); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(Platform::Render::Pictures::Ready("Previews/Wide", 100, 80));
    EXPECT_EQ(drawn(*ahead), itself);
    EXPECT_EQ(ahead->texture->UploadedBytes(), 100u * 80u * 4u);
    EXPECT_EQ(Platform::Render::Pictures::Take("Previews/Wide", 100, 80), nullptr) << "taken";
}

// A PNG scaled down is decoded row by row; it comes out as SDL's whole-picture linear stretch
// does, to within rounding, for every kind of PNG the content could hold.
TEST_F(TextureMemoryTest, APictureScaledDownWhileDecodedMatchesTheWholeScaledPicture) {
    SDL_Surface* picture = MakeSurface(97, 61, Red);
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            static_cast<Uint32*>(picture->pixels)[y * (picture->pitch / 4) + x] =
                0xff000000u | static_cast<Uint32>(x * 2) << 16 | static_cast<Uint32>(y * 4) << 8 |
                static_cast<Uint32>((x * y) % 256);
        }
    }
    SavePng("Pictures/Gradient", picture);
    std::string bytes;
    {
        std::ifstream in(_root / "Pictures/Gradient.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{40, 25}, Case{97, 30}, Case{13, 61}, Case{1, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SDL_Surface* streamed = Platform::Render::Pictures::DecodeScaled(bytes, c.width, c.height);
        ASSERT_NE(streamed, nullptr);
        SDL_Surface* whole = Platform::Render::Pictures::Decode("Pictures/Gradient", 97, 61);
        ASSERT_NE(whole, nullptr);
        SDL_Surface* stretched =
            SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(SDL_SoftStretchLinear(whole, nullptr, stretched, nullptr), 0);
        int worst = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const auto* a =
                    static_cast<const Uint8*>(streamed->pixels) + y * streamed->pitch + x * 4;
                const auto* b =
                    static_cast<const Uint8*>(stretched->pixels) + y * stretched->pitch + x * 4;
                for (int k = 0; k < 4; ++k) {
                    worst = std::max(worst, std::abs(a[k] - b[k]));
                }
            }
        }
        EXPECT_LE(worst, 4) << "a shade at most";
        SDL_FreeSurface(streamed);
        SDL_FreeSurface(whole);
        SDL_FreeSurface(stretched);
    }
    EXPECT_EQ(Platform::Render::Pictures::DecodeScaled(bytes.substr(0, bytes.size() / 2), 40, 25),
              nullptr)
        << "a file cut short";
    EXPECT_EQ(Platform::Render::Pictures::DecodeScaled(bytes, 98, 25), nullptr) << "enlarged";
}

// A picture lying wholly off the frame is not drawn, and so not decoded for it.
TEST_F(TextureMemoryTest, APictureOffTheFrameIsNeitherDrawnNorDecoded) {
    SavePng("Previews/Off", MakeSurface(20, 20, Red));
    auto sprite = Sprite::LoadScaled("Previews/Off", 20, 20);
    ASSERT_NE(sprite, nullptr);
    Display::BeginFrame(Colors::Black());
    Draw::SpriteRect(*sprite, {Size + 5.0f, 10, 20, 20});
    Draw::SpriteRect(*sprite, {10, -40, 20, 20});
    Display::EndFrame();
    EXPECT_EQ(sprite->texture->UploadedBytes(), 0u);
    EXPECT_EQ(sprite->texture->RemakeCount(), 0);
    Display::BeginFrame(Colors::Black());
    Draw::SpriteRect(*sprite, {Size - 5.0f, 10, 20, 20});  // its left edge inside
    Display::EndFrame();
    EXPECT_EQ(sprite->texture->UploadedBytes(), 20u * 20u * 4u);
}

// Images are cached only while something holds them; a scene change carries what the next
// scene loads again.
TEST_F(TextureMemoryTest, TheCacheKeepsImagesOnlyWhileTheyAreHeld) {
    SavePng("Pictures/Green", MakeSurface(4, 4, Green));
    auto first = Texture::Load("Pictures/Green");
    EXPECT_EQ(Texture::Load("Pictures/Green"), first);
    // A bare address for comparison only; it does not keep the texture alive.
    const Texture* address = first.get();
    {
        // Holds the cached resources until the end of this block. Without it, the reset below
        // would drop the last reference and the next load would build a new texture.
        const auto carried = Resources::HoldCached();
        first.reset();
        EXPECT_EQ(Texture::Load("Pictures/Green").get(), address) << "held across the change";
    }
    // The number of textures is compared, not the address, because a new object may be placed
    // where the old one was.
    const size_t before = Texture::All().size();
    auto again = Texture::Load("Pictures/Green");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Texture::All().size(), before + 1) << "nothing held it: read from the file again";
}

TEST_F(TextureMemoryTest, TheMemoryReportListsTexturesBuffersAndTheTotal) {
    SavePng("Pictures/Red", MakeSurface(8, 4, Red));
    auto texture = Texture::Load("Pictures/Red");
    // Drawn only to upload it and free its pixels, so that the report counts 128 bytes once.
    DrawnColour(*texture);
    // Never drawn, so the report has to describe it as not uploaded. The variable keeps it alive
    // until Collect has run.
    auto waiting = Texture::FromSurface(MakeSurface(2, 2, Green));
    waiting->SetName("built");
    // A source can add entries of its own, here one without bytes. It is removed right after
    // collecting, so it does not stay registered for later tests.
    const int pools = MemoryReport::AddSource([](std::vector<MemoryReport::Item>& items) {
        items.push_back({"pool", "Game/Tile", "3 made", 0});
    });
    const auto items = MemoryReport::Collect();
    MemoryReport::RemoveSource(pools);
    // Returns a pointer into items, or null when the name is absent, which is why each result is
    // asserted before its fields are read.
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
    // 200 x 200 x 4 = 160,000 bytes; the size_t cast keeps the product in the type of bytes.
    EXPECT_EQ(frame->bytes, size_t{Size} * Size * 4);
    ASSERT_NE(find("Game/Tile"), nullptr);
    ASSERT_NE(find("resources: Texture"), nullptr);
    for (size_t i = 1; i < items.size(); ++i) {
        EXPECT_GE(items[i - 1].bytes, items[i].bytes) << "largest first";
    }

    // Only two entries are listed and the remainder is summed up as "more". The headless surface
    // is large enough to be among the two.
    const std::string text = MemoryReport::Format(items, 2);
    EXPECT_NE(text.find("headless surface"), std::string::npos);
    EXPECT_NE(text.find("more"), std::string::npos);
    size_t total = 0;
    // The total covers the collected items, not just the two listed ones.
    for (const auto& item : items) {
        total += item.bytes;
    }
    char expected[64];
    // Must match the report's own line exactly, padding included: a sum of 160,128 bytes would
    // read 156.4 KiB, right-aligned in ten columns.
    std::snprintf(expected, sizeof expected, "%10.1f KiB  total of %zu items",
                  static_cast<double>(total) / 1024.0, items.size());
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    EXPECT_NE(text.find("resident"), std::string::npos);
}

}  // namespace
}  // namespace RenderTest
