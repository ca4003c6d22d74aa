// SPDX-License-Identifier: MIT
// The level save: resuming from any save file never crashes; a save that is resumed gives a
// board whose views are the tiles of the stored lists, with the stash on top, and play goes on
// from it (an undo, a new save that reads back).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.hpp"
#include "board/CardsDatabase.hpp"
#include "common/StaffPool.hpp"
#include "flow/GameController.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Templates.hpp"
#include "platform/input/Picking.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/storage/SaveFile.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/testing/Headless.hpp"
#include "play/LevelController.hpp"
#include "play/LevelSave.hpp"
#include "visual/TileView.hpp"
#include "visual/VisualizationController.hpp"

namespace {

// The name ties two calls together: the template is registered under it, and the pool is created
// with the same string.
constexpr const char* TileTemplate = "Fuzz/TileView";

// A bare tile view: a hit box and a front picture on a bone, and a shadow.
void BuildTile(Platform::GameObject& root) {
    // The shadow is a child of the bone, so it follows the bone's transform, and the bone itself
    // hangs under the root. SetParts comes last because it hands the view pointers to pieces that
    // must already exist.
    auto* view = root.AddComponent<Visualization::TileView>();
    Platform::GameObject* bone = Platform::GameObject::Create("Bone", &root);
    auto* collider = bone->AddComponent<Platform::Input::BoxCollider>();
    collider->Size = {1.0f, 1.25f, 0.001f};
    auto* front = bone->AddComponent<Platform::Render::SpriteRenderer>();
    Platform::GameObject* shadow = Platform::GameObject::Create("Shadow", bone);
    Visualization::TileView::Parts parts;
    parts.collider = collider;
    parts.bone = front;
    parts.shadowObject = shadow;
    parts.boneTransform = &bone->GetTransform();
    view->SetParts(parts);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::Setup();
    Core::CardsDatabase::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Platform::Testing::HeadlessOptions options;
    options.contentRoot = TS_SOURCE_CONTENT_DIR;
    Platform::Testing::HeadlessRunner runner(options);
    Fuzz::QuietLog();
    const std::string path =
        runner.DataDirectory() + "/" + Core::LevelController::SaveFileName + ".json";
    const Fuzz::Files files = Fuzz::Split(data, size);
    Fuzz::WriteFile(path, files.main);
    if (files.backup) {
        Fuzz::WriteFile(path + ".bak", *files.backup);
    }

    Platform::Templates::Register(TileTemplate, BuildTile);
    Platform::GameObject* root = Platform::GameObject::Create("Game");
    root->SetActive(false);
    auto* game = root->AddComponent<Core::GameController>();
    auto* level = root->AddComponent<Core::LevelController>();
    level->_pool = root->AddComponent<Staff::Pool::Pool>(std::string(TileTemplate));
    root->AddComponent<Core::VisualizationController>();
    root->SetActive(true);

    Platform::Storage::SaveFile file(Core::LevelController::SaveFileName, Core::LevelSave::IsKey);
    if (!level->LoadLevel(file)) {
        return 0;
    }
    std::string problem;
    const auto saved = Core::LevelSave::Read(file, Core::CardsDatabase::Count(), problem);
    Fuzz::Check(saved.has_value(), "a save was resumed that does not read: " + problem);
    size_t listed = 0;
    for (int32_t l = 0; l < saved->Board.LayersNumber(); ++l) {
        listed += saved->Board[l].BakedTiles().size();
    }
    Fuzz::Check(level->Tiles().size() + level->UndoStack().size() == listed,
                "the views are not the tiles of the lists");
    Fuzz::Check(level->UndoStack().size() == saved->UndoStack.size(),
                "the stash is not the one saved");
    Fuzz::Check(game->MovesCounter() == saved->MovesCounter, "the moves are not the ones saved");

    runner.Step(3);
    if (!level->UndoStack().empty()) {
        level->Undo();
        runner.Step(3);
    }
    Platform::Storage::SaveFile again(Core::LevelController::SaveFileName, Core::LevelSave::IsKey);
    level->Save(again);
    const Platform::Storage::SaveFile written(Core::LevelController::SaveFileName,
                                              Core::LevelSave::IsKey);
    Fuzz::Check(Core::LevelSave::Read(written, Core::CardsDatabase::Count(), problem).has_value(),
                "a resumed level saves what cannot be read: " + problem);
    Platform::Tasks::MainThreadQueue::Clear();
    return 0;
}
