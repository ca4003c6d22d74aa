// SPDX-License-Identifier: MIT
#pragma once

// Field-by-field JSON encoding of the board records: every record is an object whose keys are
// its field names, in field order. The same encoding serves content files (layouts, faces) and
// save files (the live board, the undo stack). Works with nlohmann::json and ordered_json.

#include <nlohmann/json.hpp>

#include "board/CardDescription.hpp"
#include "board/CoordsInt.hpp"
#include "board/LevelLayout.hpp"
#include "board/TileDescription.hpp"

namespace Staff {

// Supplies the conversion functions that nlohmann::json finds by argument-dependent lookup, which
// is why they sit in the namespaces of their records. Records nest through the same lookup:
// writing a level writes its layers, those write their tiles, and tiles write their coordinates.
// Readers use at(), which throws when a key is absent, and fields read before the throw keep their
// new values.
template <class Json>
void to_json(Json& json, const CoordsInt& coords) {
    json = Json::object();
    json["x"] = coords.x;
    json["y"] = coords.y;
}

template <class Json>
void from_json(const Json& json, CoordsInt& coords) {
    json.at("x").get_to(coords.x);
    json.at("y").get_to(coords.y);
}

}  // namespace Staff

namespace Data::Cards {

template <class Json>
void to_json(Json& json, const CardDescription& card) {
    json = Json::object();
    json["Id"] = card.Id;
    json["EqualCards"] = card.EqualCards;
}

template <class Json>
void from_json(const Json& json, CardDescription& card) {
    json.at("Id").get_to(card.Id);
    // Replaces the whole list, so accepted Ids already in `card` do not survive.
    json.at("EqualCards").get_to(card.EqualCards);
}

}  // namespace Data::Cards

namespace Data::Level {

template <class Json>
void to_json(Json& json, const TileDescription& tile) {
    json = Json::object();
    json["Coords"] = tile.Coords;
    json["CardDescriptionId"] = tile.CardDescriptionId;
    json["LayerIndex"] = tile.LayerIndex;
}

template <class Json>
void from_json(const Json& json, TileDescription& tile) {
    json.at("Coords").get_to(tile.Coords);
    json.at("CardDescriptionId").get_to(tile.CardDescriptionId);
    json.at("LayerIndex").get_to(tile.LayerIndex);
}

template <class Json>
void to_json(Json& json, const AllowedCard& card) {
    json = Json::object();
    json["CardDescriptionId"] = card.CardDescriptionId;
    json["Count"] = card.Count;
}

template <class Json>
void from_json(const Json& json, AllowedCard& card) {
    json.at("CardDescriptionId").get_to(card.CardDescriptionId);
    json.at("Count").get_to(card.Count);
}

template <class Json>
void to_json(Json& json, const Layer& layer) {
    json = Json::object();
    // Starts as an array so that a layer without rows is written as [] and not as null.
    Json grid = Json::array();
    for (const Raw& row : layer._grid) {
        Json cells = Json::array();
        for (uint8_t cell : row._raw) {
            // Written as a boolean, so cells holding 1 and 2 both come out as true.
            cells.push_back(cell != 0);
        }
        Json raw = Json::object();
        // Each row is an object with the single key "_raw", mirroring Raw, and not a bare array.
        raw["_raw"] = std::move(cells);
        grid.push_back(std::move(raw));
    }
    json["_grid"] = std::move(grid);
    json["_bakedTiles"] = layer._bakedTiles;
}

template <class Json>
void to_json(Json& json, const LevelLayout& level) {
    // ordered_json keeps the keys in the order assigned here, while nlohmann::json sorts them by
    // name, so the two give different text for the same level.
    json = Json::object();
    json["_width"] = level._width;
    json["_height"] = level._height;
    Json layers = Json::array();
    for (const Layer& layer : level._layers) {
        layers.push_back(layer);
    }
    json["_layers"] = std::move(layers);
    json["_actualTiles"] = level._actualTiles;
    json["_totalTiles"] = level._totalTiles;
    json["_allowlAllCards"] = level._allowlAllCards;
    json["_allowedCards"] = level._allowedCards;
    json["_timeLimit"] = level._timeLimit;
    json["_daily"] = level._daily;
}

}  // namespace Data::Level
