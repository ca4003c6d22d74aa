// SPDX-License-Identifier: MIT
#include "board/LayoutFile.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "board/CardsDatabase.hpp"
#include "board/Clearability.hpp"
#include "board/Json.hpp"
#include "platform/core/Json.hpp"

namespace Data::Level {
namespace {

using Json = nlohmann::json;

// Turns the bytes of a JSON layout or face record into typed objects and collects what is wrong as
// lines of text. Reading a layout has two passes: Reader walks the JSON and checks that fields are
// present and of the right type, then ValidateLevelLayout checks the rules that tie the fields
// together. The second pass runs only when the first found nothing. The Loader specialisations at
// the end feed the resource layer: they join the problems into one error text, and for layouts
// they also require that the board can be cleared.
const char* TypeName(const Json& value) {
    if (value.is_boolean())
        return "a boolean";
    // is_number() is also true for integers, so this test has to come first; otherwise 3 would be
    // described as "a number".
    if (value.is_number_integer())
        return "an integer";
    if (value.is_number())
        return "a number";
    if (value.is_string())
        return "a string";
    if (value.is_array())
        return "an array";
    if (value.is_object())
        return "an object";
    return "null";
}

// A whole number that fits 32 bits (large positive numbers are read as unsigned).
bool IsInt32(const Json& value) {
    // Unsigned values are compared as unsigned. Read as int64_t, 18446744073709551615 would wrap
    // to -1 and pass the range test below.
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    }
    // A value written with a fraction, even 3.0, is stored as floating point and fails
    // is_number_integer().
    return value.is_number_integer() && std::in_range<int32_t>(value.get<int64_t>());
}

// Collects problems prefixed with the file name while walking a document.
class Reader {
public:
    explicit Reader(const std::string& name) : _name(name) {}

    // Builds "name: where: what" and leaves out the empty parts with their colons. With the name
    // "07.json" and the place "layer 2, row 5" a line reads "07.json: layer 2, row 5: 3 cells,
    // expected at least 4".
    void Problem(const std::string& where, const std::string& what) {
        std::string line = _name.empty() ? "" : _name + ": ";
        if (!where.empty()) {
            line += where + ": ";
        }
        _problems.push_back(line + what);
    }

    // Returns a pointer into the parsed document, valid only while that document lives, or null
    // after recording the missing field. A field that is present with the value null counts as
    // found, so the typed readers below report it as a wrong type.
    const Json* Field(const Json& object, const char* key, const std::string& where) {
        auto found = object.find(key);
        if (found == object.end()) {
            Problem(where, std::string("missing field \"") + key + "\"");
            return nullptr;
        }
        return &*found;
    }

    // On failure the problem is already recorded and `out` keeps its earlier value. Bool and Float
    // follow the same rule, so a caller may ignore the result and look at Clean() at the end.
    bool Int(const Json& object, const char* key, const std::string& where, int32_t& out) {
        const Json* value = Field(object, key, where);
        if (!value)
            return false;
        if (!IsInt32(*value)) {
            // An integer can fail IsInt32 only by its size, so it is described as out of range:
            // 3000000000 gives "not out of range", while 2.5 gives "not a number".
            Problem(where, std::string("field \"") + key + "\" must be a 32-bit integer, not " +
                               (value->is_number_integer() ? "out of range" : TypeName(*value)));
            return false;
        }
        out = value->get<int32_t>();
        return true;
    }

    bool Bool(const Json& object, const char* key, const std::string& where, bool& out) {
        const Json* value = Field(object, key, where);
        if (!value)
            return false;
        if (!value->is_boolean()) {
            Problem(where, std::string("field \"") + key + "\" must be a boolean, not " +
                               TypeName(*value));
            return false;
        }
        out = value->get<bool>();
        return true;
    }

