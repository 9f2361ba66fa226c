#pragma once
// The service application that analytics and remote configuration share:
// before either is used, the platform checks (and, where it can, fixes) the
// services' dependencies. The result comes on the main thread, at the queue
// point of a later frame, never inside the call.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace engine::services {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

// "Available", "UnavailableDisabled"... as the error line prints it.
std::string_view DependencyStatusName(DependencyStatus status);

class IServiceApp {
public:
    virtual ~IServiceApp() = default;
    // Starts a check; `done` gets its result on the main thread.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
};

// Headless form: answers after a scripted number of frames (default 1, the
// next queue point) with a scripted status (default Available).
class SimulatedServiceApp : public IServiceApp {
public:
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;

    void SetResult(DependencyStatus status) { status_ = status; }
    void SetLatencyFrames(int frames) { latencyFrames_ = frames < 1 ? 1 : frames; }
    int checksStarted() const { return checksStarted_; }

    // Frame start: hands the answers that are due to the main-thread queue.
    void BeginFrame();

private:
    struct Pending {
        uint64_t dueFrame;
        DependencyStatus status;
        std::function<void(DependencyStatus)> done;
    };
    DependencyStatus status_ = DependencyStatus::Available;
    int latencyFrames_ = 1;
    int checksStarted_ = 0;
    std::vector<Pending> pending_;
};

}  // namespace engine::services
