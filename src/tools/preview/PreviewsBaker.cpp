// SPDX-License-Identifier: MIT
#include "tools/preview/PreviewsBaker.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "board/CardsDatabase.hpp"
#include "board/CustomRandom.hpp"
#include "board/LayoutFile.hpp"
#include "board/LevelLayout.hpp"
#include "flow/GameController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Display.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/runtime/Runtime.hpp"
#include "progress/ChapterInfo.hpp"
#include "progress/Enumerations.hpp"
#include "progress/ResourcesManager.hpp"
#include "tools/preview/PreviewBakerVisualizationController.hpp"
#include "tools/preview/PreviewLevelController.hpp"
#include "visual/SkinController.hpp"
#include "visual/SpriteAtlasController.hpp"
#include "visual/TileViewTemplate.hpp"

namespace DefaultNamespace::Data {

namespace fs = std::filesystem;

namespace {

// A data directory of its own, so the bake never reads or writes a player's settings.
struct ScratchDirectory {
    // Set by the constructor; the destructor deletes everything below it.
    fs::path path;
    ScratchDirectory() {
        std::error_code error;
        // The process id in the name keeps bakes that run at the same time in separate
        // directories.
        path = fs::temp_directory_path(error) /
               ("twinstack-previews-" + std::to_string(static_cast<long>(::getpid())));
        fs::create_directories(path, error);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~ScratchDirectory() {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

// Carries what the bake loop needs from the built scene. The pointer does not own the controller
// and is used only until the runtime shuts down.
struct Scene {
    Core::PreviewLevelController* level = nullptr;
};

// Called once, with the runtime initialised and the display open. Shared data comes first (atlas,
// tile template, cards, skin), then the camera, then the controllers under one root that is
// activated last.
Scene BuildScene(int width, int height) {
    Tessaro::SpriteAtlasController::Instance();
    Visualization::RegisterTileViewTemplate();
    Core::CardsDatabase::Initialize();
    Core::SkinController::LoadFor(Tessaro::Tileset::Default);

    Platform::GameObject* cameraObject = Platform::GameObject::Create("Preview Camera");
    // This is the same depth that PlaceCameraToCenter uses, so centring on a board later changes
    // only x and y.
    cameraObject->GetTransform().SetPosition(
        {0.0f, 0.0f, Core::Visualization::BaseVisualizationController::CameraDepth});
    auto* camera = cameraObject->AddComponent<Platform::Render::Camera>();
    camera->SetClearColor(Platform::Render::Color{0.0f, 0.0f, 0.0f, 0.0f});
    camera->SetTargetSize(width, height);

    Platform::GameObject* root = Platform::GameObject::Create("PreviewsBaker");
    // Kept inactive until the template path and the camera are set, so that no component starts
    // work half configured.
    root->SetActive(false);
    root->AddComponent<PreviewsBaker>();
    root->AddComponent<Core::GameController>();
    Scene scene;
    scene.level = root->AddComponent<Core::PreviewLevelController>();
    scene.level->Reset();
    scene.level->SetTileViewTemplate(Visualization::TileViewTemplatePath);
    root->AddComponent<Core::SkinController>();
    // As a child of the root, the visualization becomes active together with the controllers.
    Platform::GameObject* visualObject = Platform::GameObject::Create("Visualization", root);
    visualObject->AddComponent<Core::Visualization::PreviewBakerVisualizationController>()
        ->SetCamera(camera);
    root->SetActive(true);
    return scene;
}

}  // namespace

// Pads with zeros to two digits: 7 gives "07.png" and 123 gives "123.png". Even the longest 32-bit
// number takes 16 characters with the suffix and the terminator, so the buffer is large enough.
std::string PreviewsBaker::FileName(int levelIndex) {
    char name[32];
    std::snprintf(name, sizeof name, "%02d.png", levelIndex);
    return name;
}

// Runs one whole engine session: start the runtime, open the display, build one scene, then reuse
// it for every level. A bad chapter or level adds a line to the report and the loop goes on; only
// a missing drawing surface ends the bake early.
PreviewsBaker::Report PreviewsBaker::BakeAll(const fs::path& out, const Options& options) {
    Report report;
    // Lives until the function returns, and both returns come after Shutdown, so the directory is
    // removed only when the runtime is done with it.
    const ScratchDirectory scratch;
    Platform::RuntimeOptions runtime;
    runtime.dataDirectory = scratch.path.string();
    // The content root in use before the start is passed on, so the runtime reads the same
    // content.
    runtime.contentRoot = Platform::Resources::ContentRoot();
    // A fixed step and a fixed seed keep the frames from depending on the clock or on an earlier
    // run.
    runtime.fixedTimeStep = 1.0f / 60.0f;
    runtime.targetFrameRate = 0;
    runtime.randomSeed = 1;
    Platform::Runtime::Initialize(runtime);
    Platform::Render::DisplayOptions display;
    display.width = options.width;
    display.height = options.height;
    display.headless = true;
    if (!Platform::Render::Display::Open(display)) {
        report.problems.push_back("previews: no drawing surface");
        Platform::Runtime::Shutdown();
        return report;
    }
    Platform::Render::Display::InstallFrameHooks();
    Platform::Render::Display::SetClearColor({0.0f, 0.0f, 0.0f, 0.0f});

    const Scene scene = BuildScene(options.width, options.height);
    // Gives the newly activated components one frame before the first level is generated.
    Platform::Runtime::StepFrame();

    std::vector<std::shared_ptr<Tessaro::ChapterInfo>> chapters;
    // The names come without their extension, which is added back only for the messages.
    for (const std::string& name : Platform::Resources::ListFolder("Infos", ".json")) {
        auto info = Platform::Resources::Load<Tessaro::ChapterInfo>("Infos/" + name);
        if (info == nullptr) {
            report.problems.push_back("Infos/" + name + ".json: not a chapter description");
            continue;
        }
        // The filter compares the chapter's own Index, not its position in the folder. A requested
        // index that no chapter has adds no line to the report.
        if (options.chapters.empty() || std::find(options.chapters.begin(), options.chapters.end(),
                                                  info->Index) != options.chapters.end()) {
            chapters.push_back(std::move(info));
        }
    }

    for (const auto& chapter : chapters) {
        const fs::path folder = out / chapter->PreviewsFolder();
        std::error_code error;
        // A folder that already exists is no error, so a bake can run over earlier output.
        fs::create_directories(folder, error);
        for (int i = 0; i < chapter->LevelsCount; ++i) {
            const std::string path = Tessaro::ResourcesManager::LevelPath(*chapter, i);
            auto layout = Platform::Resources::Load<::Data::Level::LevelLayout>(path);
            // The number is the level index, not a count of pictures: a missing layout leaves a
            // gap and the later files keep their names.
            const fs::path file = folder / FileName(i);
            if (layout == nullptr) {
                report.problems.push_back(path + ".json: no layout to render " + file.string());
                continue;
            }
            // Each level's deal depends only on its place, so a build gives the same bytes.
            Core::CustomRandom::InitWithSeed(
                static_cast<uint32_t>((chapter->Index + 2) * 1000 + i));
            // The seed must be set before this call, because the deal draws from it. Chapter index
            // 1, level 5 uses (1 + 2) * 1000 + 5 = 3005; chapters with neighbouring indexes share
            // seeds only from level 1000 on.
            scene.level->GenerateLevel(layout);
            // The frame has to run between generating and capturing, so that the screenshot shows
            // this level's board.
            Platform::Runtime::StepFrame();
            if (Platform::Render::Display::Screenshot(file.string())) {
                ++report.written;
            } else {
                report.problems.push_back(file.string() + ": cannot be written");
            }
            // Releasing each layout after its picture keeps the layouts from piling up in the
            // resource cache during a long bake.
            Platform::Resources::Release<::Data::Level::LevelLayout>(path);
        }
    }
    // Closed in the reverse order of opening: the display first, then the runtime under it.
    Platform::Render::Display::Close();
    Platform::Runtime::Shutdown();
    return report;
}

}  // namespace DefaultNamespace::Data
