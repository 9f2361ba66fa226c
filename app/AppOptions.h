#pragma once
// Command-line options of the game executable.
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    std::string dataFolder;    // persistent data (save, preferences, device id)
    std::string assetsFolder;  // configuration assets
    double seconds = 5;        // simulated seconds of the headless run
    bool headless = true;
    bool help = false;
    std::string error;         // set when the command line is wrong
};

AppOptions ParseAppOptions(const std::vector<std::string>& args);
std::string AppUsage();
