// SPDX-License-Identifier: MIT
// The game scene playing the Turtle headless at 1080 x 1920 on the software renderer.
//
// Overhead: during the busiest moments of play (the board sliding in, matches with their flight
// and burst, a hint) every frame of the game is timed, and the drawing it issued is recorded on
// the way to SDL and replayed right after by a bare SDL loop: the same textures, regions,
// places, tints, fills and clips, then the same present. The ratio of the two sums is the cost
// of the engine and the game over drawing alone. The heap allocations of steady play (the
// board idle, the clock running) are counted per frame.
//
// Level build: a tap in the menu (the covered scene change to the game) to the first frame in
// which the board can be played, bake included, on the real clock, over several builds. Then
// reshuffles: the worst frame of each against the median frame of steady play. The heap
// allocations of the busy frames are counted too, with how many frames made any.
//
// Ends with: overhead: <game / bare>.
//
// Options: --seed N (the deal, 1 by default), --rounds N (measured plays of the busy moments),
// --builds N (timed level builds), --reshuffles N.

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
#include "ui/SceneFade.hpp"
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
        (std::filesystem::temp_directory_path() / "ts-bench-game-XXXXXX").string();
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
        Platform::Runtime::Initialize(options);
        Platform::Render::DisplayOptions display;
        display.width = Width;
        display.height = Height;
        display.headless = true;
        if (!Platform::Render::Display::Open(display)) {
            std::fprintf(stderr, "bench_game: no software display\n");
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

bool InGame() {
    return Platform::SceneManager::ActiveSceneName() == Tessaro::Constants::Scenes::Game;
}

int32_t GameState() {
    if (!InGame()) {
        return -1;
    }
    const GameController* game = GameController::Instance();
    return game != nullptr ? game->State() : -1;
}

size_t BoardTiles() {
    if (!InGame()) {
        return 0;
    }
    const LevelController* level = LevelController::Instance();
    return level != nullptr ? level->Tiles().size() : 0;
}

bool Playing() {
    return GameState() == GameController::PlayingState;
}

bool ParticlesFlying() {
    bool flying = false;
    Platform::ForEachObjectOfType<Platform::Render::ParticleSystem>(
        [&flying](Platform::Render::ParticleSystem& system) {
            flying = flying || system.IsPlaying();
        });
    return flying;
}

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
    std::fprintf(stderr, "bench_game: %s did not happen\n", what);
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

// What a tap on the Turtle in the level list does: the level is chosen (the deal follows the
// seed) and the covered change to the game scene starts.
void TapTurtle(uint32_t seed) {
    Core::CustomRandom::InitWithSeed(seed);
    App::GameStart start;
    start.kind = App::GameStart::Kind::Level;
    start.chapter = -1;  // the classic collection; the Turtle is its first layout
    start.level = 0;
    std::string error;
    if (!App::StartGame(start, error)) {
        std::fprintf(stderr, "bench_game: %s\n", error.c_str());
        std::exit(1);
    }
    Tessaro::SceneFade::Instance().LoadScene(Tessaro::Constants::Scenes::Game);
}

// A finger on the tile, lifted in the next frame, each frame through `frame`.
void TapTile(const TileView& tile, const std::function<void()>& frame) {
    auto* visual = Core::Visualization::BaseVisualizationController::Instance();
    const Platform::Render::Camera* camera = visual != nullptr ? visual->Camera() : nullptr;
    if (camera == nullptr) {
        std::fprintf(stderr, "bench_game: no board camera\n");
        std::exit(1);
    }
    const Platform::Vector3 screen =
        camera->WorldToScreenPoint(const_cast<TileView&>(tile).Transform().Position());
    Platform::Input::InjectPointerDown({screen.x, screen.y});
    frame();
    Platform::Input::InjectPointerUp({screen.x, screen.y});
    frame();
}

// The board as the player finds it between moves: nothing flying, nothing sliding.
bool Settled() {
    return Playing() && !ParticlesFlying() && Platform::Tweening::Tweens::TotalPlaying() == 0;
}

// Plays one match by tapping its two tiles; frames until the pair rests in the stash and the
// burst is over.
void PlayMatch(const std::function<void()>& frame) {
    TileView* first = nullptr;
    TileView* second = nullptr;
    if (!App::AutoplayBot::ChoosePair(first, second)) {
        std::fprintf(stderr, "bench_game: no free pair on the board\n");
        std::exit(1);
    }
    const size_t before = BoardTiles();
    TapTile(*first, frame);
    TapTile(*second, frame);
    if (BoardTiles() != before - 2) {
        std::fprintf(stderr, "bench_game: the taps did not match the pair\n");
        std::exit(1);
    }
    FramesUntil(Settled, frame, "the end of the match flight");
}

// The HUD's hint button; frames until its blinking is over.
void ShowHint(const std::function<void()>& frame) {
    const App::PlayActions& actions = App::GamePlayActions();
    if (!actions.hint) {
        std::fprintf(stderr, "bench_game: the HUD has no hint action\n");
        std::exit(1);
    }
    const int32_t hints = LevelController::Instance()->HintIndex();
    actions.hint();
    if (LevelController::Instance()->HintIndex() != hints + 1) {
        std::fprintf(stderr, "bench_game: the hint was not shown\n");
        std::exit(1);
    }
    frame();
    FramesUntil(Settled, frame, "the end of the hint");
}

struct Round {
    Costs entry;
    Costs match;
    Costs hint;
    Costs steady;
};

constexpr int MatchesPerRound = 3;
constexpr int SteadyFrames = 300;

// One play of the busy moments: the menu tap, the board's entry, three matches and a hint,
// then steady play. `measured` frames are timed against the bare loop; the others just run.
Round PlayRound(uint32_t seed, bool measured) {
    Round round;
    OpenMenu();
    TapTurtle(seed);
    // The covered change and the bake: loading, not drawing.
    FramesUntil([] { return BoardTiles() > 0; }, Step, "the board build");
    const auto entryFrame = [&round, measured] {
        if (measured) {
            MeasuredFrame(round.entry);
        } else {
            Step();
        }
    };
    // The frame that built the board has run; the layers slide in until play begins.
    FramesUntil(Playing, entryFrame, "the start of play");
    FramesUntil(Settled, entryFrame, "the settled board");
    const auto matchFrame = [&round, measured] {
        if (measured) {
            MeasuredFrame(round.match);
        } else {
            Step();
        }
    };
    for (int i = 0; i < MatchesPerRound; ++i) {
        PlayMatch(matchFrame);
    }
    const auto hintFrame = [&round, measured] {
        if (measured) {
            MeasuredFrame(round.hint);
        } else {
            Step();
        }
    };
    ShowHint(hintFrame);
    for (int i = 0; i < 60; ++i) {
        Step();
    }
    for (int i = 0; i < (measured ? SteadyFrames : 60); ++i) {
        if (measured) {
            MeasuredFrame(round.steady);
        } else {
            Step();
        }
    }
    return round;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

struct Build {
    double covered = 0.0;     // tap to the game scene loaded
    double board = 0.0;       // tap to the first frame that shows the built board
    double playable = 0.0;    // tap to the first frame of play
    double sceneFrame = 0.0;  // the frame that built the scene
    double boardFrame = 0.0;  // the frame that built the board's views from the bake
};

double TimedStep() {
    const Clock::time_point start = Clock::now();
    Platform::Runtime::StepFrame();
    return Seconds(Clock::now() - start);
}

// Frames until the condition holds after one; the last frame's cost.
double TimedUntil(const std::function<bool()>& done, const char* what) {
    double last = 0.0;
    FramesUntil(
        done, [&last] { last = TimedStep(); }, what);
    return last;
}

// One level build on the real clock, from the menu tap to the first frame of play.
Build TimeBuild(uint32_t seed) {
    OpenMenu();
    Build build;
    const Clock::time_point tap = Clock::now();
    TapTurtle(seed);
    build.sceneFrame = TimedUntil(InGame, "the game scene");
    build.covered = Seconds(Clock::now() - tap);
    build.boardFrame = TimedUntil([] { return BoardTiles() > 0; }, "the board build");
    build.board = Seconds(Clock::now() - tap);
    FramesUntil(Playing, Step, "the start of play");
    build.playable = Seconds(Clock::now() - tap);
    return build;
}

struct Reshuffle {
    double worst = 0.0;
    double median = 0.0;  // of the reshuffle's own frames
    double before = 0.0;  // the median steady frame just before it (the machine's load then)
    int frames = 0;
};

// The HUD's reshuffle button, timed frame by frame until play resumes on the new deal.
Reshuffle TimeReshuffle() {
    const App::PlayActions& actions = App::GamePlayActions();
    if (!actions.reshuffle) {
        std::fprintf(stderr, "bench_game: the HUD has no reshuffle action\n");
        std::exit(1);
    }
    const int32_t before = GameController::Instance()->ReshuffleCounter();
    actions.reshuffle();
    std::vector<double> frames;
    bool left = false;
    for (int i = 0; i < FrameGuard; ++i) {
        frames.push_back(TimedStep());
        left = left || !Playing();
        if (left && Playing()) {
            break;
        }
    }
    if (!left || !Playing() || GameController::Instance()->ReshuffleCounter() != before + 1) {
        std::fprintf(stderr, "bench_game: the reshuffle did not run\n");
        std::exit(1);
    }
    Reshuffle result;
    result.worst = *std::max_element(frames.begin(), frames.end());
    result.median = Median(frames);
    result.frames = static_cast<int>(frames.size());
    return result;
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

}  // namespace

int main(int argc, char** argv) {
    const auto seed = static_cast<uint32_t>(Option(argc, argv, "--seed", 1));
    const int rounds = std::max(1, Option(argc, argv, "--rounds", 3));
    const int builds = std::max(1, Option(argc, argv, "--builds", 7));
    const int reshuffles = std::max(1, Option(argc, argv, "--reshuffles", 5));
    std::printf("Turtle, seed %u, headless %d x %d, software renderer\n", seed, Width, Height);

    // The level build and the reshuffle, on the real clock.
    std::vector<Build> timedBuilds;
    std::vector<Reshuffle> timedReshuffles;
    std::vector<double> steadyFrames;
    {
        Session session(false, seed);
        for (int i = 0; i < builds; ++i) {
            timedBuilds.push_back(TimeBuild(seed));
        }
        FramesUntil(Settled, Step, "the settled board");
        for (int r = 0; r < reshuffles; ++r) {
            std::vector<double> before;
            for (int i = 0; i < 120; ++i) {
                before.push_back(TimedStep());
            }
            steadyFrames.insert(steadyFrames.end(), before.begin(), before.end());
            timedReshuffles.push_back(TimeReshuffle());
            timedReshuffles.back().before = Median(before);
            FramesUntil(Settled, Step, "the settled board");
        }
    }

    // The busy moments against the bare loop, and the allocations of steady play.
    Round total;
    std::vector<double> roundRatios;
    {
        Session session(true, seed);
        PlayRound(seed, false);  // content loaded, caches filled
        for (int r = 0; r < rounds; ++r) {
            const Round round = PlayRound(seed, true);
            Costs busy = round.entry;
            busy.Add(round.match);
            busy.Add(round.hint);
            roundRatios.push_back(busy.Ratio());
            total.entry.Add(round.entry);
            total.match.Add(round.match);
            total.hint.Add(round.hint);
            total.steady.Add(round.steady);
        }
    }
    if (Rec().overflowed) {
        std::printf(
            "warning: a frame drew more than the recording had room for; its "
            "allocations were counted\n");
    }

    const auto column = [](const std::vector<Build>& list, double Build::*field) {
        std::vector<double> values;
        for (const Build& b : list) {
            values.push_back(b.*field);
        }
        return values;
    };
    std::printf(
        "level build, tap to first playable frame over %d builds: median %.0f ms "
        "(first %.0f ms)\n",
        builds, 1e3 * Median(column(timedBuilds, &Build::playable)),
        1e3 * timedBuilds.front().playable);
    std::printf(
        "  of which: covered scene change %.0f ms, to the board drawn %.0f ms "
        "(median, from the tap)\n",
        1e3 * Median(column(timedBuilds, &Build::covered)),
        1e3 * Median(column(timedBuilds, &Build::board)));
    std::printf(
        "  main-thread work: the frame building the scene %.1f ms, the frame building "
        "the board from the bake %.1f ms (median); the rest is the scene change's "
        "cover, the HUD's opening delay and the layers sliding in\n",
        1e3 * Median(column(timedBuilds, &Build::sceneFrame)),
        1e3 * Median(column(timedBuilds, &Build::boardFrame)));
    const double steadyMedian = Median(steadyFrames);
    double worstRatio = 0.0;
    double worstOwnRatio = 0.0;
    double worstOverall = 0.0;
    for (const Reshuffle& r : timedReshuffles) {
        worstRatio = std::max(worstRatio, r.worst / r.before);
        worstOwnRatio = std::max(worstOwnRatio, r.worst / r.median);
        worstOverall = std::max(worstOverall, r.worst / steadyMedian);
        std::printf(
            "reshuffle: %d frames, worst %.2f ms, median %.2f ms, median steady frame "
            "just before %.2f ms: ratio %.2f\n",
            r.frames, 1e3 * r.worst, 1e3 * r.median, 1e3 * r.before, r.worst / r.before);
    }
    std::printf(
        "median steady frame %.2f ms over the whole session: worst reshuffle frame "
        "against it %.2f\n",
        1e3 * steadyMedian, worstOverall);
    std::printf(
        "  against the median of the reshuffle's own frames (the board hidden in most): "
        "%.2f\n",
        worstOwnRatio);
    std::printf(
        "reshuffle worst frame / median frame (the steady frames just before it): "
        "%.2f\n",
        worstRatio);

    PrintCosts("board entry", total.entry);
    PrintCosts("match", total.match);
    PrintCosts("hint", total.hint);
    PrintCosts("steady", total.steady);
    Costs busy = total.entry;
    busy.Add(total.match);
    busy.Add(total.hint);
    std::printf("allocations per steady frame: %.3f (%ld in %d frames, %d of them allocating)\n",
                total.steady.frames > 0
                    ? static_cast<double>(total.steady.allocations) / total.steady.frames
                    : 0.0,
                total.steady.allocations, total.steady.frames, total.steady.allocatingFrames);
    // A move's frame saves the level (so that a killed game loses at most the last move):
    // the frames that allocate are those.
    std::printf(
        "allocations per busy frame: %.3f (%ld in %d frames, %d of them allocating: the "
        "frames of the moves, which save the level)\n",
        busy.frames > 0 ? static_cast<double>(busy.allocations) / busy.frames : 0.0,
        busy.allocations, busy.frames, busy.allocatingFrames);
    std::printf(
        "busy frames: game %.2f ms, bare SDL %.2f ms (%d frames, %d rounds, median "
        "round ratio %.2f)\n",
        1e3 * busy.ours / busy.frames, 1e3 * busy.bare / busy.frames, busy.frames, rounds,
        Median(roundRatios));
    std::printf("overhead: %.2f\n", busy.Ratio());
    return 0;
}
