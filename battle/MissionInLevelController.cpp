/*
 * Runs one mission of a level from set-up to completion. After the first frame's set-up a mission
 * lies inactive until ActiveStatusMission opens its zone; squad contact is then reported to
 * MissionIngameManager, and DoingMission starts a timed sequence with a progress bar. When the
 * time is up, CompleteMission closes everything down, changes the look or frees the captive, and
 * raises the completion event directly or hands it to a popup. The flags isMissionActivate,
 * isMissionTrigger, isMissionDoing and isMissionCompeted carry the state between these steps.
 */
#include "battle/MissionInLevelController.h"

#include <cmath>
#include <string>

#include "battle/DarkModeControl.h"
#include "battle/ItemIngameControllerBase.h"
#include "battle/MissionIngameManager.h"
#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "combat/CharacterState.h"
#include "combat/CharacterZombieBase.h"
#include "combat/MixSkinManager.h"
#include "data/CharacterConfig.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "framework/audio/VibrationManager.h"
#include "framework/pool/PoolingManager.h"
#include "framework/ui/CanvasManager.h"

namespace {

constexpr const char* kPopupId = "Popup/MissionIngamePopup";

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* go = obj.get()) go->SetActive(on);
}

// A number read from data may match no enumerator; EnumName then gives an empty text.
bool KnownKind(MissionType type) { return !EnumName(type).empty(); }

std::string Describe(const MissionInLevelController& m) {
    return "mission '" + m.gameObject().name() + "' (kind " + std::to_string(static_cast<int>(m.missionType)) + ")";
}

// The one listener every mission's completion event carries: the count.
void CountCompletion() {
    if (MissionIngameManager::Exists()) MissionIngameManager::Instance()->CompleteMission();
}

}  // namespace

// ---- Set-up ------------------------------------------------------------------------

void MissionInLevelController::OnFirstFrame() { SetupStart(); }

// SetDataForMission has to run first, because SetSpriteForMission at the end picks its picture
// from the info found there.
void MissionInLevelController::SetupStart() {
    SetDataForMission();
    InitMission();
    DisableStatusMission();
    missionCompletedEvent.AddListener(CountCompletion);
    // The full size must be noted now: ProgressDoingMission and DisableProgressDoingMission set
    // the width to 0, and the bar later grows back to this value.
    if (engine::SpriteRenderer* fill = fillProgressDoingMissionImage.get()) maxSizeFill = fill->size();
    // The zone starts fully transparent; FadeZone raises its alpha when a squad member steps in.
    if (engine::SpriteRenderer* zone = displayRangeCharacterTriggerMissionSpriterender.get())
        zone->SetColor({1, 1, 1, 0});
    Show(arrowObj, false);
    SetSpriteForMission(false, false);
}

void MissionInLevelController::SetDataForMission() {
    // Reset first, so that without a data asset the mission works with blank info instead of
    // leftovers.
    currentMissionIngameInfo = MissionIngameInfo{};
    if (missionIngameData) currentMissionIngameInfo = missionIngameData->Find(missionIngameName);
}

void MissionInLevelController::InitMission() {
    for (const auto& obj : missionObjects) Show(obj, false);
    // Object 0 is the rescue look and object 1 the look of the other kinds. With a single object
    // in the list, a mission that is not a rescue shows none.
    const size_t shown = missionType == MissionType::Rescue ? 0 : 1;
    if (shown < missionObjects.size()) Show(missionObjects[shown], true);
    if (!KnownKind(missionType))
        engine::Log::Warning("MissionInLevelController: " + Describe(*this) +
                             " has no such kind; it completes without its popup");
    if (missionType == MissionType::Rescue) {
        charConfig = GameData::I() ? GameData::I()->GetConfigCharacterByType(characterNameType) : nullptr;
        StartSequence("SetSkinIE", SetSkinIE());
    }
    timeCompleteMission = GameConfiguration::TimeDoingMission;
}

