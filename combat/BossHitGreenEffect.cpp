#include "combat/BossHitGreenEffect.h"

#include "engine/GameObject.h"

void BossHitGreenEffect::OnShow() {
    playing_ = false;
    if (!particles) return;
    particles->Clear();
    particles->Play();
    playing_ = true;
}

void BossHitGreenEffect::OnHide() { playing_ = false; }

void BossHitGreenEffect::LateTick() {
    // Without particles there is nothing to wait for: back at once.
    if (playing_ && particles && particles->isPlaying()) return;
    playing_ = false;
    gameObject().SetActive(false);
}
