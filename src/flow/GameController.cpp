#include "flow/GameController.hpp"

namespace Core {

namespace {
const DefaultNamespace::Data::GameSettings& DefaultSettings() {
    static const DefaultNamespace::Data::GameSettings settings;
    return settings;
}
}  // namespace

const DefaultNamespace::Data::GameSettings& GameController::Settings() const {
    return GameSettings ? *GameSettings : DefaultSettings();
}

void GameController::Initialize() {}
void GameController::NewGame() {}
void GameController::Restart() {}
void GameController::Reshuffle() {}
void GameController::ReshuffleWhenOnlyOneFree() {}
void GameController::ClearTweens() {}
void GameController::ClearPlayingTweens() {}
int32_t GameController::State() const {
    return _stateMachine ? _stateMachine->State() : -1;
}
void GameController::SetTimer(float value) {
    _timer = value;
}
void GameController::InitSingleton() {}
void GameController::Update() {}
void GameController::OnDisable() {}
void GameController::ShowDialog() {}

}  // namespace Core
