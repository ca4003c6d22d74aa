// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// One language's texts as stored in content/Localization/<code>.json:
//
//   { "code": "de", "name": "Deutsch", "terms": { "APP_NAME": "Twinstack", ... } }
//
// "code" names the language (and must match the file name), "name" is how the language is
// shown to the player, "terms" maps term keys to translated texts.
namespace Platform::Localization {

struct Language {
    std::string Code;
    std::string Name;
    std::map<std::string, std::string, std::less<>> Terms;
};

// Parses a language file's bytes. On a problem returns none and says what is wrong in error.
std::optional<Language> ParseLanguage(std::string_view bytes, std::string& error);

}  // namespace Platform::Localization
