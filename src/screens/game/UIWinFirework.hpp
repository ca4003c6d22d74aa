// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Sprite.hpp"
#include "platform/ui/Graphic.hpp"

namespace Tessaro::UI {

// The firework of the win screens, drawn in the canvas over the screen's content: a few bursts
// of sparks at points of its rectangle, one after another, each spark flying out, falling and
// fading over its life. Runs on game time. Playing shows nothing until Play; Stop ends the
// show at once (no spark is left), and so does deactivating its object.
class UIWinFirework : public Platform::UI::Graphic {
public:
    struct Burst {
        float time = 0.0f;              // seconds after Play
        Platform::Vector2 center{};     // fraction of the rectangle, {0, 0} lower left
        Platform::Render::Color color;  // the sparks' colour at birth
    };

    // Starts the show from its beginning.
    void Play();
    // Ends it at once.
    void Stop();
    // True from Play until the last spark has died (or Stop).
    bool IsPlaying() const { return _playing; }
    size_t SparkCount() const { return _sparks.size(); }

    // Configuration, set by the screen's template.
    void SetSprite(std::shared_ptr<Platform::Render::Sprite> sprite) {
        _sprite = std::move(sprite);
    }
    void SetBursts(std::vector<Burst> bursts) { _bursts = std::move(bursts); }
    void SetSparksPerBurst(int count) { _sparksPerBurst = count; }
    // Size of a spark and its speed, in canvas units (per second).
    void SetSparkSize(float size) { _sparkSize = size; }
    void SetSpeed(float min, float max) {
        _speedMin = min;
        _speedMax = max;
    }

    void Draw(const Platform::UI::DrawContext& context) override;

protected:
    void Update() override;
    void OnDisable() override { Stop(); }

private:
    struct Spark {
        Platform::Vector2 position;  // canvas units from the rectangle's lower left
        Platform::Vector2 velocity;
        float age;
        float lifetime;
        Platform::Render::Color color;
    };

    void Emit(const Burst& burst);
    float Next01();

    std::shared_ptr<Platform::Render::Sprite> _sprite;
    std::vector<Burst> _bursts;
    int _sparksPerBurst = 28;
    float _sparkSize = 22.0f;
    float _speedMin = 260.0f;
    float _speedMax = 520.0f;
    float _gravity = 420.0f;

    std::vector<Spark> _sparks;
    size_t _nextBurst = 0;
    float _time = 0.0f;
    bool _playing = false;
    uint32_t _state = 0x2545F491u;
};

}  // namespace Tessaro::UI
