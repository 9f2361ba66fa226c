#pragma once
// Device facts and the wall clock, one instance per Engine.
//
// The device id is created once per data folder (a random 32-hex-digit text
// in the file "device_id") and never changes for that folder, since it keys
// the save file. It is never empty and never logged.
//
// The wall clock gives local and UTC now to the second. Tests freeze it
// (`SetNow`) and move it (`Advance`); the zone offset is settable so local
// calendar rules can be tested.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/DateTime.h"

namespace engine {

enum class Reachability { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

class WallClock {
public:
    DateTime NowUtc() const;
    DateTime NowLocal() const;
    // Freeze the clock at a UTC instant; local = UTC + offset.
    void SetNow(DateTime utc);
    void SetZoneOffsetMinutes(int minutes);
    // Back to the system's own offset (at the instant converted, so DST applies).
    void UseSystemZone();
    int zoneOffsetMinutes() const;
    void Advance(double seconds);  // only while frozen; ignored otherwise
    void UseSystemClock();         // unfreeze; a set zone offset stays
    bool frozen() const { return frozen_.has_value(); }

private:
    std::optional<DateTime> frozen_;
    std::optional<int> offsetMinutes_;  // unset: the system's own offset
};

class Device {
public:
    explicit Device(std::filesystem::path dataFolder);

    // Stable id of this data folder; made and stored on first use, read back
    // on later starts. A damaged (or unreadable, or far too large) id file
    // gets a new id; the old file is kept as "device_id.unreadable" (numbered
    // when taken), since saves kept aside can only be read with the id it
    // holds, and a warning says where. When the new id cannot be stored it
    // still holds for this run (an error line).
    const std::string& UniqueId();

    Reachability reachability() const { return reachability_; }
    void SetReachability(Reachability r) { reachability_ = r; }

    const std::string& appVersion() const { return appVersion_; }
    void SetAppVersion(std::string v) { appVersion_ = std::move(v); }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int w, int h) { screenWidth_ = w; screenHeight_ = h; }

    bool keepScreenAwake() const { return keepAwake_; }
    void SetKeepScreenAwake(bool on) { keepAwake_ = on; }

    // The services' test mode; off unless a setting turns it on.
    bool testMode() const { return testMode_; }
    void SetTestMode(bool on) { testMode_ = on; }

    // The store's sandbox: the local purchase service approves every
    // purchase instead of answering "store unavailable". Off unless a
    // setting (the app's --sandbox-store) turns it on.
    bool sandboxStore() const { return sandboxStore_; }
    void SetSandboxStore(bool on) { sandboxStore_ = on; }

    WallClock& clock() { return clock_; }

private:
    std::filesystem::path folder_;
    std::string id_;
    Reachability reachability_ = Reachability::ViaLocalAreaNetwork;
    std::string appVersion_ = "1.0.0";
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    bool keepAwake_ = false;
    bool testMode_ = false;
    bool sandboxStore_ = false;
    WallClock clock_;
};

}  // namespace engine
