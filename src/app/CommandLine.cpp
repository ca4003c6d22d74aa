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

}  // namespace

const char* Usage() {
    return "usage: twinstack [options]\n"
           "  --headless             draw into memory, without a window\n"
           "  --scene NAME           the scene to start: uitest (the default) or uidemo\n"
           "  --frames N             run N frames, then quit\n"
           "  --screenshot FILE      with --frames: write the last frame as PNG\n"
           "  --device NAME          desktop, phone, tablet or lowend\n"
           "  --orientation NAME     portrait or landscape\n"
           "  --screenshots DIR      write the uidemo scene in portrait and landscape, with\n"
           "                         each dialog open, as PNG files into DIR, then quit\n"
           "  --data-dir DIR         keep this run's files in DIR\n"
           "  --content DIR          load the game's content from DIR\n"
           "  --seed N               make random choices reproducible\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool sceneGiven = false;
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
        } else if (arg == "--orientation") {
            line.orientation = value();
            if (line.orientation != "portrait" && line.orientation != "landscape") {
                throw std::invalid_argument("--orientation is portrait or landscape, not \"" +
                                            line.orientation + "\"");
            }
        } else if (arg == "--screenshots") {
            line.screenshots = value();
        } else if (arg == "--data-dir") {
            line.dataDirectory = value();
        } else if (arg == "--content") {
            line.contentRoot = value();
        } else if (arg == "--seed") {
            line.seed = Number<uint32_t>(arg, value());
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    if (!line.screenshot.empty() && !line.frames) {
        throw std::invalid_argument("--screenshot needs --frames");
    }
    if (!line.screenshots.empty()) {
        if (sceneGiven && line.scene != "uidemo") {
            throw std::invalid_argument("--screenshots writes the uidemo scene only");
        }
        if (line.frames) {
            throw std::invalid_argument("--screenshots runs its own frames: no --frames");
        }
        line.scene = "uidemo";
    }
    return line;
}

}  // namespace App
