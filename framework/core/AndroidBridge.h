#pragma once
// The part of the Android runtime the game reaches from C++: the current
// activity's package manager, asked whether another application can be
// launched (`Brelvo::Utility::IsAppInstalled`).
//
// One bridge per running engine (an engine extension made on first use).
// Until a platform backend installs a real package manager (`Set`), the
// bridge answers from a simulation that holds the installed package ids and
// can be told to fail, so the game's rules can be tested without a device.
// Main thread only; needs a current Engine.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace Brelvo {

// The package manager of the current activity.
class IPackageManager {
public:
    virtual ~IPackageManager() = default;
    // Whether the package has a launch intent. A failed lookup throws
    // (std::runtime_error with the platform's message).
    virtual bool HasLaunchIntentForPackage(const std::string& packageId) = 0;
};

// Installed packages by id; lookups may be made to fail.
class SimulatedPackageManager : public IPackageManager {
public:
    void Install(std::string packageId) { installed_.insert(std::move(packageId)); }
    void Uninstall(const std::string& packageId) { installed_.erase(packageId); }
    // Every lookup throws std::runtime_error(message) while set.
    void FailLookups(std::optional<std::string> message) { failure_ = std::move(message); }
    int lookups() const { return lookups_; }

    bool HasLaunchIntentForPackage(const std::string& packageId) override;

private:
    std::set<std::string, std::less<>> installed_;
    std::optional<std::string> failure_;
    int lookups_ = 0;
};

class AndroidBridge {
public:
    explicit AndroidBridge(engine::Engine& engine);

    // The bridge of the running engine.
    static AndroidBridge& Current();

    // The current activity's package manager. Without an activity (after
    // `SetNoActivity`) it throws std::runtime_error.
    IPackageManager& GetPackageManager();

    // A platform backend's package manager, for the rest of this run.
    void Set(std::shared_ptr<IPackageManager> packageManager);
    // As if the runtime had no current activity.
    void SetNoActivity();
    // The simulation (answers until `Set` replaces it).
    SimulatedPackageManager& Sim() { return *sim_; }

    // Whether `packageId` is a package id the game accepts:
    // ^[A-Za-z0-9_]+(\.[A-Za-z0-9_]+)+$ (at least two dot-separated parts
    // of letters, digits and underscores). Ids from remote data are checked
    // with it before any platform call.
    static bool IsValidPackageId(std::string_view packageId);

private:
    std::shared_ptr<SimulatedPackageManager> sim_ = std::make_shared<SimulatedPackageManager>();
    std::shared_ptr<IPackageManager> current_ = sim_;
};

}  // namespace Brelvo
