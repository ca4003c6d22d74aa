// SPDX-License-Identifier: MIT
// One frame of the game's renderer with 300 tile-sized sprites and 40 UI panels with text, on
// the software renderer at 1080 x 1920, against a bare SDL loop that copies the same textures
// to the same places. Ends with: overhead: <ours / bare>.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Display.hpp"
#include "platform/render/Draw.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/render/Text.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/runtime/Runtime.hpp"

namespace {

using namespace Platform;

// The frame size is shared by the display, by the camera's size and by the conversion from pixels
// to world units in BuildOurs, so the three must change together.
constexpr int Width = 1080;
constexpr int Height = 1920;
constexpr int Sprites = 300;
constexpr int Panels = 40;
constexpr float PixelsPerUnit = 96.0f;  // the tile art's own: one tile is 96 x 120 pixels

// Where sprite i and panel i go, in frame pixels (origin top left).
SDL_Rect SpriteRect(int i) {
    // Twenty sprites to a row, with steps of 50 across and 100 down. Sprite 45 is in column 5 of
    // row 2, at (290, 400). The steps are smaller than the 96 x 120 size, so neighbours overlap
    // and the drawing order shows.
    return {40 + (i % 20) * 50, 200 + (i / 20) * 100, 96, 120};
}
SDL_Rect PanelRect(int i) {
    // Four panels to a row: panel 39 is in column 3 of row 9, at (815, 1660), and ends at x 1065,
    // inside the frame.
    return {20 + (i % 4) * 265, 40 + (i / 4) * 180, 250, 60};
}
std::string Label(int i) {
    // Numbered from 1, so panel 0 reads "Level 1". The star is not ASCII, which is why BuildBare
    // renders the label with the UTF-8 call.
    return "Level " + std::to_string(i + 1) + "  ★";
}

// Sprites used by both sides: the UI callback draws the panel every frame, and BuildBare reads the
// regions of both for its own copies.
struct Scene {
    std::shared_ptr<Render::SpriteAtlas> atlas;
    std::shared_ptr<Render::Sprite> face;
    std::shared_ptr<Render::Sprite> panel;
};

Scene& Shared() {
    static Scene scene;
    return scene;
}

void BuildOurs() {
    Scene& scene = Shared();
    scene.atlas = Render::SpriteAtlas::Load("Atlases/Default");
    scene.face = scene.atlas->GetSprite("face_05");
    scene.panel = Render::SpriteAtlas::Load("UI/Kit")->GetSprite("panel");
    GameObject* eye = GameObject::Create("Camera");
    eye->GetTransform().SetPosition({0, 0, -20});
    auto* camera = eye->AddComponent<Render::Camera>();
    // The orthographic size is half the view's height in world units: 1920 / 2 / 96 = 10. One
    // sprite pixel then covers one frame pixel, as in the bare loop's unscaled tile copies.
    camera->SetOrthographicSize(static_cast<float>(Height) / 2.0f / PixelsPerUnit);
    camera->SetClearColor(Render::Color{0.2f, 0.3f, 0.35f, 1.0f});
    for (int i = 0; i < Sprites; ++i) {
        const SDL_Rect r = SpriteRect(i);
        // From a top-left origin with y down to a centred one with y up. Sprite 0 has its centre
        // at pixel (88, 260), which gives (-452, 700), or about (-4.71, 7.29) units.
        const float cx = static_cast<float>(r.x) + static_cast<float>(r.w) / 2.0f - Width / 2.0f;
        const float cy = Height / 2.0f - (static_cast<float>(r.y) + static_cast<float>(r.h) / 2.0f);
        GameObject* tile = GameObject::Create("Tile");
        tile->GetTransform().SetPosition({cx / PixelsPerUnit, cy / PixelsPerUnit, 0});
        auto* renderer = tile->AddComponent<Render::SpriteRenderer>();
        renderer->SetSprite(scene.face);
        // The tiles overlap, so they are ordered by index to stack as they do in the bare loop,
        // which copies them in that order.
        renderer->SetSortingOrder(i);
    }
    // The callback captures nothing and outlives this function; it reaches the sprites through
    // Shared().
    Render::Display::UiPass().Add([] {
        Scene& s = Shared();
        for (int i = 0; i < Panels; ++i) {
            const SDL_Rect r = PanelRect(i);
            const Render::RectF rect{static_cast<float>(r.x), static_cast<float>(r.y),
                                     static_cast<float>(r.w), static_cast<float>(r.h)};
            // Sliced mode keeps the panel's borders unstretched, while the bare loop stretches the
            // whole region in one copy, so this difference is part of the measured ratio.
            Render::Draw::SpriteRect(*s.panel, rect, {.mode = Render::Draw::SpriteMode::Sliced});
            Render::Text::DrawAt(Label(i), {"Fonts/NotoSans-Bold", 28}, rect.x + 20, rect.y + 12,
                                 Render::Color{0.1f, 0.1f, 0.15f, 1.0f});
        }
    });
}

// The bare loop: the same pictures, loaded and copied with SDL alone.
struct Bare {
    SDL_Texture* atlas = nullptr;
    SDL_Rect face{};
    SDL_Texture* kit = nullptr;
    SDL_Rect panel{};
    std::vector<SDL_Texture*> labels;
};

SDL_Texture* LoadTexture(SDL_Renderer* renderer, const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    // The texture has its own copy of the pixels, so the surface can go at once.
    SDL_FreeSurface(surface);
    return texture;
}

// Call it after BuildOurs, since the regions come from the sprites in Shared(). The textures
// belong to the renderer passed in and can only be drawn with it.
Bare BuildBare(SDL_Renderer* renderer) {
    Bare bare;
    bare.atlas = LoadTexture(renderer, Resources::FilePath("Atlases/Default", ".png"));
    const auto face = Shared().face->rect;
    bare.face = {face.x, face.y, face.w, face.h};
    bare.kit = LoadTexture(renderer, Resources::FilePath("UI/Kit", ".png"));
    const auto panel = Shared().panel->rect;
    bare.panel = {panel.x, panel.y, panel.w, panel.h};
    TTF_Font* font = TTF_OpenFont(Resources::FilePath("Fonts/NotoSans-Bold", ".ttf").c_str(), 28);
    for (int i = 0; i < Panels; ++i) {
        // The text colour of BuildOurs in bytes: 0.1 x 255 is about 25 and 0.15 x 255 about 38.
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, Label(i).c_str(), {25, 25, 38, 255});
        bare.labels.push_back(SDL_CreateTextureFromSurface(renderer, text));
        SDL_FreeSurface(text);
    }
    TTF_CloseFont(font);
    return bare;
}

