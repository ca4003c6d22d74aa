// SPDX-License-Identifier: MIT
#include "platform/render/Pictures.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/render/Texture.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/tasks/MainThreadQueue.hpp"
#include "platform/tasks/Task.hpp"

namespace Platform::Render::Pictures {
namespace {

// The picture (consumed) scaled to width x height in ARGB8888; nullptr when it cannot be.
SDL_Surface* Scaled(SDL_Surface* picture, int width, int height) {
    if (picture == nullptr) {
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(picture);
    if (argb == nullptr || (argb->w == width && argb->h == height)) {
        return argb;
    }
    SDL_Surface* scaled =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scaled != nullptr && SDL_SoftStretchLinear(argb, nullptr, scaled, nullptr) != 0) {
        SDL_FreeSurface(scaled);
        scaled = nullptr;
    }
    SDL_FreeSurface(argb);
    return scaled;
}

// A picture decoded and scaled on a worker for a texture that has not been drawn yet. The
// worker and the main thread meet only here, under the mutex.
struct Preparation {
    std::mutex mutex;
    std::condition_variable finished;
    bool started = false;
    bool done = false;
    bool cancelled = false;  // the main thread made the pixels itself
    SDL_Surface* pixels = nullptr;

    ~Preparation() {
        if (pixels != nullptr) {
            SDL_FreeSurface(pixels);
        }
    }
};

struct PreparedPicture {
    int width = 0;
    int height = 0;
    std::shared_ptr<Preparation> preparation;
};

// By file. Main thread only.
std::map<std::string, PreparedPicture, std::less<>>& Prepared() {
    static std::map<std::string, PreparedPicture, std::less<>> prepared;
    return prepared;
}

// The pixels prepared for the file at that size, taken out: waited for when a worker is making
// them, nullptr when none are prepared or no worker has begun (the caller makes them then).
SDL_Surface* TakePrepared(const std::string& file, int width, int height) {
    auto& prepared = Prepared();
    const auto found = prepared.find(file);
    if (found == prepared.end()) {
        return nullptr;
    }
    const PreparedPicture picture = found->second;
    prepared.erase(found);
    if (picture.width != width || picture.height != height) {
        std::lock_guard lock(picture.preparation->mutex);
        picture.preparation->cancelled = true;
        return nullptr;
    }
    Preparation& preparation = *picture.preparation;
    std::unique_lock lock(preparation.mutex);
    if (!preparation.started) {
        preparation.cancelled = true;
        return nullptr;
    }
    preparation.finished.wait(lock, [&] { return preparation.done; });
    SDL_Surface* pixels = preparation.pixels;
    preparation.pixels = nullptr;
    return pixels;
}

}  // namespace

std::optional<std::pair<int, int>> Size(std::string_view path) {
    unsigned char header[24] = {};
    const std::optional<std::string> start = Resources::ReadBytes(path, ".png", sizeof header);
    if (!start) {
        Resources::Detail::LogProblem(path, ".png", "missing");
        return std::nullopt;
    }
    std::memcpy(header, start->data(), std::min(start->size(), sizeof header));
    static constexpr unsigned char Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (start->size() == sizeof header && std::memcmp(header, Signature, 8) == 0 &&
        std::memcmp(header + 12, "IHDR", 4) == 0) {
        const auto big = [&](int at) {
            return (static_cast<uint32_t>(header[at]) << 24) |
                   (static_cast<uint32_t>(header[at + 1]) << 16) |
                   (static_cast<uint32_t>(header[at + 2]) << 8) | header[at + 3];
        };
        const uint32_t width = big(16);
        const uint32_t height = big(20);
        if (width > 0 && height > 0 && width <= 1u << 15 && height <= 1u << 15) {
            return std::pair<int, int>(static_cast<int>(width), static_cast<int>(height));
        }
        Resources::Detail::LogProblem(path, ".png", "the PNG header gives no usable size");
        return std::nullopt;
    }
    SDL_Surface* decoded = DecodeResource(path);
    if (decoded == nullptr) {
        return std::nullopt;
    }
    const std::pair<int, int> size{decoded->w, decoded->h};
    SDL_FreeSurface(decoded);
    return size;
}

std::optional<std::pair<int, int>> PngSize(std::string_view bytes) {
    static constexpr unsigned char Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto big = [data](size_t at) {
        return (static_cast<uint32_t>(data[at]) << 24) |
               (static_cast<uint32_t>(data[at + 1]) << 16) |
               (static_cast<uint32_t>(data[at + 2]) << 8) | data[at + 3];
    };
    if (bytes.size() < 33 || std::memcmp(data, Signature, 8) != 0 ||
        std::memcmp(data + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    const uint32_t width = big(16);
    const uint32_t height = big(20);
    if (width == 0 || height == 0 || width > 1u << 15 || height > 1u << 15) {
        return std::nullopt;
    }
    // Each chunk: length, type, data, CRC.
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint64_t length = big(at);
        const bool end = std::memcmp(data + at + 4, "IEND", 4) == 0;
        at += 12 + length;
        if (end) {
            return at == bytes.size() ? std::optional<std::pair<int, int>>(std::pair<int, int>(
                                            static_cast<int>(width), static_cast<int>(height)))
                                      : std::nullopt;
        }
    }
    return std::nullopt;
}

SDL_Surface* Decode(std::string_view path, int width, int height) {
    return Scaled(DecodeResource(path), width, height);
}

void Prepare(std::string_view path, int width, int height) {
    const std::string file(path);
    auto& prepared = Prepared();
    const auto found = prepared.find(file);
    if (found != prepared.end()) {
        if (found->second.width == width && found->second.height == height) {
            return;  // under way
        }
        std::lock_guard lock(found->second.preparation->mutex);
        found->second.preparation->cancelled = true;
    }
    auto preparation = std::make_shared<Preparation>();
    prepared[file] = {width, height, preparation};
    Tasks::Task::Run([preparation, file, width, height] {
        {
            std::lock_guard lock(preparation->mutex);
            if (preparation->cancelled) {
                return;
            }
            preparation->started = true;
        }
        SDL_Surface* pixels = Scaled(DecodeResource(file), width, height);
        {
            std::lock_guard lock(preparation->mutex);
            preparation->pixels = pixels;
            preparation->done = true;
            preparation->finished.notify_all();
        }
        // A texture that waited draws in the next frame (a posted action asks for it).
        Tasks::MainThreadQueue::Post([] {});
    });
}

bool Ready(std::string_view path, int width, int height) {
    if (Runtime::IsInitialized() && Runtime::Options().fixedTimeStep) {
        return true;
    }
    const auto found = Prepared().find(path);
    if (found == Prepared().end() || found->second.width != width ||
        found->second.height != height) {
        return true;
    }
    Preparation& preparation = *found->second.preparation;
    std::lock_guard lock(preparation.mutex);
    return preparation.done || preparation.cancelled;
}

SDL_Surface* Take(std::string_view path, int width, int height) {
    return TakePrepared(std::string(path), width, height);
}

void Forget() {
    for (auto& [file, picture] : Prepared()) {
        std::lock_guard lock(picture.preparation->mutex);
        picture.preparation->cancelled = true;
    }
    Prepared().clear();
}

}  // namespace Platform::Render::Pictures
