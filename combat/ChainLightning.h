#pragma once
// The witch's chain lightning: from the zombie under its end point it links
// further zombies within reach, draws each link as a jagged LightningBolt
// and lays its edge collider along the chain, so that its contact damage
// trigger hurts whatever the chain touches.
//
// Driving it (the witch): once `SetDame`, `SetStartPosTrans`, `SetStartTriger`,
// `SetEnableAudio`; per firing enable the component and `StartLightning`;
// per stop disable it, `Clear`, `EndLightning`; move the end transform
// every frame.
//
// Every frame (Tick): the probe (first collider within 0.1 of the end point
// on `characterLayerMask`); none empties the chain. Otherwise links are
// pruned from the last down (a dead zombie; a zombie link other than the
// first that lies nearer than `radiusBetweenEnemy` to the link before it,
// so it is searched again below), the chain restarts when the probed
// collider is not in it, and `countTargetEnemy` growth attempts each take
// the first collider within reach of the last link that no wall
// (`wallLayermask`) hides and that is not a link yet. A zombie's point is
// its position raised by 1 on y.
// Drawing and the edge collider follow at most every kRefreshInterval of
// scaled game time (a time scale of 0 freezes them; the search still runs).
#include <string>
#include <vector>

#include "combat/CharacterAudioController.h"
#include "combat/LightningBolt.h"
#include "combat/TriggerDamageEnemyController.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PhysicsLayers.h"

class CharacterZombieBase;

class ChainLightning : public engine::Component {
public:
    static constexpr float kProbeRadius = 0.1f;
    static constexpr float kRefreshInterval = 0.02f;

    engine::Ref<engine::EdgeCollider> edgeCollider;
    engine::Ref<TriggerDamageEnemyController> triggerDamageEnemyController;
    engine::Ref<CharacterAudioController> characterAudioController;
    bool isEnableAudio = false;
    bool isEnableCollider = false;
    std::string lineRendererPrefab;
    std::string lightRendererPrefab;
    int lightnings = 3;
    double nextRefresh = 0;
    float segmentLength = 0.2f;
    std::vector<LightningBolt> LightningBolts;
    engine::LayerMask characterLayerMask = 0;
    engine::LayerMask wallLayermask = 0;
    float radiusBetweenEnemy = 5;
    int countTargetEnemy = 5;
    std::vector<engine::Ref<engine::GameObject>> listEnemyTargetLaser;  // the links' objects
    engine::Ref<engine::GameObject> startPos;
    engine::Ref<engine::GameObject> end1Pos;

    void SetStartPosTrans(engine::Transform* start, engine::Transform* end);
    void SetDame(int64_t damage, bool critical, CharacterZombieBase* member);
    // Contact damage on or off; off also switches the edge collider off at
    // once, and start and end then leave the collider alone.
    void SetStartTriger(bool on);
    void SetEnableAudio(bool on) { isEnableAudio = on; }
    void StartLightning();
    void EndLightning();
    // The edge collider without points and every bolt off.
    void Clear();

    // The links in order (dead ones count as absent).
    std::vector<engine::GameObject*> Links() const;

    void Tick() override;

private:
    void SearchChain();
    void BuildChain();
    // A link's point: its position, raised by 1 on y when it is a zombie.
    static engine::Vec2 PointOf(const engine::Transform& t);
    bool IsLink(const engine::GameObject* o) const;
};
