// SPDX-License-Identifier: MIT
#include "platform/render/World.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Display.hpp"
#include "platform/render/Renderer.hpp"

namespace Platform::Render {
namespace {

// Draws the world into the current frame, one camera at a time: an optional fill with the clear
// colour, then the renderers that pass the layer mask and clip range, sorted and drawn.
// RenderLayers is the last stage and also works alone, without the fill. Every pass refills the
// same static draw list, so a Draw call must not lead back into RenderLayers.
struct Item {
    Renderer* renderer;
    int sortingOrder;
    float depth;  // distance in front of the camera
    uint64_t order;
};

std::vector<Item>& DrawList() {
    static std::vector<Item> items;
    return items;
}

}  // namespace

void World::RenderCamera(const Camera& camera) {
    SDL_Renderer* renderer = Display::Renderer();
    if (renderer == nullptr) {
        return;
    }
    if (const auto& clear = camera.ClearColor()) {
        // Without blending, the fill replaces the old pixels even when the clear colour is
        // translucent.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, ToByte(clear->r), ToByte(clear->g), ToByte(clear->b),
                               ToByte(clear->a));
        SDL_RenderFillRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    RenderLayers(camera, camera.CullingMask());
}

void World::RenderLayers(const Camera& camera, uint32_t mask) {
    if (Display::Renderer() == nullptr) {
        return;
    }
    CameraView view;
    view.camera = &camera;
    view.eye = camera.GetTransform().Position();
    view.pixelsPerUnit = camera.PixelsPerUnit();
    view.halfWidth = static_cast<float>(camera.PixelWidth()) * 0.5f;
    view.halfHeight = static_cast<float>(camera.PixelHeight()) * 0.5f;

    std::vector<Item>& items = DrawList();
    items.clear();
    for (Renderer* r : Renderer::AllRenderers()) {
        // Bit n stands for layer n, so a mask of 5 admits layers 0 and 2; the shift needs layers
        // from 0 to 31.
        if ((mask & (1u << r->RenderLayer())) == 0) {
            continue;
        }
        const float depth = r->GetTransform().Position().z - view.eye.z;
        if (depth < camera.NearClip() || depth > camera.FarClip()) {
            continue;
        }
        items.push_back({r, r->SortingOrder(), depth, r->EnableOrder()});
    }
    // Items at (order 0, depth 5), (0, 9) and (1, 20) draw as depth 9, 5, 20. std::sort is not
    // stable, so EnableOrder settles full ties and keeps them from swapping between frames.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        if (a.depth != b.depth) {
            return a.depth > b.depth;  // farther first
        }
        return a.order < b.order;
    });
    for (const Item& item : items) {
        item.renderer->Draw(view);
    }
}

void World::Render() {
    for (const Camera* camera : Camera::AllCameras()) {
        RenderCamera(*camera);
    }
}

}  // namespace Platform::Render