void BareFrame(SDL_Renderer* renderer, const Bare& bare) {
    // The camera's clear colour in bytes: 0.2, 0.3 and 0.35 of 255.
    SDL_SetRenderDrawColor(renderer, 51, 76, 89, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < Sprites; ++i) {
        const SDL_Rect dest = SpriteRect(i);
        SDL_RenderCopy(renderer, bare.atlas, &bare.face, &dest);
    }
    for (int i = 0; i < Panels; ++i) {
        const SDL_Rect dest = PanelRect(i);
        SDL_RenderCopy(renderer, bare.kit, &bare.panel, &dest);
        int w = 0, h = 0;
        // The label is drawn at its texture's own size, so the text is not scaled.
        SDL_QueryTexture(bare.labels[static_cast<size_t>(i)], nullptr, nullptr, &w, &h);
        const SDL_Rect text{dest.x + 20, dest.y + 12, w, h};
        SDL_RenderCopy(renderer, bare.labels[static_cast<size_t>(i)], nullptr, &text);
    }
    // SDL may only queue the copies until a flush; without this, the timing could leave out the
    // drawing itself.
    SDL_RenderFlush(renderer);
}

std::map<std::string, double> g_times;

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Keyed by the registered name, which main looks up again after the run. A later run
            // of the same name replaces the earlier time.
            g_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    RuntimeOptions options;
    options.fixedTimeStep = 1.0f / 60.0f;
    options.targetFrameRate = 0;
    Runtime::Initialize(options);
    Render::DisplayOptions display;
    display.width = Width;
    display.height = Height;
    display.headless = true;
    if (!Render::Display::Open(display)) {
        std::fprintf(stderr, "bench_render: no software display\n");
        return 1;
    }
    Render::Display::InstallFrameHooks();
    BuildOurs();
    Runtime::StepFrame();  // builds caches: textures uploaded, labels rendered

    benchmark::RegisterBenchmark("frame/ours", [](benchmark::State& state) {
        for (auto _ : state) {
            Runtime::StepFrame();
        }
    })->Unit(benchmark::kMicrosecond);
    // The bare loop draws into the same software surface with its own textures.
    static Bare bare = BuildBare(Render::Display::Renderer());
    // The lambda has no capture; it can use `bare` because that is static.
    benchmark::RegisterBenchmark("frame/bare", [](benchmark::State& state) {
        for (auto _ : state) {
            BareFrame(Render::Display::Renderer(), bare);
        }
    })->Unit(benchmark::kMicrosecond);

    // Takes the library's own flags, such as a filter, out of the command line before the run.
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = g_times["frame/ours"];
    const double base = g_times["frame/bare"];
    // A benchmark that was filtered out has no entry, so the lookup above yields 0 and no ratio is
    // printed. Both times are in microseconds, the unit set at registration, so they divide
    // directly: 3000 against 2000 would print 1.50.
    if (ours > 0 && base > 0) {
        std::printf("frame: ours %.0f us, bare SDL %.0f us\n", ours, base);
        std::printf("overhead: %.2f\n", ours / base);
    }
    Render::Display::Close();
    Runtime::Shutdown();
    return 0;
}
