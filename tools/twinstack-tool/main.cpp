// SPDX-License-Identifier: MIT
// twinstack-tool: the content command line. Its output formats are stable; other tools read them.
//
//   twinstack-tool [--content DIR] faces
//   twinstack-tool [--content DIR] bake --layout FILE --seed N
//   twinstack-tool random --seed N --min A --max B --count K
//   twinstack-tool [--content DIR] validate PATH...
//   twinstack-tool [--content DIR] daily --from YYYY-MM-DD --to YYYY-MM-DD --out DIR LAYOUTS...
//   twinstack-tool [--content DIR] previews --out DIR [--chapter N] [--size WxH]

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ContactSheet.hpp"
#include "board/CardsDatabase.hpp"
#include "board/Clearability.hpp"
#include "board/CustomRandom.hpp"
#include "board/DailyGenerator.hpp"
#include "board/Json.hpp"
#include "board/LayoutFile.hpp"
#include "board/LevelTileBaker.hpp"
#include "platform/core/FileRead.hpp"
#include "platform/core/Json.hpp"
#include "platform/core/Log.hpp"
#include "platform/localization/LanguageFile.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/tween/Ease.hpp"
#include "progress/ChapterInfo.hpp"
#include "services/ProjectProfile.hpp"
#include "tools/preview/PreviewsBaker.hpp"

namespace fs = std::filesystem;

namespace {

// Runs one content command per call and tells its outcome by exit status: 0 for success, 1 when
// content or files fail, 2 for a wrong command line. main takes an optional leading --content,
// picks the command and lets Arguments split the rest into options and paths, from which the
// command fetches what it needs. A UsageError thrown anywhere below ends in main, which prints its
// message and this text. The random stream is shared state, so code that draws from it directly or
// bakes a layout seeds it first.
constexpr const char* Usage =
    "usage: twinstack-tool [--content DIR] COMMAND [OPTIONS]\n"
    "commands:\n"
    "  faces                                    print the face catalogue as JSON\n"
    "  bake --layout FILE --seed N              deal the layout's faces, print the result\n"
    "  random --seed N --min A --max B --count K  print K draws of the baker's random stream\n"
    "  validate [--report] PATH...              check content files (layouts, faces, chapters,\n"
    "                                           texts, consent models, atlases, skins); with\n"
    "                                           --report also the bake attempts of every level\n"
    "  contact-sheet --out DIR                  render the tilesets, the kit and backgrounds\n"
    "  daily --from DATE --to DATE --out DIR LAYOUTS...\n"
    "                                           write the daily challenges of a date range\n"
    "  previews --out DIR [--chapter N] [--size WxH]\n"
    "                                           render the level pictures of every chapter (or\n"
    "                                           of one) into DIR/<chapter path>/Previews\n";

// Does not derive from std::exception, so the handler around the bake cannot catch it and it
// reaches main.
struct UsageError {
    std::string message;
};

template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
    // The whole text has to be the number: "12x" stops before the end and is refused, as are an
    // empty text, a leading space or plus sign, and a value too large for T. For an unsigned T a
    // minus sign is refused too.
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end) {
        throw UsageError{option + " needs a number, not \"" + text + "\""};
    }
    return value;
}

// Options of the form --name VALUE; anything else is a positional argument.
struct Arguments {
    // Keys keep their leading dashes. When an option is given twice, the later value replaces the
    // earlier one.
    std::map<std::string, std::string> options;
    std::vector<std::string> positional;

    static Arguments Parse(const std::vector<std::string>& args,
                           const std::vector<std::string>& known) {
        Arguments result;
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& arg = args[i];
            // Tests for the prefix "--". An argument with a single dash, such as a negative number
            // in a place of its own, counts as positional.
            if (arg.rfind("--", 0) == 0) {
                // Each command passes the options it understands, so one that belongs to another
                // command is an error rather than silently ignored.
                if (std::find(known.begin(), known.end(), arg) == known.end()) {
                    throw UsageError{"unknown option " + arg};
                }
                if (i + 1 >= args.size()) {
                    throw UsageError{arg + " needs a value"};
                }
                // The next argument is taken as the value whatever it looks like, which lets
                // "--min -5" work. Advancing i keeps it from being read again as an argument of
                // its own.
                result.options[arg] = args[++i];
            } else {
                result.positional.push_back(arg);
            }
        }
        return result;
    }

    // The reference points into the map, so it is valid as long as these Arguments are.
    const std::string& Required(const std::string& option) const {
        auto found = options.find(option);
        if (found == options.end()) {
            throw UsageError{"missing " + option};
        }
        return found->second;
    }
};