// Dresses the captive and settles whether somebody will join. charConfig survives only for a
// character that is not unlocked yet; clearing it makes DestroyCage treat the captive as generic
// and CompleteMission skip JoinSquad.
engine::Sequence MissionInLevelController::SetSkinIE() {
    const GameData* data = GameData::I();
    if (charConfig && data && !data->IsCharacterUnlocked(charConfig->id)) {
        // The skeleton reference may still be empty at this point, so the sequence waits for it
        // before the skin is applied.
        co_await engine::Wait::Until([this] { return static_cast<bool>(characterSkeleton); });
        MixSkinManager::SetSkeletonDataAsset(characterSkeleton.get(), charConfig->skeletonDataAsset, "B0");
    } else {
        // An owned character is freed as a generic captive: nobody joins.
        charConfig = nullptr;
        if (characterSkeleton && botSkeletonDataAsset)
            MixSkinManager::SetSkeletonDataAsset(characterSkeleton.get(), botSkeletonDataAsset, "B0");
    }
    MixSkinManager::SetAnimation(characterSkeleton.get(), CharacterState::EscapeCage, true, 1);
}

// ---- Activation ----------------------------------------------------------------------

void MissionInLevelController::DisableStatusMission() {
    // With its collider off the zone takes no new contacts, so an inactive or completed mission is
    // not started by someone walking in.
    if (engine::Collider* zone = colliderTriggerCharacter.get()) zone->SetEnabled(false);
    Show(arrowObj, false);
    ActiveWaypoint(false);
    isMissionActivate = false;
}

void MissionInLevelController::ActiveStatusMission(bool dontWait) {
    if (isMissionCompeted) return;
    // A repeated call replaces the pending wait, so two activations do not run side by side.
    // Calling with dontWait true thus also cuts short a random wait already under way.
    StopSequence("WaitForActiveMission");
    StartSequence("WaitForActiveMission", WaitForActiveMission(dontWait));
}

engine::Sequence MissionInLevelController::WaitForActiveMission(bool dontWait) {
    if (!dontWait) co_await engine::Wait::Seconds(engine::Random::Range(kMinActivateWait, kMaxActivateWait + 1));
    if (engine::Collider* zone = colliderTriggerCharacter.get()) zone->SetEnabled(true);
    // The darkness set here lasts until CompleteMission calls CloseDark for the same kind.
    if (missionType == MissionType::Electronic && DarkModeControl::Exists())
        DarkModeControl::Instance()->SetDarkTheme(kDarkDelay);
    // Must be set before ActiveWaypoint(true), which ignores a request to show the waypoint while
    // the mission is inactive.
    isMissionActivate = true;
    Show(arrowObj, true);
    ActiveWaypoint(true);
    SetSpriteForMission(true, false);
}

void MissionInLevelController::ActiveWaypoint(bool active) {
    // Hiding works in any state; showing needs an active mission. With active true and
    // isMissionActivate false the waypoint is left as it is.
    if (isMissionActivate || !active) Show(waypoint, active && isMissionActivate);
}

// ---- The zone ------------------------------------------------------------------------

bool MissionInLevelController::IsSquadMember(engine::Collider& other) {
    // Both tests are needed: the tag alone would admit tagged objects that have no character
    // component.
    return other.gameObject().CompareTag("Player") && other.gameObject().GetComponent<CharacterZombieBase>();
}

void MissionInLevelController::OnContactBegin(engine::Collider& other) {
    // isMissionTrigger lets one entry through: a second squad member arriving while it is set
    // neither restarts the fade nor reports the mission again.
    if (!IsSquadMember(other) || isMissionTrigger) return;
    isMissionTrigger = true;
    // The zone lights up even when CanDoingMission refuses; just the report to the manager depends
    // on it.
    FadeZone(kZoneAlphaInside);
    if (CanDoingMission() && MissionIngameManager::Exists()) MissionIngameManager::Instance()->CheckActiveMission(this);
}

void MissionInLevelController::OnContactEnd(engine::Collider& other) {
    if (!IsSquadMember(other) || !isMissionTrigger) return;
    isMissionTrigger = false;
    FadeZone(0);
    if (CanDoingMission() && MissionIngameManager::Exists()) MissionIngameManager::Instance()->CheckDisableMission(this);
}

// The running fade is killed first, otherwise two tweens would write the same alpha. The new one
// starts from the alpha the getter reads, so a reversal halfway continues without a jump.
void MissionInLevelController::FadeZone(float alpha) {
    if (zoneFade_) zoneFade_->Kill();
    zoneFade_.reset();
    engine::Ref<engine::SpriteRenderer> zone = displayRangeCharacterTriggerMissionSpriterender;
    if (!zone) return;
    // The callbacks hold their own reference and test it on each use, because the sprite can be
    // destroyed while the fade runs. Being speed based, the fade takes time in proportion to the
    // change in alpha: half the distance needs half the time.
    zoneFade_ = engine::Tweens()
                    .To([zone] { return zone ? zone->color().a : 0.0f; },
                        [zone](float a) {
                            if (zone) zone->SetAlpha(a);
                        },
                        alpha, kZoneFadeSpeed)
                    ->SetSpeedBased()
                    ->SetEase(engine::Ease::Linear)
                    ->SetTarget(zone);
}

