#pragma once
// One mission object placed in a room of a level: a captive in a cage to
// free (Rescue), a device to switch back on (Electronic) or an object to
// repair (NormalFixer).
//
// Life: set up at its first frame (inactive, zone off) -> active (the room
// activates it: zone on, arrow and waypoint shown; an Electronic mission
// darkens the level) -> doing (a squad member entered the zone: the
// progress fills over `timeCompleteMission` seconds of scaled time; with 0
// the mission completes on the next frame) -> completed (component
// disabled, never active again). A doing mission goes back to active when
// it is cancelled: another mission's zone was entered, a member died, the
// battle ended (MissionIngameManager). Leaving the zone does not stop it.
//
// Completion opens "Popup/MissionIngamePopup" (parameters in
// data/MissionIngameInfo.h) unless `showPopupTaskCompleted` is off; the
// mission is counted by the completion event list, which the popup runs
// once it has closed, or at once without the popup. A freed captive who is
// a character the player does not own yet joins the squad as a bot.
//
// The zone is `colliderTriggerCharacter`, a trigger collider on this
// component's own object, so its contacts reach OnContactBegin/End; only
// colliders tagged "Player" whose object carries a squad member count.
// Main thread only; every wait is scaled time.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/MissionIngameInfo.h"
#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"

namespace engine {
class Collider;
class SkeletonAnimation;
class SpriteRenderer;
struct SkeletonData;
}  // namespace engine
struct CharConfig;

class MissionInLevelController : public engine::Component {
public:
    static constexpr int kMinActivateWait = 10;  // whole seconds, when the activation waits
    static constexpr int kMaxActivateWait = 20;
    static constexpr float kZoneAlphaInside = 0.15f;
    static constexpr float kZoneFadeSpeed = 5;  // alpha units a second
    static constexpr float kDarkDelay = 0.25f;  // s before an Electronic mission's darkness changes
    static constexpr float kJoinBelow = 1;      // a freed character stands this far below the object

    // ---- Template parts ----
    engine::Ref<engine::Collider> colliderTriggerCharacter;  // the zone, off until active
    engine::Ref<engine::GameObject> centerPoint;
    engine::Ref<engine::GameObject> progressObj;
    // The progress bar: its width is the progress, up to `maxSizeFill`.
    engine::Ref<engine::SpriteRenderer> fillProgressDoingMissionImage;
    // Marks the zone; transparent until the squad is inside.
    engine::Ref<engine::SpriteRenderer> displayRangeCharacterTriggerMissionSpriterender;
    engine::Ref<engine::GameObject> waypoint;  // a waypoint marker's object
    engine::Ref<engine::GameObject> arrowObj;
    MissionType missionType = MissionType::NormalFixer;
    MissionIngameName missionIngameName = MissionIngameName::GlassBathRoom;
    std::shared_ptr<const MissionIngameData> missionIngameData;
    // [0] the rescue group (cage and captive), [1] the object to fix; only
    // the one of the mission's kind shows.
    std::vector<engine::Ref<engine::GameObject>> missionObjects;
    engine::Ref<engine::GameObject> shadowObject;
    bool activeStart = true;  // not read
    bool showPopupTaskCompleted = true;
    // Set-up adds one listener: the manager's count of the completion.
    engine::EventList<> missionCompletedEvent;
    engine::Ref<engine::SkeletonAnimation> characterSkeleton;  // the captive
    engine::Ref<engine::SkeletonAnimation> cageSkeleton;
    CharacterNameType characterNameType = CharacterNameType::Pistol;
    std::shared_ptr<const engine::SkeletonData> botSkeletonDataAsset;  // a generic captive
    engine::Ref<engine::SpriteRenderer> missionDisplaySpriteRender;
    engine::Ref<engine::SkeletonAnimation> missionDisplaySkeleton;
    bool isRewardCompleted = false;
    std::vector<MissionIngameRewardCompleted> listReward;

    // ---- Run time ----
    MissionIngameInfo currentMissionIngameInfo;
    float timeCompleteMission = 0;
    bool isMissionDoing = false;
    bool isMissionCompeted = false;
    bool isMissionTrigger = false;  // a squad member is in the zone
    bool isMissionActivate = false;
    // The captive's roster entry; null for a generic captive (the character
    // is owned already) and for other kinds.
    const CharConfig* charConfig = nullptr;
    engine::Vec2 maxSizeFill{2, 0.3f};

    void OnFirstFrame() override;
    void OnContactBegin(engine::Collider& other) override;
    void OnContactEnd(engine::Collider& other) override;

    void SetupStart();
    void SetDataForMission();
    void InitMission();
    // Zone off, arrow and waypoint hidden; no longer active.
    void DisableStatusMission();
    // Starts "WaitForActiveMission": unless `dontWait`, 10 to 20 whole
    // seconds first. A completed mission is never active again.
    void ActiveStatusMission(bool dontWait);
    // Shows or hides the waypoint, only while the mission is active.
    void ActiveWaypoint(bool active);

    void PlayerBotMoveCenterPointMission() { DoingMission(); }
    // Stops and restarts "WaitTimeDoingMission".
    void DoingMission();
    void CancelMission();
    void DisableProgressDoingMission();
    void ProgressDoingMission();
    void CompleteMission();
    // The popup with its parameters, or the completion event at once.
    void CheckActionCompletedMission();
    // The cage breaks, the captive dances once, then `callback`, then idles.
    void DestroyCage(std::function<void()> callback);
    bool CanDoingMission() const { return !isMissionDoing && !isMissionCompeted; }

    void SetSpriteForMission(bool isAvailable, bool isCompleted);
    void SetActiveRangeDisplayCharacterTrigger(bool active);
    // Distance in the plane from the object's position raised by 0.5 to `pos`.
    virtual float GetDistance(engine::Vec2 pos) const;
    void AddCompletedEvent(std::function<void()> callback);

    // The popup's parameter array for this mission (see MissionIngameInfo.h).
    std::vector<std::any> PopupParameters() const;

    // Spawns each reward entry's pickups (nothing calls it).
    void RewardCompletedMission();

private:
    engine::Sequence WaitForActiveMission(bool dontWait);
    engine::Sequence WaitTimeDoingMission();
    engine::Sequence SetSkinIE();
    engine::Sequence SpawnItemReward(ItemIngameType type, int value);
    // A squad member's collider: tagged "Player", its object a member.
    static bool IsSquadMember(engine::Collider& other);
    void FadeZone(float alpha);
    // The freed character joins the squad as a bot.
    void JoinSquad(const CharConfig& config);

    engine::TweenRef zoneFade_;
    engine::TweenRef fillTween_;
};
