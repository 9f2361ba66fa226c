#pragma once
// Tests every RendererBounds of one engine against the main camera once per
// frame, at the drawing phase (after camera follow), and sends OnVisible /
// OnInvisible (see RendererBounds.h). Made on first use; owned by the
// engine's drawing hook, so it lives as long as the engine.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Engine;
class RendererBounds;

class VisibilitySystem {
public:
    static VisibilitySystem& Of(Engine& engine);
    static VisibilitySystem* Find(const Engine& engine);
    ~VisibilitySystem();
    VisibilitySystem(const VisibilitySystem&) = delete;
    VisibilitySystem& operator=(const VisibilitySystem&) = delete;

    void Register(RendererBounds& bounds);
    void Unregister(RendererBounds& bounds);

    // The frame's test (the drawing hook runs it; tests may call it).
    void Update();
    uint64_t tests() const { return tests_; }

private:
    explicit VisibilitySystem(Engine& engine);
    Engine& engine_;
    std::vector<RendererBounds*> bounds_;  // by id
    uint64_t tests_ = 0;
};

}  // namespace engine
