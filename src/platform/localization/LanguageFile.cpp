// SPDX-License-Identifier: MIT
#include "platform/localization/LanguageFile.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/Json.hpp"

namespace Platform::Localization {

std::optional<Language> ParseLanguage(std::string_view bytes, std::string& error) {
    const Json::Parsed parsed = Json::Parse(bytes);
    if (!parsed) {
        error = "not valid JSON (" + parsed.problem + ")";
        return std::nullopt;
    }
    const nlohmann::json& json = parsed.value;
    if (!json.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Language language;
    for (const char* field : {"code", "name"}) {
        const auto found = json.find(field);
        if (found == json.end() || !found->is_string() || found->get<std::string>().empty()) {
            error = std::string("\"") + field + "\" is missing or not a non-empty string";
            return std::nullopt;
        }
    }
    // The const operator[] requires the key to exist, which the loop above has established for
    // both fields.
    language.Code = json["code"].get<std::string>();
    language.Name = json["name"].get<std::string>();
    const auto terms = json.find("terms");
    if (terms == json.end() || !terms->is_object()) {
        error = "\"terms\" is missing or not an object";
        return std::nullopt;
    }
    for (const auto& [key, value] : terms->items()) {
        if (key.empty()) {
            error = "a term has an empty key";
            return std::nullopt;
        }
        if (!value.is_string()) {
            error = "term \"" + key + "\" is not a string";
            return std::nullopt;
        }
        // An empty text is stored like any other; FindText later treats it as not translated.
        language.Terms.emplace(key, value.get<std::string>());
    }
    return language;
}

}  // namespace Platform::Localization
