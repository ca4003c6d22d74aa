// SPDX-License-Identifier: MIT
// The menu's lists headless at 1080 x 1920 on the software renderer: the chapter list scrolled
// up and down, and the level pages of the chapters swiped through.
//
// Overhead: every frame of the scrolling and swiping is timed, and the drawing it issued is
// recorded on the way to SDL and replayed right after by a bare SDL loop (the same textures,
// regions, places, tints, fills and clips, then the same present). The ratio of the two sums is
// the cost of the engine and the lists over drawing alone. The heap allocations of those frames
// are counted: cells and pages come from their pools.
//
// Opening a chapter's levels (a tap on the chapter to the end of the frame that shows the
// pages, 24 previews loaded and set) is timed on the real clock for every chapter.
//
// Ends with: overhead: <game / bare>.
//
// Options: --rounds N (measured scroll-and-swipe rounds), --opens N (timed openings per
// chapter).

#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "allocation/CountingAllocator.hpp"
#include "app/Autoplay.hpp"
#include "app/GameScene.hpp"
#include "app/Startup.hpp"
#include "board/CustomRandom.hpp"
#include "board/LevelTileBaker.hpp"
#include "common/Constants.hpp"
#include "flow/GameController.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Routine.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Display.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/tween/Tween.hpp"
#include "play/LevelController.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "screens/menu/UIChaptersScreen.hpp"
#include "screens/menu/UILevelsScreen.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIManager.hpp"
#include "visual/BaseVisualizationController.hpp"
#include "visual/TileView.hpp"

// --- The drawing of a frame, recorded on its way to SDL --------------------------------------
//
// The program is linked with --wrap for the SDL calls that draw (see bench/CMakeLists.txt):
// the engine's calls reach the __wrap_ functions below, which note the call with the renderer
// and texture state it draws with, and pass it on to SDL. The bare loop calls SDL itself
// (__real_).

namespace {

enum class OpKind : uint8_t { Clear, Fill, FillF, Copy, CopyF, CopyExF, Geometry, Clip };

struct Op {
    OpKind kind = OpKind::Clear;
    bool hasSource = false;
    bool hasDest = false;
    bool hasCenter = false;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Texture* texture = nullptr;
    SDL_Color color{};  // the draw colour of a fill, or the colour and alpha mods of a copy
    SDL_Rect source{};
    SDL_Rect dest{};
    SDL_FRect destF{};
    SDL_FPoint center{};
    double angle = 0.0;
    int first = 0;  // geometry: its vertices and indices in the frame's lists
    int vertices = 0;
    int firstIndex = 0;
    int indices = 0;
};

struct Recording {
    bool on = false;
    bool overflowed = false;
    std::vector<Op> ops;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    void Begin() {
        ops.clear();
        vertices.clear();
        indices.clear();
        on = true;
    }
    // Room is made once: a frame's recording must not allocate while allocations are counted.
    Op* Next() {
        if (ops.size() == ops.capacity()) {
            overflowed = true;
        }
        return &ops.emplace_back();
    }
};

Recording& Rec() {
    static Recording recording = [] {
        Recording r;
        r.ops.reserve(32768);
        r.vertices.reserve(8192);
        r.indices.reserve(8192);
        return r;
    }();
    return recording;
}

void NoteDrawState(SDL_Renderer* renderer, Op& op) {
    SDL_GetRenderDrawColor(renderer, &op.color.r, &op.color.g, &op.color.b, &op.color.a);
    SDL_GetRenderDrawBlendMode(renderer, &op.blend);
}

void NoteTextureState(SDL_Texture* texture, Op& op) {
    op.texture = texture;
    if (texture != nullptr) {
        SDL_GetTextureColorMod(texture, &op.color.r, &op.color.g, &op.color.b);
        SDL_GetTextureAlphaMod(texture, &op.color.a);
    }
}

}  // namespace

extern "C" {
int __real_SDL_RenderClear(SDL_Renderer* renderer);
int __real_SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect);
int __real_SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect);
int __real_SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                          const SDL_Rect* dest);
int __real_SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                           const SDL_FRect* dest);
int __real_SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                             const SDL_FRect* dest, double angle, const SDL_FPoint* center,
                             SDL_RendererFlip flip);