    bool Float(const Json& object, const char* key, const std::string& where, float& out) {
        const Json* value = Field(object, key, where);
        if (!value)
            return false;
        if (!value->is_number()) {
            Problem(where,
                    std::string("field \"") + key + "\" must be a number, not " + TypeName(*value));
            return false;
        }
        const double number = value->get<double>();
        // The negated form also refuses a NaN, since a comparison with NaN is false. The test must
        // precede the cast, because converting a double outside the range of float is undefined
        // behaviour.
        if (!(std::fabs(number) <= std::numeric_limits<float>::max())) {
            Problem(where, std::string("field \"") + key + "\" is beyond the range of a float");
            return false;
        }
        out = static_cast<float>(number);
        return true;
    }

    // Null means missing or of the wrong type, and either way the problem is recorded, so callers
    // simply skip the elements.
    const Json* Array(const Json& object, const char* key, const std::string& where) {
        const Json* value = Field(object, key, where);
        if (value && !value->is_array()) {
            Problem(where,
                    std::string("field \"") + key + "\" must be an array, not " + TypeName(*value));
            return nullptr;
        }
        return value;
    }

    bool Object(const Json& value, const std::string& where) {
        if (!value.is_object()) {
            Problem(where, std::string("must be an object, not ") + TypeName(value));
            return false;
        }
        return true;
    }

    bool Tile(const Json& value, const std::string& where, TileDescription& tile) {
        if (!Object(value, where))
            return false;
        // The results are gathered with &= rather than &&, because && would stop at the first
        // failure. A tile with a bad x and a missing LayerIndex gets both problems in one run.
        bool ok = true;
        const Json* coords = Field(value, "Coords", where);
        if (coords) {
            if (Object(*coords, where + ", Coords")) {
                ok &= Int(*coords, "x", where + ", Coords", tile.Coords.x);
                ok &= Int(*coords, "y", where + ", Coords", tile.Coords.y);
            } else {
                ok = false;
            }
        } else {
            ok = false;
        }
        ok &= Int(value, "CardDescriptionId", where, tile.CardDescriptionId);
        ok &= Int(value, "LayerIndex", where, tile.LayerIndex);
        return ok;
    }

    // Moves the list out, so the reader is finished after this call; Clean() has to be asked
    // before it.
    std::vector<std::string> TakeProblems() { return std::move(_problems); }
    bool Clean() const { return _problems.empty(); }

private:
    // Held by reference: the string given to the constructor must outlive the reader.
    const std::string& _name;
    std::vector<std::string> _problems;
};

std::string LayerWhere(size_t layer) {
    return "layer " + std::to_string(layer);
}

}  // namespace

