// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "common/SingletonComponent.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"

namespace Tessaro {

// Covered scene changes: an opaque overlay fades in over the display with three animated
// loading dots, the scene is replaced, and the overlay fades out again once the new scene is
// loaded. Persistent (template "Singletons/SceneFade", RegisterSceneFadeTemplate): it lives for
// the whole run so it can uncover the scene it loaded. It is created opaque and blocking, and
// every scene-loaded notification uncovers, also for scenes loaded without LoadScene.
class SceneFade : public SingletonComponent<SceneFade> {
public:
    static constexpr const char* TemplateName = "SceneFade";
    static constexpr const char* TypeName = "SceneFade";
    // Seconds the covered display stays still before the scene is replaced.
    static constexpr float CoverHold = 0.6f;
    // The overlay's canvas draws over every other canvas.
    static constexpr int SortingOrder = 32767;

    // Starts a covered change to the named scene; ignored while a change is under way.
    void LoadScene(const std::string& scene);
    // True from LoadScene until the new scene has been uncovered.
    bool IsLoading() const { return _isLoading; }
    // Clears the overlay at once (no change under way): for a first scene that shows itself
    // from its first frame, such as the splash.
    void ShowUncovered();
    void Touch() override {}

    // Set by the template before the object wakes.
    Platform::UI::CanvasGroup* _canvasGroup = nullptr;
    Platform::UI::Label* _dots = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandleSceneLoaded(const std::string& scene);
    void FinishUncover();

    std::string _scene;
    Platform::Tweening::Sequence _dotsSequence;
    bool _isLoading = false;
    Platform::Tweening::Sequence _coverSequence;
    Platform::Tweening::Sequence _uncoverSequence;
};

// Registers "Singletons/SceneFade": a persistent canvas drawn over every other canvas, holding
// the overlay group and the dots label.
void RegisterSceneFadeTemplate();

}  // namespace Tessaro

namespace Staff {

// Single-argument commands for binding to buttons.
struct UICommands {
    // Loads the named scene at once, without the overlay.
    static void LoadScene(const std::string& name);
    static void DeactivateObject(Platform::GameObject* object);
    static void ActivateObject(Platform::GameObject* object);
};

}  // namespace Staff