int __real_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture,
                              const SDL_Vertex* vertices, int count, const int* indices,
                              int indexCount);
int __real_SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect);

int __wrap_SDL_RenderClear(SDL_Renderer* renderer) {
    if (Rec().on) {
        Op& op = *Rec().Next();
        op.kind = OpKind::Clear;
        NoteDrawState(renderer, op);
    }
    return __real_SDL_RenderClear(renderer);
}

int __wrap_SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    if (Rec().on) {
        Op& op = *Rec().Next();
        op.kind = OpKind::Fill;
        NoteDrawState(renderer, op);
        op.hasDest = rect != nullptr;
        if (rect != nullptr) {
            op.dest = *rect;
        }
    }
    return __real_SDL_RenderFillRect(renderer, rect);
}

int __wrap_SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect) {
    if (Rec().on) {
        Op& op = *Rec().Next();
        op.kind = OpKind::FillF;
        NoteDrawState(renderer, op);
        op.hasDest = rect != nullptr;
        if (rect != nullptr) {
            op.destF = *rect;
        }
    }
    return __real_SDL_RenderFillRectF(renderer, rect);
}

int __wrap_SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                          const SDL_Rect* dest) {
    if (Rec().on) {
        Op& op = *Rec().Next();
        op.kind = OpKind::Copy;
        NoteTextureState(texture, op);
        op.hasSource = source != nullptr;
        if (source != nullptr) {
            op.source = *source;
        }
        op.hasDest = dest != nullptr;
        if (dest != nullptr) {
            op.dest = *dest;
        }
    }
    return __real_SDL_RenderCopy(renderer, texture, source, dest);
}

int __wrap_SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                           const SDL_FRect* dest) {
    if (Rec().on) {
        Op& op = *Rec().Next();
        op.kind = OpKind::CopyF;
        NoteTextureState(texture, op);
        op.hasSource = source != nullptr;
        if (source != nullptr) {
            op.source = *source;
        }
        op.hasDest = dest != nullptr;
        if (dest != nullptr) {
            op.destF = *dest;
        }
    }
    return __real_SDL_RenderCopyF(renderer, texture, source, dest);
}

int __wrap_SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                             const SDL_FRect* dest, double angle, const SDL_FPoint* center,
                             SDL_RendererFlip flip) {
    if (Rec().on) {
        Op& op = *Rec().Next();
        op.kind = OpKind::CopyExF;
        NoteTextureState(texture, op);
        op.hasSource = source != nullptr;
        if (source != nullptr) {
            op.source = *source;
        }
        op.hasDest = dest != nullptr;
        if (dest != nullptr) {
            op.destF = *dest;
        }
        op.angle = angle;
        op.hasCenter = center != nullptr;
        if (center != nullptr) {
            op.center = *center;
        }
        op.flip = flip;
    }
    return __real_SDL_RenderCopyExF(renderer, texture, source, dest, angle, center, flip);
}

int __wrap_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture,
                              const SDL_Vertex* vertices, int count, const int* indices,
                              int indexCount) {
    Recording& rec = Rec();
    if (rec.on) {
        Op& op = *rec.Next();
        op.kind = OpKind::Geometry;
        op.texture = texture;
        op.first = static_cast<int>(rec.vertices.size());
        op.vertices = count;
        if (rec.vertices.size() + static_cast<size_t>(std::max(count, 0)) >
            rec.vertices.capacity()) {
            rec.overflowed = true;
        }
        rec.vertices.insert(rec.vertices.end(), vertices, vertices + std::max(count, 0));
        op.firstIndex = static_cast<int>(rec.indices.size());
        op.indices = indices != nullptr ? indexCount : 0;
        if (indices != nullptr) {
            if (rec.indices.size() + static_cast<size_t>(std::max(indexCount, 0)) >
                rec.indices.capacity()) {
                rec.overflowed = true;
            }
            rec.indices.insert(rec.indices.end(), indices, indices + std::max(indexCount, 0));
        }
    }
    return __real_SDL_RenderGeometry(renderer, texture, vertices, count, indices, indexCount);
}

