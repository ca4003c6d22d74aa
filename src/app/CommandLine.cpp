// SPDX-License-Identifier: MIT
#include "app/CommandLine.hpp"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "TwinstackVersion.hpp"
#include "app/MenuScene.hpp"
#include "app/UiDemoScene.hpp"
#include "common/Constants.hpp"
#include "platform/device/Device.hpp"
#include "progress/Enumerations.hpp"

namespace App {
namespace {

// Changes A to Z only and does so without the locale, so the result is the same on every system.
// Other bytes, those of UTF-8 letters included, pass through as they are.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// The word in `last` replaces the comma before the final name: two names give "a and b", three
// give "a, b and c". The test for the first name comes before the test for the last, so a single
// name stands alone, without a separator. An empty list gives an empty text.
std::string Joined(const std::vector<std::string>& names, const char* last) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        text += i == 0 ? "" : i + 1 == names.size() ? std::string(" ") + last + " " : ", ";
        text += names[i];
    }
    return text;
}

// A whole number in [least, most]; anything else says the range.
template <class T>
T Number(const std::string& option, const std::string& text, T least, T most) {
    // Parsed as 64 bits whatever T is, so the limits of int and uint32_t both fit and nothing
    // wraps before the range check. With `--seed -1` the value really is -1, falls below the least
    // 0 and is refused, where an unsigned parse could not tell the range it missed.
    int64_t value = 0;
    const char* end = text.data() + text.size();
    // std::from_chars skips no leading spaces and stops at the first character that is no digit.
    // An empty text or a number beyond 64 bits comes back in `error`; "12x" parses as 12 but
    // leaves `ptr` before `end`, so it is refused too.
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || value < static_cast<int64_t>(least) ||
        value > static_cast<int64_t>(most)) {
        throw std::invalid_argument(option + " " + (text.empty() ? "\"\"" : text) + ": must be " +
                                    std::to_string(least) + " \u2026 " + std::to_string(most));
    }
    return static_cast<T>(value);
}

// One of the names, matched without regard to case; the name as it is spelt in the list.
std::string Name(const std::string& option, const std::string& text,
                 const std::vector<std::string>& names, const char* what) {
    // Returning the list's spelling rather than the user's lets later code compare exactly:
    // `--scene game` becomes "Game", which the checks in ParseCommandLine test for with a plain
    // comparison.
    for (const std::string& name : names) {
        if (Lower(name) == Lower(text)) {
            return name;
        }
    }
    // The plural is made by adding an "s" to `what`, so callers pass a singular noun that takes
    // one, such as "scene" or "ads answer".
    throw std::invalid_argument(option + " " + (text.empty() ? "\"\"" : text) + ": no " + what +
                                " of that name; the " + what + "s are " + Joined(names, "and"));
}

// A file or folder name, which may not be empty.
std::string PathValue(const std::string& option, const std::string& text, const char* what) {
    // ParseCommandLine reads an empty path as "option not given" in its checks, so an empty value
    // let through here would silently count as no option at all. Whether the file or folder exists
    // is not looked at.
    if (text.empty()) {
        throw std::invalid_argument(option + " needs " + what + ", not an empty name");
    }
    return text;
}

// The accepted values of `--scene`, in the order the error message lists them. ParseCommandLine
// compares the chosen name with the literals "Game", "Tutorial" and "uidemo", so a change of
// spelling in these constants has to be matched there.
std::vector<std::string> SceneNames() {
    return {SplashSceneName,
            Tessaro::Constants::Scenes::Menu,
            Tessaro::Constants::Scenes::Game,
            Tessaro::Constants::Scenes::Tutorial,
            "uitest",
            UiDemoScene,
            UiDemoOtherScene};
}

