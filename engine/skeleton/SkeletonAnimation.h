#pragma once
// The skeleton components: a world skeleton (`SkeletonAnimation`, updated on
// scaled time) and its UI variant (`SkeletonGraphic`, updated on real time by
// default, so figures in popups move while the game is paused). Both are
// advanced once per frame at the engine's skeleton phase (after tweens),
// while active and enabled, by the per-engine SkeletonSystem.
//
// The data is loaded by name from "Skeletons/<name>" when the component is
// created (or by SetSkeletonData); without data the component does nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

class Engine;

// What the drawing layer needs of a skeleton's renderer.
struct SkeletonRenderer {
    bool enabled = true;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
};

class SkeletonAnimation : public Component {
public:
    std::string skeletonDataName;
    std::string initialSkinName;
    bool unscaledTime = false;
    float timeScale = 1;  // the whole skeleton's time scale

    Skeleton skeleton;
    AnimationState state;
    SkeletonRenderer renderer;

    void OnCreate() override;
    void OnRemove() override;

    bool valid() const { return skeleton.data() != nullptr; }
    // Clears the state, takes the data and initial skin, and rebuilds the skeleton.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data, const std::string& initialSkin);
    // Advances the animation state by the frame's delta (scaled or real).
    void Step(float scaledDelta, float unscaledDelta);

private:
    void Load();
};

class SkeletonGraphic : public SkeletonAnimation {
public:
    SkeletonGraphic() { unscaledTime = true; }
    // Marks the drawing for rebuild after a data change.
    void SetMaterialDirty() { ++materialDirty; }
    int materialDirty = 0;
};

// Per-engine updater (Engine::Extension<SkeletonSystem>()).
class SkeletonSystem {
public:
    explicit SkeletonSystem(Engine& engine);
    ~SkeletonSystem();
    void Add(SkeletonAnimation* s) { skeletons_.emplace_back(s); }
    void Remove(SkeletonAnimation* s);
    void Update();
    // Every skeleton made so far and not yet removed (active or not; a
    // destroyed one tests null), for the draw system.
    const std::vector<Ref<SkeletonAnimation>>& skeletons() const { return skeletons_; }
    // Skeleton data by name, read once per engine and shared by its skeletons.
    std::shared_ptr<const SkeletonData> Data(const std::string& name);

private:
    Engine& engine_;
    std::map<std::string, std::shared_ptr<const SkeletonData>> data_;
    int hook_;
    std::vector<Ref<SkeletonAnimation>> skeletons_;
};

}  // namespace engine