int __wrap_SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    if (Rec().on) {
        Op& op = *Rec().Next();
        op.kind = OpKind::Clip;
        op.hasDest = rect != nullptr;
        if (rect != nullptr) {
            op.dest = *rect;
        }
    }
    return __real_SDL_RenderSetClipRect(renderer, rect);
}
}  // extern "C"

namespace {

using Clock = std::chrono::steady_clock;
using Core::GameController;
using Core::LevelController;
using Visualization::TileView;
namespace Allocations = TestSupport::Allocations;

constexpr int Width = 1080;
constexpr int Height = 1920;
constexpr int FrameGuard = 6000;  // no phase of the script takes this many frames

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The bare loop: the recorded frame drawn again with SDL alone.
void BareFrame(SDL_Renderer* renderer, const Recording& rec) {
    for (const Op& op : rec.ops) {
        switch (op.kind) {
            case OpKind::Clear:
                SDL_SetRenderDrawBlendMode(renderer, op.blend);
                SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
                __real_SDL_RenderClear(renderer);
                break;
            case OpKind::Fill:
                SDL_SetRenderDrawBlendMode(renderer, op.blend);
                SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
                __real_SDL_RenderFillRect(renderer, op.hasDest ? &op.dest : nullptr);
                break;
            case OpKind::FillF:
                SDL_SetRenderDrawBlendMode(renderer, op.blend);
                SDL_SetRenderDrawColor(renderer, op.color.r, op.color.g, op.color.b, op.color.a);
                __real_SDL_RenderFillRectF(renderer, op.hasDest ? &op.destF : nullptr);
                break;
            case OpKind::Copy:
                SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
                SDL_SetTextureAlphaMod(op.texture, op.color.a);
                __real_SDL_RenderCopy(renderer, op.texture, op.hasSource ? &op.source : nullptr,
                                      op.hasDest ? &op.dest : nullptr);
                break;
            case OpKind::CopyF:
                SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
                SDL_SetTextureAlphaMod(op.texture, op.color.a);
                __real_SDL_RenderCopyF(renderer, op.texture, op.hasSource ? &op.source : nullptr,
                                       op.hasDest ? &op.destF : nullptr);
                break;
            case OpKind::CopyExF:
                SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
                SDL_SetTextureAlphaMod(op.texture, op.color.a);
                __real_SDL_RenderCopyExF(renderer, op.texture, op.hasSource ? &op.source : nullptr,
                                         op.hasDest ? &op.destF : nullptr, op.angle,
                                         op.hasCenter ? &op.center : nullptr, op.flip);
                break;
            case OpKind::Geometry:
                __real_SDL_RenderGeometry(
                    renderer, op.texture, rec.vertices.data() + op.first, op.vertices,
                    op.indices > 0 ? rec.indices.data() + op.firstIndex : nullptr, op.indices);
                break;
            case OpKind::Clip:
                __real_SDL_RenderSetClipRect(renderer, op.hasDest ? &op.dest : nullptr);
                break;
        }
    }
    SDL_RenderPresent(renderer);
}

// Frame costs of one kind of moment: the game's frames and the bare loop's replays of them.
struct Costs {
    double ours = 0.0;
    double bare = 0.0;
    int frames = 0;
    long allocations = 0;
    int allocatingFrames = 0;
    size_t draws = 0;