std::optional<std::string> ReadFile(const fs::path& path) {
    Platform::Files::ReadResult read = Platform::Files::ReadFile(
        path.string(), Platform::Files::MaxContentBytes, Platform::Files::Source::Named);
    // A problem is printed here when the reader describes one; the caller still has to handle the
    // empty result and add its own message.
    if (!read.Ok()) {
        if (!read.problem.empty()) {
            std::cerr << "twinstack-tool: " << path.string() << " " << read.problem << "\n";
        }
        return std::nullopt;
    }
    // The text is a member of a local, which a plain return would copy; the move avoids that for
    // large files.
    return std::move(read.text);
}

int Faces() {
    nlohmann::ordered_json faces = nlohmann::ordered_json::array();
    for (const auto& card : Core::CardsDatabase::CardDescriptions()) {
        // The ordered JSON type keeps fields in the order they were written, not sorted by name,
        // which keeps the output stable for its readers.
        faces.push_back(card);
    }
    // An empty catalogue most likely means a wrong content root, so the message shows where the
    // faces were looked for.
    if (faces.empty()) {
        std::cerr << "twinstack-tool: no faces in \"" << Core::CardsDatabase::Folder << "\" under "
                  << Platform::Resources::ContentRoot() << "\n";
        return 1;
    }
    std::cout << faces.dump(2) << "\n";
    return 0;
}

// The seed is an unsigned 32-bit number: 0 to 4294967295 pass, while -1 or anything larger is a
// usage error.
uint32_t ParseSeed(const Arguments& args) {
    return ParseNumber<uint32_t>("--seed", args.Required("--seed"));
}

int Bake(const Arguments& args) {
    if (!args.positional.empty()) {
        throw UsageError{"unexpected argument " + args.positional.front()};
    }
    const std::string file = args.Required("--layout");
    const uint32_t seed = ParseSeed(args);
    const auto bytes = ReadFile(file);
    if (!bytes) {
        std::cerr << file << ": cannot be read\n";
        return 1;
    }
    auto read = Data::Level::ReadLevelLayout(*bytes, file, Core::CardsDatabase::Count());
    // Without a layout the reader's own problem lines are the whole report.
    if (!read.layout) {
        for (const std::string& problem : read.problems) {
            std::cerr << problem << "\n";
        }
        return 1;
    }
    Core::LevelTileBaker::Initialize();
    // Seeding comes directly before the bake, so nothing drawn earlier can shift the deal. The
    // same file and seed then give the same output.
    Core::CustomRandom::InitWithSeed(seed);
    Core::LevelTileBaker::Result result;
    try {
        // The bake writes the faces into the layout it is given, and that same layout is printed
        // below.
        result = Core::LevelTileBaker::BakeLayout(*read.layout);
    } catch (const std::exception& error) {
        std::cerr << file << ": the bake failed: " << error.what() << "\n";
        return 1;
    }
    nlohmann::ordered_json output = nlohmann::ordered_json::object();
    output["attempts"] = result.attempts;
    // A deal that was not solved is still printed and still exits with 0, so whoever reads the
    // output has to look at this field.
    output["solved"] = result.solved;
    output["layout"] = *read.layout;
    std::cout << output.dump(2) << "\n";
    return 0;
}

