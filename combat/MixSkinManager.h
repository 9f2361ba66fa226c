#pragma once
// Skin, data and animation work done straight on a skeleton component, for
// menus and level objects that have no CharacterAnimationController. Each
// operation has a world form (`engine::SkeletonAnimation`) and, where menus
// need one, a UI form (`engine::SkeletonGraphic`, drawn inside the UI and
// updated on real time). A null skeleton makes every operation a no-op.
//
// Everything runs at once in the caller's frame. Completion callbacks run
// later, inside the skeleton's update (the engine's skeleton phase), each
// time the animation completes: for a looping one at the end of every loop.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/SkeletonAnimation.h"

class MixSkinManager {
public:
    using Callback = std::function<void()>;

    // Plays `name` on track 0, replacing what plays there, with the loop flag
    // and time scale, and attaches `callBack` to its completion when given.
    // Nothing (and the callback never runs) when the data lacks the name.
    static void SetAnimation(engine::SkeletonAnimation* skeleton, std::string_view name, bool loop,
                             float timeScale, Callback callBack = {});
    static void SetAnimation(engine::SkeletonGraphic* skeleton, std::string_view name, bool loop,
                             float timeScale, Callback callBack = {});

    // Builds a fresh skin called `name` holding every attachment of the
    // data's skin of that name, applies it, returns the slots to the setup
    // pose and updates the skeleton with zero elapsed time, so the change
    // shows in this frame. A name the data lacks logs a warning and changes
    // nothing.
    static void SetSkinSkeleton(engine::SkeletonAnimation* skeleton, std::string_view name);
    static void SetSkinSkeletonGraphic(engine::SkeletonGraphic* skeleton, std::string_view name);
    // The same with several skins mixed into one skin called after the first
    // name: skins are added in list order, so a later skin's attachment
    // replaces an earlier one in the same slot. Names the data lacks are left
    // out with a warning; with none of them present nothing changes.
    static void SetSkinMixSkeleton(engine::SkeletonAnimation* skeleton, const std::vector<std::string>& names);

    // Clears the skeleton's tracks, takes the data and the initial skin and
    // re-initialises the skeleton from them, replacing the old pose. The
    // skeleton's event handler, colour and time scale stay. The UI form also
    // marks the drawing for rebuild. The by-name forms read the data once per
    // engine from "Skeletons/<dataName>" (a missing asset logs an error and
    // leaves the skeleton without data, inert).
    static void SetSkeletonDataAsset(engine::SkeletonAnimation* skeleton,
                                     std::shared_ptr<const engine::SkeletonData> data,
                                     const std::string& initialSkinName);
    static void SetSkeletonDataAsset(engine::SkeletonGraphic* skeleton,
                                     std::shared_ptr<const engine::SkeletonData> data,
                                     const std::string& initialSkinName);
    static void SetSkeletonDataAsset(engine::SkeletonAnimation* skeleton, const std::string& dataName,
                                     const std::string& initialSkinName);
    static void SetSkeletonDataAsset(engine::SkeletonGraphic* skeleton, const std::string& dataName,
                                     const std::string& initialSkinName);

    // True when the skeleton's data has an animation of that name.
    static bool HasAnimation(const engine::SkeletonAnimation* skeleton, std::string_view name);
    // True when the entry track 0 plays now is the animation of that name;
    // false with track 0 empty.
    static bool IsCurrentAnimation(const engine::SkeletonAnimation* skeleton, std::string_view name);
    // Time scale of track 0's current entry; nothing with track 0 empty.
    static void SetTimeScaleCurrentAnim(engine::SkeletonAnimation* skeleton, float timeScale);

private:
    static void ApplySkin(engine::SkeletonAnimation& skeleton, const engine::Skin& skin);
    static std::shared_ptr<const engine::SkeletonData> DataByName(engine::SkeletonAnimation& skeleton,
                                                                  const std::string& dataName);
};
