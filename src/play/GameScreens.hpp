// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "common/TypeName.hpp"
// The screen base needs the backdrop type complete.
#include "ui/UIFade.hpp"
#include "ui/UIManager.hpp"

namespace Core {

// Opens the dialogs of a level through the scene's screen manager. A scene without a manager
// (a board built on its own, in tools and tests) opens nothing; every request is remembered
// either way, so the flow can be checked without the screens.
class GameScreens {
public:
    template <class T>
    static void Open() {
        Requests().push_back(Tessaro::TypeName<T>());
        if (!Tessaro::UI::UIManager::Instantiated()) {
            return;
        }
        Tessaro::UI::UIManager& manager = Tessaro::UI::UIManager::Instance();
        T* screen = manager.GetScreen<T>();
        if (screen != nullptr) {
            manager.OpenScreen(screen);
        }
    }

    // The class names of the screens asked for, oldest first.
    static std::vector<std::string>& Requests() {
        static std::vector<std::string> requests;
        return requests;
    }
};

}  // namespace Core
