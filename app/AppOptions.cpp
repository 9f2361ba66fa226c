#include "AppOptions.h"

#include <cstdlib>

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
        else if (a == "--data") { if (!value(o.dataFolder)) break; }
        else if (a == "--assets") { if (!value(o.assetsFolder)) break; }
        else if (a == "--seconds") {
            if (!value(v)) break;
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            if (!end || *end != '\0' || s < 0) {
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
           "  --data DIR      persistent data folder (save file, preferences, device id)\n"
           "  --assets DIR    configuration assets folder\n"
           "  --headless      run without a window (the only mode so far)\n"
           "  --seconds N     simulated seconds to run headless (default 5)\n"
           "  --help          this text\n";
}
