#pragma once
// Skeleton data: what an authored skeleton holds, read from a JSON asset of
// our own small format (assets/Skeletons/<name>.json):
//
//   { "slots": ["body", "gun"],
//     "animations": { "idle": { "duration": 1.0 },
//                     "shoot": { "duration": 0.3, "events": [ { "time": 0.1, "name": "shoot" } ] } },
//     "skins": { "default": { "body": "body_plain" },
//                "B0": { "body": "pistol_body", "gun": "pistol" } } }
//
// Slots keep their listed order (drawing order); the "default" skin gives the
// setup pose. Event times lie within the animation's duration.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Assets;

struct SkeletonEvent {
    float time = 0;
    std::string name;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;
    std::vector<SkeletonEvent> events;  // sorted by time
};

// A skin: an attachment name per slot.
struct Skin {
    std::string name;
    std::map<std::string, std::string> attachments;
    // Adds every attachment of `other`; a later skin wins a slot.
    void AddSkin(const Skin& other) {
        for (auto& [slot, a] : other.attachments) attachments[slot] = a;
    }
};

struct SkeletonData {
    std::string name;
    std::vector<std::string> slots;
    std::map<std::string, SkeletonAnimationData, std::less<>> animations;
    std::map<std::string, Skin, std::less<>> skins;

    const SkeletonAnimationData* FindAnimation(std::string_view n) const;
    const Skin* FindSkin(std::string_view n) const;

    // Parse failures throw std::runtime_error naming the field.
    static SkeletonData FromJson(const std::string& name, const nlohmann::json& json);
    // Reads "Skeletons/<name>"; null with an error line when missing or malformed.
    static std::shared_ptr<const SkeletonData> Load(Assets& assets, const std::string& name);
};

}  // namespace engine
