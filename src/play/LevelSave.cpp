// SPDX-License-Identifier: MIT
#include "play/LevelSave.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "board/Json.hpp"
#include "board/LayoutFile.hpp"
#include "platform/storage/Codec.hpp"

namespace Core::LevelSave {
namespace {

using Json = nlohmann::json;
using Data::Level::TileDescription;
using ::Visualization::Level::VisualLayer;
using ::Visualization::Level::VisualLevelLayout;
using ::Visualization::Level::VisualRow;
namespace Codec = Platform::Storage::Detail;

Json TileToJson(const TileDescription& tile) {
    Json json;
    Data::Level::to_json(json, tile);
    return json;
}

// Walks a stored record; the first problem met is kept and ends the read.
class Reader {
public:
    // Empty as long as nothing has failed. Read hands this text to its caller only after one of
    // the steps returned false.
    std::string problem;

    // Returns false in every case, so a check can end with "return reader.Fail(...)" or stand as
    // the last term of an && or || chain. A later call leaves the first text in place, so the most
    // specific reason survives while the callers unwind.
    bool Fail(const std::string& text) {
        if (problem.empty()) {
            problem = text;
        }
        return false;
    }

    // The pointer returned points into `object`, so it is good only while the parsed record lives
    // and stays unchanged. Null means the problem has already been noted, and callers just pass
    // the failure on. `where` is the path to the object and serves only the message.
    const Json* Field(const Json& object, const char* key, const std::string& where) {
        if (!object.is_object()) {
            Fail(where + " is not a record");
            return nullptr;
        }
        const auto found = object.find(key);
        if (found == object.end()) {
            Fail(where + " has no field \"" + key + "\"");
            return nullptr;
        }
        return &*found;
    }

    // `out` is written only on success; a missing field or a value that does not decode to 32 bits
    // leaves it as it was.
    bool Int(const Json& object, const char* key, const std::string& where, int32_t& out) {
        const Json* value = Field(object, key, where);
        if (value == nullptr) {
            return false;
        }
        const std::optional<int32_t> decoded = Codec::Decode<int32_t>(*value);
        if (!decoded) {
            return Fail(where + "." + key + " is not a 32-bit integer");
        }
        out = *decoded;
        return true;
    }

    bool Float(const Json& object, const char* key, const std::string& where, float& out) {
        const Json* value = Field(object, key, where);
        if (value == nullptr) {
            return false;
        }
        const std::optional<float> decoded = Codec::Decode<float>(*value);
        // A value that decodes to NaN or infinity is refused as well, because these numbers become
        // the borders of the camera fit and no later check looks at them.
        if (!decoded || !std::isfinite(*decoded)) {
            return Fail(where + "." + key + " is not a finite number");
        }
        out = *decoded;
        return true;
    }

    const Json* Array(const Json& object, const char* key, const std::string& where) {
        const Json* value = Field(object, key, where);
        if (value == nullptr) {
            return nullptr;
        }
        if (!value->is_array()) {
            Fail(where + "." + key + " is not a list");
            return nullptr;
        }
        return value;
    }

