#pragma once
// Command-line options of the game executable.
#include <optional>
#include <string>
#include <vector>

// A left click at a window point (origin top left) at a game time.
struct AppClick {
    double seconds = 0;
    int x = 0;
    int y = 0;
};

// A picture of the window at a game time.
struct AppPicture {
    double seconds = 0;
    std::string file;
};

struct AppOptions {
    static constexpr double kDefaultHeadlessSeconds = 5;

    std::string dataFolder;    // persistent data (save, preferences, device id)
    std::string assetsFolder;  // configuration assets
    // Seconds of game time to run; unset: until the window closes (headless:
    // kDefaultHeadlessSeconds).
    std::optional<double> seconds;
    bool headless = false;     // forced headless; otherwise a window when a display exists
    int windowWidth = 0;       // 0 x 0: fitted to the display
    int windowHeight = 0;
    std::string screenshot;    // picture of the window written at the end (PNG, or BMP by extension)
    std::vector<AppClick> clicks;      // --click, in the order given
    std::vector<AppPicture> pictures;  // --picture, in the order given
    bool autoplay = false;     // the built-in player plays (AutoplayDriver.h)
    bool sandboxStore = false; // the local store approves purchases (Device::sandboxStore)
    bool help = false;
    std::string error;         // set when the command line is wrong
};

AppOptions ParseAppOptions(const std::vector<std::string>& args);
std::string AppUsage();
