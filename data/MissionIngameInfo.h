#pragma once
// The mission objects a level can hold, as data: their kinds, the seventeen
// objects by name, and the record of each object's looks that both the
// object in the level and the mission-complete popup read.
//
// The parameter array of "Popup/MissionIngamePopup", pushed by a mission
// object when it is completed:
//   [0] MissionType
//   [1] MissionIngameInfo            the object's record
//   [2] engine::EventList<>          the mission's completion event list, run
//                                    by the popup once it has closed
//   [3] const CharConfig*            Rescue only: the freed character, null
//                                    for a generic captive
#include <memory>
#include <string>
#include <vector>

#include "data/GameTypes.h"
#include "framework/core/EnumTable.h"

namespace engine {
struct SkeletonData;
}

#define MISSION_TYPE_MEMBERS(X) \
    X(Rescue, 0) \
    X(Electronic, 1) \
    X(NormalFixer, 2)
enum class MissionType { MISSION_TYPE_MEMBERS(ENUM_TABLE_MEMBER) };
template <>
struct EnumTable<MissionType> {
    using Enum = MissionType;
    static constexpr EnumEntry<Enum> entries[] = {MISSION_TYPE_MEMBERS(ENUM_TABLE_ENTRY)};
};

#define MISSION_INGAME_NAME_MEMBERS(X) \
    X(GlassBathRoom, 0) \
    X(TowelBathRoom, 1) \
    X(BucketBathRoom, 2) \
    X(EggsKitchenRoom, 3) \
    X(GarbageCanKitchenRoom, 4) \
    X(FridgeKitchenRoom, 5) \
    X(TestTubeLabRoom, 6) \
    X(TestTube1LabRoom, 7) \
    X(BookLabRoom, 8) \
    X(LaptopLabRoom, 9) \
    X(TreeMedRoom, 10) \
    X(LampMedRoom, 11) \
    X(AirConditionerMedRoom, 12) \
    X(MedicalBoxMedRoom, 13) \
    X(ElectricalPanelSecurityRoom, 14) \
    X(CameraSecurityRoom, 15) \
    X(SecuritySystemSecurityRoom, 16)
enum class MissionIngameName { MISSION_INGAME_NAME_MEMBERS(ENUM_TABLE_MEMBER) };
template <>
struct EnumTable<MissionIngameName> {
    using Enum = MissionIngameName;
    static constexpr EnumEntry<Enum> entries[] = {MISSION_INGAME_NAME_MEMBERS(ENUM_TABLE_ENTRY)};
};

struct MissionIngameInfo {
    std::string name;  // display name
    MissionIngameName missionIngameName = MissionIngameName::GlassBathRoom;
    // Sprite names: before activation, while active, once done.
    std::string notAvailableSprite;
    std::string normalSprite;
    std::string completedSprite;
    // When set (and the data is present), a completed object shows as this
    // skeleton instead of `completedSprite`.
    bool useSpineIngame = false;
    std::shared_ptr<const engine::SkeletonData> skeletonDataAsset;
};

struct MissionIngameData {
    std::vector<MissionIngameInfo> missionIngameInfo;

    // The first record of that object; an empty record (no sprites) when
    // there is none.
    MissionIngameInfo Find(MissionIngameName name) const {
        for (const MissionIngameInfo& info : missionIngameInfo)
            if (info.missionIngameName == name) return info;
        return {};
    }
};

struct MissionIngameRewardCompleted {
    ItemIngameType itemType = ItemIngameType::None;
    int valueSpawn = 0;  // how many pickups
};
