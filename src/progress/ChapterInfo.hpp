// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Sprite.hpp"
#include "platform/resources/Resources.hpp"
#include "progress/Enumerations.hpp"

namespace Tessaro {

// The authored description of one chapter ("Infos"): where its levels lie, its keys, its size,
// the stars associated with it and its difficulty. Index -1 is the classic collection.
struct ChapterInfo {
    std::string Path;
    int32_t Index = 0;
    int32_t SaveIndex = 0;
    int32_t LevelsCount = 0;
    int32_t RequiredStars = 0;
    Tessaro::Difficulty Difficulty = Tessaro::Difficulty::Easy;
    // The preview pictures of the levels, filled by LoadPreviews: every picture of the folder
    // "{Path}/Previews" in file-name order, entry i showing level i. A picture that cannot be
    // read keeps its place as none (logged), so the entries after it still match their levels.
    std::vector<std::shared_ptr<Platform::Render::Sprite>> Previews;

    std::string ToString() const;

    // The folder of the previews, "{Path}/Previews".
    std::string PreviewsFolder() const;
    // Replaces Previews with the pictures of the previews folder; a chapter without that folder
    // gets none, quietly (its previews have not been made yet).
    void LoadPreviews();
    // Releases every picture of Previews and empties the list.
    void UnloadPreviews();
    // The resource path of the picture of Previews[index] ("" when there is none).
    std::string PreviewPath(size_t index) const;

private:
    std::vector<std::string> _previewPaths;
};

struct ChapterInfoReadResult {
    std::shared_ptr<ChapterInfo> info;  // null when rejected
    std::vector<std::string> problems;  // one line each, prefixed with `name`
};

// Parses and checks a chapter description: every field present with its type, a non-empty
// relative Path without "..", Index >= -1, LevelsCount > 0, RequiredStars >= 0, a known
// Difficulty.
ChapterInfoReadResult ReadChapterInfo(std::string_view bytes, const std::string& name);

}  // namespace Tessaro

template <>
struct Platform::Resources::Loader<Tessaro::ChapterInfo> {
    static constexpr std::string_view Extension = ".json";
    static std::shared_ptr<Tessaro::ChapterInfo> Load(std::string_view bytes, std::string& error);
};
