// The level director's coins: the small coins at the level's coin spots and
// the one big coin placed out of view after a delay.
#include <string>

#include "battle/CameraController.h"
#include "battle/ItemIngameControllerBase.h"
#include "battle/PhaseManager.h"
#include "battle/SmallCoinIngameController.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/pool/PoolingManager.h"

namespace {

// The camera's view widened by the margin on every side; without a camera
// wrapper nothing is in view.
struct WidenedView {
    bool known = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;

    // The bounds are a snapshot of the camera at the moment of the call. A sequence that waits
    // across frames has to call this again after each wait, or it tests against an old view.
    static WidenedView Now(float margin) {
        WidenedView v;
        if (!CameraController::Exists()) return v;
        CameraController* cam = CameraController::Instance();
        v.known = true;
        v.minX = cam->CurrentMinPosX() - margin;
        v.maxX = cam->CurrentMaxPosX() + margin;
        v.minY = cam->CurrentMinPosY() - margin;
        v.maxY = cam->CurrentMaxPosY() + margin;
        return v;
    }
    // With no camera both Outside tests are true and StrictlyInside is false, so coins are placed
    // at once instead of waiting for a view. A point exactly on an edge is neither outside on that
    // axis nor strictly inside.
    bool OutsideX(float x) const { return !known || x < minX || x > maxX; }
    bool OutsideY(float y) const { return !known || y < minY || y > maxY; }
    bool StrictlyInside(engine::Vec3 p) const {
        return known && p.x > minX && p.x < maxX && p.y > minY && p.y < maxY;
    }
};

}  // namespace

// Null means nothing was placed, and the reason is already logged here, so callers only need to
// test the pointer.
ItemIngameControllerBase* PhaseManager::PlaceCoin(NamePrefabPool key, engine::Vec3 position) {
    const std::string keyName(EnumName(key));
    if (!PoolingManager::Exists()) {
        engine::Log::Error("PhaseManager: no pools in the scene; no " + keyName + " placed");
        return nullptr;
    }
    // The pool logs its own line when it has no pool of the key.
    engine::GameObject* obj = PoolingManager::Instance()->GetObject(key, position);
    if (!obj) {
        engine::Log::Error("PhaseManager: the pool " + keyName + " gave no object; no coin placed");
        return nullptr;
    }
    auto* pickup = obj->GetComponent<ItemIngameControllerBase>();
    if (!pickup) {
        engine::Log::Error("PhaseManager: the pool " + keyName + " holds no pickup; nothing placed");
        // The pool has already handed the object out, so it is switched off instead of staying
        // active in the level without a pickup.
        obj->SetActive(false);
        return nullptr;
    }
    pickup->SetOrderLayer(ItemIngameControllerBase::kLayerInLevel);
    pickup->EnableCollider();
    return pickup;
}

void PhaseManager::PlaceSmallCoin(engine::GameObject* spot) {
    ItemIngameControllerBase* pickup = PlaceCoin(NamePrefabPool::SmallCoin, spot->transform().position());
    // A null pickup casts to null, so a failed placement and a pickup of another class both end
    // here without a spot.
    if (auto* coin = dynamic_cast<SmallCoinIngameController*>(pickup)) coin->SetTranSpawn(spot);
}

void PhaseManager::StartSpawnSmallCoin() {
    for (size_t i = 0; i < listPosSpawnSmallCoin.size(); ++i) {
        engine::GameObject* spot = listPosSpawnSmallCoin[i].get();
        if (!spot) {
            engine::Log::Warning("PhaseManager: small-coin spot " + std::to_string(i) + " is gone; skipped");
            continue;
        }
        PlaceSmallCoin(spot);
    }
}

void PhaseManager::SpawnBigCoin() {
    if (listPosSpawnBigCoin.empty() || isCompletedAll) return;
    // One big coin per level: a second call restarts the wait.
    StopSequence("WaitTimeSpawnBigCoin");
    StartSequence("WaitTimeSpawnBigCoin", WaitTimeSpawnBigCoin());
}

void PhaseManager::StartSpawnCoinItem() {
    StartSpawnSmallCoin();
    SpawnBigCoin();
}

void PhaseManager::RespawnSmallCoin(engine::GameObject* spot) {
    if (isCompletedAll || !spot) return;
    // The wait outlives this call, so it holds the spot as a Ref and reads it again after each
    // suspension.
    StartSequence("WaitTimeRespawnSmallCoin", WaitTimeRespawnSmallCoin(engine::Ref<engine::GameObject>(spot)));
}

engine::Sequence PhaseManager::WaitTimeSpawnBigCoin() {
    co_await engine::Wait::Seconds(delayTimeSpawnBigCoin);
    // The level may have been completed during the delay, which the test in SpawnBigCoin could not
    // know.
    if (isCompletedAll) co_return;
    std::vector<engine::GameObject*> spots;
    // Raw pointers are enough from here on because no co_await follows before the coin is placed.
    for (const auto& entry : listPosSpawnBigCoin)
        if (engine::GameObject* spot = entry.get()) spots.push_back(spot);
    if (spots.empty()) {
        engine::Log::Warning("PhaseManager: every big-coin spot is gone; no big coin placed");
        co_return;
    }
    const WidenedView view = WidenedView::Now(kCoinOutOfViewMargin);
    std::vector<engine::GameObject*> candidates;
    for (engine::GameObject* spot : spots) {
        // Both axes must be outside: with widened bounds of -5 to 5 in x and -3 to 3 in y, a spot
        // at (8, 4) qualifies but one at (8, 0) does not.
        const engine::Vec3 p = spot->transform().position();
        // Out of view on both axes, so the coin is never seen appearing.
        if (view.OutsideX(p.x) && view.OutsideY(p.y)) candidates.push_back(spot);
    }
    // With no candidate the draw falls back to every remaining spot, so the coin is still placed
    // but may appear in view. Either list is non-empty here, which the random index relies on.
    const std::vector<engine::GameObject*>& from = candidates.empty() ? spots : candidates;
    engine::GameObject* chosen = from[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(from.size())))];
    const engine::Vec3 p = chosen->transform().position();
    PlaceCoin(NamePrefabPool::BigCoin, {p.x, p.y, 0});
}

engine::Sequence PhaseManager::WaitTimeRespawnSmallCoin(engine::Ref<engine::GameObject> spot) {
    co_await engine::Wait::Seconds(delayTimeSpawnSmallCoin);
    if (isCompletedAll) co_return;
    while (true) {
        engine::GameObject* at = spot.get();
        if (!at) co_return;
        const engine::Vec3 p = at->transform().position();
        // Being out on one axis is enough here, unlike for the big coin: with the same bounds a
        // spot at (8, 0) ends the wait. The view is taken anew each frame, so the coin follows a
        // moving camera.
        if (!WidenedView::Now(kCoinOutOfViewMargin).StrictlyInside(p)) break;
        co_await engine::Wait::NextFrame();
    }
    if (engine::GameObject* at = spot.get()) PlaceSmallCoin(at);
}