// Takes the names from the device layer's own list, so a profile added there is accepted by
// `--device` without a change to this function. The list has to be separated by a comma and one
// space.
std::vector<std::string> DeviceNames() {
    std::vector<std::string> names;
    const std::string list = Platform::Device::ProfileNames();
    // For "phone, tablet" the comma is found at 5, "phone" is taken and `at` moves to 7, past the
    // comma and the space. The next search finds none, so the rest is taken and `at` is set to the
    // size, which ends the loop. An empty list gives no names.
    for (size_t at = 0; at < list.size();) {
        const size_t comma = list.find(", ", at);
        names.push_back(
            list.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        at = comma == std::string::npos ? list.size() : comma + 2;
    }
    return names;
}

// Counts up from 0 and stops at the first value that is not defined, so the tilesets must be
// numbered without a gap: a value after a gap would not be offered.
std::vector<std::string> TilesetNames() {
    std::vector<std::string> names;
    for (int32_t value = 0; Tessaro::IsDefined(static_cast<Tessaro::Tileset>(value)); ++value) {
        names.push_back(Tessaro::ToString(static_cast<Tessaro::Tileset>(value)));
    }
    return names;
}

// "C:L": a chapter index (-1 the classic collection) and a level index.
CommandLine::LevelChoice LevelChoiceOf(const std::string& text) {
    // Splits at the first colon: "-1:0" gives chapter -1 and level 0. A second colon stays in the
    // level part, where Number refuses it.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        throw std::invalid_argument("--level " + text +
                                    ": must be CHAPTER:LEVEL, both counted from 0 (e.g. 0:0; "
                                    "-1:0 the classic collection)");
    }
    CommandLine::LevelChoice choice;
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    // Only the range is checked here, not whether such a chapter or level exists. The longer
    // option names passed to Number make its message say which of the two halves was wrong.
    choice.chapter = Number<int32_t>("--level chapter", text.substr(0, colon), -1, most);
    choice.level = Number<int32_t>("--level level", text.substr(colon + 1), 0, most);
    return choice;
}

// "WxH": a window's width and height in pixels, each from 1 to 16384.
CommandLine::WindowSize WindowSizeOf(const std::string& text) {
    // One message for every way the text can be wrong. Number's own exceptions are caught below
    // and replaced by it, so the user sees the whole expected form rather than a complaint about
    // one half.
    const auto bad = [&] {
        return std::invalid_argument(
            "--window is WIDTHxHEIGHT in pixels, each 1 to 16384 (e.g. 800x450), not \"" + text +
            "\"");
    };
    // Only a lower-case x separates the sides. "800x450" splits at 3 into 800 and 450; "800x"
    // leaves an empty height, which Number refuses.
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        throw bad();
    }
    constexpr int Largest = 16384;
    CommandLine::WindowSize size;
    try {
        size.width = Number<int>("--window", text.substr(0, x), 1, Largest);
        size.height = Number<int>("--window", text.substr(x + 1), 1, Largest);
    } catch (const std::invalid_argument&) {
        throw bad();
    }
    return size;
}

// "YYYY-MM-DD", a real calendar day.
std::chrono::year_month_day DateOf(const std::string& text) {
    const auto bad = [&] {
        return std::invalid_argument("--daily " + text + ": must be a date YYYY-MM-DD");
    };
    // The fixed length and the two hyphens are checked first so that the substr calls below cut
    // out exactly the year, month and day. Leading zeros are therefore required: "2024-1-5" has 8
    // characters and is refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        throw bad();
    }
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    try {
        year = Number<int>("--daily", text.substr(0, 4), 0, 9999);
        month = Number<unsigned>("--daily", text.substr(5, 2), 1, 12);
        day = Number<unsigned>("--daily", text.substr(8, 2), 1, 31);
    } catch (const std::invalid_argument&) {
        throw bad();
    }
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    // The ranges above look at each field alone, so 2023-02-29 gets this far, with month 2 and day
    // 29 both allowed. ok() knows the length of each month and the leap years, and refuses it
    // since 2023 is not one.
    if (!date.ok()) {
        throw std::invalid_argument("--daily " + text + ": that day is not in the calendar");
    }
    return date;
}

// The options as --help and the man page list them: the player's first, then those for
// testing and development.
struct OptionHelp {
    // Written with its leading dashes, as the user types it.
    const char* name;
    const char* argument;  // nullptr: a switch
    // One run of plain text without line breaks. Wrapped breaks it at its spaces for `--help`,
    // while the man page leaves the filling of lines to roff.
    const char* help;
};

