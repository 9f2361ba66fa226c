#pragma once
// The green burst a winged boss leaves where it dies ("BossHitGreen" pool).
// Each time the pooled object is shown it plays its particles once, and when
// the last particle has played out it switches its object off, which hands
// it back to its pool. So the burst is seen whole however soon the boss
// itself goes back.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/ParticleSystem.h"

class BossHitGreenEffect : public engine::Component {
public:
    // The burst (editor-set: on this object; its children play along).
    engine::Ref<engine::ParticleSystem> particles;

    void OnShow() override;
    void OnHide() override;
    // Hands the object back once the burst has been played and has ended.
    void LateTick() override;

    bool playing() const { return playing_; }

private:
    bool playing_ = false;
};
