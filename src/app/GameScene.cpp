// SPDX-License-Identifier: MIT
#include "app/GameScene.hpp"

#include <SDL_keycode.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "app/Autoplay.hpp"
#include "app/DialogTemplates.hpp"
#include "app/GameScreenTemplates.hpp"
#include "app/MenuScene.hpp"
#include "app/ScreenTemplate.hpp"
#include "app/ServiceTemplates.hpp"
#include "app/TutorialScreenTemplates.hpp"
#include "app/WinScreenTemplates.hpp"
#include "board/CardsDatabase.hpp"
#include "board/Clearability.hpp"
#include "board/LayoutFile.hpp"
#include "board/LevelLayout.hpp"
#include "board/LevelTileBaker.hpp"
#include "common/Constants.hpp"
#include "common/StaffPool.hpp"
#include "flow/GameController.hpp"
#include "flow/TutorialGameController.hpp"
#include "platform/core/FileRead.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Picking.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Display.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Pictures.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/storage/SaveFile.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/ui/Controls.hpp"
#include "platform/ui/RectTransform.hpp"
#include "play/InputController.hpp"
#include "play/LevelController.hpp"
#include "play/PlayerPlace.hpp"
#include "play/TutorialContent.hpp"
#include "play/TutorialLevelController.hpp"
#include "progress/Player.hpp"
#include "progress/ResourcesManager.hpp"
#include "progress/Settings.hpp"
#include "screens/game/UIHudScreen.hpp"
#include "ui/SceneFade.hpp"
#include "ui/UIBackgroundView.hpp"
#include "ui/UIManager.hpp"
#include "visual/MockVisualizationController.hpp"
#include "visual/SkinController.hpp"
#include "visual/SpriteAtlasController.hpp"
#include "visual/TileView.hpp"
#include "visual/TileViewTemplate.hpp"
#include "visual/VisualizationController.hpp"