// Ends in one of two states: `layout` set and `problems` empty, or `layout` null and at least one
// problem.
LayoutReadResult ReadLevelLayout(std::string_view bytes, const std::string& name,
                                 int32_t faceCount) {
    LayoutReadResult result;
    Reader reader(name);
    Platform::Json::Parsed parsed = Platform::Json::Parse(bytes);
    if (!parsed) {
        reader.Problem("", "malformed JSON: " + parsed.problem);
        result.problems = reader.TakeProblems();
        return result;
    }
    const Json& document = parsed.value;
    // Stops here when the root is not an object. Going on would add a "missing field" line for
    // each name below, all from the one cause.
    if (!reader.Object(document, "layout")) {
        result.problems = reader.TakeProblems();
        return result;
    }

    auto layout = std::make_shared<LevelLayout>();
    // The results of these calls are ignored on purpose of flow: a failure is remembered in the
    // reader, and Clean() below decides whether the layout survives. Reading on lets one run
    // report several bad fields.
    reader.Int(document, "_width", "", layout->_width);
    reader.Int(document, "_height", "", layout->_height);
    reader.Int(document, "_actualTiles", "", layout->_actualTiles);
    reader.Int(document, "_totalTiles", "", layout->_totalTiles);
    reader.Bool(document, "_allowlAllCards", "", layout->_allowlAllCards);
    reader.Float(document, "_timeLimit", "", layout->_timeLimit);
    reader.Bool(document, "_daily", "", layout->_daily);

    if (const Json* layers = reader.Array(document, "_layers", "")) {
        for (size_t l = 0; l < layers->size(); ++l) {
            const Json& layerJson = (*layers)[l];
            const std::string where = LayerWhere(l);
            Layer layer;
            if (!reader.Object(layerJson, where)) {
                // An empty layer holds the place, so positions in _layers match those in the JSON
                // array.
                layout->_layers.push_back(std::move(layer));
                continue;
            }
            if (const Json* grid = reader.Array(layerJson, "_grid", where)) {
                for (size_t r = 0; r < grid->size(); ++r) {
                    const std::string rowWhere = where + ", row " + std::to_string(r);
                    Raw row;
                    const Json& rowJson = (*grid)[r];
                    if (reader.Object(rowJson, rowWhere)) {
                        if (const Json* cells = reader.Array(rowJson, "_raw", rowWhere)) {
                            for (size_t c = 0; c < cells->size(); ++c) {
                                const Json& cell = (*cells)[c];
                                if (!cell.is_boolean()) {
                                    reader.Problem(
                                        rowWhere + ", cell " + std::to_string(c),
                                        std::string("must be a boolean, not ") + TypeName(cell));
                                    // The stand-by 0 keeps the following cells in their columns;
                                    // the recorded problem already ensures that this layout is not
                                    // returned.
                                    row._raw.push_back(0);
                                } else {
                                    row._raw.push_back(cell.get<bool>() ? 1 : 0);
                                }
                            }
                        }
                    }
                    layer._grid.push_back(std::move(row));
                }
            }
            if (const Json* baked = reader.Array(layerJson, "_bakedTiles", where)) {
                for (size_t t = 0; t < baked->size(); ++t) {
                    TileDescription tile;
                    // A tile with a failed field is left out. The index in the message is the
                    // position in the JSON array, so it stays right after earlier tiles were
                    // dropped.
                    if (reader.Tile((*baked)[t], where + ", baked tile " + std::to_string(t),
                                    tile)) {
                        layer._bakedTiles.push_back(tile);
                    }
                }
            }
            layout->_layers.push_back(std::move(layer));
        }
    }

    if (const Json* allowed = reader.Array(document, "_allowedCards", "")) {
        for (size_t i = 0; i < allowed->size(); ++i) {
            const std::string where = "allowed card " + std::to_string(i);
            const Json& entry = (*allowed)[i];
            AllowedCard card;
            if (reader.Object(entry, where)) {
                bool ok = reader.Int(entry, "CardDescriptionId", where, card.CardDescriptionId);
                // &= again, so Count is read and reported even when CardDescriptionId has failed.
                ok &= reader.Int(entry, "Count", where, card.Count);
                if (ok) {
                    layout->_allowedCards.push_back(card);
                }
            }
        }
    }

    // Validation needs fully read data. After a failed _width, for example, the field would still
    // hold its initial value, and the row checks would report lengths against a number that is not
    // in the file.
    if (!reader.Clean()) {
        result.problems = reader.TakeProblems();
        return result;
    }
    result.problems = ValidateLevelLayout(*layout, name, faceCount);
    if (result.problems.empty()) {
        result.layout = std::move(layout);
    }
    return result;
}

