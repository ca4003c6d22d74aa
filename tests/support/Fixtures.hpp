// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace TestSupport {

// Absolute path of a file under tests/fixtures.
std::string FixturePath(const std::string& relative);

// Whole text of a file; throws std::runtime_error when it cannot be read.
std::string ReadText(const std::string& path);

}  // namespace TestSupport

#include <memory>

#include "board/LevelLayout.hpp"

namespace TestSupport {

// Loads a layout from tests/fixtures/layouts/<name>.json; fails the test on any problem.
std::shared_ptr<Data::Level::LevelLayout> LoadLayout(const std::string& name);

// A one-layer-per-entry layout built from tile anchors, with every tile of face 0 unless faces
// are given (in anchor order over all layers). The grid is width x height cells per layer.
Data::Level::LevelLayout MakeLayout(int32_t width, int32_t height,
                                    const std::vector<std::vector<Staff::CoordsInt>>& layers,
                                    const std::vector<int32_t>& faces = {});

}  // namespace TestSupport
