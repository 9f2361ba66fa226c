// The battle state's follow point, lock-on marker, joystick choice and camera
// size (ZombieModeManager.h).
#include <algorithm>
#include <limits>

#include "battle/CameraController.h"
#include "battle/ZombieModeManager.h"
#include "combat/ZombieBase.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Nearest.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"

// ---- Follow point -------------------------------------------------------------

engine::Vec2 ZombieModeManager::PosCentralCharacter() const {
    // Without a follow point the origin comes back, so GetClosestEnemy and EnemyFinded then
    // measure from (0, 0).
    const engine::Transform* point = centralPosCharacter();
    return point ? point->position().xy() : engine::Vec2{};
}

void ZombieModeManager::SetPosCentralCharacter(engine::Vec2 position) {
    // The follow point is kept on z = 0, whatever it is set to follow.
    if (engine::Transform* point = centralPosCharacter()) point->SetPosition({position.x, position.y, 0});
}

engine::Transform* ZombieModeManager::TransPointCharacterFollow() const {
    engine::GameObject* point = pointCharacterFollow_.get();
    return point ? &point->transform() : nullptr;
}

void ZombieModeManager::SetStartPosCentral(float x, float y) {
    // The target and the point are set together, so the next CalculateCentralPosCharacter starts
    // with no gap to close. The camera comes last because it is handed the point's transform,
    // which must already be at the start position.
    currentPosCentralMove = {x, y, 0};
    SetPosCentralCharacter({x, y});
    if (CameraController::Exists()) CameraController::Instance()->MoveToPlayerPos(centralPosCharacter());
}

// Entries that no longer refer to an object are skipped, so the result can be shorter than
// listCharacterAliveTrans. CalculateCentralPosCharacter picks its branch by this filtered count.
std::vector<engine::GameObject*> ZombieModeManager::AliveObjects() const {
    std::vector<engine::GameObject*> out;
    out.reserve(listCharacterAliveTrans.size());
    for (const auto& o : listCharacterAliveTrans)
        if (o) out.push_back(o.get());
    return out;
}

