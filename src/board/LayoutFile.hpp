// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/CardDescription.hpp"
#include "board/LevelLayout.hpp"
#include "platform/resources/Resources.hpp"

// Reading and checking authored board content. Every problem is one line that names the file and
// the exact place (layer, row, cell or field), so an author can fix it without guessing; a
// rejected file never crashes the program.
namespace Data::Level {

struct LayoutReadResult {
    std::shared_ptr<LevelLayout> layout;  // null when the file was rejected
    std::vector<std::string> problems;    // empty when the file is sound
};

// Parses and validates a layout. `name` is used in the messages (the file or resource path);
// `faceCount` is the number of faces in the catalogue (ids 0 .. faceCount - 1 are known).
LayoutReadResult ReadLevelLayout(std::string_view bytes, const std::string& name,
                                 int32_t faceCount);

// The bounds of a board, far beyond any level of the game (the largest is 30 x 16 cells on 5
// layers with 144 tiles): a layout past them is refused at load, before any deal is tried.
inline constexpr int32_t MaxLayers = 64;
inline constexpr int32_t MaxBoardSide = 256;  // cells, of the width and of the height
inline constexpr int32_t MaxTiles = 2048;

// The invariants of a well-formed layout: within the bounds above, rows at least `_width` long
// and at least `_height` rows per layer, set cells a union of non-overlapping 2 x 2 blocks, an even
// total that the grids and the allowed counts both match, known face ids, baked tiles on tiles of
// their layer.
std::vector<std::string> ValidateLevelLayout(const LevelLayout& layout, const std::string& name,
                                             int32_t faceCount);

// The layout in the content encoding (field order preserved), pretty-printed.
std::string WriteLevelLayout(const LevelLayout& layout, int indent = 2);

struct FaceReadResult {
    std::shared_ptr<Data::Cards::CardDescription> face;
    std::vector<std::string> problems;
};

// Parses one face record ({"Id", "EqualCards"}).
FaceReadResult ReadCardDescription(std::string_view bytes, const std::string& name);

// The problems as one text ("; " between them).
std::string JoinProblems(const std::vector<std::string>& problems);

}  // namespace Data::Level

// Layouts and faces load through the resource layer: Resources::Load<LevelLayout>("…/Levels/07").
// A rejected file yields none and one log line with the path and every problem.
namespace Platform::Resources {

template <>
struct Loader<Data::Level::LevelLayout> {
    static constexpr std::string_view Extension = ".json";
    // A layout stays parsed only while someone holds it (the catalogue's loaded level, the
    // level being played); asked for again later, it is read again.
    static constexpr bool HeldWhileUsed = true;
    static std::shared_ptr<Data::Level::LevelLayout> Load(std::string_view bytes,
                                                          std::string& error);
};

template <>
struct Loader<Data::Cards::CardDescription> {
    static constexpr std::string_view Extension = ".json";
    static std::shared_ptr<Data::Cards::CardDescription> Load(std::string_view bytes,
                                                              std::string& error);
};

}  // namespace Platform::Resources