// Works from cheap to costly: first the size bounds, which end the check when exceeded, then each
// layer by itself, and last the totals, which need the tile count summed over the layers. An empty
// result means that no rule was broken.
std::vector<std::string> ValidateLevelLayout(const LevelLayout& layout, const std::string& name,
                                             int32_t faceCount) {
    Reader reader(name);
    // A board that is too small does not end the check; the later rules are still applied and
    // reported.
    if (layout._width < 2 || layout._height < 2) {
        reader.Problem("", "the board must be at least 2 x 2 cells, not " +
                               std::to_string(layout._width) + " x " +
                               std::to_string(layout._height));
    }
    // Past these bounds nothing else is looked at: checking (and dealing) a board of thousands
    // of layers or millions of cells would take minutes.
    bool outOfBounds = false;
    if (layout._width > MaxBoardSide || layout._height > MaxBoardSide) {
        reader.Problem("", "the board is " + std::to_string(layout._width) + " x " +
                               std::to_string(layout._height) + " cells, more than " +
                               std::to_string(MaxBoardSide) + " on a side");
        outOfBounds = true;
    }
    // The size is compared as size_t, so a very large count is not narrowed to 32 bits first.
    if (layout._layers.size() > static_cast<size_t>(MaxLayers)) {
        reader.Problem("", "the board has " + std::to_string(layout._layers.size()) +
                               " layers, more than " + std::to_string(MaxLayers));
        outOfBounds = true;
    }
    // Only the upper bound is tested here. A negative total such as -4 passes this and the parity
    // test, but is caught below, where it is compared with the tiles counted in the grids.
    if (layout._totalTiles > MaxTiles) {
        reader.Problem("", "the board has " + std::to_string(layout._totalTiles) +
                               " tiles (_totalTiles), more than " + std::to_string(MaxTiles));
        outOfBounds = true;
    }
    // _width and _height are only minimums for the grids, so the real row count and row lengths
    // need their own bound. The loop does not start if a bound is already broken, and it ends at
    // the first oversized layer.
    for (size_t l = 0; l < layout._layers.size() && !outOfBounds; ++l) {
        const Layer& layer = layout._layers[l];
        bool tooLarge = layer.RowsNumber() > MaxBoardSide;
        for (int32_t r = 0; r < layer.RowsNumber() && !tooLarge; ++r) {
            tooLarge = layer[r].Count() > MaxBoardSide;
        }
        if (tooLarge) {
            reader.Problem(LayerWhere(l), "a grid larger than " + std::to_string(MaxBoardSide) +
                                              " x " + std::to_string(MaxBoardSide) + " cells");
            outOfBounds = true;
        }
    }
    if (outOfBounds) {
        return reader.TakeProblems();
    }
    int32_t gridTiles = 0;
    for (size_t l = 0; l < layout._layers.size(); ++l) {
        const Layer& layer = layout._layers[l];
        const std::string where = LayerWhere(l);
        // Rows and cells beyond _height and _width are accepted; only a shortage makes the shape
        // bad.
        bool shapeOk = true;
        if (layer.RowsNumber() < layout._height) {
            reader.Problem(where, std::to_string(layer.RowsNumber()) + " rows, expected at least " +
                                      std::to_string(layout._height));
            shapeOk = false;
        }
        for (int32_t r = 0; r < layer.RowsNumber(); ++r) {
            if (layer[r].Count() < layout._width) {
                reader.Problem(where + ", row " + std::to_string(r),
                               std::to_string(layer[r].Count()) + " cells, expected at least " +
                                   std::to_string(layout._width));
                shapeOk = false;
            }
        }
        // The cell checks are skipped for a short layer. Its tiles also stay out of gridTiles, so
        // the totals at the end may be reported as different too.
        if (!shapeOk) {
            continue;
        }

        // Rebuild the cells from the derived anchors: a sound layer gives back exactly its own
        // cells, each covered once.
        const std::vector<Staff::CoordsInt> anchors = layer.GetGridTileCoords();
        // Counts how many derived tiles cover each cell, keyed by (x, y). An anchor at (3, 1) adds
        // one to (3, 1), (4, 1), (3, 2) and (4, 2). A map takes cells outside the grid as well, so
        // nothing is indexed out of range here.
        std::map<std::pair<int32_t, int32_t>, int> covered;
        for (const Staff::CoordsInt& anchor : anchors) {
            for (int32_t dy = 0; dy < 2; ++dy) {
                for (int32_t dx = 0; dx < 2; ++dx) {
                    ++covered[{anchor.x + dx, anchor.y + dy}];
                }
            }
        }
        int reported = 0;
        auto report = [&](int32_t x, int32_t y, const std::string& what) {
            // Counts each call but writes only the first four lines, so one misplaced row does not
            // flood the list. With nine bad cells, four are listed and the summary below says "5
            // more cells".
            if (reported++ < 4) {
                reader.Problem(where + ", row " + std::to_string(y) + ", cell " + std::to_string(x),
                               what);
            }
        };
        for (const Staff::CoordsInt& anchor : anchors) {
            // The row below must exist before layer[anchor.y + 1] is read, so that test comes
            // first. Both rows are measured because their lengths may differ. In rows of 10 cells
            // an anchor at x = 9 fails, as its right half would be at x = 10.
            const bool inside = anchor.y + 1 < layer.RowsNumber() &&
                                anchor.x + 1 < layer[anchor.y].Count() &&
                                anchor.x + 1 < layer[anchor.y + 1].Count();
            if (!inside) {
                report(anchor.x, anchor.y,
                       "set cell is not part of a whole 2 x 2 tile (it would reach outside the "
                       "grid)");
            }
        }
        for (int32_t y = 0; y < layer.RowsNumber(); ++y) {
            for (int32_t x = 0; x < layer[y].Count(); ++x) {
                auto found = covered.find({x, y});
                const int count = found == covered.end() ? 0 : found->second;
                // A set cell must be covered exactly once and an empty one not at all. If the tile
                // anchored at (0, 0) covers (1, 1) and that cell is empty, the set cells do not
                // make up whole tiles, and the empty cell is reported.
                if (layer.IsSet(x, y) && count != 1) {
                    report(x, y,
                           count == 0 ? "set cell is not part of a whole 2 x 2 tile"
                                      : "set cell is covered by overlapping tiles");
                } else if (!layer.IsSet(x, y) && count > 0) {
                    report(x, y,
                           "empty, but the set cells beside it do not form whole 2 x 2 tiles");
                }
            }
        }
        if (reported > 4) {
            reader.Problem(where,
                           std::to_string(reported - 4) + " more cells with the same problem");
        }
        gridTiles += static_cast<int32_t>(anchors.size());

        // Baked tiles must sit on the layer's tiles, once each, with known faces.
        std::set<std::pair<int32_t, int32_t>> anchorSet;
        for (const Staff::CoordsInt& anchor : anchors) {
            anchorSet.insert({anchor.x, anchor.y});
        }
        std::set<std::pair<int32_t, int32_t>> seen;
        for (size_t t = 0; t < layer._bakedTiles.size(); ++t) {
            const TileDescription& tile = layer._bakedTiles[t];
            const std::string tileWhere = where + ", baked tile " + std::to_string(t);
            if (tile.LayerIndex != static_cast<int32_t>(l)) {
                reader.Problem(tileWhere, "LayerIndex is " + std::to_string(tile.LayerIndex) +
                                              ", expected " + std::to_string(l));
            }
            // Only a tile that sits on an anchor reaches the insert, whose `second` is false when
            // the place was already taken. So `seen` holds distinct anchors of this layer and
            // nothing else.
            if (!anchorSet.contains({tile.Coords.x, tile.Coords.y})) {
                reader.Problem(tileWhere, "no tile of the grid at " + tile.Coords.ToString());
            } else if (!seen.insert({tile.Coords.x, tile.Coords.y}).second) {
                reader.Problem(tileWhere, "a second baked tile at " + tile.Coords.ToString());
            }
            if (tile.CardDescriptionId < 0 || tile.CardDescriptionId >= faceCount) {
                reader.Problem(tileWhere,
                               "unknown face id " + std::to_string(tile.CardDescriptionId));
            }
        }
        // As `seen` is a subset of the anchors, equal sizes mean that each anchor has its baked
        // tile. Other layouts may bake some tiles or none.
        if (layout._daily && seen.size() != anchors.size()) {
            reader.Problem(where, "a daily layout needs a baked tile on each of its " +
                                      std::to_string(anchors.size()) + " tiles, it has " +
                                      std::to_string(seen.size()));
        }
    }

    // The test is against 0 and not 1 because the remainder of a negative odd number is -1.
    if (layout._totalTiles % 2 != 0) {
        reader.Problem("", "odd total of tiles (_totalTiles " + std::to_string(layout._totalTiles) +
                               "): tiles are removed in pairs");
    }
    if (gridTiles != layout._totalTiles) {
        reader.Problem("", "the grids hold " + std::to_string(gridTiles) +
                               " tiles but _totalTiles is " + std::to_string(layout._totalTiles));
    }
    // Summed in 64 bits: two counts of 2000000000 would already overflow int32_t.
    int64_t allowedSum = 0;
    for (size_t i = 0; i < layout._allowedCards.size(); ++i) {
        const AllowedCard& card = layout._allowedCards[i];
        const std::string where = "allowed card " + std::to_string(i);
        if (card.CardDescriptionId < 0 || card.CardDescriptionId >= faceCount) {
            reader.Problem(where, "unknown face id " + std::to_string(card.CardDescriptionId) +
                                      " (the catalogue has " + std::to_string(faceCount) +
                                      " faces)");
        }
        // Needs its own test, because the sum can hide it: counts of 6 and -2 add up to 4 and
        // would match a board of four tiles.
        if (card.Count < 0) {
            reader.Problem(where, "negative Count " + std::to_string(card.Count));
        }
        allowedSum += card.Count;
    }
    if (allowedSum != gridTiles) {
        reader.Problem("", "the allowed counts add up to " + std::to_string(allowedSum) +
                               " but the grids hold " + std::to_string(gridTiles) + " tiles");
    }
    return reader.TakeProblems();
}