    void Add(const Costs& other) {
        ours += other.ours;
        bare += other.bare;
        frames += other.frames;
        allocations += other.allocations;
        allocatingFrames += other.allocatingFrames;
        draws += other.draws;
    }
    double Ratio() const { return bare > 0.0 ? ours / bare : 0.0; }
};

// One frame of the game, timed and recorded, then the same drawing by the bare loop, timed.
void MeasuredFrame(Costs& costs) {
    Recording& rec = Rec();
    rec.Begin();
    Allocations::Start();
    const Clock::time_point start = Clock::now();
    Platform::Runtime::StepFrame();
    const Clock::time_point end = Clock::now();
    const long allocations = Allocations::Stop();
    costs.allocations += allocations;
    costs.allocatingFrames += allocations > 0 ? 1 : 0;
    rec.on = false;
    const Clock::time_point bareStart = Clock::now();
    BareFrame(Platform::Render::Display::Renderer(), rec);
    const Clock::time_point bareEnd = Clock::now();
    costs.ours += Seconds(end - start);
    costs.bare += Seconds(bareEnd - bareStart);
    costs.draws += rec.ops.size();
    ++costs.frames;
}

std::string MakeDataDirectory() {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / "ts-bench-menu-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return buffer.data();
}

// The app as main() sets it up, headless on a 1080 x 1920 software surface, in a data
// directory of its own. A fixed step makes every frame of the script the same each run; the
// real clock times the level build and the reshuffle as a player sees them.
class Session {
public:
    Session(bool fixedStep, uint32_t seed) : _directory(MakeDataDirectory()) {
        Platform::RuntimeOptions options;
        options.dataDirectory = _directory;
        options.randomSeed = seed;
        options.targetFrameRate = 0;
        if (fixedStep) {
            options.fixedTimeStep = 1.0f / 60.0f;
        }
        // Each session starts the menu as a new process would.
        Tessaro::Settings::SetHasPassedEntryPoint(false);
        Platform::Runtime::Initialize(options);
        Platform::Render::DisplayOptions display;
        display.width = Width;
        display.height = Height;
        display.headless = true;
        if (!Platform::Render::Display::Open(display)) {
            std::fprintf(stderr, "bench_menu: no software display\n");
            std::exit(1);
        }
        Platform::Render::Display::InstallFrameHooks();
        Platform::Input::Attach();
        Platform::Audio::Init({.forceSilent = true});
        _bridge = std::make_unique<App::WindowBridge>();
        App::RegisterTemplatesAndScenes();
    }
    ~Session() {
        _bridge.reset();
        Platform::Audio::Shutdown();
        Platform::Input::Reset();
        Platform::Render::Display::Close();
        Platform::Runtime::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(_directory, ignored);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    std::string _directory;
    std::unique_ptr<App::WindowBridge> _bridge;
};

// Runs frames (each through `frame`) until the condition holds after one; false when it never
// did.
bool FramesUntil(const std::function<bool()>& done, const std::function<void()>& frame,
                 const char* what) {
    for (int i = 0; i < FrameGuard; ++i) {
        frame();
        if (done()) {
            return true;
        }
    }
    std::fprintf(stderr, "bench_menu: %s did not happen\n", what);
    std::exit(1);
}

void Step() {
    Platform::Runtime::StepFrame();
}

// The menu, settled: the place a level is tapped from.
void OpenMenu() {
    Platform::SceneManager::LoadScene(Tessaro::Constants::Scenes::Menu);
    FramesUntil(
        [] {
            return Platform::SceneManager::ActiveSceneName() == Tessaro::Constants::Scenes::Menu &&
                   !Tessaro::SceneFade::Instance().IsLoading();
        },
        Step, "the menu");
    for (int i = 0; i < 10; ++i) {
        Step();
    }
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int Option(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            return std::atoi(argv[i + 1]);
        }
    }
    return fallback;
}

void PrintCosts(const char* name, const Costs& costs) {
    std::printf(
        "%-12s %5d frames  game %7.2f ms  bare %7.2f ms  ratio %.2f  draws/frame %5.0f  "
        "allocations/frame %.2f (%d frames allocating)\n",
        name, costs.frames, costs.frames > 0 ? 1e3 * costs.ours / costs.frames : 0.0,
        costs.frames > 0 ? 1e3 * costs.bare / costs.frames : 0.0, costs.Ratio(),
        costs.frames > 0 ? static_cast<double>(costs.draws) / costs.frames : 0.0,
        costs.frames > 0 ? static_cast<double>(costs.allocations) / costs.frames : 0.0,
        costs.allocatingFrames);
}

Tessaro::UI::UIManager& Manager() {
    return Tessaro::UI::UIManager::Instance();
}

// Runs frames until the screens have stopped sliding (a slide takes well under half a second;
// a frame of the real-clock session takes tens of milliseconds).
int g_settleFrames = 40;
void Settle() {
    for (int i = 0; i < g_settleFrames; ++i) {
        Step();
    }
}

void OpenChapters() {
    Manager().OpenScreen(Manager().GetScreen<Tessaro::UI::UIChaptersScreen>());
    Settle();
}

// The list dragged from top to bottom and back, a steady distance each frame.
void Scroll(Costs& costs, bool measured) {
    auto* list = Manager().GetScreen<Tessaro::UI::UIChaptersScreen>()->GetParts().scroller;
    const float range = list->ScrollableSize();
    const int frames = 90;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / frames;
            list->SetScrollPosition(range * (pass == 0 ? t : 1.0f - t));
            if (measured) {
                MeasuredFrame(costs);
            } else {
                Step();
            }
        }
    }
}

