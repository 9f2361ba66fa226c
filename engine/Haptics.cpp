/*
 * Sends each preset to one process-wide backend slot and falls back to a built-in recorder while
 * the slot is null. The recorder stamps plays with the current engine's clock and keeps a bounded
 * history.
 */
#include "engine/Haptics.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

namespace {

HeadlessHaptics& DefaultBackend() {
    static HeadlessHaptics recorder;
    return recorder;
}

// Returns a reference to the pointer so that `SetBackend` can assign through it.
HapticsBackend*& Installed() {
    static HapticsBackend* backend = nullptr;
    return backend;
}

}  // namespace

std::string_view ToString(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Warning: return "Warning";
        case HapticPreset::Failure: return "Failure";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::RigidImpact: return "RigidImpact";
        case HapticPreset::SoftImpact: return "SoftImpact";
        case HapticPreset::None: return "None";
    }
    // Reached only by a value cast from outside the enum.
    return "None";
}

void HeadlessHaptics::Play(HapticPreset preset) {
    double time = 0;
    uint64_t frame = 0;
    if (Engine::HasCurrent()) {
        const Clock& clock = Engine::Current().clock();
        time = clock.time();
        frame = clock.frameCount();
    }
    // Added first and trimmed after: with a capacity of 2, a third play drops the first, while
    // `total_` reads 3.
    played_.push_back({preset, time, frame});
    ++total_;
    while (played_.size() > capacity_) played_.pop_front();
}

// Counts only the plays still kept, so it can fall below the number made once old ones are
// dropped.
int HeadlessHaptics::Count(HapticPreset preset) const {
    return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                          [preset](const HapticPlay& p) { return p.preset == preset; }));
}

void HeadlessHaptics::Clear() {
    played_.clear();
    total_ = 0;
}

void Haptics::Play(HapticPreset preset) {
    const int value = static_cast<int>(preset);
    // A cast value such as 12 becomes `None` here, so backends receive only listed presets.
    if (value < 0 || value >= kHapticPresetCount) preset = HapticPreset::None;
    Backend().Play(preset);
}

HapticsBackend* Haptics::SetBackend(HapticsBackend* backend) {
    // Null when the default recorder was in use; passing that null back later restores it. Nested
    // replacements must therefore be undone in reverse order.
    HapticsBackend* previous = Installed();
    Installed() = backend;
    return previous;
}

HapticsBackend& Haptics::Backend() {
    HapticsBackend* backend = Installed();
    return backend ? *backend : DefaultBackend();
}

}  // namespace engine