// This table feeds only Usage and ManPage; ParseCommandLine recognises the options in its own
// chain of comparisons. A new option needs an entry in both places, and a changed default or list
// of names has to be changed in the help text by hand. The entries are printed in this order.
constexpr OptionHelp PlayerOptions[] = {
    {"--level", "C:L",
     "play level L of chapter C, both counted from 0 (-1 the classic collection)"},
    {"--daily", "YYYY-MM-DD", "play that day's daily challenge"},
    {"--layout", "FILE", "play the level layout in FILE"},
    {"--tileset", "NAME",
     "show this tileset: Default, Farm, Flower, Modern, Poker or Letters (default: the "
     "player's setting)"},
    {"--orientation", "NAME", "portrait or landscape (default: the window's own)"},
    {"--renderer", "NAME",
     "draw the window with this SDL renderer (software, opengl, opengles2...); auto (the "
     "default): OpenGL on a hardware driver, else software"},
    {"--data-dir", "DIR",
     "keep the progress, settings, saved level and log in DIR (default: "
     "$XDG_DATA_HOME/twinstack, else ~/.local/share/twinstack)"},
    {"--content", "DIR",
     "load the game's content from DIR (default: the content installed with the game, "
     "../share/twinstack from the program's folder)"},
    {"--no-analytics", nullptr, "keep no event log in this run"},
    {"--offline", nullptr, "the game reads the network as unreachable (no rewarded videos)"},
    {"--quiet", nullptr, "print only errors to the console (the log file keeps every line)"},
    {"--help", nullptr, "print this list and quit"},
    {"--version", nullptr, "print the game's version and quit"},
};

// The split from the player's options decides only the heading an option is listed under; the
// parser treats both groups alike.
constexpr OptionHelp TestingOptions[] = {
    {"--headless", nullptr, "draw into memory, without a window"},
    {"--device", "NAME", "the screen of a device: desktop (the default), phone, tablet or lowend"},
    {"--window", "WxH",
     "the window (headless: the frame) at W x H pixels, turned to --orientation when given; a "
     "--device keeps its DPI, insets and class (default: the device's own size, scaled to fit "
     "the monitor)"},
    {"--scene", "NAME",
     "the scene to start: Splash (the default), Menu, Game, Tutorial, uitest or uidemo"},
    {"--frames", "N", "run N frames, then quit"},
    {"--screenshot", "FILE", "with --frames: write the last frame as PNG"},
    {"--screenshots", "DIR",
     "write the uidemo scene in portrait and landscape, with each dialog open, as PNG files "
     "into DIR, then quit"},
    {"--seed", "N",
     "make random choices reproducible, the deal too (default: a new deal every time)"},
    {"--autoplay", nullptr,
     "with a level (or the Tutorial scene): a bot plays it to the end and prints \"won C:L "
     "moves=N time=SECONDS\"; headless, the run then quits"},
    {"--games", "N",
     "with --autoplay: N games in a row in this one process (default 1), each on the next "
     "level (a daily: the next day; a layout: the same again) and with the seed after the last "
     "one's; a line per game, then a summary"},
    {"--game-screenshots", "DIR",
     "with a level: write a fresh board, a selected tile, a hint, a match in flight, the pair "
     "in the stash, the pause dialog and the win screen as PNG files into DIR, in portrait and "
     "landscape (or --orientation), with the Default and the Farm tiles (or --tileset), then "
     "quit; the deal follows --seed (1 unless given)"},
    {"--script", "FILE",
     "run the commands of FILE (wait, press, tap, drag, wheel, pinch, key, autoplay, "
     "background, foreground, expect-scene, expect-screen, expect-texts-fit, expect-onscreen, "
     "expect-zoom, wait-scene, wait-screen, wait-playing, screenshot, print, resize), print "
     "\"script ok\" and quit"},
    {"--memory-report", nullptr,
     "when the run ends, list what it holds in memory (textures, buffers, fonts, caches, "
     "pools) and the total"},
    {"--ads", "none|fail", "the rewarded videos find no fill, or fail to load"},
    {"--consent", "required|not-required",
     "whether this run asks for advertising consent (default: the project profile's answer)"},
    {"--startup-report", nullptr,
     "print when the first scene was shown and when the main menu took taps, or with a "
     "level, when its whole board was first drawn (steady-clock nanoseconds), then quit"},
};

// The left column of `--help`, such as "--level C:L". The man page builds its own form, since
// there the name and the argument are set in different fonts.
std::string Signature(const OptionHelp& option) {
    return std::string(option.name) + (option.argument ? std::string(" ") + option.argument : "");
}