// This is the middle of the bounding box, not the average position: x values of 0, 0 and 10 give
// 5, not 3.33. A crowd on one side therefore does not pull the centre towards itself. The pointers
// are dereferenced unchecked, so callers must filter out nulls first; an empty list gives the zero
// vector.
engine::Vec3 ZombieModeManager::FindCenterOfTransforms(const std::vector<engine::GameObject*>& list) {
    if (list.empty()) return {};
    engine::Vec3 lo = list.front()->transform().position();
    engine::Vec3 hi = lo;
    for (const engine::GameObject* o : list) {
        const engine::Vec3 p = o->transform().position();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
}

// Null members are dropped before the other overload dereferences them. If none is left, the
// result is the zero vector.
engine::Vec3 ZombieModeManager::FindCenterOfTransforms(const std::vector<CharacterZombieBase*>& list) {
    std::vector<engine::GameObject*> objects;
    for (CharacterZombieBase* m : list)
        if (m) objects.push_back(&m->gameObject());
    return FindCenterOfTransforms(objects);
}

// Nothing here tests for an enemy: it returns the object of the list nearest to the follow point.
// CalculateCentralPosCharacter passes squad objects, while EnemyFinded passes zombies.
engine::GameObject* ZombieModeManager::GetClosestEnemy(const std::vector<engine::GameObject*>& list) const {
    return engine::NearestTo(PosCentralCharacter(), list);
}

// One living member with the flag is enough to hold the centre still; an empty list gives false.
bool ZombieModeManager::OnceCharacterStopMoveCentralPos() const {
    return std::any_of(listPlayerAlive.begin(), listPlayerAlive.end(),
                       [](const auto& m) { return m && m->isStopBotMoveCenter; });
}

// Works in two stages: the branches choose the target in currentPosCentralMove, then the end of
// the method moves the point towards it by one step. The step is scaled by deltaTime, so the speed
// holds only with one call per frame.
void ZombieModeManager::CalculateCentralPosCharacter() {
    engine::Transform* point = centralPosCharacter();
    if (!point) return;
    const engine::Vec2 direction = DirectionMoveJoystick();
    const std::vector<engine::GameObject*> alive = AliveObjects();
    if (alive.empty()) return;
    const engine::Vec2 here = point->position().xy();

    // DirectionMoveJoystick returns an exact zero for a released, disabled or absent stick, so any
    // other value means that the player is steering.
    if (!(direction == engine::Vec2{})) {
        std::vector<engine::GameObject*> near;
        for (const auto& m : listPlayerAlive) {
            // Only members that are running, visible and in range shape the centre while steering,
            // so stragglers do not drag the point back.
            if (!m || !m->isRunning || !m->onBecamVisible) continue;
            if (engine::Vec2::Distance(m->transform().position().xy(), here) <= rangeFindPointCharacter)
                near.push_back(&m->gameObject());
        }
        if (!near.empty()) {
            currentPosCentralMove = FindCenterOfTransforms(near);
        } else if (engine::GameObject* nearest = GetClosestEnemy(alive)) {
            currentPosCentralMove = nearest->transform().position();
        }
        // Remembers that the stick was in use, so that the first call after its release can take
        // the snapping branch below.
        isPointFollowChange_ = true;
    } else if (alive.size() <= 2) {
        // With one or two objects left the target is the one nearest to the point, not the middle
        // between them. The strict comparison keeps the earlier object on a tie, and clearing the
        // flag below means that no snap follows here.
        engine::GameObject* nearest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        for (engine::GameObject* o : alive) {
            const float d = engine::Vec2::Distance(o->transform().position().xy(), here);
            if (d < best) {
                best = d;
                nearest = o;
            }
        }
        if (nearest) currentPosCentralMove = nearest->transform().position();
        isPointFollowChange_ = false;
    } else if (isPointFollowChange_) {
        // Just released: gather on the squad's centre at once.
        currentPosCentralMove = FindCenterOfTransforms(alive);
        // The point is placed directly on the centre, so the step at the end finds no gap. The
        // flag is then cleared, and later calls glide instead of snapping.
        point->SetPosition({currentPosCentralMove.x, currentPosCentralMove.y, 0});
        isPointFollowChange_ = false;
    } else if (!OnceCharacterStopMoveCentralPos()) {
        // While a member has isStopBotMoveCenter set, the target stays as it was, but the point
        // still finishes its way to it.
        currentPosCentralMove = FindCenterOfTransforms(alive);
    }

    const engine::Vec2 from = point->position().xy();
    const engine::Vec2 to = currentPosCentralMove.xy();
    const float step = gameObject().world().engine().clock().deltaTime() * kFollowSpeed;
    const engine::Vec2 gap = to - from;
    const float length = gap.Length();
    // A gap no longer than the step ends exactly on the target, so the point does not overshoot
    // and jitter. Otherwise it covers a share of the gap: with a gap of 5 and a step of 0.2 it
    // moves 0.04 of the way.
    const engine::Vec2 at = length <= step || length <= 0 ? to : from + gap * (step / length);
    point->SetPosition({at.x, at.y, 0});
}

// ---- Lock-on ------------------------------------------------------------------------

engine::GameObject* ZombieModeManager::EnemyFinded(float range) const {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(gameObject().world().engine());
    std::vector<engine::GameObject*> found;
    for (engine::Collider* c : physics.OverlapCircleAll(PosCentralCharacter(), range, characterLayerMask)) {
        // The layer mask only narrows the search; an object counts when it carries a ZombieBase
        // itself. One with several colliders may be listed twice, which does not change which is
        // nearest.
        if (c && c->gameObject().GetComponent<ZombieBase>()) found.push_back(&c->gameObject());
    }
    if (found.empty()) return nullptr;
    return GetClosestEnemy(found);
}

void ZombieModeManager::ShowLockOn() {
    engine::GameObject* target = EnemyFinded(rangeFindEnemyLockOn);
    const ZombieBase* zombie = target ? target->GetComponent<ZombieBase>() : nullptr;
    engine::GameObject* marker = lockOnObj.get();
    if (!zombie) {
        // The last target is kept while the marker is hidden, so if the same zombie is found again
        // the marker returns without replaying its animation.
        if (marker) marker->SetActive(false);
        return;
    }
    if (marker) {
        const engine::Vec3 at = target->transform().position();
        const float above = zombie->type == ZombieType::Boss ? kLockOnAboveBoss : kLockOnAboveZombie;
        marker->transform().SetPosition({at.x, at.y + above, 0});
        if (!marker->activeSelf()) marker->SetActive(true);
    }
    // The animation starts only on a change of target, not on each call. The second test covers a
    // stored reference whose object is gone while a new object sits at the same address.
    if (lastZombieTargetLockOn.Raw() != target || !lastZombieTargetLockOn) {
        lastZombieTargetLockOn = target;
        if (engine::SkeletonAnimation* skeleton = lockOnSkeleton.get()) {
            if (engine::TrackEntry* entry = skeleton->state.SetAnimation(0, "target", false)) entry->timeScale = 1;
        }
    }
}

// ---- Joystick -------------------------------------------------------------------------

engine::Vec2 ZombieModeManager::DirectionMoveJoystick() const {
    const engine::Joystick* stick = joystick.get();
    if (!isJoystickMove || !stick) return {};
    const engine::Vec2 d = stick->Direction();
    const float length = d.Length();
    // The result has length 1 however far the stick is pushed: (0.3, 0.4) has length 0.5 and
    // becomes (0.6, 0.8). Tiny lengths give an exact zero, which also avoids dividing by almost
    // nothing.
    return length > 0.00001f ? d * (1 / length) : engine::Vec2{};
}

bool ZombieModeManager::IsFixedJoystickSetting() {
    using Brelvo::FirebaseService::FirebaseRemote;
    // The remote setting is only the default handed to the progress record. Without a record it
    // decides alone, and without either the answer is false, which means the floating stick.
    const bool remoteDefault = FirebaseRemote::Exists() && FirebaseRemote::Instance()->settingConfig.FixedJoystick;
    const GameData* data = GameData::I();
    return data ? data->IsFixedJoystick(remoteDefault) : remoteDefault;
}

void ZombieModeManager::ChangeJoystick() {
    const bool fixed = IsFixedJoystickSetting();
    // The later calls that read or toggle the stick go through this reference, so it must change
    // together with which of the two objects is shown.
    joystick = fixed ? fixedJoystick : floatingJoystick;
    if (engine::Joystick* shown = (fixed ? fixedJoystick : floatingJoystick).get()) shown->gameObject().SetActive(true);
    if (engine::Joystick* hidden = (fixed ? floatingJoystick : fixedJoystick).get()) hidden->gameObject().SetActive(false);
}

void ZombieModeManager::ActiveJoystick(bool active) {
    // Only the visibility changes. DirectionMoveJoystick depends on isJoystickMove, which is not
    // touched here.
    if (engine::Joystick* stick = joystick.get()) stick->gameObject().SetActive(active);
}

void ZombieModeManager::ActiveJoystickObject(bool active) {
    if (!joystick) return;
    joystick->gameObject().SetActive(active);
}

// ---- Camera size ------------------------------------------------------------------------

float ZombieModeManager::SizeCameraForAlive(int alive) {
    float extra = 0;
    // The tests run from the largest squad down, so the first match wins: up to 5 members add 0, 6
    // to 8 add 1, 9 and 10 add 2, 11 and 12 add 3, 13 to 15 add 4, and 16 or more add 5.
    if (alive >= 16)
        extra = 5;
    else if (alive >= 13)
        extra = 4;
    else if (alive >= 11)
        extra = 3;
    else if (alive >= 9)
        extra = 2;
    else if (alive >= 6)
        extra = 1;
    return GameConfiguration::OriginalOrthorSizeCamera + extra;
}

void ZombieModeManager::CheckSizeCameraWithCharacterAlive() {
    if (!CameraController::Exists()) return;
    CameraController* camera = CameraController::Instance();
    const float size = SizeCameraForAlive(static_cast<int>(listPlayerAlive.size()));
    // A new smooth change is requested only when the wanted size differs from the one the camera
    // reports, so calls within the same size band start nothing.
    if (size != camera->CurrentOrthoSizeCam()) camera->ChangeSizeCameraSmooth(size);
}