// Every page of the chapter turned forward and back, each slide to its end.
void Swipe(Costs& costs, bool measured) {
    auto* levels = Manager().GetScreen<Tessaro::UI::UILevelsScreen>();
    Platform::UI::Pager* pager = levels->GetParts().scrollSnap;
    const int pages = pager->PageCount();
    const auto turn = [&](int page) {
        pager->GoToPage(page);
        for (int i = 0; i < 24; ++i) {
            if (measured) {
                MeasuredFrame(costs);
            } else {
                Step();
            }
        }
    };
    for (int p = 1; p < pages; ++p) {
        turn(p);
    }
    for (int p = pages - 2; p >= 0; --p) {
        turn(p);
    }
}

void OpenLevels(int chapter) {
    Manager().GetScreen<Tessaro::UI::UIChaptersScreen>()->HandleItemClicked(chapter);
    Settle();
}

void CloseTop() {
    Manager().CloseActiveScreen();
    Settle();
}

// A tap on a chapter to the end of the frame that shows its pages.
std::vector<double> g_tapWork;
double TimedOpen(int chapter) {
    const Clock::time_point start = Clock::now();
    Manager().GetScreen<Tessaro::UI::UIChaptersScreen>()->HandleItemClicked(chapter);
    g_tapWork.push_back(Seconds(Clock::now() - start));
    Step();
    const double seconds = Seconds(Clock::now() - start);
    Settle();
    CloseTop();
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = std::max(1, Option(argc, argv, "--rounds", 2));
    const int opens = std::max(1, Option(argc, argv, "--opens", 3));
    std::printf("menu lists, headless %d x %d, software renderer\n", Width, Height);

    // Opening the levels of every chapter, on the real clock.
    std::vector<double> openings;
    {
        Session session(false, 1);
        g_settleFrames = 12;
        OpenMenu();
        OpenChapters();
        TimedOpen(0);  // content read once, caches filled
        const int chapters = Tessaro::ResourcesManager::Instance().ChaptersCount();
        for (int i = 0; i < opens; ++i) {
            for (int c = 0; c < chapters; ++c) {
                openings.push_back(TimedOpen(c));
            }
        }
    }

    Costs scroll;
    Costs swipe;
    {
        Session session(true, 1);
        g_settleFrames = 40;
        OpenMenu();
        OpenChapters();
        Scroll(scroll, false);  // every cell made once
        OpenLevels(0);
        Swipe(swipe, false);
        CloseTop();
        for (int r = 0; r < rounds; ++r) {
            Scroll(scroll, true);
            OpenLevels(r % 2 == 0 ? 3 : 0);
            Swipe(swipe, true);
            CloseTop();
        }
    }
    if (Rec().overflowed) {
        std::printf(
            "warning: a frame drew more than the recording had room for; its allocations were "
            "counted\n");
    }
    std::sort(openings.begin(), openings.end());
    std::printf(
        "opening a chapter's levels (24 previews), tap to the frame that shows them, %zu "
        "openings: median %.1f ms, slowest %.1f ms (a frame at 30 fps: 33.3 ms)\n",
        openings.size(), 1e3 * Median(openings), 1e3 * openings.back());
    std::printf(
        "  of which the tap's own work (previews read, pages taken and filled): median %.1f ms; "
        "the rest is the frame drawn\n",
        1e3 * Median(g_tapWork));
    PrintCosts("scroll", scroll);
    PrintCosts("swipe", swipe);
    Costs all = scroll;
    all.Add(swipe);
    std::printf("allocations per frame while scrolling and swiping: %.3f (%ld in %d frames)\n",
                all.frames > 0 ? static_cast<double>(all.allocations) / all.frames : 0.0,
                all.allocations, all.frames);
    std::printf("overhead: %.2f\n", all.Ratio());
    return 0;
}
