#pragma once
// An editor-set reference to one named animation of a skeleton's data (the
// overlay a character queues for shooting or running, a boss's wing loop).
// It names the animation only: the skeleton it is played on looks the name up
// in its own data, so a reference to an animation the skeleton lacks plays
// nothing, as any missing animation does.
#include <string>
#include <utility>

namespace engine {

struct AnimationReference {
    std::string animationName;

    AnimationReference() = default;
    explicit AnimationReference(std::string name) : animationName(std::move(name)) {}

    bool empty() const { return animationName.empty(); }
    bool operator==(const AnimationReference&) const = default;
};

}  // namespace engine
