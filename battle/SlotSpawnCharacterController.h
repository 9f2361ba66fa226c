#pragma once
// One hero slot of the home battlefield. An owned hero stands on its slot
// as a parked squad member; a slot whose hero is not owned shows a plus
// sign, and the figure of the next hero to unlock; pressing such a slot
// opens the hero screen on that next hero.
#include "data/CharacterConfig.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/skeleton/SkeletonAnimation.h"

class SlotSpawnCharacterController : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> myCollider;  // on only for heroes not owned
    engine::Ref<engine::SkeletonAnimation> mainSkeleton;
    engine::Ref<engine::GameObject> plusIconObj;
    int idChar = 0;
    const CharConfig* charConfig = nullptr;  // the roster entry of idChar (null when unknown)

    void SetIdChar(int id);
    void InitData();
    // Nothing while a popup is open; otherwise the hero screen opens on the
    // next hero to unlock.
    void OnPressed() override;
};
