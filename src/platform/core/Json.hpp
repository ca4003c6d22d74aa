// SPDX-License-Identifier: MIT
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The one way the program reads JSON text it did not just write itself: save files, the
// preference store, content and settings files. It never throws for bad text. Anything the
// library would throw for (a syntax error, a number beyond the range of a double such as 1e400,
// text that stops early) and nesting deeper than any file of the game needs comes back as a
// problem in words, so every reader can treat the file as damaged and go on.
//
// Nesting is bounded because a tree of 100000 levels parses fine but overflows the stack when it
// is printed, copied or compared, and grows with every indented rewrite.
namespace Platform::Json {

// No file of the game nests deeper than about ten levels.
inline constexpr int DefaultMaxDepth = 64;

enum class TooDeep {
    // The whole text is refused.
    Refuse,
    // In an object document, a member whose value nests too deep is left out (its key is
    // reported) and the rest is kept: one damaged entry of a save file does not cost the others.
    // Nesting too deep at the top itself is still refused.
    DropMember,
};

enum class HugeNumbers {
    // The whole text is refused.
    Refuse,
    // Each number beyond the range of a double is read as null and the rest is kept: one value
    // that cannot be represented costs that value, not the file. The members of an object
    // document that hold such a number are reported.
    ReadAsNull,
};

struct ParseOptions {
    int maxDepth = DefaultMaxDepth;
    TooDeep tooDeep = TooDeep::Refuse;
    HugeNumbers hugeNumbers = HugeNumbers::Refuse;
};

struct Parsed {
    bool ok = false;
    // The document; null when not ok.
    nlohmann::json value;
    // Why the text was refused, without the file's name: "syntax error while parsing value -
    // invalid literal; last read: 'tru}' at line 1, column 5", "the number 1e400 at byte 9 is
    // beyond the range of a double", "nests deeper than 64 levels".
    std::string problem;
    // The text ended in the middle of the document (a torn write, most likely).
    bool truncated = false;
    // With TooDeep::DropMember: the keys of the members that were left out, in file order.
    std::vector<std::string> droppedMembers;
    // With HugeNumbers::ReadAsNull: the keys of the members of an object document holding a
    // number read as null, in file order.
    std::vector<std::string> hugeNumberMembers;
    // The keys of an object document that appear more than once, each with an earlier value it
    // had in the text, in file order (the document keeps the last value).
    std::vector<std::pair<std::string, nlohmann::json>> duplicateMembers;

    explicit operator bool() const { return ok; }
};

Parsed Parse(std::string_view text, const ParseOptions& options = {});

// True when Parse would accept the whole text with these limits; builds no tree.
bool IsValid(std::string_view text, int maxDepth = DefaultMaxDepth);

}  // namespace Platform::Json
