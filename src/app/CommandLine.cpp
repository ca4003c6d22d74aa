#include "app/CommandLine.hpp"

#include <charconv>
#include <stdexcept>

namespace App {
namespace {

template <class T>
T Number(const std::string& option, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end) {
        throw std::invalid_argument(option + " needs a number, not \"" + text + "\"");
    }
    return value;
}

// "C:L": a chapter index (-1 the classic collection) and a level index.
CommandLine::LevelChoice LevelChoiceOf(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        throw std::invalid_argument("--level is CHAPTER:LEVEL (e.g. 0:0, -1:0), not \"" + text +
                                    "\"");
    }
    CommandLine::LevelChoice choice;
    choice.chapter = Number<int32_t>("--level", text.substr(0, colon));
    choice.level = Number<int32_t>("--level", text.substr(colon + 1));
    if (choice.chapter < -1 || choice.level < 0) {
        throw std::invalid_argument(
            "--level needs a chapter of -1 or more and a level of 0 or "
            "more, not \"" +
            text + "\"");
    }
    return choice;
}

// "WxH": a window's width and height in pixels, each from 1 to 16384.
CommandLine::WindowSize WindowSizeOf(const std::string& text) {
    const auto bad = [&] {
        return std::invalid_argument(
            "--window is WIDTHxHEIGHT in pixels, each 1 to 16384 (e.g. 800x450), not \"" + text +
            "\"");
    };
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        throw bad();
    }
    CommandLine::WindowSize size;
    try {
        size.width = Number<int>("--window", text.substr(0, x));
        size.height = Number<int>("--window", text.substr(x + 1));
    } catch (const std::invalid_argument&) {
        throw bad();
    }
    constexpr int Largest = 16384;
    if (size.width < 1 || size.height < 1 || size.width > Largest || size.height > Largest) {
        throw bad();
    }
    return size;
}

// "YYYY-MM-DD", a real calendar day.
std::chrono::year_month_day DateOf(const std::string& text) {
    const auto bad = [&] {
        return std::invalid_argument("--daily is a date YYYY-MM-DD, not \"" + text + "\"");
    };
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        throw bad();
    }
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    try {
        year = Number<int>("--daily", text.substr(0, 4));
        month = Number<unsigned>("--daily", text.substr(5, 2));
        day = Number<unsigned>("--daily", text.substr(8, 2));
    } catch (const std::invalid_argument&) {
        throw bad();
    }
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    if (!date.ok()) {
        throw bad();
    }
    return date;
}

}  // namespace

