#include "AppOptions.h"

#include <cstdlib>

namespace {

// "WxH" with both sides from 64 to 8192 pixels.
bool ParseWindowSize(const std::string& text, int& w, int& h) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    char* end = nullptr;
    const long width = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x) return false;
    const char* rest = text.c_str() + x + 1;
    const long height = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0') return false;
    if (width < 64 || height < 64 || width > 8192 || height > 8192) return false;
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

}  // namespace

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
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            if (v.empty() || !end || *end != '\0' || !(s >= 0)) {
                o.error = "--seconds takes a number of seconds, got '" + v + "'";
                break;
            }
            o.seconds = s;
        } else {
            o.error = "unknown option '" + a + "'";
            break;
        }
    }
    return o;
}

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
           "  --help             this text\n"
           "A window opens when DISPLAY or WAYLAND_DISPLAY is set and SDL can start its video;\n"
           "otherwise the game runs headless.\n";
}
