/*
 * Works directly on the skeleton component passed in and keeps no state of its own. UI overloads
 * go through the world form, since a SkeletonGraphic is also a SkeletonAnimation. Skin changes
 * gather attachments into a new skin object and end in ApplySkin, while the by-name data calls
 * look the data up first and then hand over to the overload that takes it. Animation calls work on
 * track 0 alone.
 */
#include "combat/MixSkinManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {

std::string DataName(const engine::SkeletonAnimation& s) {
    return s.skeleton.data() ? s.skeleton.data()->name : std::string("?");
}

}  // namespace

void MixSkinManager::SetAnimation(engine::SkeletonAnimation* skeleton, std::string_view name, bool loop,
                                  float timeScale, Callback callBack) {
    // Checked before the state is touched, so an unknown name leaves the animation on track 0
    // playing. HasAnimation also covers a skeleton without data.
    if (!skeleton || !HasAnimation(skeleton, name)) return;
    engine::TrackEntry* entry = skeleton->state.SetAnimation(0, name, loop);
    if (!entry) return;
    entry->timeScale = timeScale;
    // The wrapper drops the entry argument that the callback does not take. An empty callback is
    // not attached, because calling an empty std::function throws.
    if (callBack) entry->complete = [cb = std::move(callBack)](engine::TrackEntry&) { cb(); };
}

void MixSkinManager::SetAnimation(engine::SkeletonGraphic* skeleton, std::string_view name, bool loop,
                                  float timeScale, Callback callBack) {
    // The cast selects the world overload; without it this call would resolve to itself and
    // recurse without end.
    SetAnimation(static_cast<engine::SkeletonAnimation*>(skeleton), name, loop, timeScale, std::move(callBack));
}

// The new skin has to be set before the slots return to the setup pose, and the zero-time update
// comes last so that it works on the finished result.
void MixSkinManager::ApplySkin(engine::SkeletonAnimation& skeleton, const engine::Skin& skin) {
    skeleton.skeleton.SetSkin(skin);
    skeleton.skeleton.SetSlotsToSetupPose();
    skeleton.skeleton.Update(0);  // shows the change in this frame, before the next skeleton phase
}

void MixSkinManager::SetSkinSkeleton(engine::SkeletonAnimation* skeleton, std::string_view name) {
    if (!skeleton || !skeleton->skeleton.data()) return;
    const engine::Skin* source = skeleton->skeleton.data()->FindSkin(name);
    if (!source) {
        engine::Log::Warning("Skeleton '" + DataName(*skeleton) + "' has no skin '" + std::string(name) + "'");
        return;
    }
    // The data's skin is const and shared through the data, so its attachments are gathered in a
    // separate skin instead of changing the source.
    engine::Skin skin;
    skin.name = std::string(name);
    skin.AddSkin(*source);
    ApplySkin(*skeleton, skin);
}

void MixSkinManager::SetSkinSkeletonGraphic(engine::SkeletonGraphic* skeleton, std::string_view name) {
    SetSkinSkeleton(skeleton, name);
}

void MixSkinManager::SetSkinMixSkeleton(engine::SkeletonAnimation* skeleton, const std::vector<std::string>& names) {
    if (!skeleton || !skeleton->skeleton.data() || names.empty()) return;
    engine::Skin mixed;
    // The name comes from the first entry even when the data lacks it: {"a", "b"} with "a" missing
    // gives a skin called "a" that holds only b's attachments.
    mixed.name = names.front();
    bool any = false;
    for (const std::string& name : names) {
        const engine::Skin* source = skeleton->skeleton.data()->FindSkin(name);
        if (!source) {
            engine::Log::Warning("Skeleton '" + DataName(*skeleton) + "' has no skin '" + name + "'");
            continue;
        }
        mixed.AddSkin(*source);
        any = true;
    }
    // Without this check a list of unknown names would put an empty skin on the skeleton.
    if (any) ApplySkin(*skeleton, mixed);
}

void MixSkinManager::SetSkeletonDataAsset(engine::SkeletonAnimation* skeleton,
                                          std::shared_ptr<const engine::SkeletonData> data,
                                          const std::string& initialSkinName) {
    if (!skeleton) return;
    skeleton->SetSkeletonData(std::move(data), initialSkinName);
}

void MixSkinManager::SetSkeletonDataAsset(engine::SkeletonGraphic* skeleton,
                                          std::shared_ptr<const engine::SkeletonData> data,
                                          const std::string& initialSkinName) {
    if (!skeleton) return;
    skeleton->SetSkeletonData(std::move(data), initialSkinName);
    skeleton->SetMaterialDirty();
}

// Finds the skeleton system through the component's own world, so the skeleton must belong to a
// game object in a world.
std::shared_ptr<const engine::SkeletonData> MixSkinManager::DataByName(engine::SkeletonAnimation& skeleton,
                                                                       const std::string& dataName) {
    return skeleton.gameObject().world().engine().Extension<engine::SkeletonSystem>().Data(dataName);
}

void MixSkinManager::SetSkeletonDataAsset(engine::SkeletonAnimation* skeleton, const std::string& dataName,
                                          const std::string& initialSkinName) {
    // The null test is needed here as well, since DataByName takes a reference and the pointer is
    // dereferenced before the next overload can test it.
    if (!skeleton) return;
    SetSkeletonDataAsset(skeleton, DataByName(*skeleton, dataName), initialSkinName);
}

void MixSkinManager::SetSkeletonDataAsset(engine::SkeletonGraphic* skeleton, const std::string& dataName,
                                          const std::string& initialSkinName) {
    if (!skeleton) return;
    SetSkeletonDataAsset(skeleton, DataByName(*skeleton, dataName), initialSkinName);
}

bool MixSkinManager::HasAnimation(const engine::SkeletonAnimation* skeleton, std::string_view name) {
    return skeleton && skeleton->skeleton.data() && skeleton->skeleton.data()->FindAnimation(name);
}

bool MixSkinManager::IsCurrentAnimation(const engine::SkeletonAnimation* skeleton, std::string_view name) {
    if (!skeleton) return false;
    const engine::TrackEntry* entry = skeleton->state.GetCurrent(0);
    return entry && entry->name() == name;
}

void MixSkinManager::SetTimeScaleCurrentAnim(engine::SkeletonAnimation* skeleton, float timeScale) {
    if (!skeleton) return;
    // Changes the running entry only; the next SetAnimation sets the scale from its own argument.
    if (engine::TrackEntry* entry = skeleton->state.GetCurrent(0)) entry->timeScale = timeScale;
}