// The help of one option, its words wrapped into lines of at most `width` characters.
std::vector<std::string> Wrapped(std::string_view text, size_t width) {
    // Starts with one empty line so that lines.back() is valid from the first word on. An empty
    // help text still gives one line, so AppendOptions prints the option's name in any case.
    std::vector<std::string> lines{""};
    while (!text.empty()) {
        const size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // The 1 is the space that would join the word to the line. At a width of 71, a line of 68
        // characters takes a word of 2 (71) but not one of 3 (72). A line without words accepts
        // any word, so one longer than the width stands on its own line and overruns it instead of
        // being cut.
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) {
            lines.emplace_back();
        }
        lines.back() += (lines.back().empty() ? "" : " ") + std::string(word);
        // Without a further space this was the last word, and the empty view ends the loop.
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    }
    return lines;
}

void AppendOptions(std::string& text, const OptionHelp* begin, const OptionHelp* end) {
    // The help starts after 25 characters and lines end by 96, which leaves 71 for the text passed
    // to Wrapped.
    constexpr size_t Column = 25;
    constexpr size_t Width = 96;
    for (const OptionHelp* option = begin; option != end; ++option) {
        std::string first = "  " + Signature(*option);
        // The signature needs at least one space before the help. "  --daily YYYY-MM-DD" has 20
        // characters and shares its line with the help; "  --consent required|not-required" has
        // 33, so it gets a line of its own. Clearing `first` then makes the resize below yield 25
        // blanks, and the help starts in the same column either way.
        if (first.size() + 1 > Column) {
            text += first + "\n";
            first.clear();
        }
        first.resize(Column, ' ');
        // True for the first help line only, the one that carries the signature; the others are
        // indented by the same width.
        bool head = true;
        for (const std::string& line : Wrapped(option->help, Width - Column)) {
            text += (head ? first : std::string(Column, ' ')) + line + "\n";
            head = false;
        }
    }
}

// Text for a roff line: backslashes written as escapes, hyphens as minus signs (options are
// typed with them), and a line that would start with a control character kept as text.
std::string Roff(std::string_view text) {
    // Expects a single line of text, since only its very start is guarded against control
    // characters. "--data-dir" becomes "\-\-data\-dir".
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    // roff reads a line that begins with a period or an apostrophe as a request and would drop it
    // from the page. The escape put in front prints nothing and has no width, but keeps the
    // character from being first.
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

// `.TP` takes the line after it as the tag and the next as the indented paragraph, so the name
// with its argument and the help must each stay on one line, in this order. Each font change is
// closed with \fR, so bold or italics do not run on into the help.
void AppendManOptions(std::string& text, const OptionHelp* begin, const OptionHelp* end) {
    for (const OptionHelp* option = begin; option != end; ++option) {
        text += ".TP\n\\fB" + Roff(option->name) + "\\fR";
        if (option->argument != nullptr) {
            text += " \\fI" + Roff(option->argument) + "\\fR";
        }
        text += "\n" + Roff(option->help) + "\n";
    }
}

}  // namespace

// Builds the text and prints nothing. The opening paragraph has its line breaks written by hand;
// just the options go through the wrapping of AppendOptions.
std::string Usage() {
    std::string text =
        "usage: twinstack [OPTION...]\n"
        "Twinstack, Mahjong solitaire: clear the board by taking pairs of free, matching "
        "tiles.\n"
        "With no option the game opens on its splash, then the main menu. An option's value\n"
        "follows it or is joined to it with '=' (--level 2:5, --level=2:5).\n\n"
        "Options:\n";
    AppendOptions(text, std::begin(PlayerOptions), std::end(PlayerOptions));
    text += "\nOptions for testing and development:\n";
    AppendOptions(text, std::begin(TestingOptions), std::end(TestingOptions));
    return text;
}