std::string WriteLevelLayout(const LevelLayout& layout, int indent) {
    // ordered_json keeps keys in the order they were inserted, whereas plain nlohmann::json would
    // sort them by name.
    nlohmann::ordered_json json = layout;
    return json.dump(indent) + "\n";
}

// Checks the types and the 32-bit range only. No face count is passed in, so ids are not compared
// with a catalogue. As with layouts, `face` is set only when `problems` is empty.
FaceReadResult ReadCardDescription(std::string_view bytes, const std::string& name) {
    FaceReadResult result;
    Reader reader(name);
    Platform::Json::Parsed parsed = Platform::Json::Parse(bytes);
    if (!parsed) {
        reader.Problem("", "malformed JSON: " + parsed.problem);
        result.problems = reader.TakeProblems();
        return result;
    }
    const Json& document = parsed.value;
    auto face = std::make_shared<Data::Cards::CardDescription>();
    if (reader.Object(document, "face")) {
        reader.Int(document, "Id", "", face->Id);
        if (const Json* equal = reader.Array(document, "EqualCards", "")) {
            for (size_t i = 0; i < equal->size(); ++i) {
                const Json& id = (*equal)[i];
                // Two tests give two messages: 2.5 is "not a number" in the sense of its type,
                // while 3000000000 is an integer and is reported as out of range.
                if (!id.is_number_integer()) {
                    reader.Problem("EqualCards " + std::to_string(i),
                                   std::string("must be an integer, not ") + TypeName(id));
                } else if (!IsInt32(id)) {
                    reader.Problem("EqualCards " + std::to_string(i),
                                   "must be a 32-bit integer, not out of range");
                } else {
                    face->EqualCards.push_back(id.get<int32_t>());
                }
            }
        }
    }
    result.problems = reader.TakeProblems();
    if (result.problems.empty()) {
        result.face = std::move(face);
    }
    return result;
}

