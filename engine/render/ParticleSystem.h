#pragma once
// A simple particle system: particles emitted at the object's position (a
// burst at the start of each cycle plus a steady rate), flying out at a
// start speed in a random direction within a spread around the object's up
// axis, pulled by gravity, fading from the start colour to the end colour
// over their lifetime. Particles live in world space: moving the object
// leaves the emitted ones behind.
//
// Playing: `Play` starts a cycle of `duration` seconds (looping ones start
// the next cycle at the end; others stop emitting). `Stop` stops emitting;
// particles alive play out unless `clear` is asked. `isPlaying` holds while
// the system emits or any particle is alive. With `withChildren` (the
// default) the call reaches the particle systems of the object's children.
// A system set to play on awake starts whenever it is shown; hiding it stops
// and clears it.
//
// Time: the system advances in its Tick on scaled time, or on real time when
// `useUnscaledTime` is set (effects of popups that open at time scale 0).
// Its random draws come from a generator of its own, so effects never shift
// the game's shared random sequence.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.2f;
    };

    // Settings (read at each emission or step).
    float duration = 1;          // seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 1;     // seconds
    float startSpeed = 2;        // world units per second
    float startSize = 0.2f;      // world units (square)
    Color startColor;
    Color endColor{1, 1, 1, 0};
    float gravity = 0;           // world units per second^2, downwards
    float rateOverTime = 10;     // particles per second while emitting
    int burstCount = 0;          // particles at the start of each cycle
    float spreadAngle = 360;     // degrees around the object's up axis
    int maxParticles = 200;
    bool useUnscaledTime = false;
    std::string sprite;          // empty: plain squares

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);
    // Advances by `dt` seconds (what Tick does with the frame's delta).
    void Simulate(float dt);
    void SetSeed(uint64_t seed) { random_.SetSeed(seed); }

    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return cycleTime_; }

    void OnCreate() override;
    void Tick() override;
    void Collect(DrawContext& context) override;

protected:
    void OnRendererShow() override;
    void OnRendererHide() override;

private:
    template <class Fn>
    void ForSelfAndChildren(bool withChildren, Fn fn);
    float Unit();  // [0, 1)

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;  // fractional particles owed by the rate
    Pcg32 random_;
};

}  // namespace engine
