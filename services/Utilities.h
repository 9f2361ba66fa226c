#pragma once
// The internet test of the leaderboard access.
class Utilities {
public:
    Utilities() = delete;
    // True when the device reaches the internet through a local network or
    // the carrier's data network. Needs a current engine.
    static bool IsInternetAvailable();
};