const char* Usage() {
    return "usage: twinstack [options]\n"
           "With no option the game opens on its splash, then the main menu.\n"
           "  --headless             draw into memory, without a window\n"
           "  --scene NAME           the scene to start: Splash (the default), Menu, Game,\n"
           "                         Tutorial, uitest or uidemo\n"
           "  --frames N             run N frames, then quit\n"
           "  --screenshot FILE      with --frames: write the last frame as PNG\n"
           "  --device NAME          the screen of a device: desktop (the default), phone,\n"
           "                         tablet or lowend\n"
           "  --renderer NAME        draw the window with this SDL renderer (software,\n"
           "                         opengl, opengles2...); auto (the default): OpenGL on a\n"
           "                         hardware driver, else software\n"
           "  --orientation NAME     portrait or landscape (default: the window's own)\n"
           "  --window WxH           the window (headless: the frame) at W x H pixels, turned\n"
           "                         to --orientation when given; a --device keeps its DPI,\n"
           "                         insets and class (default: the device's own size,\n"
           "                         scaled to fit the monitor)\n"
           "  --screenshots DIR      write the uidemo scene in portrait and landscape, with\n"
           "                         each dialog open, as PNG files into DIR, then quit\n"
           "  --data-dir DIR         keep the progress, settings, saved level and log in DIR\n"
           "                         (default: $XDG_DATA_HOME/twinstack, else\n"
           "                         ~/.local/share/twinstack)\n"
           "  --content DIR          load the game's content from DIR (default: the content\n"
           "                         folder beside the program, else the source tree's)\n"
           "  --seed N               make random choices reproducible, the deal too (default:\n"
           "                         a new deal every time)\n"
           "  --level C:L            play level L of chapter C, both counted from 0 (-1 the\n"
           "                         classic collection)\n"
           "  --layout FILE          play the level layout in FILE\n"
           "  --daily YYYY-MM-DD     play that day's daily challenge\n"
           "  --autoplay             with a level (or the Tutorial scene): a bot plays it to\n"
           "                         the end and prints \"won C:L moves=N time=SECONDS\";\n"
           "                         headless, the run then quits\n"
           "  --games N              with --autoplay: N games in a row in this one process\n"
           "                         (default 1), each on the next level (a daily: the next\n"
           "                         day; a layout: the same again) and with the seed after\n"
           "                         the last one's; a line per game, then a summary\n"
           "  --memory-report        when the run ends, list what it holds in memory\n"
           "                         (textures, buffers, fonts, caches, pools) and the total\n"
           "  --tileset NAME         show this tileset: Default, Farm, Flower, Modern, Poker\n"
           "                         or Letters (default: the player's setting)\n"
           "  --game-screenshots DIR with a level: write a fresh board, a selected tile, a\n"
           "                         hint, a match in flight, the pair in the stash, the\n"
           "                         pause dialog and the win screen as PNG files into DIR, in\n"
           "                         portrait and landscape (or --orientation), with the\n"
           "                         Default and the Farm tiles (or --tileset), then quit;\n"
           "                         the deal follows --seed (1 unless given)\n"
           "  --script FILE          run the commands of FILE (wait, press, tap, key,\n"
           "                         autoplay, expect-scene, expect-screen, wait-scene,\n"
           "                         wait-screen, screenshot), print \"script ok\" and quit\n"
           "  --no-analytics         keep no event log in this run\n"
           "  --ads none|fail        the rewarded videos find no fill, or fail to load\n"
           "  --offline              the game reads the network as unreachable (no rewarded\n"
           "                         videos)\n"
           "  --consent required|not-required\n"
           "                         whether this run asks for advertising consent (default:\n"
           "                         the project profile's answer)\n"
           "  --startup-report       print when the first scene was shown and when the main\n"
           "                         menu took taps (steady-clock nanoseconds), then quit\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool sceneGiven = false;
    bool gamesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw std::invalid_argument(arg + " needs a value");
            }
            return args[++i];
        };
        if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--scene") {
            line.scene = value();
            sceneGiven = true;
        } else if (arg == "--frames") {
            line.frames = Number<int>(arg, value());
            if (*line.frames < 0) {
                throw std::invalid_argument("--frames must not be negative");
            }
        } else if (arg == "--screenshot") {
            line.screenshot = value();
        } else if (arg == "--device") {
            line.device = value();
        } else if (arg == "--renderer") {
            line.renderer = value();
        } else if (arg == "--orientation") {
            line.orientation = value();
            if (line.orientation != "portrait" && line.orientation != "landscape") {
                throw std::invalid_argument("--orientation is portrait or landscape, not \"" +
                                            line.orientation + "\"");
            }
        } else if (arg == "--window") {
            line.window = WindowSizeOf(value());
        } else if (arg == "--screenshots") {
            line.screenshots = value();
        } else if (arg == "--data-dir") {
            line.dataDirectory = value();
        } else if (arg == "--content") {
            line.contentRoot = value();
        } else if (arg == "--seed") {
            line.seed = Number<uint32_t>(arg, value());
        } else if (arg == "--level") {
            line.level = LevelChoiceOf(value());
        } else if (arg == "--layout") {
            line.layoutFile = value();
        } else if (arg == "--daily") {
            line.daily = DateOf(value());
        } else if (arg == "--game-screenshots") {
            line.gameScreenshots = value();
        } else if (arg == "--tileset") {
            line.tileset = value();
        } else if (arg == "--autoplay") {
            line.autoplay = true;
        } else if (arg == "--memory-report") {
            line.memoryReport = true;
        } else if (arg == "--games") {
            line.games = Number<int>(arg, value());
            if (line.games < 1) {
                throw std::invalid_argument("--games needs 1 or more, not " +
                                            std::to_string(line.games));
            }
            gamesGiven = true;
        } else if (arg == "--script") {
            line.script = value();
        } else if (arg == "--no-analytics") {
            line.noAnalytics = true;
        } else if (arg == "--ads") {
            line.ads = value();
            if (line.ads != "none" && line.ads != "fail") {
                throw std::invalid_argument("--ads takes none or fail, not " + line.ads);
            }
        } else if (arg == "--offline") {
            line.offline = true;
        } else if (arg == "--consent") {
            const std::string answer = value();
            if (answer != "required" && answer != "not-required") {
                throw std::invalid_argument("--consent takes required or not-required, not " +
                                            answer);
            }
            line.consentRequired = answer == "required";
        } else if (arg == "--startup-report") {
            line.startupReport = true;
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    const int levels =
        (line.level ? 1 : 0) + (line.layoutFile.empty() ? 0 : 1) + (line.daily ? 1 : 0);
    if (levels > 1) {
        throw std::invalid_argument("--level, --layout and --daily choose the same thing: one");
    }
    if (levels == 1) {
        if (sceneGiven && line.scene != "Game") {
            throw std::invalid_argument("a level is played in the Game scene, not \"" + line.scene +
                                        "\"");
        }
        line.scene = "Game";
    }
    if (!line.screenshots.empty()) {
        if ((sceneGiven && line.scene != "uidemo") || levels > 0) {
            throw std::invalid_argument("--screenshots writes the uidemo scene only");
        }
        if (line.frames) {
            throw std::invalid_argument("--screenshots runs its own frames: no --frames");
        }
        line.scene = "uidemo";
    }
    if (!line.gameScreenshots.empty()) {
        if (line.scene != "Game") {
            throw std::invalid_argument(
                "--game-screenshots needs a level: --level, --layout or "
                "--daily");
        }
        if (line.frames || line.autoplay || !line.screenshots.empty()) {
            throw std::invalid_argument(
                "--game-screenshots runs its own frames: no --frames, --autoplay or --screenshots");
        }
    }
    if (line.autoplay && line.scene != "Game" && line.scene != "Tutorial") {
        throw std::invalid_argument(
            "--autoplay needs a level (--level, --layout or --daily) or --scene Tutorial");
    }
    if (!line.script.empty() && (line.frames || line.autoplay || !line.screenshots.empty() ||
                                 !line.gameScreenshots.empty())) {
        throw std::invalid_argument(
            "--script runs its own frames: no --frames, --autoplay, --screenshots or "
            "--game-screenshots");
    }
    if (line.startupReport && (!line.script.empty() || line.frames || line.autoplay)) {
        throw std::invalid_argument(
            "--startup-report runs the start-up alone: no --script, --frames or --autoplay");
    }
    if (gamesGiven && !line.autoplay) {
        throw std::invalid_argument("--games is for --autoplay: the bot plays the games");
    }
    if (!line.screenshot.empty() && !line.frames) {
        throw std::invalid_argument("--screenshot needs --frames");
    }
    return line;
}

}  // namespace App
