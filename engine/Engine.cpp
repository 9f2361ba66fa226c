/*
 * Builds the engine's services, drives them through frames and tears them down. step updates the
 * clock, then runs input, scenes, fixed steps, component phases, sequences, hooks and tweens in a
 * set order, so later stages see what earlier ones did. RunRealtime calls step in a loop with
 * measured times. gCurrent names the engine in use: the constructor and destructor stack it, and
 * step swaps its own engine in for the length of the frame.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/SequenceScheduler.h"
#include "engine/Sound.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    std::error_code ec;
    if (!options_.dataFolder.empty()) std::filesystem::create_directories(options_.dataFolder, ec);
    previous_ = gCurrent;
    // Set before the services are made, so their constructors can already reach Engine::Current;
    // services created further down are still null at that moment.
    gCurrent = this;
    device_ = std::make_unique<Device>(options_.dataFolder);
    preferences_ = std::make_unique<Preferences>(options_.dataFolder / "preferences.json");
    audio_ = std::make_unique<Audio>(clock_);
    sequences_ = std::make_unique<SequenceScheduler>(clock_);
    tweens_ = std::make_unique<TweenManager>();
    mainThread_ = std::make_unique<MainThreadQueue>();
    input_ = std::make_unique<Input>();
    assets_ = std::make_unique<Assets>(options_.assetsFolder);
    world_ = std::make_unique<World>(*this);
    templates_ = std::make_unique<Templates>(*world_);
    scenes_ = std::make_unique<SceneManager>(*world_);
}

Engine::~Engine() {
    // Teardown callbacks still see a current engine with all its services.
    scenes_.reset();
    world_.reset();
    // Extensions go while hooks_ still exists, because a destructor such as that of DelayedCalls
    // removes its hook. The order list is then emptied from its back.
    extensions_.clear();
    while (!extensionOrder_.empty()) extensionOrder_.pop_back();
    templates_.reset();
    tweens_.reset();
    sequences_.reset();
    preferences_.reset();
    gCurrent = previous_;
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

// A hook's id carries its phase, so removal goes straight to its list.
int Engine::AddHook(FrameHook where, HookFn fn) {
    const int phase = static_cast<int>(where);
    // If there were 10 phases, list id 3 in phase 2 would become 32; RemoveHook gets the phase
    // back as 32 % 10 and the list id as 32 / 10.
    return hooks_[phase].Add(std::move(fn)) * kFrameHookCount + phase;
}

void Engine::RemoveHook(int id) {
    if (id <= 0) return;
    hooks_[id % kFrameHookCount].Remove(id / kFrameHookCount);
}

void Engine::RunHooks(FrameHook where) { hooks_[static_cast<int>(where)].Run(); }

void Engine::FixedSteps() {
    // With a step of 0.02 and a scaled delta of 0.05, two steps run and 0.01 carries over to the
    // next frame.
    clock_.fixedAccumulator_ += static_cast<double>(clock_.deltaTime_);
    int steps = 0;
    const double step = clock_.fixedDeltaTime_;
    while (clock_.fixedAccumulator_ + 1e-7 >= step) {
        if (steps == kMaxFixedStepsPerFrame) {
            // A ninth step is owed, so the backlog is dropped; carrying it over would let slow
            // frames pile up ever more steps. With 0.2 gathered and a step of 0.02, eight run and
            // 0.04 is lost.
            clock_.fixedAccumulator_ = 0;
            break;
        }
        clock_.fixedAccumulator_ -= step;
        ++steps;
        clock_.inFixedStep_ = true;
        clock_.fixedTime_ += step;
        clock_.fixedUnscaledTime_ = clock_.unscaledTime_;
        ++clock_.fixedStepCount_;
        world_->RunPhase(ComponentPhase::PhysicsTick);
        RunHooks(FrameHook::FixedStep);
        clock_.inFixedStep_ = false;
        sequences_->Run(SequencePhase::FixedStep);
    }
    // The 1e-7 tolerance can let the last step take slightly more than was left.
    if (clock_.fixedAccumulator_ < 0) clock_.fixedAccumulator_ = 0;
}

void Engine::step(float dt) {
    if (dt < 0) dt = 0;
    Engine* saved = gCurrent;
    gCurrent = this;
    clock_.unscaledDeltaTime_ = dt;
    // The cap comes before the scale: dt 0.5 with a maximum of 0.1 and scale 2 gives 0.2, while
    // unscaled time still advances by 0.5.
    clock_.deltaTime_ = std::min(dt, clock_.maximumDeltaTime_) * clock_.timeScale_;
    clock_.time_ += clock_.deltaTime_;
    clock_.unscaledTime_ += dt;
    // Raised before the stages run, so DelayedCalls can tell calls scheduled in this frame from
    // older ones.
    ++clock_.frameCount_;

    input_->BeginFrame();
    RunHooks(FrameHook::Input);
    scenes_->Process();
    world_->RunFirstFrames();
    FixedSteps();
    // A second round, so that whatever the fixed steps brought in gets its first frame before
    // Tick.
    world_->RunFirstFrames();
    world_->RunPhase(ComponentPhase::Tick);
    sequences_->Run(SequencePhase::Update);
    RunHooks(FrameHook::DelayedCalls);
    tweens_->Update(clock_.deltaTime_, clock_.unscaledDeltaTime_);
    RunHooks(FrameHook::Skeletons);
    RunHooks(FrameHook::Animators);
    world_->RunPhase(ComponentPhase::LateTick);
    RunHooks(FrameHook::CameraFollow);
    sequences_->Run(SequencePhase::EndOfFrame);
    world_->FlushDestroyed();
    mainThread_->Run();
    RunHooks(FrameHook::Draw);
    gCurrent = saved;
}

void Engine::RunRealtime(double seconds) {
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    auto last = start;
    while (!quit_) {
        auto now = clock::now();
        double elapsed = std::chrono::duration<double>(now - start).count();
        // A negative limit means running until quit_ is set.
        if (seconds >= 0 && elapsed >= seconds) break;
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        step(dt);
        if (clock_.targetFrameRate_ > 0) {
            auto frame = std::chrono::duration<double>(1.0 / clock_.targetFrameRate_);
            // Measured from the frame's start, so work counts: at 50 frames a second, 5 ms of work
            // leaves 15 ms of sleep, and an overlong frame leaves none.
            auto next = now + std::chrono::duration_cast<clock::duration>(frame);
            std::this_thread::sleep_until(next);
        }
    }
}

void Engine::SetFocus(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    world_->Broadcast([focused](Component& c) { c.OnAppFocus(focused); });
}

void Engine::SetPaused(bool paused) {
    // Unlike SetFocus, this broadcasts on each call, even when the state hasn't changed.
    world_->Broadcast([paused](Component& c) { c.OnAppPause(paused); });
}

}  // namespace engine
