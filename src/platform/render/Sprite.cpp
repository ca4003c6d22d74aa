#include "platform/render/Sprite.hpp"

#include <utility>

namespace Platform::Render {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, texture->Width(), texture->Height()};
    sprite->texture = std::move(texture);
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path) {
    auto sprite = Resources::Load<Sprite>(path);
    if (sprite && sprite->name.empty()) {
        const size_t slash = path.rfind('/');
        sprite->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }
    return sprite;
}

Vector2 Sprite::WorldSize() const {
    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return {static_cast<float>(rect.w) / ppu, static_cast<float>(rect.h) / ppu};
}

}  // namespace Platform::Render

std::shared_ptr<Platform::Render::Sprite>
Platform::Resources::Loader<Platform::Render::Sprite>::Load(std::string_view path,
                                                            std::string_view bytes,
                                                            std::string& error) {
    auto texture = Render::Texture::FromSource(
        Render::DecodeImage(bytes, error),
        [file = std::string(path)] { return Render::DecodeResource(file); });
    if (!texture) {
        if (error.empty()) {
            error = "cannot convert the image";
        }
        return nullptr;
    }
    texture->SetName(path);
    return Render::Sprite::FromTexture(std::move(texture));
}