// An empty list gives an empty text, which is how the loaders below leave `error` after a success.
std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) {
        if (!text.empty()) {
            text += "; ";
        }
        text += problem;
    }
    return text;
}

}  // namespace Data::Level

namespace Platform::Resources {

std::shared_ptr<Data::Level::LevelLayout> Loader<Data::Level::LevelLayout>::Load(
    std::string_view bytes, std::string& error) {
    // The empty name drops the file prefix from each line. Ids are checked against the current
    // face count; with a count of 0, each id in the layout would be unknown.
    auto result = Data::Level::ReadLevelLayout(bytes, "", Core::CardsDatabase::Count());
    // The clearability check runs only on a layout that passed validation. Its list may replace
    // result.problems, which is empty whenever a layout was returned.
    if (result.layout) {
        // The game refuses a level that can never be won, as the content check does.
        result.problems = Data::Level::CheckClearable(*result.layout, "");
        if (!result.problems.empty()) {
            // Dropping the layout keeps the rule that a null result comes with a non-empty error.
            result.layout = nullptr;
        }
    }
    error = Data::Level::JoinProblems(result.problems);
    return result.layout;
}

std::shared_ptr<Data::Cards::CardDescription> Loader<Data::Cards::CardDescription>::Load(
    std::string_view bytes, std::string& error) {
    auto result = Data::Level::ReadCardDescription(bytes, "");
    error = Data::Level::JoinProblems(result.problems);
    return result.face;
}

}  // namespace Platform::Resources
