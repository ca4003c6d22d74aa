// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace Core {

// What play and the game flow tell the heads-up display: the level title, the preloader and the
// shuffling indicator, the tile count, the stash panel and the clock. The HUD screen registers
// itself with Set() when it opens and clears it when it closes; while none is registered the
// calls go nowhere, so the board can be built and played without a screen (tests, tools).
class IGameHud {
public:
    virtual ~IGameHud() = default;
    virtual void UpdateLevelTitle() = 0;
    virtual void ShowPreloader() = 0;
    virtual void HidePreloader() = 0;
    virtual void ShufflingVisible(bool visible) = 0;
    virtual void UpdateTilesCount(int32_t count) = 0;
    virtual void ShowStash() = 0;
    virtual void UpdateTimer(float seconds) = 0;
};

class GameHud {
public:
    // The registered HUD, or nullptr. Main thread only; the HUD clears it before it goes away.
    static IGameHud* Current() { return _current; }
    static void Set(IGameHud* hud) { _current = hud; }

    static void UpdateLevelTitle() {
        if (_current != nullptr)
            _current->UpdateLevelTitle();
    }
    static void ShowPreloader() {
        if (_current != nullptr)
            _current->ShowPreloader();
    }
    static void HidePreloader() {
        if (_current != nullptr)
            _current->HidePreloader();
    }
    static void ShufflingVisible(bool visible) {
        if (_current != nullptr)
            _current->ShufflingVisible(visible);
    }
    static void UpdateTilesCount(int32_t count) {
        if (_current != nullptr)
            _current->UpdateTilesCount(count);
    }
    static void ShowStash() {
        if (_current != nullptr)
            _current->ShowStash();
    }
    static void UpdateTimer(float seconds) {
        if (_current != nullptr)
            _current->UpdateTimer(seconds);
    }

private:
    static inline IGameHud* _current = nullptr;
};

}  // namespace Core