    // Checks that the fields are there and are integers, not that their values make sense.
    // ReadLayer bounds the tiles of the board, and CheckConsistency ties each stash entry to one
    // of those. On failure `tile` may be half filled, and the callers drop it.
    bool Tile(const Json& value, const std::string& where, TileDescription& tile) {
        const Json* coords = Field(value, "Coords", where);
        return coords != nullptr && Int(*coords, "x", where + ".Coords", tile.Coords.x) &&
               Int(*coords, "y", where + ".Coords", tile.Coords.y) &&
               Int(value, "CardDescriptionId", where, tile.CardDescriptionId) &&
               Int(value, "LayerIndex", where, tile.LayerIndex);
    }
};

std::string LayerWhere(size_t index) {
    return "VisualLevelLayout._layers[" + std::to_string(index) + "]";
}

// Fills `layer` from one entry of "_layers": first the sizes, then the cells, then the tiles,
// since the tile limits rest on the sizes. When it returns false the layer may be partly filled
// and must not be used.
bool ReadLayer(Reader& reader, const Json& json, size_t index, int32_t width, int32_t height,
               int32_t faceCount, VisualLayer& layer) {
    const std::string where = LayerWhere(index);
    const Json* grid = reader.Array(json, "_grid", where);
    // The second list is looked up only if the first was found, so a null `tiles` stands for
    // either one missing and the single test below covers both.
    const Json* tiles = grid != nullptr ? reader.Array(json, "_bakedTiles", where) : nullptr;
    if (tiles == nullptr || !reader.Int(json, "_width", where, layer._width) ||
        !reader.Int(json, "_height", where, layer._height)) {
        return false;
    }
    // Every layer has the size of the board, which lets CheckConsistency address the cells of any
    // layer with the board's width and height.
    if (layer._width != width || layer._height != height) {
        return reader.Fail(where + " is " + std::to_string(layer._width) + " x " +
                           std::to_string(layer._height) + " cells on a board of " +
                           std::to_string(width) + " x " + std::to_string(height));
    }
    // Extra rows are accepted and kept, but with fewer than `height` a tile on the lowest rows
    // would have cells that no row holds. The same goes for the cells of each row and `width`.
    if (grid->size() < static_cast<size_t>(height)) {
        return reader.Fail(where + " has " + std::to_string(grid->size()) + " rows, fewer than " +
                           std::to_string(height));
    }
    auto rows = std::make_shared<std::vector<VisualRow>>();
    rows->reserve(grid->size());
    for (size_t r = 0; r < grid->size(); ++r) {
        const std::string rowWhere = where + "._grid[" + std::to_string(r) + "]";
        const Json* cells = reader.Array((*grid)[r], "_row", rowWhere);
        if (cells == nullptr) {
            return false;
        }
        if (cells->size() < static_cast<size_t>(width)) {
            return reader.Fail(rowWhere + " has " + std::to_string(cells->size()) +
                               " cells, fewer than " + std::to_string(width));
        }
        VisualRow row(static_cast<int32_t>(cells->size()));
        for (size_t c = 0; c < cells->size(); ++c) {
            // Only true and false pass, so a 0 or 1 is refused. Without this test get<bool>()
            // would throw on another type instead of ending the read with a message.
            if (!(*cells)[c].is_boolean()) {
                return reader.Fail(rowWhere + "._row[" + std::to_string(c) + "] is not a bool");
            }
            row.Set(static_cast<int32_t>(c), (*cells)[c].get<bool>());
        }
        rows->push_back(std::move(row));
    }
    layer._grid = std::move(rows);

    std::vector<TileDescription> list;
    list.reserve(tiles->size());
    for (size_t t = 0; t < tiles->size(); ++t) {
        const std::string tileWhere = where + "._bakedTiles[" + std::to_string(t) + "]";
        TileDescription tile;
        if (!reader.Tile((*tiles)[t], tileWhere, tile)) {
            return false;
        }
        // The tile repeats the index of the layer it is listed in, and the two must agree:
        // CheckConsistency files tiles under their position in "_layers" but looks stash entries
        // up by their LayerIndex.
        if (tile.LayerIndex != static_cast<int32_t>(index)) {
            return reader.Fail(tileWhere + " names layer " + std::to_string(tile.LayerIndex));
        }
        // Coords is the lowest corner of a block of 2 x 2 cells, so the last anchor is two short
        // of the size. On a board 10 cells wide x runs from 0 to 8: a tile at 8 covers columns 8
        // and 9, while one at 9 would need a column 10.
        if (tile.Coords.x < 0 || tile.Coords.y < 0 || tile.Coords.x > width - 2 ||
            tile.Coords.y > height - 2) {
            return reader.Fail(tileWhere + " at (" + std::to_string(tile.Coords.x) + ", " +
                               std::to_string(tile.Coords.y) + ") lies outside the grid");
        }
        // Faces are numbered from 0, so with 36 faces the last id accepted is 35.
        if (tile.CardDescriptionId < 0 || tile.CardDescriptionId >= faceCount) {
            return reader.Fail(tileWhere + " shows the unknown face " +
                               std::to_string(tile.CardDescriptionId));
        }
        list.push_back(tile);
    }
    layer.SetBakedTiles(std::move(list));
    return true;
}

// Reads the board in the order of its dependencies: its size, checked against the level, then the
// layers, checked against that size, then the total and the four fit borders. `level` must already
// have been read.
bool ReadBoard(Reader& reader, const Json& json, const Data::Level::LevelLayout& level,
               int32_t faceCount, VisualLevelLayout& board) {
    const std::string where = "VisualLevelLayout";
    if (!reader.Int(json, "_width", where, board._width) ||
        !reader.Int(json, "_height", where, board._height)) {
        return false;
    }
    // The level's size is the yardstick. A differing size in the board record is stopped here,
    // before it is used as a bound for the layers or to size the cell map in CheckConsistency.
    if (board._width != level.Width() || board._height != level.Height()) {
        return reader.Fail(where + " is " + std::to_string(board._width) + " x " +
                           std::to_string(board._height) + " cells, the level " +
                           std::to_string(level.Width()) + " x " + std::to_string(level.Height()));
    }
    const Json* layers = reader.Array(json, "_layers", where);
    if (layers == nullptr) {
        return false;
    }
    if (layers->empty()) {
        return reader.Fail(where + " has no layer");
    }
    auto array = std::make_shared<std::vector<VisualLayer>>();
    array->reserve(layers->size());
    for (size_t l = 0; l < layers->size(); ++l) {
        VisualLayer layer;
        if (!ReadLayer(reader, (*layers)[l], l, board._width, board._height, faceCount, layer)) {
            return false;
        }
        array->push_back(std::move(layer));
    }
    board._layers = std::move(array);
    return reader.Int(json, "_totalTiles", where, board._totalTiles) &&
           reader.Float(json, "FitLeft", where, board.FitLeft) &&
           reader.Float(json, "FitRight", where, board.FitRight) &&
           reader.Float(json, "FitTop", where, board.FitTop) &&
           reader.Float(json, "FitBottom", where, board.FitBottom);
}

bool ReadUndoStack(Reader& reader, const Json& json,
                   std::vector<Core::Level::UndoCardDescription>& stack) {
    if (!json.is_array()) {
        return reader.Fail("UndoStack is not a list");
    }
    // A move puts two tiles into the stash, so an odd count means that half a pair is lost and an
    // undo could not bring back a whole one.
    if (json.size() % 2 != 0) {
        return reader.Fail("UndoStack holds " + std::to_string(json.size()) +
                           " tiles, not whole pairs");
    }
    for (size_t i = 0; i < json.size(); ++i) {
        const std::string where = "UndoStack[" + std::to_string(i) + "]";
        Core::Level::UndoCardDescription entry;
        const Json* tile = reader.Field(json[i], "TileDescription", where);
        if (tile == nullptr ||
            !reader.Tile(*tile, where + ".TileDescription", entry.TileDescription) ||
            !reader.Int(json[i], "Delta", where, entry.Delta)) {
            return false;
        }
        if (entry.Delta != -1 && entry.Delta != 1) {
            return reader.Fail(where + ".Delta is " + std::to_string(entry.Delta) +
                               ", neither -1 nor 1");
        }
        // Appended in file order, which keeps the stash bottom first, the order in which
        // CreateUndoStack takes it.
        stack.push_back(entry);
    }
    return true;
}

// The board's lists, the stash and the cells must tell one story: every stash entry is a tile
// of the lists, at most once; tiles of one layer do not overlap; the cells of a tile on the
// board are set and those of a stashed tile are clear; and some tile is left to play.
bool CheckConsistency(Reader& reader, const VisualLevelLayout& board,
                      const std::vector<Core::Level::UndoCardDescription>& stack) {
    using Key = std::tuple<int32_t, int32_t, int32_t>;
    std::map<Key, bool> stashed;  // every listed tile -> in the stash
    for (int32_t l = 0; l < board.LayersNumber(); ++l) {
        const VisualLayer& layer = board[l];
        // One byte per cell, row after row, and new for each layer: tiles may lie over each other
        // in different layers, but not within one.
        std::vector<uint8_t> covered(static_cast<size_t>(board.Width() * board.Height()), 0);
        for (const TileDescription& tile : layer.BakedTiles()) {
            for (int32_t dy = 0; dy < 2; ++dy) {
                for (int32_t dx = 0; dx < 2; ++dx) {
                    // With a width of 10, a tile at (3, 2) takes the cells 23, 24, 33 and 34. The
                    // index stays inside the vector because ReadLayer has kept each anchor at
                    // least two cells away from the far edges.
                    const auto cell = static_cast<size_t>((tile.Coords.y + dy) * board.Width() +
                                                          tile.Coords.x + dx);
                    if (covered[cell] != 0) {
                        return reader.Fail("VisualLevelLayout: two tiles of layer " +
                                           std::to_string(l) + " overlap at (" +
                                           std::to_string(tile.Coords.x) + ", " +
                                           std::to_string(tile.Coords.y) + ")");
                    }
                    covered[cell] = 1;
                }
            }
            // No entry is overwritten here, since two tiles with the same layer and anchor would
            // have failed the overlap test above. The map therefore has exactly one entry per
            // listed tile. All start as on the board, and the stash loop below flips its own.
            stashed[{l, tile.Coords.x, tile.Coords.y}] = false;
        }
    }
    for (size_t i = 0; i < stack.size(); ++i) {
        const TileDescription& tile = stack[i].TileDescription;
        const auto found = stashed.find({tile.LayerIndex, tile.Coords.x, tile.Coords.y});
        bool listed = found != stashed.end();
        if (listed) {
            // Indexing by the entry's LayerIndex is allowed only after the lookup succeeded: the
            // index comes straight from the file, and a match proves that the layer exists. The
            // search then compares the descriptions themselves, not just the place.
            const auto& list = board[tile.LayerIndex].BakedTiles();
            listed = std::find(list.begin(), list.end(), tile) != list.end();
        }
        if (!listed) {
            return reader.Fail("UndoStack[" + std::to_string(i) +
                               "] is not a tile of the board's lists");
        }
        if (found->second) {
            return reader.Fail("UndoStack[" + std::to_string(i) + "] is in the stash twice");
        }
        found->second = true;
    }
    size_t onBoard = 0;
    for (const auto& [key, inStash] : stashed) {
        const auto [l, x, y] = key;
        const VisualLayer& layer = board[l];
        // Counts how many of the tile's four cells are set, from 0 to 4. As tiles of a layer do
        // not overlap, no neighbour can account for a set cell. A count of 1 to 3 fails both for a
        // stashed tile and for one on the board.
        const int32_t set = static_cast<int32_t>(layer.IsSet(x, y)) + layer.IsSet(x + 1, y) +
                            layer.IsSet(x, y + 1) + layer.IsSet(x + 1, y + 1);
        if (set != (inStash ? 0 : 4)) {
            return reader.Fail("VisualLevelLayout: the cells of the tile at (" + std::to_string(x) +
                               ", " + std::to_string(y) + ") of layer " + std::to_string(l) +
                               (inStash ? " are set although it is in the stash"
                                        : " are not all set although it is on the board"));
        }
        onBoard += inStash ? 0 : 1;
    }
    // Reached when the stash holds every listed tile, and also when the lists are all empty.
    if (onBoard == 0) {
        return reader.Fail("no tile is left on the board");
    }
    return true;
}

// Loads one key and turns a failure into a message. TryLoad gives nothing both for an absent key
// and for a value of another type, so KeyExists is asked afterwards to tell the two apart. `out`
// changes only on success.
template <class T>
bool ReadValue(Reader& reader, const Platform::Storage::SaveFile& file, const char* key, T& out) {
    std::optional<T> value = file.TryLoad<T>(key);
    if (!value) {
        return reader.Fail(
            std::string("the key \"") + key +
            (file.KeyExists(key) ? "\" holds a value of the wrong type" : "\" is missing"));
    }
    out = std::move(*value);
    return true;
}

// A counter may be 0 but not negative. Unlike ReadValue alone, this can return false with `out`
// already overwritten.
bool ReadCounter(Reader& reader, const Platform::Storage::SaveFile& file, const char* key,
                 int32_t& out) {
    if (!ReadValue(reader, file, key, out)) {
        return false;
    }
    return out >= 0 || reader.Fail(std::string("the key \"") + key + "\" holds " +
                                   std::to_string(out) + ", below 0");
}

}  // namespace

// The field names and nesting written here are the ones ReadBoard and ReadLayer look up, so a
// change on one side needs the same change on the other. Each layer must have its grid, as the
// pointer is followed without a test.
Json BoardToJson(const VisualLevelLayout& board) {
    Json json = Json::object();
    json["_width"] = board._width;
    json["_height"] = board._height;
    Json layers = Json::array();
    for (int32_t l = 0; l < board.LayersNumber(); ++l) {
        const VisualLayer& layer = board[l];
        Json grid = Json::array();
        // Goes by the real length of the grid and of each row rather than by the stored sizes, so
        // surplus rows and cells that ReadLayer accepted are written back too.
        for (const VisualRow& row : *layer._grid) {
            Json cells = Json::array();
            for (int32_t c = 0; c < row.Lenght(); ++c) {
                cells.push_back(row[c]);
            }
            Json stored = Json::object();
            stored["_row"] = std::move(cells);
            grid.push_back(std::move(stored));
        }
        Json tiles = Json::array();
        for (const TileDescription& tile : layer.BakedTiles()) {
            tiles.push_back(TileToJson(tile));
        }
        Json stored = Json::object();
        stored["_grid"] = std::move(grid);
        stored["_bakedTiles"] = std::move(tiles);
        stored["_width"] = layer._width;
        stored["_height"] = layer._height;
        layers.push_back(std::move(stored));
    }
    json["_layers"] = std::move(layers);
    json["_totalTiles"] = board._totalTiles;
    // The borders go through the codec because Reader::Float takes them back through its Decode.
    json["FitLeft"] = Codec::EncodeFloating(board.FitLeft);
    json["FitRight"] = Codec::EncodeFloating(board.FitRight);
    json["FitTop"] = Codec::EncodeFloating(board.FitTop);
    json["FitBottom"] = Codec::EncodeFloating(board.FitBottom);
    return json;
}

// Writes the entries in the order given, bottom of the stash first; ReadUndoStack relies on that
// order and on the two field names.
Json UndoStackToJson(const std::vector<Core::Level::UndoCardDescription>& stack) {
    Json list = Json::array();
    for (const Core::Level::UndoCardDescription& entry : stack) {
        Json stored = Json::object();
        stored["TileDescription"] = TileToJson(entry.TileDescription);
        stored["Delta"] = entry.Delta;
        list.push_back(std::move(stored));
    }
    return list;
}

Json LevelToJson(const Data::Level::LevelLayout& level) {
    Json json;
    Data::Level::to_json(json, level);
    return json;
}

// Works in three stages: the keys and their types, then the level, then the board and stash
// measured against that level. The first failure ends it with nothing returned and `problem` set;
// on success `problem` is left alone. Data is handed out only when every stage has passed, so a
// caller never sees a half-read save.
std::optional<LevelSaveData> Read(const Platform::Storage::SaveFile& file, int32_t faceCount,
                                  std::string& problem) {
    Reader reader;
    LevelSaveData data;
    StoredRecord level;
    StoredRecord board;
    StoredRecord stack;
    // The chain stops at the first key that fails, so one problem is reported at a time. The clock
    // is tested for range only after it has been loaded; 0 is a valid time, while a negative or
    // non-finite one is not.
    const bool read = ReadValue(reader, file, LevelDataName, level) &&
                      ReadValue(reader, file, VisualLevelLayoutDataName, board) &&
                      ReadValue(reader, file, UndoStackDataName, stack) &&
                      ReadCounter(reader, file, MovesCounterDataName, data.MovesCounter) &&
                      ReadCounter(reader, file, UndoCounterDataName, data.UndoCounter) &&
                      ReadCounter(reader, file, ReshuffleCounterDataName, data.ReshuffleCounter) &&
                      ReadCounter(reader, file, HintCounterDataName, data.HintCounter) &&
                      ReadValue(reader, file, TimerDataName, data.Timer) &&
                      ((std::isfinite(data.Timer) && data.Timer >= 0.0f) ||
                       reader.Fail("the key \"TimerCounter\" holds " + std::to_string(data.Timer) +
                                   ", not a time"));
    if (!read) {
        problem = reader.problem;
        return std::nullopt;
    }

    // The stored level is turned back into text so that it passes through the layout reader and
    // its checks. That reader returns its own list of problems, which is why this branch joins
    // them instead of using the one in `reader`.
    Data::Level::LayoutReadResult layout =
        Data::Level::ReadLevelLayout(level.Value.dump(), "the key \"Level\"", faceCount);
    if (!layout.layout) {
        problem = Data::Level::JoinProblems(layout.problems);
        return std::nullopt;
    }
    data.Level = std::move(layout.layout);

    // The order matters: ReadBoard needs data.Level, set just above, and CheckConsistency computes
    // cell indices from sizes and anchors that ReadBoard has already bounded.
    if (!ReadBoard(reader, board.Value, *data.Level, faceCount, data.Board) ||
        !ReadUndoStack(reader, stack.Value, data.UndoStack) ||
        !CheckConsistency(reader, data.Board, data.UndoStack)) {
        problem = reader.problem;
        return std::nullopt;
    }
    // These two stay optional: if a key is absent or does not load, the field is left empty and
    // the level is still resumed.
    data.ChapterIndex = file.TryLoad<int32_t>(ChapterIndexName);
    data.LevelIndex = file.TryLoad<int32_t>(LevelIndexName);
    return data;
}

// Looks only at the level record's daily mark and the two place keys, without checking the level,
// board or stash. A place returned here does not mean that Read will accept the same file.
std::optional<SavedPlace> ReadPlace(const Platform::Storage::SaveFile& file) {
    const std::optional<StoredRecord> level = file.TryLoad<StoredRecord>(LevelDataName);
    if (!level || !level->Value.is_object()) {
        return std::nullopt;
    }
    SavedPlace place;
    const auto daily = level->Value.find("_daily");
    // A mark that is absent or not a bool counts as not daily. The type is tested first because
    // get<bool>() throws on anything else.
    place.Daily = daily != level->Value.end() && daily->is_boolean() && daily->get<bool>();
    place.ChapterIndex = file.TryLoad<int32_t>(ChapterIndexName);
    place.LevelIndex = file.TryLoad<int32_t>(LevelIndexName);
    return place;
}

}  // namespace Core::LevelSave
