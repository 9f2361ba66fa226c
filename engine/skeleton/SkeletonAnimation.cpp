/*
 * Connects skeleton components to the engine's frame. A component loads its data and registers
 * with the SkeletonSystem on creation, and the system's hook then steps each active one, advancing
 * its animation state before its skeleton. The system also caches loaded data, so components
 * naming the same skeleton share it.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/World.h"

namespace engine {

void SkeletonAnimation::OnCreate() {
    Load();
    gameObject().world().engine().Extension<SkeletonSystem>().Add(this);
}

void SkeletonAnimation::OnRemove() {
    if (auto* sys = gameObject().world().engine().FindExtension<SkeletonSystem>()) sys->Remove(this);
}

void SkeletonAnimation::Load() {
    // Data set before creation is kept rather than replaced by a load.
    if (skeletonDataName.empty() || valid()) return;
    SetSkeletonData(gameObject().world().engine().Extension<SkeletonSystem>().Data(skeletonDataName), initialSkinName);
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data, const std::string& initialSkin) {
    initialSkinName = initialSkin;
    // Must come first: it drops entries that point into the old data, which the old skeleton may
    // be the last to own, and it reads the pointer before data is moved from.
    state.SetData(data.get());
    // The colour belongs to the component's look, not the data, and a fresh Skeleton would reset
    // it to white.
    Color keep = skeleton.color;
    skeleton = Skeleton(std::move(data), initialSkin);
    skeleton.color = keep;
}

void SkeletonAnimation::Step(float scaledDelta, float unscaledDelta) {
    if (!valid()) return;
    float dt = (unscaledTime ? unscaledDelta : scaledDelta) * timeScale;
    state.Update(dt);
    skeleton.Update(dt);
}

SkeletonSystem::SkeletonSystem(Engine& engine)
    : engine_(engine), hook_(engine.AddHook(FrameHook::Skeletons, [this] { Update(); })) {}

// The hook's callback captures this, so it must not outlast the system.
SkeletonSystem::~SkeletonSystem() { engine_.RemoveHook(hook_); }

void SkeletonSystem::Remove(SkeletonAnimation* s) {
    std::erase_if(skeletons_, [s](const Ref<SkeletonAnimation>& r) { return r.Raw() == s || !r; });
}

std::shared_ptr<const SkeletonData> SkeletonSystem::Data(const std::string& name) {
    if (auto it = data_.find(name); it != data_.end()) return it->second;
    auto data = SkeletonData::Load(engine_.assets(), name);
    // A failed load is not cached, so the next request for that name tries again.
    if (data) data_[name] = data;
    return data;
}

void SkeletonSystem::Update() {
    const Clock& clock = engine_.clock();
    std::vector<Ref<SkeletonAnimation>> snapshot = skeletons_;  // callbacks may add or destroy
    for (auto& ref : snapshot) {
        SkeletonAnimation* s = ref.get();
        if (s && s->isActiveAndEnabled()) s->Step(clock.deltaTime(), clock.unscaledDeltaTime());
    }
    std::erase_if(skeletons_, [](const Ref<SkeletonAnimation>& r) { return !r; });
}

}  // namespace engine
