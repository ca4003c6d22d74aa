// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/tween/Tween.hpp"

namespace Platform::Tweening::Detail {
namespace {

// Byte length of the UTF-8 sequence starting at text[i] (1 for stray continuation bytes), never
// past the end of the text.
size_t SequenceLength(const std::string& text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 1;
    if ((lead >> 5) == 0x6) {
        length = 2;
    } else if ((lead >> 4) == 0xE) {
        length = 3;
    } else if ((lead >> 3) == 0x1E) {
        length = 4;
    }
    return std::min(length, text.size() - i);
}

// End (one past '>') of the markup tag starting at text[i], or npos when none starts there.
size_t TagEnd(const std::string& text, size_t i, bool richText) {
    if (!richText || text[i] != '<') {
        return std::string::npos;
    }
    const size_t close = text.find('>', i + 1);
    return close == std::string::npos ? std::string::npos : close + 1;
}

// Byte offset just after the first `count` characters of `text` (tags skipped with richText).
size_t SkipCharacters(const std::string& text, size_t count, bool richText) {
    size_t i = 0;
    size_t seen = 0;
    while (i < text.size() && seen < count) {
        const size_t tagEnd = TagEnd(text, i, richText);
        if (tagEnd != std::string::npos) {
            i = tagEnd;
            continue;
        }
        i += SequenceLength(text, i);
        ++seen;
    }
    return i;
}

// Peak of the punch after `index` swings: out, back past the start (scaled by elasticity),
// out again, each smaller, and finally at rest.
float PunchPeak(int index, int swings, float elasticity) {
    if (index <= 0 || index >= swings) {
        return 0.0f;
    }
    const float amplitude = static_cast<float>(swings - index) / static_cast<float>(swings - 1);
    return index % 2 == 1 ? amplitude : -amplitude * elasticity;
}

}  // namespace

float WrapDegrees(float degrees) {
    if (!std::isfinite(degrees)) {
        return 0.0f;
    }
    float r = std::fmod(degrees + 180.0f, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    return r - 180.0f;
}

int PunchSwings(float duration, int vibrato) {
    const float wanted = static_cast<float>(vibrato) * duration;
    if (!(wanted > 2.0f)) {
        return 2;
    }
    return static_cast<int>(std::lround(std::min(wanted, 1000.0f)));
}

float PunchFactor(float progress, int swings, float elasticity) {
    if (!(progress > 0.0f) || !(progress < 1.0f) || swings < 2) {
        return 0.0f;
    }
    const float x = progress * static_cast<float>(swings);
    const float whole = std::floor(x);
    const int index = static_cast<int>(whole);
    const float from = PunchPeak(index, swings, elasticity);
    const float to = PunchPeak(index + 1, swings, elasticity);
    const float smooth = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * (x - whole));
    return from + (to - from) * smooth;
}

size_t VisibleLength(const std::string& text, bool richText) {
    size_t count = 0;
    size_t i = 0;
    while (i < text.size()) {
        const size_t tagEnd = TagEnd(text, i, richText);
        if (tagEnd != std::string::npos) {
            i = tagEnd;
            continue;
        }
        i += SequenceLength(text, i);
        ++count;
    }
    return count;
}

void RevealText(const std::string& start, const std::string& end, size_t shown, bool richText,
                std::string& out) {
    out.clear();
    size_t i = 0;
    size_t copied = 0;
    while (i < end.size()) {
        const size_t tagEnd = TagEnd(end, i, richText);
        if (tagEnd != std::string::npos) {
            out.append(end, i, tagEnd - i);
            i = tagEnd;
            continue;
        }
        if (copied == shown) {
            break;
        }
        const size_t length = SequenceLength(end, i);
        out.append(end, i, length);
        i += length;
        ++copied;
    }
    // The tags still ahead (closing ones above all), so the markup stays balanced.
    while (richText && i < end.size()) {
        const size_t tagEnd = TagEnd(end, i, richText);
        if (tagEnd != std::string::npos) {
            out.append(end, i, tagEnd - i);
            i = tagEnd;
        } else {
            ++i;
        }
    }
    out.append(start, SkipCharacters(start, shown, richText));
}

Vec3 PointOnPath(const std::vector<Vec3>& points, const std::vector<float>& lengths,
                 float distance) {
    if (points.size() < 2) {
        return points.empty() ? Vec3{} : points.front();
    }
    size_t segment = 0;
    while (segment + 2 < points.size() && lengths[segment + 1] < distance) {
        ++segment;
    }
    const float length = lengths[segment + 1] - lengths[segment];
    if (!(length > 0.0f)) {
        return points[segment + 1];
    }
    const float along = (distance - lengths[segment]) / length;
    return points[segment] + (points[segment + 1] - points[segment]) * along;
}

}  // namespace Platform::Tweening::Detail
