#pragma once
// The engine: owner of the world of scene objects, the clock, the timed
// sequences, the tweens, scenes, templates, assets, the main-thread queue,
// input state and the device services. One Engine is current at a time
// (`Engine::Current()`); tests make a fresh one per case over a temporary
// data folder and step it by hand.
//
// Frame order of `step(dt)`:
//   1. clock advance, input (`Input::BeginFrame`)
//   2. scene loads that are due (old scene torn down, new one built)
//   3. OnFirstFrame of components waiting for it
//   4. fixed steps, each: PhysicsTick, physics hooks (solver, contacts),
//      sequences waiting for the fixed step
//   5. OnFirstFrame again (components made during the fixed steps)
//   6. Tick
//   7. timed sequences resume, then frame hooks: delayed calls
//   8. tweens
//   9. frame hooks: skeletons, then animators
//  10. LateTick
//  11. frame hooks: camera follow
//  12. sequences waiting for the end of the frame
//  13. end-of-frame destruction (OnHide, OnRemove, memory freed)
//  14. the main-thread queue
//  15. frame hooks: drawing
// Fixed steps: the scaled delta (capped at maximumDeltaTime) accumulates and
// each whole fixed step runs, at most 8 per frame (the rest is dropped so a
// long stall cannot spiral). A delay of 0 resumes in the next frame.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/CallbackList.h"
#include "engine/Clock.h"

namespace engine {

class World;
class SequenceScheduler;
class TweenManager;
class SceneManager;
class Templates;
class Assets;
class MainThreadQueue;
class Input;
class Device;
class Preferences;
class Audio;

struct EngineOptions {
    std::filesystem::path dataFolder;    // persistent data; created when missing
    std::filesystem::path assetsFolder;  // configuration assets (JSON)
};

enum class FrameHook { Input, FixedStep, Skeletons, Animators, CameraFollow, Draw, DelayedCalls };
inline constexpr int kFrameHookCount = 7;

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // One frame of `dt` real seconds.
    void step(float dt);
    // Run frames in real time for `seconds` (or until `Quit`), sleeping to the
    // target frame rate.
    void RunRealtime(double seconds);
    void Quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    Clock& clock() { return clock_; }
    World& world() { return *world_; }
    SequenceScheduler& sequences() { return *sequences_; }
    TweenManager& tweens() { return *tweens_; }
    SceneManager& scenes() { return *scenes_; }
    Templates& templates() { return *templates_; }
    Assets& assets() { return *assets_; }
    MainThreadQueue& mainThread() { return *mainThread_; }
    Input& input() { return *input_; }
    Device& device() { return *device_; }
    Preferences& preferences() { return *preferences_; }
    // Sound front (mixer, listener, clips, backend); headless until the
    // desktop build swaps its backend in (`Audio::SetDevice`).
    Audio& audio() { return *audio_; }
    const std::filesystem::path& dataFolder() const { return options_.dataFolder; }
    const std::filesystem::path& assetsFolder() const { return options_.assetsFolder; }

    // Later layers (physics, skeletons, animators, camera, drawing) plug in
    // here. Hooks of one phase run in the order added; a hook may add or
    // remove hooks: one removed meanwhile is not called afterwards, one
    // added waits for the phase's next run. Ids are never 0.
    using HookFn = std::function<void()>;
    int AddHook(FrameHook where, HookFn fn);
    void RemoveHook(int id);

    // Per-engine systems made on first use (the physics world, the skeleton
    // updater...): T is built as T(Engine&) and lives until the engine goes,
    // after the world, so components may still reach it in OnRemove.
    template <class T>
    T& Extension() {
        auto it = extensions_.find(std::type_index(typeid(T)));
        if (it == extensions_.end()) {
            auto made = std::make_shared<T>(*this);
            it = extensions_.emplace(std::type_index(typeid(T)), made).first;
            extensionOrder_.push_back(made);
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    T* FindExtension() {
        auto it = extensions_.find(std::type_index(typeid(T)));
        return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // The application focus and pause, forwarded to every active component.
    void SetFocus(bool focused);
    void SetPaused(bool paused);
    bool focused() const { return focused_; }

private:
    void RunHooks(FrameHook where);
    void FixedSteps();

    EngineOptions options_;
    Clock clock_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<Audio> audio_;  // outlives the world: sources release voices at teardown
    std::unique_ptr<SequenceScheduler> sequences_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<MainThreadQueue> mainThread_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Templates> templates_;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    CallbackList<void()> hooks_[kFrameHookCount];
    std::unordered_map<std::type_index, std::shared_ptr<void>> extensions_;
    std::vector<std::shared_ptr<void>> extensionOrder_;  // destroyed last-made first
    bool quit_ = false;
    bool focused_ = true;
    Engine* previous_ = nullptr;
};

}  // namespace engine