namespace App {

using Platform::GameObject;

namespace {

// The render layer of the match effects: the layer camera draws it over the board, the board
// camera leaves it out (a tile's drawing order would otherwise cover a burst).
constexpr int EffectsLayer = 1;
constexpr uint32_t EffectsMask = 1u << EffectsLayer;
// The background is drawn first and farthest.
constexpr int BackgroundSortingOrder = std::numeric_limits<int>::min() / 2;
constexpr float BackgroundDepth = 100.0f;
// Played when the scene was entered without a chosen level.
constexpr const char* DefaultLayoutPath = "Levels/Classic/Levels/00";

std::string& GameLabel() {
    static std::string label;
    return label;
}

// The layout GameLabel names: once another is played (Next on the win screen), the label is
// the player's place instead.
std::weak_ptr<Data::Level::LevelLayout>& LabelledLayout() {
    static std::weak_ptr<Data::Level::LevelLayout> layout;
    return layout;
}

AutoplayOptions& AutoplayStore() {
    static AutoplayOptions options;
    return options;
}

PlayActions& Actions() {
    static PlayActions actions;
    return actions;
}

// The HUD buttons the desktop keys stand for; they go with the scene.
struct KeyButtons {
    Platform::Ref<Platform::UI::Button> reshuffle;
    Platform::Ref<Platform::UI::Button> hint;
    Platform::Ref<Platform::UI::Button> undo;
};

KeyButtons& Keys() {
    static KeyButtons keys;
    return keys;
}

Platform::UI::Button* ButtonOf(Platform::UI::RectTransform* rect) {
    return rect != nullptr ? rect->GetGameObject().GetComponent<Platform::UI::Button>() : nullptr;
}

std::string TwoDigits(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02u", value);
    return text;
}

std::string DateText(std::chrono::year_month_day date) {
    return std::to_string(static_cast<int>(date.year())) + "-" +
           TwoDigits(static_cast<unsigned>(date.month())) + "-" +
           TwoDigits(static_cast<unsigned>(date.day()));
}

// "-1 (the classic collection) and 0 to 9": the chapter indexes, runs of consecutive ones
// joined.
std::string ChapterList(std::vector<int32_t> indexes) {
    std::sort(indexes.begin(), indexes.end());
    std::vector<std::string> parts;
    for (size_t i = 0; i < indexes.size();) {
        size_t last = i;
        while (last + 1 < indexes.size() && indexes[last + 1] == indexes[last] + 1 &&
               indexes[last + 1] != 0) {
            ++last;
        }
        std::string part = std::to_string(indexes[i]);
        if (indexes[i] == Tessaro::Constants::Player::ClassicIndex && last == i) {
            part += " (the classic collection)";
        } else if (last > i) {
            part += " to " + std::to_string(indexes[last]);
        }
        parts.push_back(std::move(part));
        i = last + 1;
    }
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    }
    return text;
}

// A day past the last shipped daily challenge has one too: it is made when asked for.
bool DailyExists(std::chrono::year_month_day date) {
    return Tessaro::ResourcesManager::HasDailyChallenge(date);
}

// "there are daily challenges from 2025-01-01 on", from the files of the content's daily
// folder ("2025_01_01").
std::string DailyRange() {
    const std::vector<std::string> names = Platform::Resources::ListFolder("Daily", ".json");
    if (names.empty()) {
        return "this content has no daily challenges";
    }
    std::string first = names.front();
    std::replace(first.begin(), first.end(), '_', '-');
    return "there are daily challenges from " + first + " on";
}

// The player's place in the content, read from the progress store.
void ConnectPlayerPlace() {
    Core::PlayerPlace::SetSource([] {
        Core::PlayerPlace place;
        Tessaro::Player& player = Tessaro::Player::Instance();
        place.ChapterIndex = player.ChapterIndex();
        place.LevelIndex = player.LevelIndex();
        place.DailyDate = player.SelectedDailyDate();
        return place;
    });
}

bool ReadLayoutFile(const std::string& path, std::shared_ptr<Data::Level::LevelLayout>& layout,
                    std::string& error) {
    const Platform::Files::ReadResult file = Platform::Files::ReadFile(
        path, Platform::Files::MaxLayoutBytes, Platform::Files::Source::Named);
    if (!file.Ok()) {
        error = "the layout file " + path + " " +
                (file.problem.empty() ? std::string("cannot be read") : file.problem);
        return false;
    }
    Core::CardsDatabase::Initialize();
    auto result = Data::Level::ReadLevelLayout(file.text, path, Core::CardsDatabase::Count());
    if (result.layout == nullptr) {
        error = Data::Level::JoinProblems(result.problems);
        if (error.empty()) {
            error = "the layout file " + path + " is not a level layout";
        }
        return false;
    }
    // A level that can never be won (no tiles at all, a face left without a partner, tiles
    // stacked past clearing) is refused with the words the content check uses.
    if (const auto problems = Data::Level::CheckClearable(*result.layout, path);
        !problems.empty()) {
        error = Data::Level::JoinProblems(problems);
        return false;
    }
    layout = std::move(result.layout);
    return true;
}

// The scene's interface: the HUD as the default screen and the in-game dialogs (the win
// screens, or the tutorial's step and completion screens). The desktop keys go through the
// HUD's own buttons, as a tap would.
// The board of the next scene built is shown at once (ShowNextBoardAtOnce).
bool& BoardAtOnce() {
    static bool atOnce = false;
    return atOnce;
}

// The scene appears uncovered: after the scene fade's own handler has begun its uncovering.
void ShowSceneUncovered() {
    static Platform::EventToken token{};
    token = Platform::SceneManager::SceneLoaded().Add([](const std::string&) {
        Platform::SceneManager::SceneLoaded().Remove(token);
        Tessaro::SceneFade::Instance().ShowUncovered();
    });
}

void BuildInterface(bool tutorial, bool atOnce) {
    const SceneUi ui = SceneUi::Create();
    const GameScreenSet screens = AddGameScreens(ui);
    if (atOnce) {
        screens.hud->SetInitializeDelay(0.0f);
    }
    screens.pause->SetRulesScreen(&AddRulesScreen(ui));
    // The HUD goes with its scene; an action asked for after that does nothing.
    const Platform::Ref<Tessaro::UI::UIHudScreen> hud(screens.hud);
    const auto bind = [hud](void (Tessaro::UI::UIHudScreen::*handler)()) {
        return std::function<void()>([hud, handler] {
            if (Tessaro::UI::UIHudScreen* screen = hud.Get()) {
                (screen->*handler)();
            }
        });
    };
    Actions() = PlayActions{
        bind(&Tessaro::UI::UIHudScreen::HandlePauseClicked),
        bind(&Tessaro::UI::UIHudScreen::HandleReshuffleClicked),
        bind(&Tessaro::UI::UIHudScreen::HandleHintClicked),
        bind(&Tessaro::UI::UIHudScreen::HandleUndoClicked),
    };
    const Tessaro::UI::UIHudScreen::Parts& parts = screens.hud->GetParts();
    Keys() = KeyButtons{ButtonOf(parts.reshuffleButton), ButtonOf(parts.hintButton),
                        ButtonOf(parts.undoButton)};
    AddInfoScreen(ui);
    if (!tutorial) {
        AddWinScreens(ui);
        AddRateScreen(ui);
        return;
    }
    const TutorialScreenSet steps = AddTutorialScreens(ui);
    // Over the step bar the back key pauses, as it does over the HUD alone.
    const Platform::Ref<Tessaro::UI::UITutorialStepScreen> step(steps.step);
    ui.Manager().AddEscapeAction([step] {
        Tessaro::UI::UIManager* manager = Tessaro::UI::UIManager::Existing();
        if (manager != nullptr && step && manager->TopScreen() == step.Get() && Actions().pause) {
            Actions().pause();
        }
    });
}

// The board of a scene: a level of the content, or the tutorial's own board.
void BuildLevelScene(bool tutorial) {
    // The player's place (read for the analytics of the level) comes from the progress store,
    // however the scene was entered: a level chosen here, a menu, or a resumed level.
    ConnectPlayerPlace();
    // The covered scene change lives for the whole run; it must listen before this scene's
    // loaded notification to uncover it. The atlas handler answers the skins' requests.
    Tessaro::SceneFade::Instance();
    Tessaro::SpriteAtlasController::Instance();

    // The board camera, with the background behind the board.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
    auto* camera = cameraObject->AddComponent<Platform::Render::Camera>();
    camera->SetClearColor(Platform::Render::Color{0.12f, 0.2f, 0.22f, 1.0f});
    // Tiles on their way to the stash are drawn by the HUD, over its bars.
    camera->SetCullingMask(~(EffectsMask | Visualization::TileView::OverHudMask));
    GameObject* background = GameObject::Create("Background");
    auto* backgroundRenderer = background->AddComponent<Platform::Render::SpriteRenderer>();
    backgroundRenderer->SetSortingOrder(BackgroundSortingOrder);
    auto* backgroundFit = background->AddComponent<BackgroundFit>();

    // The layer camera follows the board camera and draws the match effects over the tiles.
    GameObject* layerCameraObject = GameObject::Create("Layer Camera");
    layerCameraObject->GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
    auto* layerCamera = layerCameraObject->AddComponent<Platform::Render::Camera>();
    layerCamera->SetDepth(1.0f);
    layerCamera->SetClearColor(std::nullopt);
    layerCamera->SetCullingMask(EffectsMask);
    layerCameraObject->AddComponent<DefaultNamespace::LayerCamera>()->SetCamera(layerCamera);

    // The controllers, woken together once all of them are in place.
    GameObject* root = GameObject::Create("Game");
    root->SetActive(false);
    Core::LevelController* level = nullptr;
    if (tutorial) {
        root->AddComponent<Core::TutorialGameController>();
        auto* guided = root->AddComponent<Core::TutorialLevelController>();
        std::string problem;
        if (std::optional<Core::TutorialBoard> board = Core::TutorialContent::Load(problem)) {
            guided->SetBoard(std::move(*board));
        } else {
            // Nothing to teach with: the menu offers the game itself.
            Platform::Log::Write(Platform::Log::Severity::Error,
                                 "tutorial: " + problem + "; back to the menu");
            Platform::SceneManager::LoadScene(Tessaro::Constants::Scenes::Menu);
        }
        level = guided;
    } else {
        root->AddComponent<Core::GameController>();
        level = root->AddComponent<Core::LevelController>();
    }
    level->Reset();
    Core::CardsDatabase::Initialize();
    level->_defaultLayout = Platform::Resources::Load<Data::Level::LevelLayout>(DefaultLayoutPath);
    GameObject* poolObject = GameObject::Create("TileViewPool", root);
    level->_pool = poolObject->AddComponent<Staff::Pool::Pool>(
        std::string(Visualization::TileViewTemplatePath));
    root->AddComponent<Core::InputController>();
    root->AddComponent<Core::SkinController>();
    GameObject* visualObject = GameObject::Create("Visualization", root);
    auto* visual = visualObject->AddComponent<Core::Visualization::MockVisualizationController>();
    auto effects = Visualization::BuildMatchEffects(*visualObject);
    for (Platform::Render::ParticleSystem* system : effects) {
        system->SetRenderLayer(EffectsLayer);
    }
    visual->SetParticleSystems(std::move(effects));
    // The inert visualization stays asleep: the drawing one is the scene's.
    GameObject* inert = GameObject::Create("InertVisualization", root);
    inert->SetActive(false);
    inert->AddComponent<Core::VisualizationController>();
    root->AddComponent<DesktopKeys>();
    root->AddComponent<BoardRefit>();
    if (AutoplayStore().enabled) {
        auto* bot = root->AddComponent<AutoplayBot>();
        bot->SetReport(AutoplayStore().report);
        bot->SetQuitOnWin(AutoplayStore().quitOnWin);
        bot->SetPairPause(AutoplayStore().pairPause);
    }

    const bool atOnce = std::exchange(BoardAtOnce(), false) && !tutorial;
    backgroundFit->SetAfterBoard(atOnce);
    backgroundFit->SetParts(camera, backgroundRenderer);
    if (atOnce) {
        root->GetComponent<Core::GameController>()->SetBoardAtOnce(true);
        ShowSceneUncovered();
    }
    BuildInterface(tutorial, atOnce);
    root->SetActive(true);
}

void BuildGameScene() {
    BuildLevelScene(false);
}

void BuildTutorialScene() {
    BuildLevelScene(true);
}

}  // namespace