void MissionInLevelController::SetActiveRangeDisplayCharacterTrigger(bool active) {
    if (engine::SpriteRenderer* zone = displayRangeCharacterTriggerMissionSpriterender.get())
        zone->gameObject().SetActive(active);
}

// ---- Doing ---------------------------------------------------------------------------

void MissionInLevelController::DoingMission() {
    // A second call starts the time over, and ProgressDoingMission empties the bar again to match.
    StopSequence("WaitTimeDoingMission");
    StartSequence("WaitTimeDoingMission", WaitTimeDoingMission());
}

engine::Sequence MissionInLevelController::WaitTimeDoingMission() {
    isMissionDoing = true;
    ProgressDoingMission();
    // A wait of 0 resumes in the next frame: a mission never completes in
    // the contact callback that started it.
    co_await engine::Wait::Seconds(timeCompleteMission);
    CompleteMission();
}

void MissionInLevelController::ProgressDoingMission() {
    // An earlier bar tween would keep writing its own size over the new one.
    if (fillTween_) fillTween_->Kill();
    fillTween_.reset();
    Show(progressObj, true);
    engine::Ref<engine::SpriteRenderer> fill = fillProgressDoingMissionImage;
    if (!fill) return;
    fill->SetSize({0, fill->size().y});
    // Runs linearly over the same timeCompleteMission as the wait in WaitTimeDoingMission, so the
    // bar is full when the mission completes. With a full width of 4 and a time of 5 s, the width
    // after 2 s is 1.6.
    fillTween_ = engine::Tweens()
                     .To([fill] { return fill ? fill->size() : engine::Vec2{}; },
                         [fill](engine::Vec2 s) {
                             if (fill) fill->SetSize(s);
                         },
                         maxSizeFill, timeCompleteMission)
                     ->SetEase(engine::Ease::Linear)
                     ->SetTarget(fill);
}

// Progress is dropped, not paused: the timer stops and the bar goes back to zero width, so the
// next DoingMission needs the full time again.
void MissionInLevelController::CancelMission() {
    StopSequence("WaitTimeDoingMission");
    isMissionDoing = false;
    DisableProgressDoingMission();
}

void MissionInLevelController::DisableProgressDoingMission() {
    Show(progressObj, false);
    // Killed before the size is reset, or the tween would widen the bar again.
    if (fillTween_) fillTween_->Kill();
    fillTween_.reset();
    if (engine::SpriteRenderer* fill = fillProgressDoingMissionImage.get()) fill->SetSize({0, fill->size().y});
}

// ---- Completion ------------------------------------------------------------------------

void MissionInLevelController::CompleteMission() {
    if (isMissionCompeted) return;  // counted once, whatever calls it again
    if (VibrationManager::Exists()) VibrationManager::Instance()->Vibrate(HapticType::MediumImpact);
    DisableStatusMission();
    // Completion can also be called from outside the timer; the pending wait must then not run on.
    StopSequence("WaitTimeDoingMission");
    isMissionDoing = false;
    isMissionActivate = false;
    // Set before the event and the popup further down, so a listener that calls CompleteMission
    // again returns at the top.
    isMissionCompeted = true;
    DisableProgressDoingMission();
    FadeZone(0);
    SetEnabled(false);

    switch (missionType) {
        case MissionType::Rescue: {
            // Taken before the cage, popup and listeners run, so who joins is decided by the state
            // at completion. Null means a generic captive.
            const CharConfig* freed = charConfig;
            DestroyCage({});
            CheckActionCompletedMission();
            if (freed) JoinSquad(*freed);
            break;
        }
        // Gives the light back and then continues as a normal fixer mission, with the completed
        // look and the popup.
        case MissionType::Electronic:
            if (DarkModeControl::Exists()) DarkModeControl::Instance()->CloseDark(kDarkDelay);
            [[fallthrough]];
        case MissionType::NormalFixer:
            SetSpriteForMission(true, true);
            CheckActionCompletedMission();
            break;
        default:
            // Warned at set-up; counted at once so the level can still end,
            // and no popup is opened that would pause the battle.
            missionCompletedEvent.Invoke();
            break;
    }
}

