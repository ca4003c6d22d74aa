// SPDX-License-Identifier: MIT
#include "play/TutorialContent.hpp"

#include <nlohmann/json.hpp>

#include "board/CardsDatabase.hpp"
#include "board/LayoutFile.hpp"
#include "platform/core/Json.hpp"
#include "platform/resources/Resources.hpp"

namespace Core {

// Turns the tutorial's JSON text into a playable board or a problem text. Load fetches the bytes
// and passes them to Read, which takes the layout from the level reader, then parses the same text
// again for the marks and hands those to CheckIndexes. Every stage returns at its first failure,
// so a board comes back just when layout, faces and marks have all passed.
bool TutorialContent::CheckIndexes(const std::vector<int32_t>& indexes, int32_t tiles,
                                   std::string& problem) {
    if (indexes.size() < 2 || indexes.size() % 2 != 0) {
        problem = std::string(IndexesField) + " needs pairs of positions, at least one pair, not " +
                  std::to_string(indexes.size()) + " entries";
        return false;
    }
    for (size_t pair = 0; pair < indexes.size() / 2; ++pair) {
        // Each earlier pair has taken two tiles off the list. With 6 tiles and marks 0, 5, 3, 1,
        // pair 0 is checked against 6 and pair 1 against 4, so 3 passes where 4 would fail. Marks
        // for more pairs than the board has meet a limit of 0 or less and fail too.
        const int32_t left = tiles - 2 * static_cast<int32_t>(pair);
        const int32_t a = indexes[2 * pair];
        const int32_t b = indexes[2 * pair + 1];
        for (const int32_t index : {a, b}) {
            if (index < 0 || index >= left) {
                problem = std::string(IndexesField) + " pair " + std::to_string(pair) +
                          " marks position " + std::to_string(index) + ", but " +
                          std::to_string(left) + " tiles are left then";
                return false;
            }
        }
        if (a == b) {
            problem = std::string(IndexesField) + " pair " + std::to_string(pair) +
                      " marks position " + std::to_string(a) + " twice";
            return false;
        }
    }
    return true;
}

std::optional<TutorialBoard> TutorialContent::Read(const std::string& text, const std::string& name,
                                                   std::string& problem) {
    // The layout reader is given the catalogue's face count, so the catalogue is initialised
    // first.
    CardsDatabase::Initialize();
    Data::Level::LayoutReadResult result =
        Data::Level::ReadLevelLayout(text, name, CardsDatabase::Count());
    if (result.layout == nullptr) {
        problem = Data::Level::JoinProblems(result.problems);
        // A refused layout must leave a reason, even when the reader listed none.
        if (problem.empty()) {
            problem = name + ": not a level layout";
        }
        return std::nullopt;
    }
    const Data::Level::LevelLayout& layout = *result.layout;
    int32_t faces = 0;
    for (int32_t layer = 0; layer < layout.LayersNumber(); ++layer) {
        faces += static_cast<int32_t>(layout[layer].BakedTiles().size());
    }
    // A board of 0 tiles and 0 faces would pass the equality, hence the separate test; 5 faces on
    // 6 tiles fail it.
    if (layout.TotalTiles() <= 0 || faces != layout.TotalTiles()) {
        problem = name + ": the tutorial is played with its own faces, but " +
                  std::to_string(faces) + " of its " + std::to_string(layout.TotalTiles()) +
                  " tiles have one";
        return std::nullopt;
    }
    TutorialBoard board;
    const Platform::Json::Parsed parsed = Platform::Json::Parse(text);
    if (!parsed) {
        problem = name + ": malformed JSON: " + parsed.problem;
        return std::nullopt;
    }
    // Exceptions of the JSON library end as a problem text here, so the caller has one way of
    // failure to handle.
    try {
        const nlohmann::json& json = parsed.value;
        if (!json.contains(IndexesField) || !json.at(IndexesField).is_array()) {
            problem = name + ": no " + IndexesField + " list";
            return std::nullopt;
        }
        for (const nlohmann::json& entry : json.at(IndexesField)) {
            if (!entry.is_number_integer()) {
                problem =
                    name + ": " + IndexesField + " holds " + entry.dump() + ", not a position";
                return std::nullopt;
            }
            board.tileIndexes.push_back(entry.get<int32_t>());
        }
    } catch (const nlohmann::json::exception& error) {
        problem = name + ": " + error.what();
        return std::nullopt;
    }
    std::string indexProblem;
    if (!CheckIndexes(board.tileIndexes, layout.TotalTiles(), indexProblem)) {
        problem = name + ": " + indexProblem;
        return std::nullopt;
    }
    // The layout is handed over last, once the marks have been checked against its tile count.
    board.layout = std::move(result.layout);
    return board;
}

std::optional<TutorialBoard> TutorialContent::Load(std::string& problem) {
    const std::string name = std::string(Path) + ".json";
    const std::optional<std::string> bytes = Platform::Resources::ReadBytes(Path, ".json");
    if (!bytes) {
        problem = name + ": missing";
        return std::nullopt;
    }
    return Read(*bytes, name, problem);
}

}  // namespace Core