int Random(const Arguments& args) {
    if (!args.positional.empty()) {
        throw UsageError{"unexpected argument " + args.positional.front()};
    }
    const uint32_t seed = ParseSeed(args);
    const auto minValue = ParseNumber<int32_t>("--min", args.Required("--min"));
    const auto maxValue = ParseNumber<int32_t>("--max", args.Required("--max"));
    const auto count = ParseNumber<int64_t>("--count", args.Required("--count"));
    // Equal bounds are refused as well. All arguments are checked before the first draw, so a
    // usage error leaves no partial output.
    if (maxValue <= minValue) {
        throw UsageError{"--max must be greater than --min"};
    }
    if (count < 0) {
        throw UsageError{"--count must not be negative"};
    }
    Core::CustomRandom::InitWithSeed(seed);
    std::string out;
    for (int64_t i = 0; i < count; ++i) {
        out += std::to_string(Core::CustomRandom::Next(minValue, maxValue));
        out += '\n';
        // The shift binds tighter than the comparison, so the limit is 65536 bytes. Writing in
        // blocks keeps memory small however large the count is.
        if (out.size() > 1 << 16) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    // Writes what is left over from the last block; with a count of 0 there is nothing to write.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// The tuning asset: sizes and durations are finite, non-negative numbers, colours have their
// four channels in 0..1, and eases name an ease the tween engine knows.
void ValidateGameSettings(const fs::path& path, const nlohmann::json& settings,
                          std::vector<std::string>& problems) {
    const std::string where = path.string() + ": ";
    // The check is chosen by the kind of value and, for texts and objects, by the ending of the
    // name. A value that fits none of the three branches, such as a boolean, passes without a
    // check.
    for (const auto& [name, value] : settings.items()) {
        if (value.is_number()) {
            const double number = value.get<double>();
            if (!std::isfinite(number) || number < 0.0) {
                problems.push_back(where + "\"" + name +
                                   "\" must be a finite, non-negative number");
            }
        } else if (value.is_string() && name.ends_with("Ease")) {
            if (!Platform::Tweening::EaseFromString(value.get<std::string>())) {
                problems.push_back(where + "\"" + name +
                                   "\" names no known ease: " + value.get<std::string>());
            }
        } else if (value.is_object() && name.ends_with("Color")) {
            for (const char* channel : {"r", "g", "b", "a"}) {
                const auto found = value.find(channel);
                // The order matters: a missing channel or one that is not a number is caught
                // before its value is read. Both ends are allowed, so 0 and 1 pass and 1.2 is
                // reported.
                if (found == value.end() || !found->is_number() || found->get<double>() < 0.0 ||
                    found->get<double>() > 1.0) {
                    problems.push_back(where + "\"" + name + "\" needs channel " + channel +
                                       " in 0..1");
                }
            }
        }
    }
}

// Width and height of a PNG file, read from its header; none when it is not a PNG.
std::optional<std::pair<uint32_t, uint32_t>> PngSize(const fs::path& path) {
    const auto bytes = ReadFile(path);
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes are the 8 of the signature, 8 for the length and type of the first chunk, and 4
    // each for width and height. The size is tested first, so the reads at 16 and 20 stay inside
    // the data.
    if (!bytes || bytes->size() < 24 ||
        bytes->compare(0, 8, reinterpret_cast<const char*>(signature), 8) != 0) {
        return std::nullopt;
    }
    // PNG stores numbers with the highest byte first, so the bytes 00 00 02 1C give 540. Each goes
    // through uint8_t because char may be signed, and a byte above 0x7F would otherwise fill the
    // upper bits with ones.
    auto word = [&](size_t at) {
        return (uint32_t(uint8_t((*bytes)[at])) << 24) |
               (uint32_t(uint8_t((*bytes)[at + 1])) << 16) |
               (uint32_t(uint8_t((*bytes)[at + 2])) << 8) | uint32_t(uint8_t((*bytes)[at + 3]));
    };
    return std::pair{word(16), word(20)};
}

// An atlas: its frame list beside a PNG of the same name, every frame inside the picture.
void ValidateAtlas(const fs::path& path, const nlohmann::json& atlas,
                   std::vector<std::string>& problems) {
    const std::string where = path.string() + ": ";
    fs::path picture = path;
    picture.replace_extension(".png");
    const auto size = PngSize(picture);
    // A missing picture does not end the check. The frames are still tested for their form, just
    // not against a size.
    if (!size) {
        problems.push_back(where + "no PNG picture " + picture.string());
    }
    const auto ppu = atlas.find("pixelsPerUnit");
    if (ppu == atlas.end() || !ppu->is_number() || ppu->get<double>() <= 0) {
        problems.push_back(where + "\"pixelsPerUnit\" must be a positive number");
    }
    // Reading a key with [] from a const object requires that the key exists; validateFile sends
    // only documents with "frames" here.
    if (!atlas["frames"].is_object() || atlas["frames"].empty()) {
        problems.push_back(where + "\"frames\" must be an object with frames");
        return;
    }
    for (const auto& [name, frame] : atlas["frames"].items()) {
        // The defaults lie outside the accepted ranges, so a missing number is reported the same
        // way as a bad one.
        const bool numbers = frame.is_object() && frame.value("x", -1) >= 0 &&
                             frame.value("y", -1) >= 0 && frame.value("w", 0) > 0 &&
                             frame.value("h", 0) > 0;
        if (!numbers) {
            // Position and size are added as 64-bit numbers, so a large pair cannot wrap around. A
            // frame may end exactly at the edge: in a picture 540 wide, x 500 with w 40 fits and w
            // 41 does not.
            problems.push_back(where + "frame \"" + name + "\" needs x, y >= 0 and w, h > 0");
        } else if (size && (frame["x"].get<int64_t>() + frame["w"].get<int64_t>() > size->first ||
                            frame["y"].get<int64_t>() + frame["h"].get<int64_t>() > size->second)) {
            problems.push_back(where + "frame \"" + name + "\" reaches outside the picture");
        }
    }
}

// A skin: its atlas (and the half-size "_SD" one) exist and hold a frame for every face of the
// catalogue and for the tile, side, shadow and hint pictures.
void ValidateSkin(const fs::path& path, const nlohmann::json& skin,
                  std::vector<std::string>& problems) {
    const std::string where = path.string() + ": ";
    // A skin lies one folder below the content root, as in Skins/FarmSkin.json, so the second
    // parent is the root from which the atlas is named.
    const fs::path root = path.parent_path().parent_path();
    const auto atlasName = skin.value("atlas", std::string());
    // A name with ".." could lead out of the content folder. There is no atlas to look into then,
    // so the check ends here.
    if (atlasName.empty() || atlasName.find("..") != std::string::npos) {
        problems.push_back(where + "\"atlas\" must name an atlas inside the content");
        return;
    }
    std::vector<std::string> names;
    if (!skin["faces"].is_array() ||
        skin["faces"].size() != static_cast<size_t>(Core::CardsDatabase::Count())) {
        problems.push_back(where + "\"faces\" must list one frame per face of the catalogue (" +
                           std::to_string(Core::CardsDatabase::Count()) + ")");
    } else {
        for (const auto& face : skin["faces"]) {
            // An entry that is not a text becomes an empty name, as does a part missing below, and
            // is then reported as a frame the atlas does not have.
            names.push_back(face.is_string() ? face.get<std::string>() : std::string());
        }
    }
    for (const char* part : {"tile", "side", "shadow", "hint"}) {
        names.push_back(skin.value(part, std::string()));
    }
    // Both atlases must hold the same frames, since the device and window decide which of the two
    // is used with this one skin.
    for (const std::string variant : {"", "_SD"}) {
        const fs::path file = root / (atlasName + variant + ".json");
        const auto bytes = ReadFile(file);
        const auto atlas = bytes ? Platform::Json::Parse(*bytes).value : nlohmann::json();
        if (!atlas.is_object() || !atlas.contains("frames") || !atlas["frames"].is_object()) {
            problems.push_back(where + "atlas " + file.string() + " is missing or malformed");
            // Moves on to the other atlas, so that one broken file does not hide problems in the
            // second.
            continue;
        }
        for (const std::string& name : names) {
            if (name.empty() || !atlas["frames"].contains(name)) {
                problems.push_back(where + "atlas " + file.string() + " has no frame \"" + name +
                                   "\"");
            }
        }
    }
}

// How many attempts the bake of every standard layout needs over seeds 1..20, per folder of
// layouts (a chapter) and in all: a layout that is often stuck shows here.
void PrintBakeReport(const std::vector<std::pair<fs::path, Data::Level::LevelLayout>>& layouts) {
    constexpr uint32_t Seeds = 20;
    constexpr int32_t Columns = 5;                                 // 1, 2, 3, 4, 5 or more attempts
    std::map<std::string, std::array<int64_t, Columns + 1>> rows;  // last column: unsolved
    std::array<int64_t, Columns + 1> total{};
    Core::LevelTileBaker::Initialize();
    for (const auto& [path, original] : layouts) {
        const std::string folder = path.parent_path().string();
        // A folder seen for the first time gets a row of zeros. Layouts of the same folder add to
        // the same row.
        auto& row = rows[folder];
        for (uint32_t seed = 1; seed <= Seeds; ++seed) {
            // The bake changes its layout, so every seed starts from a fresh copy of the original.
            Data::Level::LevelLayout level = original;
            // Seeding anew for each bake makes a count independent of the other layouts and of
            // their order.
            Core::CustomRandom::InitWithSeed(seed);
            const auto result = Core::LevelTileBaker::BakeLayout(level);
            // One attempt goes to column 0 and four to column 3; five, seven or more all share
            // column 4. An unsolved bake goes to the last column, whatever number of attempts it
            // made.
            const size_t column = !result.solved
                                      ? Columns
                                      : static_cast<size_t>(std::min(result.attempts, Columns) - 1);
            ++row[column];
            ++total[column];
        }
    }
    auto print = [](const std::string& name, const std::array<int64_t, Columns + 1>& counts) {
        int64_t bakes = 0;
        for (int64_t count : counts) {
            bakes += count;
        }
        const int64_t withinThree = counts[0] + counts[1] + counts[2];
        // The casts match the %lld format, because int64_t is a different type on some platforms.
        // The share of bakes solved within three attempts is 85.00% for 17 of 20, and a row
        // without bakes shows 100 instead of dividing by zero.
        std::printf(
            "%-48s %6lld bakes  1:%6lld  2:%5lld  3:%5lld  4:%4lld  5+:%4lld  unsolved:%4lld  "
            "<=3: %.2f%%\n",
            name.c_str(), static_cast<long long>(bakes), static_cast<long long>(counts[0]),
            static_cast<long long>(counts[1]), static_cast<long long>(counts[2]),
            static_cast<long long>(counts[3]), static_cast<long long>(counts[4]),
            static_cast<long long>(counts[5]),
            bakes ? 100.0 * static_cast<double>(withinThree) / static_cast<double>(bakes) : 100.0);
    };
    std::printf("bake attempts over seeds 1-%u, per folder:\n", Seeds);
    for (const auto& [folder, counts] : rows) {
        print(folder, counts);
    }
    print("all", total);
}

// Validates every file given, and every .json file under a folder given. Face records found in
// one folder are checked together as a catalogue.
int Validate(const Arguments& args, bool report) {
    if (args.positional.empty()) {
        throw UsageError{"validate needs at least one path"};
    }
    // Problems are gathered over all files rather than ending the run at the first, and they
    // decide the exit status.
    std::vector<std::string> problems;
    // Standard layouts (faces dealt at every start), for the bake report.
    std::vector<std::pair<fs::path, Data::Level::LevelLayout>> dealt;
    size_t files = 0;
    // Grouped by folder, since checks such as those across a whole catalogue can be made only
    // after all files are read.
    std::map<fs::path, std::vector<std::pair<fs::path, Data::Cards::CardDescription>>> catalogues;

    // Recognises the kind of a file by a key it contains, not by its name or folder. The kinds are
    // tried in order and each branch returns, so a document with the keys of two kinds is checked
    // as the first. A new kind needs its branch before the layout test at the end.
    auto validateFile = [&](const fs::path& path) {
        ++files;
        const auto bytes = ReadFile(path);
        if (!bytes) {
            problems.push_back(path.string() + ": cannot be read");
            return;
        }
        const Platform::Json::Parsed parsed = Platform::Json::Parse(*bytes);
        if (!parsed) {
            problems.push_back(path.string() + ": malformed JSON: " + parsed.problem);
            return;
        }
        const nlohmann::json& document = parsed.value;
        if (document.is_object() && document.contains("Id")) {
            auto face = Data::Level::ReadCardDescription(*bytes, path.string());
            problems.insert(problems.end(), face.problems.begin(), face.problems.end());
            // Only a face that could be read joins its catalogue. The problems of the others are
            // already listed.
            if (face.face) {
                catalogues[path.parent_path()].emplace_back(path, *face.face);
            }
            return;
        }
        if (document.is_object() && document.contains("LevelsCount")) {
            auto chapter = Tessaro::ReadChapterInfo(*bytes, path.string());
            problems.insert(problems.end(), chapter.problems.begin(), chapter.problems.end());
            // The levels are looked for only when the file lies in an Infos folder, because the
            // chapter's path is resolved from the parent of that folder.
            if (chapter.info && path.parent_path().filename() == "Infos") {
                // Every level the chapter promises must be there.
                const fs::path root = path.parent_path().parent_path();
                for (int32_t level = 0; level < chapter.info->LevelsCount; ++level) {
                    // Levels count from 0, so a chapter with 3 levels needs 00.json, 01.json and
                    // 02.json. Sixteen characters hold even the largest 32-bit number: ten digits,
                    // five for the ending and the closing zero.
                    char name[16];
                    std::snprintf(name, sizeof name, "%02d.json", level);
                    const fs::path file = root / chapter.info->Path / "Levels" / name;
                    std::error_code missing;
                    // With an error code the test does not throw; a file that cannot be looked up
                    // counts as missing.
                    if (!fs::is_regular_file(file, missing)) {
                        problems.push_back(path.string() + ": level " + std::to_string(level) +
                                           " is missing (" + file.string() + ")");
                    }
                }
            }
            return;
        }
        if (document.is_object() && document.contains("terms")) {
            std::string error;
            const auto language = Platform::Localization::ParseLanguage(*bytes, error);
            if (!language) {
                problems.push_back(path.string() + ": " + error);
            } else if (language->Code != path.stem().string()) {
                problems.push_back(path.string() + ": code \"" + language->Code +
                                   "\" differs from the file name");
            }
            return;
        }
        if (document.is_object() && document.contains("AdsDescription")) {
            // The key that identified the file is in this list too, so it must also hold a
            // non-empty text.
            for (const char* field :
                 {"Title", "Description", "AdsTitle", "AdsDescription", "Agree", "Details"}) {
                const auto found = document.find(field);
                if (found == document.end() || !found->is_string() ||
                    found->get<std::string>().empty()) {
                    problems.push_back(path.string() + ": field \"" + field +
                                       "\" must be a non-empty text");
                }
            }
            return;
        }
        if (document.is_object() && document.contains("TileWidthPixels")) {
            ValidateGameSettings(path, document, problems);
            return;
        }
        if (document.is_object() && document.contains("_bundleId")) {
            // The project profile. Its version and build are the build's own: one left in the
            // file would be ignored, so it is an error here.
            for (const char* key : {"_version", "_build"}) {
                if (document.contains(key)) {
                    problems.push_back(path.string() + ": \"" + key +
                                       "\" is set by the build (CMakeLists.txt), not here");
                }
            }
            Tessaro::ProjectProfile profile;
            std::string problem;
            // The parsed profile is discarded; only success or the problem text is of interest.
            if (!Tessaro::ProjectProfile::Parse(*bytes, profile, problem)) {
                problems.push_back(path.string() + ": " + problem);
            }
            return;
        }
        if (document.is_object() && document.contains("frames")) {
            ValidateAtlas(path, document, problems);
            return;
        }
        // Both keys are required here because ValidateSkin reads "faces" without testing that it
        // exists.
        if (document.is_object() && document.contains("atlas") && document.contains("faces")) {
            ValidateSkin(path, document, problems);
            return;
        }
        // The last kind. A document that is no object, or has none of the known keys, ends here as
        // a problem, so a stray .json file in a content folder fails the run.
        if (!(document.is_object() && document.contains("_layers"))) {
            problems.push_back(path.string() + ": not a known kind of content file");
            return;
        }
        auto layout =
            Data::Level::ReadLevelLayout(*bytes, path.string(), Core::CardsDatabase::Count());
        problems.insert(problems.end(), layout.problems.begin(), layout.problems.end());
        if (layout.layout) {
            // A level nobody can win is as broken as a malformed one; the game refuses it too.
            const auto unclearable = Data::Level::CheckClearable(*layout.layout, path.string());
            problems.insert(problems.end(), unclearable.begin(), unclearable.end());
            if (!unclearable.empty()) {
                // Dropping the layout keeps it out of the bake report, where no seed could solve
                // it.
                layout.layout = nullptr;
            }
        }
        // Daily layouts are stored with their faces and are not dealt again, so they have no
        // attempts to count. The copy is made only when a report was asked for.
        if (report && layout.layout && !layout.layout->Daily() && layout.layout->TotalTiles() > 0) {
            dealt.emplace_back(path, *layout.layout);
        }
    };

    for (const std::string& arg : args.positional) {
        const fs::path path(arg);
        std::error_code error;
        if (fs::is_directory(path, error)) {
            std::vector<fs::path> found;
            // Steps with increment(error) instead of ++, so a folder that cannot be read ends the
            // walk without an exception.
            for (fs::recursive_directory_iterator it(path, error), end; !error && it != end;
                 it.increment(error)) {
                if (it->is_regular_file() && it->path().extension() == ".json") {
                    found.push_back(it->path());
                }
            }
            // Directories are listed in no fixed order; sorting makes the output the same on every
            // run.
            std::sort(found.begin(), found.end());
            for (const fs::path& file : found) {
                validateFile(file);
            }
        } else if (fs::exists(path, error)) {
            // A file named directly is checked whatever its extension, unlike those found in a
            // folder.
            validateFile(path);
        } else {
            problems.push_back(arg + ": no such file or folder");
        }
    }

    for (auto& [folder, faces] : catalogues) {
        // Files named one by one arrive in the order of the arguments, so the faces are put in
        // path order before the catalogue is checked.
        std::sort(faces.begin(), faces.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Data::Cards::CardDescription> cards;
        for (const auto& face : faces) {
            cards.push_back(face.second);
        }
        for (const std::string& problem : Core::CardsDatabase::Validate(cards)) {
            problems.push_back(folder.string() + ": " + problem);
        }
    }

    // Problems go to standard output, one per entry, and the summary to standard error, so a
    // script can read the first without the second. The bake report follows on standard output and
    // has no influence on the exit status.
    for (const std::string& problem : problems) {
        std::cout << problem << "\n";
    }
    std::cerr << "validate: " << files << " files, " << problems.size() << " problems\n";
    if (report) {
        PrintBakeReport(dealt);
    }
    return problems.empty() ? 0 : 1;
}

// A date of the form YYYY-MM-DD.
std::chrono::year_month_day ParseDate(const std::string& option, const std::string& text) {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    char dash1 = 0;
    char dash2 = 0;
    // The dashes are read as single characters between the numbers. Otherwise the second dash
    // would be taken as the sign of the next number.
    std::istringstream in(text);
    in >> year >> dash1 >> month >> dash2 >> day;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    // Reading the day runs to the end of the text, so a trailing letter or space leaves the stream
    // short of the end and is refused. ok() rejects days that do not exist, such as 30 February.
    // Numbers without leading zeros are accepted.
    if (!in || !in.eof() || dash1 != '-' || dash2 != '-' || !date.ok()) {
        throw UsageError{option + " needs a date YYYY-MM-DD, not \"" + text + "\""};
    }
    return date;
}

// The daily challenge of every date in a range: a shape from the pool chosen by the date, its
// faces dealt under a seed made from the date (yyyymmdd), stored with its faces and the daily
// flag as "<out>/<yyyy>_<mm>_<dd>.json". The same inputs give the same files.
int Daily(const Arguments& args) {
    const auto from = ParseDate("--from", args.Required("--from"));
    const auto to = ParseDate("--to", args.Required("--to"));
    const fs::path out = args.Required("--out");
    if (args.positional.empty()) {
        throw UsageError{"daily needs the layouts (files or folders) to take shapes from"};
    }
    std::vector<fs::path> files;
    for (const std::string& arg : args.positional) {
        std::error_code error;
        if (fs::is_directory(arg, error)) {
            for (fs::recursive_directory_iterator it(arg, error), end; !error && it != end;
                 it.increment(error)) {
                if (it->is_regular_file() && it->path().extension() == ".json") {
                    files.push_back(it->path());
                }
            }
        } else {
            files.emplace_back(arg);
        }
    }
    // The sorted order fixes the place of each shape in the pool, so the choice for a date does
    // not depend on how the file system lists the folder.
    std::sort(files.begin(), files.end());
    std::vector<Data::Level::LevelLayout> shapes;
    for (const fs::path& file : files) {
        const auto bytes = ReadFile(file);
        // A file that cannot be read gives an empty result, so a single test below covers it and a
        // bad layout alike.
        auto read = bytes ? Data::Level::ReadLevelLayout(*bytes, file.string(),
                                                         Core::CardsDatabase::Count())
                          : Data::Level::LayoutReadResult{};
        // One unusable layout ends the run instead of being skipped, since a smaller pool could
        // give a date another shape.
        if (!read.layout) {
            std::cerr << file.string() << ": not a usable layout\n";
            return 1;
        }
        if (read.layout->TotalTiles() > 0) {
            // The shapes enter the pool without the daily flag, even if taken from an earlier
            // daily file. Layouts without tiles are left out quietly.
            read.layout->SetDaily(false);
            shapes.push_back(*read.layout);
        }
    }
    if (shapes.empty()) {
        std::cerr << "daily: no layouts with tiles to take shapes from\n";
        return 1;
    }
    std::error_code error;
    fs::create_directories(out, error);
    int written = 0;
    // Counting in days crosses month ends and leap days without extra work. Both ends are
    // included; when the first date is later than the last, the loop does not run and the command
    // succeeds with 0 files.
    for (auto day = std::chrono::sys_days(from); day <= std::chrono::sys_days(to);
         day += std::chrono::days(1)) {
        const std::chrono::year_month_day date(day);
        const auto level = Core::DailyGenerator::Make(shapes, date);
        // The first date without a clearable deal ends the run. The files of the dates before it
        // stay in the folder.
        if (!level) {
            std::cerr << "daily: no clearable deal for " << Core::DailyGenerator::SeedOf(date)
                      << "\n";
            return 1;
        }
        char name[32];
        std::snprintf(name, sizeof name, "%04d_%02u_%02u.json", static_cast<int>(date.year()),
                      unsigned(date.month()), unsigned(date.day()));
        // Binary mode keeps the line endings the same on all platforms, and an older file of the
        // same name is replaced.
        std::ofstream file(out / name, std::ios::binary | std::ios::trunc);
        file << Data::Level::WriteLevelLayout(*level, -1);
        if (!file) {
            std::cerr << (out / name).string() << ": cannot be written\n";
            return 1;
        }
        ++written;
    }
    std::cerr << "daily: " << written << " layouts written to " << out.string() << "\n";
    return 0;
}

// The level pictures of the lists; see PreviewsBaker.
int Previews(const Arguments& args) {
    DefaultNamespace::Data::PreviewsBaker::Options options;
    const fs::path out = args.Required("--out");
    // Options not given keep the default of the baker's Options; a chapter given narrows the run
    // to that one.
    if (const auto chapter = args.options.find("--chapter"); chapter != args.options.end()) {
        options.chapters.push_back(ParseNumber<int>("--chapter", chapter->second));
    }
    if (const auto found = args.options.find("--size"); found != args.options.end()) {
        const std::string& size = found->second;
        // Splits at the first x, so "640x360" gives 640 and 360. A second x, or nothing on one
        // side, fails in ParseNumber as not a number.
        const size_t x = size.find('x');
        if (x == std::string::npos) {
            throw UsageError{"--size needs WIDTHxHEIGHT, not \"" + size + "\""};
        }
        options.width = ParseNumber<int>("--size", size.substr(0, x));
        options.height = ParseNumber<int>("--size", size.substr(x + 1));
        // Both limits are allowed. The check comes before the bake, so a wrong size never starts
        // any rendering.
        if (options.width < 16 || options.height < 16 || options.width > 4096 ||
            options.height > 4096) {
            throw UsageError{"--size must be between 16x16 and 4096x4096"};
        }
    }
    const auto report = DefaultNamespace::Data::PreviewsBaker::BakeAll(out, options);
    for (const std::string& problem : report.problems) {
        std::cerr << problem << "\n";
    }
    std::cerr << "previews: " << report.written << " pictures written under " << out.string()
              << "\n";
    // A run that wrote no picture counts as failed even when no problem was reported.
    return report.problems.empty() && report.written > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Content problems are reported by the commands themselves; only errors reach the console.
    Platform::Log::SetConsoleThreshold(Platform::Log::Severity::Error);
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // Recognised only as the first argument and followed by a folder. It is set before a
        // command runs, since the commands read their content through this root. Given alone, it
        // falls through and is reported as an unknown command.
        if (args.size() >= 2 && args[0] == "--content") {
            Platform::Resources::SetContentRoot(args[1]);
            args.erase(args.begin(), args.begin() + 2);
        }
        if (args.empty()) {
            throw UsageError{"missing command"};
        }
        const std::string command = args[0];
        // The arguments without the command name, so each command sees only its own.
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (command == "faces") {
            if (!rest.empty()) {
                throw UsageError{"faces takes no arguments"};
            }
            return Faces();
        }
        if (command == "bake") {
            return Bake(Arguments::Parse(rest, {"--layout", "--seed"}));
        }
        if (command == "random") {
            return Random(Arguments::Parse(rest, {"--seed", "--min", "--max", "--count"}));
        }
        if (command == "contact-sheet") {
            const Arguments parsed = Arguments::Parse(rest, {"--out"});
            return ContactSheets(parsed.Required("--out"));
        }
        if (command == "daily") {
            return Daily(Arguments::Parse(rest, {"--from", "--to", "--out"}));
        }
        if (command == "previews") {
            return Previews(Arguments::Parse(rest, {"--out", "--chapter", "--size"}));
        }
        if (command == "validate") {
            // --report takes no value, but Arguments expects one after every option, so it is
            // filtered out first and may stand anywhere among the paths. The empty list of known
            // options then refuses any other option.
            std::vector<std::string> paths;
            bool report = false;
            for (const std::string& arg : rest) {
                if (arg == "--report") {
                    report = true;
                } else {
                    paths.push_back(arg);
                }
            }
            return Validate(Arguments::Parse(paths, {}), report);
        }
        if (command == "--help" || command == "help") {
            std::cout << Usage;
            return 0;
        }
        throw UsageError{"unknown command " + command};
    } catch (const UsageError& error) {
        std::cerr << "twinstack-tool: " << error.message << "\n" << Usage;
        return 2;
    }
}