// Announces the character to ZombieModeManager, then builds its template at kJoinBelow under the
// mission with z set to 0. The new member is activated and made a bot before it enters the player
// list, so the list receives it ready.
void MissionInLevelController::JoinSquad(const CharConfig& config) {
    if (ZombieModeManager::Exists()) ZombieModeManager::Instance()->CheckNewCharacterRescue(config.id);
    engine::InstantiateOptions options;
    const engine::Vec3 at = transform().position();
    options.position = engine::Vec3(at.x, at.y - kJoinBelow, 0);
    options.rotation = 0;
    engine::Transform* parent = PhaseManager::Exists() ? &PhaseManager::Instance()->transform() : nullptr;
    // The template logs its own error when it is missing.
    engine::GameObject* object = engine::Engine::Current().templates().Instantiate(config.objCharater, parent, options);
    if (object) {
        if (auto* member = object->GetComponent<CharacterZombieBase>()) {
            member->ActiveStatus();
            member->SetBot(true);
            if (ZombieModeManager::Exists()) ZombieModeManager::Instance()->AddPlayerToList(member);
        } else {
            engine::Log::Error("MissionInLevelController: the template of character " + std::to_string(config.id) +
                               " carries no squad member");
            // An object without the character component cannot be led by the squad, so it is
            // removed instead of standing idle in the level.
            object->world().Destroy(object);
        }
    }
    // Hides the caged figure even when the template failed to build, so no captive stays behind
    // after the rescue.
    if (characterSkeleton) characterSkeleton->gameObject().SetActive(false);
}

// Breaks the cage, then plays a random dance, then calls the callback and goes to idle. These
// steps run after this method has returned, so the lambdas hold copies; `generic` is worked out
// now and later changes to charConfig do not affect it.
void MissionInLevelController::DestroyCage(std::function<void()> callback) {
    engine::Ref<engine::SkeletonAnimation> captive = characterSkeleton;
    const bool generic = charConfig == nullptr;
    auto dance = [captive, callback, generic] {
        const std::vector<std::string>& dances = CharacterState::Dances;
        // The drawn number is used directly as an index, so this counts on the upper bound being
        // excluded and on Dances having at least one entry: three dances give 0, 1 or 2.
        const std::string& name = dances[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(dances.size())))];
        MixSkinManager::SetAnimation(captive.get(), name, false, 1, [captive, callback, generic] {
            if (callback) callback();
            MixSkinManager::SetAnimation(captive.get(), CharacterState::Idle, true, 1);
            // Nobody joins for a generic captive: it leaves the level. (The
            // plane that collects it comes with the teammate deliveries.)
            if (generic && captive) captive->gameObject().SetActive(false);
        });
        // The follow-up above hangs on the end of the dance. A skeleton without that animation has
        // no such end, so the callback and the captive's leaving are done at once.
        if (!MixSkinManager::HasAnimation(captive.get(), name)) {
            if (callback) callback();
            if (generic && captive) captive->gameObject().SetActive(false);
        }
    };
    // The dance is passed as the end callback and so waits until the cage has finished breaking.
    if (MixSkinManager::HasAnimation(cageSkeleton.get(), "destroyed"))
        MixSkinManager::SetAnimation(cageSkeleton.get(), "destroyed", false, 1, dance);
    else
        dance();  // a cage without its animation must not keep the captive locked in
}

// Sees to it that the completion event is raised. If the popup opens, nothing is invoked here: the
// event travels in the parameters and raising it is left to the popup.
void MissionInLevelController::CheckActionCompletedMission() {
    if (!showPopupTaskCompleted) {
        missionCompletedEvent.Invoke();
        return;
    }
    if (CanvasManager::Push(kPopupId, PopupParameters())) return;
    // Without its popup the mission would never be counted and the level
    // could not end.
    engine::Log::Warning(std::string("MissionInLevelController: no ") + kPopupId + " to show " + Describe(*this) +
                         " completed; counted without it");
    missionCompletedEvent.Invoke();
}

