#pragma once

#include <string>

namespace TestSupport {

// Absolute path of a file under tests/fixtures.
std::string FixturePath(const std::string& relative);

// Whole text of a file; throws std::runtime_error when it cannot be read.
std::string ReadText(const std::string& path);

}  // namespace TestSupport
