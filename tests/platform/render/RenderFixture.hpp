// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Display.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/Text.hpp"
#include "platform/resources/Resources.hpp"

namespace RenderTest {

namespace fs = std::filesystem;
using namespace Platform;
using namespace Platform::Render;

// Gives render tests a small headless world: colours and surfaces to draw with, a font lookup, and
// a fixture that opens and closes the display around each test. A test builds sprites from
// generated surfaces or saves files under a temporary content root, then steps the engine and
// reads pixels back from the captured frame. Expected colours are compared as Rgba values within a
// tolerance. Engine, display and resource cache are shared by the whole process, so SetUp and
// TearDown both clear them, in a fixed order.
struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

// GoogleTest finds this through the argument's namespace, so a failed check prints channel values
// instead of raw bytes.
inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// A square of one colour, or quadrants, as a fresh ARGB8888 surface.
inline SDL_Surface* MakeSurface(int width, int height, SDL_Color color) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // A null rectangle fills the whole surface. The colour is packed for this surface's own
    // format.
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    return surface;
}

inline void FillArea(SDL_Surface* surface, SDL_Rect area, SDL_Color color) {
    SDL_FillRect(surface, &area, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
}

// Reads one pixel and unpacks it through the surface's format, so channel order does not matter.
// The surface must have 4 bytes per pixel, and x and y must lie inside it, as neither is checked.
inline Rgba PixelOf(SDL_Surface* surface, int x, int y) {
    Uint32 value = 0;
    SDL_LockSurface(surface);
    // Rows are stepped by pitch, in bytes, because a row may be padded. With a pitch of 800, pixel
    // (10, 2) starts at byte 2 * 800 + 10 * 4 = 1640.
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    std::memcpy(&value, row + x * surface->format->BytesPerPixel, sizeof(value));
    SDL_UnlockSurface(surface);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Alpha is not compared. The tolerance is inclusive for each channel: by default 253 matches 255
// and 252 does not.
inline bool Near(const Rgba& actual, const Rgba& expected, int tolerance = 2) {
    return std::abs(actual.r - expected.r) <= tolerance &&
           std::abs(actual.g - expected.g) <= tolerance &&
           std::abs(actual.b - expected.b) <= tolerance;
}

constexpr SDL_Color Red{255, 0, 0, 255};
constexpr SDL_Color Green{0, 255, 0, 255};
constexpr SDL_Color Blue{0, 0, 255, 255};
constexpr Rgba RedPx{255, 0, 0, 255};
constexpr Rgba GreenPx{0, 255, 0, 255};
constexpr Rgba BluePx{0, 0, 255, 255};
constexpr Rgba BlackPx{0, 0, 0, 255};

// A font for the text tests: TS_TEST_FONT, else the game's own UI font, else whatever
// fontconfig offers for "sans".
inline std::string FindFont() {
    // A variable set to an empty string counts as unset. A chosen path is returned without
    // checking that the file exists.
    if (const char* chosen = std::getenv("TS_TEST_FONT"); chosen != nullptr && *chosen != '\0') {
        return chosen;
    }
    const fs::path shipped = fs::path(TS_SOURCE_CONTENT_DIR) / "Fonts" / "NotoSans-Regular.ttf";
    // Passing an error code keeps a failed lookup from throwing, so the search goes on to
    // fontconfig.
    std::error_code missing;
    if (fs::is_regular_file(shipped, missing)) {
        return shipped.string();
    }
    std::string path;
    if (FILE* pipe = popen("fc-match -f '%{file}' sans 2>/dev/null", "r")) {
        std::array<char, 512> buffer{};
        // Each read takes at most 511 characters, so a longer path is joined from several pieces.
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
            path += buffer.data();
        }
        pclose(pipe);
    }
    std::error_code error;
    // Only a .ttf file is accepted; anything else gives an empty string, on which callers skip
    // their text checks.
    if (path.ends_with(".ttf") && fs::is_regular_file(path, error)) {
        return path;
    }
    return {};
}

// A captured frame.
struct Frame {
    SDL_Surface* surface = nullptr;
    // The frame owns its surface. Freeing null does nothing, so an unfilled frame is fine.
    ~Frame() { SDL_FreeSurface(surface); }
    Rgba At(int x, int y) const { return PixelOf(surface, x, y); }
};

// Each test gets an empty engine, a headless 200 x 200 display with the frame hooks, and a
// temporary content root for generated fixtures.
class RenderTest : public ::testing::Test {
protected:
    static constexpr int Size = 200;

    void SetUp() override {
        // Must be set before the display opens, since SDL reads it when video starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // Resetting also drops frame hooks, so it has to come before InstallFrameHooks.
        Engine::Reset();
        // The process id and test name keep tests running in parallel processes out of each
        // other's folders.
        _root = fs::temp_directory_path() /
                ("ts_render_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
        fs::create_directories(_root);
        Resources::SetContentRoot(_root.string());
        // Drops resources cached under an earlier content root, so a reused name loads this test's
        // file.
        Resources::UnloadAll();
        ASSERT_TRUE(Display::Open({.width = Size, .height = Size, .headless = true}));
        Display::InstallFrameHooks();
        Display::SetClearColor(Colors::Black());
    }

    void TearDown() override {
        // Engine objects go first, while the display is still open.
        Engine::Reset();
        Display::Close();
        Resources::UnloadAll();
        Resources::SetContentRoot("");
        // With an error code, a failed cleanup does not throw out of TearDown.
        std::error_code error;
        fs::remove_all(_root, error);
    }

    // Writes a generated image into the content root ("Atlases/Main" -> Atlases/Main.png);
    // takes the surface.
    void SavePng(const std::string& path, SDL_Surface* surface) {
        const fs::path file = _root / (path + ".png");
        fs::create_directories(file.parent_path());
        ASSERT_EQ(IMG_SavePNG(surface, file.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }

    // Unlike SavePng, the name includes its extension. The temporary stream closes at the end of
    // its statement, so the file is complete on return.
    void SaveText(const std::string& relative, const std::string& text) {
        const fs::path file = _root / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // At the default ppu, a 16 pixel sprite is 0.16 world units wide, which MakeCamera's view
    // shows as 16 pixels again.
    static std::shared_ptr<Sprite> SolidSprite(int width, int height, SDL_Color color,
                                               float ppu = 100.0f) {
        return Sprite::FromTexture(Texture::FromSurface(MakeSurface(width, height, color)), ppu);
    }

    // A camera at (x, y, -20) whose orthographic size makes 100 pixels per world unit.
    static Camera* MakeCamera(float x = 0.0f, float y = 0.0f) {
        GameObject* object = GameObject::Create("Camera");
        object->GetTransform().SetPosition({x, y, -20.0f});
        Camera* camera = object->AddComponent<Camera>();
        // The size is half the view's height: 2 units over 200 pixels gives 100 pixels per unit.
        camera->SetOrthographicSize(1.0f);
        return camera;
    }

    static SpriteRenderer* MakeSprite(const std::shared_ptr<Sprite>& sprite, Vector3 position,
                                      int order = 0) {
        GameObject* object = GameObject::Create("Sprite");
        object->GetTransform().SetPosition(position);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->SetSprite(sprite);
        renderer->SetSortingOrder(order);
        return renderer;
    }

    // Runs one frame (events, world, UI, present) and returns the captured frame.
    static std::unique_ptr<Frame> StepAndCapture(float dt = 1.0f / 60.0f) {
        // The step must come before the capture, which reads what this frame drew.
        Engine::Step(dt);
        auto frame = std::make_unique<Frame>();
        frame->surface = Display::Capture();
        return frame;
    }

    fs::path _root;
};

}  // namespace RenderTest
