/*
 * Turns the game's command line into an AppOptions value and holds the matching help text.
 * ParseAppOptions fills in the folder defaults, then walks the arguments once from left to right,
 * passing structured values to small parsers that only report success or failure and leave the
 * message to it. The first bad argument sets AppOptions::error and ends the walk: what came before
 * stays set, what follows is not looked at. A caller therefore has to check error before using the
 * rest.
 */
#include "AppOptions.h"

#include <cmath>
#include <cstdlib>

namespace {

// "WxH" with both sides from 64 to 8192 pixels.
bool ParseWindowSize(const std::string& text, int& w, int& h) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    char* end = nullptr;
    const long width = std::strtol(text.c_str(), &end, 10);
    // The width has to end exactly at the separator: in "1280x720" that is index 4, while
    // "12a0x720" stops at 2 and fails. "x720" gets past here with a width of 0 and falls to the
    // range test below.
    if (end != text.c_str() + x) return false;
    const char* rest = text.c_str() + x + 1;
    const long height = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0') return false;
    // strtol clamps a number too big for long to its limits, so testing the range on the long
    // turns those away too, before the casts to int.
    if (width < 64 || height < 64 || width > 8192 || height > 8192) return false;
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

// A number of seconds: finite, not negative, the whole text.
bool ParseSeconds(const std::string& text, double& seconds) {
    char* end = nullptr;
    const double s = std::strtod(text.c_str(), &end);
    // Empty text needs its own test because strtod stops at the terminator there too and would
    // yield 0. Writing !(s >= 0) instead of s < 0 also rejects NaN, and isfinite rejects "inf" and
    // overflow such as "1e999".
    if (text.empty() || !end || *end != '\0' || !(s >= 0) || !std::isfinite(s)) return false;
    seconds = s;
    return true;
}

// "X,Y@T": a window point (0 to 8192 each) and a time.
bool ParseClick(const std::string& text, AppClick& click) {
    const auto comma = text.find(',');
    const auto at = text.find('@');
    if (comma == std::string::npos || at == std::string::npos || at < comma) return false;
    auto coordinate = [](const std::string& part, int& out) {
        char* end = nullptr;
        const long v = std::strtol(part.c_str(), &end, 10);
        if (part.empty() || *end != '\0' || v < 0 || v > 8192) return false;
        out = static_cast<int>(v);
        return true;
    };
    return coordinate(text.substr(0, comma), click.x) && coordinate(text.substr(comma + 1, at - comma - 1), click.y) &&
           ParseSeconds(text.substr(at + 1), click.seconds);
}

// "T:FILE" with a non-empty file.
bool ParsePicture(const std::string& text, AppPicture& picture) {
    const auto colon = text.find(':');
    // Splits at the first colon, so the file name may hold more of them; "3:" fails.
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    picture.file = text.substr(colon + 1);
    return ParseSeconds(text.substr(0, colon), picture.seconds);
}

}  // namespace

// args must not include the program name, which would be reported as an unknown option. When an
// option is repeated the last value wins, except for --click and --picture, which add up.
AppOptions ParseAppOptions(const std::vector<std::string>& args) {
    AppOptions o;
    if (const char* home = std::getenv("HOME")) o.dataFolder = std::string(home) + "/.local/share/squad-game";
    else o.dataFolder = "data";
    o.assetsFolder = "assets";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value";
                return false;
            }
            // Moving the loop's own i past the value keeps it from being read as an option next.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--sandbox-store") o.sandboxStore = true;
        else if (a == "--data") { if (!value(o.dataFolder)) break; }
        else if (a == "--assets") { if (!value(o.assetsFolder)) break; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) break; }
        else if (a == "--window") {
            if (!value(v)) break;
            if (!ParseWindowSize(v, o.windowWidth, o.windowHeight)) {
                o.error = "--window takes WIDTHxHEIGHT in pixels (64 to 8192 each), got '" + v + "'";
                break;
            }
        } else if (a == "--seconds") {
            if (!value(v)) break;
            double s = 0;
            if (!ParseSeconds(v, s)) {
                o.error = "--seconds takes a number of seconds, got '" + v + "'";
                break;
            }
            o.seconds = s;
        } else if (a == "--click") {
            if (!value(v)) break;
            AppClick click;
            if (!ParseClick(v, click)) {
                o.error = "--click takes X,Y@SECONDS (a window point and a game time), got '" + v + "'";
                break;
            }
            o.clicks.push_back(click);
        } else if (a == "--picture") {
            if (!value(v)) break;
            AppPicture picture;
            if (!ParsePicture(v, picture)) {
                o.error = "--picture takes SECONDS:FILE, got '" + v + "'";
                break;
            }
            o.pictures.push_back(picture);
        } else {
            o.error = "unknown option '" + a + "'";
            break;
        }
    }
    return o;
}

// The text is separate from the option chain in ParseAppOptions and from kDefaultHeadlessSeconds,
// whose 5 is written out here, so a change there has to be made here as well.
std::string AppUsage() {
    return "usage: squad_game [options]\n"
           "  --data DIR         persistent data folder (save file, preferences, device id)\n"
           "  --assets DIR       configuration assets folder (sprites/ and sounds/ inside)\n"
           "  --headless         run without a window even when a display exists\n"
           "  --autoplay         a built-in player presses Play and fights the levels one after\n"
           "                     the other, logging each battle's milestones\n"
           "  --sandbox-store    the store's sandbox: purchases are approved without payment\n"
           "                     (otherwise this build has no store and answers 'store unavailable')\n"
           "  --seconds N        quit after N seconds of game time (headless default 5;\n"
           "                     with a window: until it is closed)\n"
           "  --window WxH       window size in pixels (default: portrait 9:16 fitted to the display)\n"
           "  --screenshot FILE  write a picture of the window at the end (PNG; .bmp gives BMP);\n"
           "                     frames then step exactly 1/60 s so the picture is reproducible\n"
           "  --click X,Y@T      a left click at window point X,Y (origin top left) at T seconds\n"
           "                     of game time; may be given many times\n"
           "  --picture T:FILE   a picture of the window at T seconds of game time (as\n"
           "                     --screenshot); may be given many times\n"
           "  --help             this text\n"
           "A window opens when DISPLAY or WAYLAND_DISPLAY is set and SDL can start its video;\n"
           "otherwise the game runs headless.\n";
}
