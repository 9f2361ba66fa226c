#pragma once
// The device's haptics: ten presets, played by value. Preset 9 (`None`)
// reaches the device and plays nothing; there is no fallback to a plain
// vibration and no controller rumble.
//
// Backends: the headless one (the default) records every preset it is given,
// with the scaled game time and the frame, so tests can read what reached the
// platform; the desktop has no haptics and installs `NoHaptics`. Tests
// install a fresh recorder for their own lifetime with `HapticsCapture`.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

namespace engine {

enum class HapticPreset : int {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};
inline constexpr int kHapticPresetCount = 10;

std::string_view ToString(HapticPreset preset);

// One preset that reached the platform.
struct HapticPlay {
    HapticPreset preset;
    double gameTime;  // scaled seconds since start (0 without an engine)
    uint64_t frame;
};

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticPreset preset) = 0;
};

// Plays nothing (a device without haptics).
class NoHaptics : public HapticsBackend {
public:
    void Play(HapticPreset) override {}
};

// Records what was played. Keeps the latest `capacity` plays (the oldest are
// dropped) so a long headless run does not grow without bound; `Total` counts
// every play.
class HeadlessHaptics : public HapticsBackend {
public:
    explicit HeadlessHaptics(size_t capacity = 4096) : capacity_(capacity ? capacity : 1) {}
    void Play(HapticPreset preset) override;

    const std::deque<HapticPlay>& Played() const { return played_; }
    int Count(HapticPreset preset) const;
    uint64_t Total() const { return total_; }
    void Clear();

private:
    size_t capacity_;
    std::deque<HapticPlay> played_;
    uint64_t total_ = 0;
};

class Haptics {
public:
    // Plays the preset on the installed backend, at once. A value outside
    // 0..9 is passed on as `None`.
    static void Play(HapticPreset preset);
    // Installs a backend (not owned; it must outlive its installation);
    // nullptr puts the default headless recorder back. Gives the previous one.
    static HapticsBackend* SetBackend(HapticsBackend* backend);
    static HapticsBackend& Backend();
};

// Installs a fresh recorder while it lives and restores the previous backend
// when it goes.
class HapticsCapture {
public:
    HapticsCapture() : previous_(Haptics::SetBackend(&recorder_)) {}
    ~HapticsCapture() { Haptics::SetBackend(previous_); }
    HapticsCapture(const HapticsCapture&) = delete;
    HapticsCapture& operator=(const HapticsCapture&) = delete;

    const std::deque<HapticPlay>& Played() const { return recorder_.Played(); }
    int Count(HapticPreset preset) const { return recorder_.Count(preset); }
    size_t Size() const { return recorder_.Played().size(); }
    void Clear() { recorder_.Clear(); }

private:
    HeadlessHaptics recorder_;
    HapticsBackend* previous_;
};

}  // namespace engine