void ShowNextBoardAtOnce() {
    BoardAtOnce() = true;
    // The pictures of its first frame are decoded on the worker meanwhile: the interface kit
    // and the tiles now, the background after the board's bake (BackgroundFit).
    const auto prepareWhole = [](const std::string& path) {
        if (const auto size = Platform::Render::Pictures::Size(path)) {
            Platform::Render::Pictures::Prepare(path, size->first, size->second);
        }
    };
    prepareWhole(InterfaceKitPath());
    prepareWhole(
        Tessaro::SpriteAtlasController::AtlasPath(Tessaro::ToString(Tessaro::Settings::Tileset())));
}

GameStart NextGameStart(const GameStart& start) {
    GameStart next = start;
    switch (start.kind) {
        case GameStart::Kind::Level: {
            Tessaro::ResourcesManager& catalogue = Tessaro::ResourcesManager::Instance();
            if (catalogue.HasChapter(start.chapter) &&
                start.level + 1 < catalogue.GetChapter(start.chapter).LevelsCount) {
                ++next.level;
                break;
            }
            std::vector<int32_t> indexes = catalogue.GetAllIndexes();
            if (indexes.empty()) {
                break;
            }
            std::sort(indexes.begin(), indexes.end());
            const auto after = std::upper_bound(indexes.begin(), indexes.end(), start.chapter);
            next.chapter = after != indexes.end() ? *after : indexes.front();
            next.level = 0;
            break;
        }
        case GameStart::Kind::Daily: {
            next.date = std::chrono::sys_days{start.date} + std::chrono::days{1};
            if (!DailyExists(next.date)) {
                const auto names = Platform::Resources::ListFolder("Daily", ".json");
                int year = 0;
                unsigned month = 0;
                unsigned day = 0;
                if (!names.empty() &&
                    std::sscanf(names.front().c_str(), "%d_%u_%u", &year, &month, &day) == 3) {
                    next.date = std::chrono::year_month_day{
                        std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
                } else {
                    next.date = start.date;
                }
            }
            break;
        }
        case GameStart::Kind::Layout:
            break;
    }
    return next;
}

bool StartGame(const GameStart& start, std::string& error) {
    std::shared_ptr<Data::Level::LevelLayout> layout;
    Tessaro::GameType type = Tessaro::GameType::Standard;
    // Layouts are checked against the face catalogue as they are read.
    Core::CardsDatabase::Initialize();
    Tessaro::Player& player = Tessaro::Player::Instance();
    player.Init();
    Tessaro::ResourcesManager& catalogue = Tessaro::ResourcesManager::Instance();
    switch (start.kind) {
        case GameStart::Kind::Level: {
            if (!catalogue.HasChapter(start.chapter)) {
                error = "there is no chapter " + std::to_string(start.chapter) +
                        "; the chapters are " + ChapterList(catalogue.GetAllIndexes());
                return false;
            }
            const int32_t count = catalogue.GetChapter(start.chapter).LevelsCount;
            if (start.level < 0 || start.level >= count) {
                error = "chapter " + std::to_string(start.chapter) +
                        (start.chapter == Tessaro::Constants::Player::ClassicIndex
                             ? " (the classic collection)"
                             : "") +
                        " has levels 0 to " + std::to_string(count - 1) + ", not " +
                        std::to_string(start.level);
                return false;
            }
            catalogue.SetChapterIndex(start.chapter);
            catalogue.SetLevelIndex(start.level);
            layout = catalogue.GetLevel();
            if (layout == nullptr) {
                error = "the layout of level " + std::to_string(start.chapter) + ":" +
                        std::to_string(start.level) +
                        " is missing from the content or was refused (the line above says why)";
                return false;
            }
            GameLabel() = std::to_string(start.chapter) + ":" + std::to_string(start.level);
            break;
        }
        case GameStart::Kind::Layout:
            if (!ReadLayoutFile(start.layoutFile, layout, error)) {
                return false;
            }
            GameLabel() = start.layoutFile;
            break;
        case GameStart::Kind::Daily:
            if (!start.date.ok()) {
                error = "the date is not a calendar day";
                return false;
            }
            // Asked for before loading it, so that a day without one is the player's mistake,
            // told as such, rather than a missing asset.
            if (!DailyExists(start.date)) {
                error =
                    "there is no daily challenge for " + DateText(start.date) + "; " + DailyRange();
                return false;
            }
            layout = catalogue.GetDailyChallenge(start.date);
            if (layout == nullptr) {
                error = "the daily challenge for " + DateText(start.date) +
                        " cannot be read (see the log)";
                return false;
            }
            type = Tessaro::GameType::Daily;
            GameLabel() = DateText(start.date);
            break;
    }
    ConnectPlayerPlace();
    // A level chosen anew starts afresh: an unfinished one is not resumed over it.
    Platform::Storage::SaveFile::DeleteFile(Core::LevelController::SaveFileName);
    LabelledLayout() = layout;
    Core::LevelController::CurrentLevel = std::move(layout);
    Tessaro::Settings::SetGameType(type);
    return true;
}

std::string CurrentGameLabel() {
    if (Platform::FindObjectOfType<Core::TutorialLevelController>() != nullptr) {
        return "tutorial";
    }
    const auto& current = Core::LevelController::CurrentLevel;
    if (!GameLabel().empty() && current != nullptr && current == LabelledLayout().lock()) {
        return GameLabel();
    }
    const Core::PlayerPlace place = Core::PlayerPlace::Current();
    if (current != nullptr && current->Daily()) {
        return place.DateText();
    }
    return std::to_string(place.ChapterIndex) + ":" + std::to_string(place.LevelIndex);
}

void ForgetGameStart() {
    GameLabel().clear();
    LabelledLayout().reset();
}

void RegisterGameScene() {
    Visualization::RegisterTileViewTemplate();
    // However a level is entered (a menu, the tutorial, the command line), the events name the
    // player's place.
    ConnectPlayerPlace();
    Platform::SceneManager::Register(Tessaro::Constants::Scenes::Game, BuildGameScene);
}

void RegisterTutorialScene() {
    Visualization::RegisterTileViewTemplate();
    Platform::SceneManager::Register(Tessaro::Constants::Scenes::Tutorial, BuildTutorialScene);
}

void SetAutoplay(AutoplayOptions options) {
    AutoplayStore() = std::move(options);
    // New options begin a new run of games.
    ResetAutoplaySeries();
}

const AutoplayOptions& Autoplay() {
    return AutoplayStore();
}

const PlayActions& GamePlayActions() {
    return Actions();
}

// --- DesktopKeys ---------------------------------------------------------------------------

void DesktopKeys::Update() {
    const KeyButtons& keys = Keys();
    const auto press = [](const Platform::Ref<Platform::UI::Button>& button) {
        if (Platform::UI::Button* target = button.Get()) {
            Platform::UI::ClickAsTap(*target);
        }
    };
    for (const SDL_Keycode key : Platform::Input::KeysPressedThisFrame()) {
        switch (key) {
            case SDLK_h:
                press(keys.hint);
                break;
            case SDLK_z:
            case SDLK_BACKSPACE:
                press(keys.undo);
                break;
            case SDLK_s:
                press(keys.reshuffle);
                break;
            default:
                break;
        }
    }
    // A game controller's X and Y are the hint and the undo; Start pauses (and resumes), as
    // the back key does on the board.
    for (const SDL_GameControllerButton button : Platform::Input::ControllerButtonsThisFrame()) {
        switch (button) {
            case SDL_CONTROLLER_BUTTON_X:
                press(keys.hint);
                break;
            case SDL_CONTROLLER_BUTTON_Y:
                press(keys.undo);
                break;
            case SDL_CONTROLLER_BUTTON_START:
                Platform::Input::InjectBack();
                break;
            default:
                break;
        }
    }
}

// --- BoardRefit ----------------------------------------------------------------------------

void BoardRefit::LateUpdate() {
    auto* visual = Core::Visualization::BaseVisualizationController::Instance();
    Platform::Render::Camera* camera = visual != nullptr ? visual->Camera() : nullptr;
    if (camera == nullptr) {
        return;
    }
    const int width = camera->PixelWidth();
    const int height = camera->PixelHeight();
    if (width == _width && height == _height) {
        return;
    }
    const bool first = _width == 0 && _height == 0;
    const bool turned = !first && (width > height) != (_width > _height);
    _width = width;
    _height = height;
    Core::GameController* game = Core::GameController::Instance();
    Core::LevelController* level = Core::LevelController::Instance();
    // A turn is refitted by the HUD's orientation handler; before play the build fits itself.
    if (first || turned || game == nullptr || level == nullptr ||
        game->State() != Core::GameController::PlayingState) {
        return;
    }
    if (Tessaro::Settings::IsAutoFitOn()) {
        level->FitCamera(false, false, false);
    } else {
        level->FitCameraToOrigin(false);
    }
}

// --- BackgroundFit -------------------------------------------------------------------------

void BackgroundFit::SetParts(Platform::Render::Camera* camera,
                             Platform::Render::SpriteRenderer* renderer) {
    _camera = camera;
    _renderer = renderer;
    HandleBackgroundStyleChanged();
}

void BackgroundFit::Awake() {
    Tessaro::Settings::OnBackgroundStyleChanged.Add(this,
                                                    &BackgroundFit::HandleBackgroundStyleChanged);
    _subscribed = true;
}

void BackgroundFit::OnDestroy() {
    if (_subscribed) {
        Tessaro::Settings::OnBackgroundStyleChanged.Remove(
            this, &BackgroundFit::HandleBackgroundStyleChanged);
        _subscribed = false;
    }
}

void BackgroundFit::HandleBackgroundStyleChanged() {
    if (_renderer == nullptr) {
        return;
    }
    // Decoded for the screen as it is now (with room for a somewhat larger window); a missing
    // picture leaves the camera's plain colour.
    const int width = _camera != nullptr ? _camera->PixelWidth() : 0;
    const int height = _camera != nullptr ? _camera->PixelHeight() : 0;
    _coverWidth = width;
    _coverHeight = height;
    if (_afterBoard) {
        return;  // comes with the board
    }
    _renderer->SetSprite(
        Tessaro::UI::LoadBackground(Tessaro::Settings::BackgroundStyle(), width, height));
}

void BackgroundFit::LateUpdate() {
    if (_camera == nullptr || _renderer == nullptr) {
        return;
    }
    if (_afterBoard && Core::LevelTileBaker::Finished) {
        // The board is there: the picture behind it is decoded on the worker (which had the
        // board's bake to do first) and shown once it is made.
        _afterBoard = false;
        Tessaro::UI::PrepareBackground(Tessaro::Settings::BackgroundStyle(), _coverWidth,
                                       _coverHeight);
        _renderer->SetSprite(Tessaro::UI::LoadBackground(Tessaro::Settings::BackgroundStyle(),
                                                         _coverWidth, _coverHeight));
    }
    // A window grown beyond what the picture was decoded for gets it decoded again, with a
    // quarter more room so that dragging the window's edge does not decode it every frame.
    const int width = _camera->PixelWidth();
    const int height = _camera->PixelHeight();
    if (width > _coverWidth * 51 / 50 || height > _coverHeight * 51 / 50) {
        const auto& shown = _renderer->GetSprite();
        // At full size its pixels per unit are the whole picture's: nothing more to decode.
        const bool whole =
            shown != nullptr && shown->pixelsPerUnit >= Tessaro::UI::BackgroundPixelsPerUnit;
        if (shown != nullptr && !whole) {
            _renderer->SetSprite(Tessaro::UI::LoadBackground(Tessaro::Settings::BackgroundStyle(),
                                                             width * 5 / 4, height * 5 / 4));
        }
        _coverWidth = width * 5 / 4;
        _coverHeight = height * 5 / 4;
    }
    if (_renderer->GetSprite() == nullptr) {
        return;
    }
    const Platform::Vector3 eye = _camera->GetTransform().Position();
    GetTransform().SetPosition({eye.x, eye.y, BackgroundDepth});
    const Platform::Vector2 view = _camera->ViewSize();
    const Platform::Vector2 size = _renderer->GetSprite()->WorldSize();
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    const float scale = std::max(view.x / size.x, view.y / size.y);
    GetTransform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace App