// The order and exact types are a contract with the popup, since std::any gives a value back only
// as the type it was stored with. A rescue has a fourth entry, the character config, which is null
// for a generic captive.
std::vector<std::any> MissionInLevelController::PopupParameters() const {
    std::vector<std::any> params{missionType, currentMissionIngameInfo, missionCompletedEvent};
    if (missionType == MissionType::Rescue) params.emplace_back(charConfig);
    return params;
}

// ---- Looks -------------------------------------------------------------------------

void MissionInLevelController::SetSpriteForMission(bool isAvailable, bool isCompleted) {
    engine::SpriteRenderer* sprite = missionDisplaySpriteRender.get();
    engine::SkeletonAnimation* skeleton = missionDisplaySkeleton.get();
    // Back to the plain sprite look first, so a call can follow any earlier state, including one
    // that showed the skeleton.
    if (skeleton) skeleton->gameObject().SetActive(false);
    if (sprite) sprite->SetEnabled(true);
    const MissionIngameInfo& info = currentMissionIngameInfo;
    // Availability is tested first: (false, true) still gives the notAvailable picture, (true,
    // false) the normal one and (true, true) the completed one.
    if (sprite) sprite->SetSprite(!isAvailable ? info.notAvailableSprite
                                  : isCompleted ? info.completedSprite
                                                : info.normalSprite);
    // The animated look replaces the completed sprite only if the info asks for it and both the
    // asset and the skeleton exist; otherwise the sprite chosen above stays visible.
    if (isAvailable && isCompleted && info.useSpineIngame && info.skeletonDataAsset && skeleton) {
        skeleton->gameObject().SetActive(true);
        MixSkinManager::SetSkeletonDataAsset(skeleton, info.skeletonDataAsset, "default");
        MixSkinManager::SetAnimation(skeleton, "idle", true, 1);
        if (sprite) sprite->SetEnabled(false);
    }
}

// Measured from a point 0.5 above the mission's position: for a mission at (0, 0) and pos (3, 4.5)
// the offsets are 3 and 4, and the distance is 5.
float MissionInLevelController::GetDistance(engine::Vec2 pos) const {
    const engine::Vec3 p = transform().position();
    return std::hypot(p.x - pos.x, p.y + 0.5f - pos.y);
}

void MissionInLevelController::AddCompletedEvent(std::function<void()> callback) {
    // An empty std::function throws when called, so it is dropped here and not left to fail at
    // completion.
    if (callback) missionCompletedEvent.AddListener(std::move(callback));
}

// ---- Reward pickups ------------------------------------------------------------------

void MissionInLevelController::RewardCompletedMission() {
    if (!isRewardCompleted) return;
    for (const MissionIngameRewardCompleted& r : listReward)
        StartSequence("SpawnItemReward", SpawnItemReward(r.itemType, r.valueSpawn));
}

// Releases `value` pickups one at a time, 0.1 s apart, so five coins take about half a second. A
// value of 0 or less spawns nothing.
engine::Sequence MissionInLevelController::SpawnItemReward(ItemIngameType type, int value) {
    for (int i = 0; i < value; ++i) {
        NamePrefabPool key{};
        // Guards the key: for a kind without a pickup it keeps its zero value and must not reach
        // the pool.
        bool spawns = true;
        bool fromCenter = false;
        switch (type) {
            case ItemIngameType::Coin:
                key = NamePrefabPool::CoinIngame;
                fromCenter = true;
                break;
            case ItemIngameType::BuffHeal: key = NamePrefabPool::BuffHealthItem; break;
            case ItemIngameType::BuffSpeed: key = NamePrefabPool::BuffSpeedItem; break;
            default: spawns = false; break;
        }
        // Read anew for each pickup, because the centre may move or disappear during the waits;
        // the mission's own position stands in for it.
        const engine::Vec3 center = centerPoint ? centerPoint->transform().position() : transform().position();
        if (spawns && PoolingManager::Exists()) {
            if (engine::GameObject* go = PoolingManager::Instance()->GetObject(key, center)) {
                if (auto* pickup = go->GetComponent<ItemIngameControllerBase>()) {
                    pickup->SetOrderLayer("Character");
                    // Pickups of both sorts appear at the centre; the difference is the point
                    // given to the move effect, which is the centre for coins and the mission's
                    // position for buffs.
                    pickup->EffectMoveItem(fromCenter ? center.xy() : transform().position().xy());
                }
            }
        }
        co_await engine::Wait::Seconds(0.1);
    }
}