// Builds the page from the same two tables as Usage, so the lists of options cannot drift apart.
// The fixed text here is already roff and does not pass through Roff: a hyphen, backslash or
// leading period added to it must be escaped by hand.
std::string ManPage() {
    std::string text = ".TH TWINSTACK 6 \"\" \"twinstack " +
                       std::string(Tessaro::Release::Version) + "\" \"Games\"\n";
    text +=
        ".SH NAME\n"
        "twinstack \\- Mahjong solitaire of stacked tile pairs\n"
        ".SH SYNOPSIS\n"
        ".B twinstack\n"
        "[\\fIOPTION\\fR...]\n"
        ".SH DESCRIPTION\n"
        "Twinstack is a Mahjong\\-solitaire game: clear a board of stacked tiles by picking "
        "pairs of free, matching tiles. A tile is free when no tile lies on it and it is open "
        "on its left or its right side. Every board is dealt so that it can be cleared.\n"
        ".PP\n"
        "With no option the game opens on its splash, then the main menu. The mouse is the "
        "finger; Escape is the back key. An option's value follows it or is joined to it with "
        "\\(aq=\\(aq.\n"
        ".SH OPTIONS\n";
    AppendManOptions(text, std::begin(PlayerOptions), std::end(PlayerOptions));
    text += ".SH \"OPTIONS FOR TESTING AND DEVELOPMENT\"\n";
    AppendManOptions(text, std::begin(TestingOptions), std::end(TestingOptions));
    text +=
        ".SH FILES\n"
        ".TP\n"
        ".I $XDG_DATA_HOME/twinstack\n"
        "The data folder (\\fI~/.local/share/twinstack\\fR when \\fBXDG_DATA_HOME\\fR is not "
        "set): the progress (\\fIPlayerData.json\\fR), the settings (\\fIPreferences.json\\fR), "
        "the level left unfinished (\\fISaveFile.json\\fR), the log (\\fItwinstack.log\\fR) and "
        "the local event log (\\fIanalytics.jsonl\\fR).\n"
        ".TP\n"
        ".I share/twinstack\n"
        "The game's content, in the folder \\fI../share/twinstack\\fR beside the folder of the "
        "program.\n"
        ".SH ENVIRONMENT\n"
        ".TP\n"
        ".B LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
        "The language of the first start, when the game has it; the settings change it later.\n"
        ".SH \"EXIT STATUS\"\n"
        "0 when the game ends normally, 1 when it cannot start or a run it was asked for fails, "
        "2 for a command line it cannot use.\n";
    return text;
}

