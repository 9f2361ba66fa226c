/*
 * Builds skeleton data from JSON and looks up its animations and skins by name. Load reads the
 * asset and hands it to FromJson, which checks the structure and throws on the first error; Load
 * turns that into a log line and a null result. Callers thus get complete data or none.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace engine {

// The pointer leads into the map's own element, so it is valid only as long as this data is;
// AnimationState entries keep such pointers.
const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view n) const {
    auto it = animations.find(n);
    return it == animations.end() ? nullptr : &it->second;
}

const Skin* SkeletonData::FindSkin(std::string_view n) const {
    auto it = skins.find(n);
    return it == skins.end() ? nullptr : &it->second;
}

SkeletonData SkeletonData::FromJson(const std::string& name, const nlohmann::json& json) {
    // Throws every time it is called, so the code after each check can rely on what was checked.
    auto fail = [&](const std::string& what) { throw std::runtime_error("skeleton '" + name + "': " + what); };
    if (!json.is_object()) fail("not an object");
    SkeletonData data;
    data.name = name;
    if (json.contains("slots")) {
        if (!json["slots"].is_array()) fail("\"slots\" is not a list");
        for (auto& s : json["slots"]) {
            if (!s.is_string()) fail("a slot name is not text");
            data.slots.push_back(s.get<std::string>());
        }
    }
    // Animations are required, though the object may be empty; slots and skins may be left out.
    if (!json.contains("animations") || !json["animations"].is_object()) fail("\"animations\" missing");
    for (auto& [animName, a] : json["animations"].items()) {
        SkeletonAnimationData anim;
        anim.name = animName;
        if (!a.contains("duration") || !a["duration"].is_number()) fail("animation '" + animName + "' has no duration");
        anim.duration = a["duration"].get<float>();
        // Zero is allowed: AnimationState treats such an animation as complete as soon as it
        // advances.
        if (anim.duration < 0) fail("animation '" + animName + "' has a negative duration");
        if (a.contains("events")) {
            for (auto& e : a["events"]) {
                if (!e.contains("time") || !e.contains("name")) fail("an event of '" + animName + "' lacks time or name");
                // A time or name of the wrong type makes get throw, which Load handles like the
                // explicit failures.
                anim.events.push_back({e["time"].get<float>(), e["name"].get<std::string>()});
            }
            // AnimationState reports events in list order, so they must be sorted by time; the
            // stable sort keeps events of equal time in file order.
            std::stable_sort(anim.events.begin(), anim.events.end(),
                             [](const SkeletonEvent& x, const SkeletonEvent& y) { return x.time < y.time; });
        }
        data.animations.emplace(animName, std::move(anim));
    }
    if (json.contains("skins")) {
        for (auto& [skinName, s] : json["skins"].items()) {
            Skin skin;
            skin.name = skinName;
            for (auto& [slot, att] : s.items()) {
                if (!att.is_string()) fail("skin '" + skinName + "' slot '" + slot + "' is not text");
                // The slot need not be in the slot list; Skeleton still applies such attachments.
                skin.attachments[slot] = att.get<std::string>();
            }
            data.skins.emplace(skinName, std::move(skin));
        }
    }
    return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(Assets& assets, const std::string& name) {
    auto json = assets.LoadJson("Skeletons/" + name);
    if (!json) return nullptr;
    try {
        return std::make_shared<const SkeletonData>(FromJson(name, *json));
    } catch (const std::exception& e) {
        // One malformed skeleton is logged and yields null, so its component stays without data
        // and the exception goes no further.
        Log::Error(std::string("Asset 'Skeletons/") + name + "': " + e.what());
        return nullptr;
    }
}

}  // namespace engine
