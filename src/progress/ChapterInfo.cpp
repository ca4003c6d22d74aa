// SPDX-License-Identifier: MIT
#include "progress/ChapterInfo.hpp"

#include <nlohmann/json.hpp>

#include "common/Constants.hpp"
#include "platform/core/Json.hpp"
#include "platform/localization/Format.hpp"

namespace Tessaro {

// Reads a chapter description from JSON and manages the preview pictures that go with it. The
// resource loader at the end calls ReadChapterInfo, which gathers the problems it finds and hands
// out an object only when there are none. LoadPreviews fills Previews and _previewPaths side by
// side, one entry per file, and UnloadPreviews releases by those paths, so the two lists must grow
// and empty together.
std::string ChapterInfo::ToString() const {
    // The enumeration's ToString is qualified because the member function of the same name hides
    // it here.
    return "Path: " + Path + "; Index: " + std::to_string(Index) +
           "; LevelsCount: " + std::to_string(LevelsCount) +
           "; Difficulty: " + Tessaro::ToString(Difficulty);
}

std::string ChapterInfo::PreviewsFolder() const {
    return Platform::Localization::Format(Constants::Resources::PreviewsPath, Path,
                                          Constants::Resources::Previews);
}

void ChapterInfo::LoadPreviews() {
    // Without this the new pictures would be appended behind the old ones and no longer match
    // their levels by index.
    UnloadPreviews();
    const std::string folder = PreviewsFolder();
    using Loader = Platform::Resources::Loader<Platform::Render::Sprite>;
    for (const std::string& name : Platform::Resources::ListFolder(folder, Loader::Extension)) {
        std::string path = folder + "/" + name;
        // Only the size is read now; a picture is decoded when a list first shows it.
        Previews.push_back(Platform::Render::Sprite::LoadCovering(path, 0, 0));
        // Added even when the picture came back null, which keeps both lists the same length; the
        // move comes last because LoadCovering still needs the path.
        _previewPaths.push_back(std::move(path));
    }
}

void ChapterInfo::UnloadPreviews() {
    for (const std::string& path : _previewPaths) {
        Platform::Resources::Release<Platform::Render::Sprite>(path);
    }
    _previewPaths.clear();
    Previews.clear();
}

std::string ChapterInfo::PreviewPath(size_t index) const {
    // Previews is public and can be changed from outside, so the index is checked against both
    // lists.
    return index < Previews.size() && Previews[index] != nullptr && index < _previewPaths.size()
               ? _previewPaths[index]
               : std::string();
}

ChapterInfoReadResult ReadChapterInfo(std::string_view bytes, const std::string& name) {
    ChapterInfoReadResult result;
    auto problem = [&](const std::string& text) {
        result.problems.push_back((name.empty() ? "" : name + ": ") + text);
    };
    const Platform::Json::Parsed parsed = Platform::Json::Parse(bytes);
    if (!parsed || !parsed.value.is_object()) {
        problem(parsed ? "must be an object" : "malformed JSON: " + parsed.problem);
        return result;
    }
    const nlohmann::json& json = parsed.value;
    auto info = std::make_shared<ChapterInfo>();
    // A missing or mistyped field leaves out at its default and the checks below still run:
    // without LevelsCount it stays 0 and is reported as not positive as well.
    auto integer = [&](const char* key, int32_t& out) {
        const auto found = json.find(key);
        if (found == json.end()) {
            problem(std::string("missing field \"") + key + "\"");
        } else if (!found->is_number_integer()) {
            problem(std::string("field \"") + key + "\" must be an integer");
        } else {
            out = found->get<int32_t>();
        }
    };
    const auto path = json.find("Path");
    if (path == json.end() || !path->is_string()) {
        problem("field \"Path\" must be a text");
    } else {
        info->Path = path->get<std::string>();
        if (info->Path.empty() || info->Path.front() == '/' ||
            info->Path.find("..") != std::string::npos) {
            problem("Path \"" + info->Path + "\" must be a folder inside the content");
        }
    }
    integer("Index", info->Index);
    integer("SaveIndex", info->SaveIndex);
    integer("LevelsCount", info->LevelsCount);
    integer("RequiredStars", info->RequiredStars);
    int32_t difficulty = 0;
    integer("Difficulty", difficulty);
    // The enumeration has a fixed underlying type, so an int32_t can be cast first and checked
    // afterwards; 7 is then reported as unknown.
    info->Difficulty = static_cast<Tessaro::Difficulty>(difficulty);
    if (!IsDefined(info->Difficulty)) {
        problem("unknown Difficulty " + std::to_string(difficulty));
    }
    if (info->Index < -1) {
        problem("Index " + std::to_string(info->Index) + " must be -1 (classic) or more");
    }
    if (info->LevelsCount <= 0) {
        problem("LevelsCount must be positive");
    }
    if (info->RequiredStars < 0) {
        problem("RequiredStars must not be negative");
    }
    if (result.problems.empty()) {
        result.info = std::move(info);
    }
    return result;
}

}  // namespace Tessaro

std::shared_ptr<Tessaro::ChapterInfo> Platform::Resources::Loader<Tessaro::ChapterInfo>::Load(
    std::string_view bytes, std::string& error) {
    auto result = Tessaro::ReadChapterInfo(bytes, "");
    for (const std::string& problem : result.problems) {
        // Joins the problems to whatever error already holds, as in "one; two"; a single problem
        // is enough for info to be null.
        error += (error.empty() ? "" : "; ") + problem;
    }
    return result.info;
}