// Works in two passes: the loop reads each argument and checks its value alone, then the checks
// after it look at the combinations, so the order of options on the command line does not matter
// to them. The first problem found throws std::invalid_argument with a text for the user. `args`
// must not hold the program's name, which would be refused as an unexpected argument. An option
// given twice keeps its last value, and `--help` does not stop the parsing: a bad option after it
// still throws.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    // Remembers that the user named a scene, which the value of `line.scene` alone cannot tell
    // from a default. An explicit choice that conflicts with a level is an error; a default is
    // simply replaced.
    bool sceneGiven = false;
    bool gamesGiven = false;
    constexpr int intMost = std::numeric_limits<int>::max();
    for (size_t i = 0; i < args.size(); ++i) {
        // "--opt=value" is "--opt value".
        std::string arg = args[i];
        // Optional rather than empty, so that "--frames=" counts as a value given, though an empty
        // one, and does not reach for the next argument.
        std::optional<std::string> joined;
        if (arg.starts_with("--")) {
            // Splits at the first equals sign only: "--data-dir=/tmp/a=b" gives the option
            // "--data-dir" and the value "/tmp/a=b". After the erase, `arg` is the bare name that
            // the comparisons and the error messages use.
            if (const size_t equals = arg.find('='); equals != std::string::npos) {
                joined = arg.substr(equals + 1);
                arg.erase(equals);
            }
        }
        // Set when a branch asks for its value. The check at the end of the turn uses it to catch
        // a switch that was joined to one.
        bool valueTaken = false;
        // Moves `i` on when the value is the next argument, so a branch must call it just once.
        // The next argument is taken as it stands, even if it starts with a dash: this is what
        // makes `--level -1:0` work, and it also means `--screenshot --quiet` names a file
        // "--quiet".
        auto value = [&]() -> std::string {
            valueTaken = true;
            if (joined) {
                return *joined;
            }
            if (i + 1 >= args.size()) {
                throw std::invalid_argument(arg + " needs a value");
            }
            return args[++i];
        };
        if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--quiet") {
            line.quiet = true;
        } else if (arg == "--scene") {
            line.scene = Name(arg, value(), SceneNames(), "scene");
            sceneGiven = true;
        } else if (arg == "--frames") {
            line.frames = Number<int>(arg, value(), 0, intMost);
        } else if (arg == "--screenshot") {
            line.screenshot = PathValue(arg, value(), "a file");
        } else if (arg == "--device") {
            line.device = Name(arg, value(), DeviceNames(), "device");
        } else if (arg == "--renderer") {
            // SDL's renderer names are lower case; which of them this machine has is known
            // only once SDL runs.
            line.renderer = Lower(value());
        } else if (arg == "--orientation") {
            line.orientation = Name(arg, value(), {"portrait", "landscape"}, "orientation");
        } else if (arg == "--window") {
            line.window = WindowSizeOf(value());
        } else if (arg == "--screenshots") {
            line.screenshots = PathValue(arg, value(), "a folder");
        } else if (arg == "--data-dir") {
            line.dataDirectory = PathValue(arg, value(), "a folder");
        } else if (arg == "--content") {
            line.contentRoot = PathValue(arg, value(), "a folder");
        } else if (arg == "--seed") {
            line.seed = Number<uint32_t>(arg, value(), 0, std::numeric_limits<uint32_t>::max());
        } else if (arg == "--level") {
            line.level = LevelChoiceOf(value());
        } else if (arg == "--layout") {
            line.layoutFile = PathValue(arg, value(), "a file");
        } else if (arg == "--daily") {
            line.daily = DateOf(value());
        } else if (arg == "--game-screenshots") {
            line.gameScreenshots = PathValue(arg, value(), "a folder");
        } else if (arg == "--tileset") {
            line.tileset = Name(arg, value(), TilesetNames(), "tileset");
        } else if (arg == "--autoplay") {
            line.autoplay = true;
        } else if (arg == "--memory-report") {
            line.memoryReport = true;
        } else if (arg == "--games") {
            line.games = Number<int>(arg, value(), 1, intMost);
            gamesGiven = true;
        } else if (arg == "--script") {
            line.script = PathValue(arg, value(), "a file");
        } else if (arg == "--no-analytics") {
            line.noAnalytics = true;
        } else if (arg == "--ads") {
            line.ads = Name(arg, value(), {"none", "fail"}, "ads answer");
        } else if (arg == "--offline") {
            line.offline = true;
        } else if (arg == "--consent") {
            // Name has already refused anything but the two answers and returns the list's
            // spelling, so the exact comparison holds for "REQUIRED" too, and false can only mean
            // "not-required".
            line.consentRequired =
                Name(arg, value(), {"required", "not-required"}, "consent answer") == "required";
        } else if (arg == "--startup-report") {
            line.startupReport = true;
        } else if (arg.starts_with("-")) {
            // Reached by whatever no branch above has matched, so a new option's branch has to
            // stand before this one.
            throw std::invalid_argument("unknown option " + arg);
        } else {
            throw std::invalid_argument("unexpected argument \"" + arg +
                                        "\" (every value follows its option)");
        }
        // With "--quiet=yes" the branch for the switch never calls value(), so `joined` holds
        // "yes" unread and the argument is refused instead of being ignored.
        if (joined && !valueTaken) {
            throw std::invalid_argument(arg + " takes no value, not \"" + *joined + "\"");
        }
    }
    // Counts which kinds of level choice were made, not how often: `--level` given twice counts as
    // 1 and the later one is used, while `--level` with `--daily` gives 2 and is refused.
    const int levels =
        (line.level ? 1 : 0) + (line.layoutFile.empty() ? 0 : 1) + (line.daily ? 1 : 0);
    if (levels > 1) {
        throw std::invalid_argument("--level, --layout and --daily choose the same thing: one");
    }
    // A level implies the Game scene, so `--scene` may be left out or must agree. This has to come
    // before the checks for `--game-screenshots` and `--autoplay`, which read `line.scene`: with
    // `--level 0:0` alone they pass only because the scene is set here.
    if (levels == 1) {
        if (sceneGiven && line.scene != "Game") {
            throw std::invalid_argument("a level is played in the Game scene, not \"" + line.scene +
                                        "\"");
        }
        line.scene = "Game";
    }
    // Sets the scene itself, like a level does, and therefore refuses a level or another named
    // scene first. From here on `line.scene` is "uidemo", so an added `--autoplay` is turned away
    // by its own scene check below.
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
    // The tutorial is the one scene besides Game that the bot can play, and it needs no level
    // option.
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
    // Tests whether the option was given and not its value: `--games 1` equals the documented
    // default, yet without `--autoplay` it is still refused.
    if (gamesGiven && !line.autoplay) {
        throw std::invalid_argument("--games is for --autoplay: the bot plays the games");
    }
    // The picture is the last frame of a counted run, so without a number of frames there is no
    // moment at which to write it.
    if (!line.screenshot.empty() && !line.frames) {
        throw std::invalid_argument("--screenshot needs --frames");
    }
    return line;
}

}  // namespace App
