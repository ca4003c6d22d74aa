// SPDX-License-Identifier: MIT
#include "platform/render/Pictures.hpp"

#include <png.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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

namespace {

// ---- Decoding while scaling ----
//
// A PNG scaled down is decoded a row at a time, each row scaled as it comes, so that the whole
// picture is never held: a 1600 x 1600 background covering a 540 x 960 window takes its 3.6 MB
// and two rows, not the 10 MB of the whole picture besides. The filter is bilinear, as SDL's
// linear stretch is.

struct PngBytes {
    const unsigned char* data;
    size_t size;
    size_t at;
};

void ReadPng(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngBytes*>(png_get_io_ptr(png));
    if (source->size - source->at < count) {
        png_error(png, "the file ends early");
    }
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

void QuietWarning(png_structp, png_const_charp) {}

using RowSink = void (*)(void* context, const unsigned char* row, int y);

// Decodes the PNG's rows in order as ARGB8888 into `buffer` (width x 4 bytes), passing each to
// `sink`. Nothing here has a destructor: libpng's jump on an error lands in this frame alone.
bool EachRow(std::string_view bytes, unsigned char* buffer, int width, RowSink sink,
             void* context) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, QuietWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    PngBytes source{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
    png_set_read_fn(png, &source, ReadPng);
    png_read_info(png, info);
    const png_byte type = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) {
        png_set_strip_16(png);
    }
    png_set_expand(png);  // palette and low-depth gray to 8 bits, a transparent colour to alpha
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    const bool alpha =
        (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        png_set_bgr(png);  // B, G, R, A in memory: ARGB8888
        if (!alpha) {
            png_set_filler(png, 0xff, PNG_FILLER_AFTER);
        }
    } else {
        if (!alpha) {
            png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
        } else {
            png_set_swap_alpha(png);  // A, R, G, B in memory
        }
    }
    png_read_update_info(png, info);
    const png_uint_32 rows = png_get_image_height(png, info);
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
        png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4 ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    for (png_uint_32 y = 0; y < rows; ++y) {
        png_read_row(png, buffer, nullptr);
        sink(context, buffer, static_cast<int>(y));
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Bilinear scaling fed one source row at a time, top to bottom: each destination row is made as
// soon as the second of the two source rows it lies between has come.
class RowScaler {
public:
    RowScaler(int sourceWidth, int sourceHeight, SDL_Surface* out)
        : _sourceHeight(sourceHeight), _out(out), _columns(static_cast<size_t>(out->w)) {
        for (int x = 0; x < out->w; ++x) {
            const Tap tap = TapAt(x, sourceWidth, out->w);
            _columns[static_cast<size_t>(x)] = tap;
        }
        for (std::vector<float>& line : _lines) {
            line.resize(static_cast<size_t>(out->w) * 4);
        }
    }

    static void Take(void* self, const unsigned char* row, int y) {
        static_cast<RowScaler*>(self)->Row(row, y);
    }

    bool Complete() const { return _next == _out->h; }

private:
    struct Tap {
        int first = 0;
        int second = 0;
        float weight = 0.0f;  // of the second
    };

    // The two source pixels a destination pixel lies between, pixel centres matched.
    static Tap TapAt(int index, int sourceSize, int size) {
        const double at =
            std::clamp((index + 0.5) * sourceSize / size - 0.5, 0.0, sourceSize - 1.0);
        Tap tap;
        tap.first = static_cast<int>(at);
        tap.second = std::min(tap.first + 1, sourceSize - 1);
        tap.weight = static_cast<float>(at - tap.first);
        return tap;
    }

    void Row(const unsigned char* row, int y) {
        // The row scaled across, kept beside the one before it.
        std::vector<float>& line = _lines[static_cast<size_t>(y % 2)];
        for (size_t x = 0; x < _columns.size(); ++x) {
            const Tap& tap = _columns[x];
            const unsigned char* a = row + static_cast<size_t>(tap.first) * 4;
            const unsigned char* b = row + static_cast<size_t>(tap.second) * 4;
            for (int c = 0; c < 4; ++c) {
                line[x * 4 + c] = a[c] + (b[c] - a[c]) * tap.weight;
            }
        }
        while (_next < _out->h) {
            const Tap tap = TapAt(_next, _sourceHeight, _out->h);
            if (tap.second > y) {
                return;
            }
            const std::vector<float>& top = _lines[static_cast<size_t>(tap.first % 2)];
            const std::vector<float>& bottom = _lines[static_cast<size_t>(tap.second % 2)];
            auto* out = static_cast<unsigned char*>(_out->pixels) +
                        static_cast<size_t>(_next) * static_cast<size_t>(_out->pitch);
            for (size_t i = 0; i < top.size(); ++i) {
                const float value = top[i] + (bottom[i] - top[i]) * tap.weight;
                out[i] = static_cast<unsigned char>(std::clamp(value + 0.5f, 0.0f, 255.0f));
            }
            ++_next;
        }
    }

    int _sourceHeight;
    SDL_Surface* _out;
    std::vector<Tap> _columns;
    std::vector<float> _lines[2];
    int _next = 0;  // the next destination row to make
};

// The PNG decoded row by row into width x height; nullptr when it cannot be (not a whole
// non-interlaced PNG, say: the caller decodes it whole then).
SDL_Surface* DecodeScaledPng(std::string_view bytes, int width, int height) {
    const std::optional<std::pair<int, int>> size = PngSize(bytes);
    if (!size || width < 1 || height < 1 || width > size->first || height > size->second) {
        return nullptr;
    }
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) {
        return nullptr;
    }
    std::vector<unsigned char> buffer(static_cast<size_t>(size->first) * 4);
    RowScaler scaler(size->first, size->second, out);
    if (!EachRow(bytes, buffer.data(), size->first, &RowScaler::Take, &scaler) ||
        !scaler.Complete()) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

}  // namespace

SDL_Surface* DecodeScaled(std::string_view bytes, int width, int height) {
    return DecodeScaledPng(bytes, width, height);
}

SDL_Surface* Decode(std::string_view path, int width, int height) {
    const std::optional<std::string> bytes = Resources::ReadBytes(path, ".png");
    if (!bytes) {
        Resources::Detail::LogProblem(path, ".png", "missing");
        return nullptr;
    }
    // Scaled down: decoded while scaling, when it is a PNG that can be.
    if (const auto size = PngSize(*bytes); size && (width < size->first || height < size->second)) {
        if (SDL_Surface* scaled = DecodeScaledPng(*bytes, width, height)) {
            return scaled;
        }
    }
    std::string error;
    SDL_Surface* picture = DecodeImage(*bytes, error);
    if (picture == nullptr) {
        Resources::Detail::LogProblem(path, ".png", error);
        return nullptr;
    }
    return Scaled(picture, width, height);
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
        SDL_Surface* pixels = Decode(file, width, height);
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
