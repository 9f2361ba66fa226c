#pragma once
// The squad arena with the shot pools: the recipes of ShotTemplates and a
// pooling manager holding only the pools a test asks for, plus test zombies
// and boxes that record pushes and box hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "combat/BulletBase.h"
#include "combat/DecorHitTarget.h"
#include "combat/ProjectileBounds.h"
#include "combat/ShotTemplates.h"
#include "engine/physics/CircleCollider.h"
#include "framework/pool/PoolingManager.h"
#include "support/SquadArena.h"

namespace shots {

// A stand-in zombie that also records the pushes it gets.
class PushedZombie : public squadarena::StandInZombie {
public:
    std::vector<engine::Vec2> pushes;
    void PushHit(engine::Vec2 direction) override { pushes.push_back(direction); }
};

// A box that records its hits.
class RecordingBox : public squadarena::StandInBox, public DecorHitTarget {
public:
    std::vector<int64_t> hits;
    void Hit(int64_t dame) override { hits.push_back(dame); }
};

class ShotTest : public squadarena::SquadArenaTest {
protected:
    void TearDown() override {
        ProjectileBounds::Lend(nullptr);
        SquadArenaTest::TearDown();
    }

    // Pools of exactly these keys (from the shot pool list), built now.
    PoolingManager& Pools(std::initializer_list<NamePrefabPool> keys) {
        ShotTemplates::Register(eng().templates());
        pools_ = eng().world().CreateObject("PoolingManager")->AddComponent<PoolingManager>();
        for (const PoolingInfo& info : ShotTemplates::PoolEntries())
            if (std::find(keys.begin(), keys.end(), info.namePrefab) != keys.end())
                pools_->gameObjectPoolingInfo.push_back(info);
        pools_->StartSpawnObject();
        return *pools_;
    }

    PushedZombie* Zombie(engine::Vec2 at, float radius = 0.4f) {
        engine::GameObject* go = eng().world().CreateObject("Zombie");
        go->SetLayer(arena().LayerOf("Character"));
        go->SetTag("Enemy");
        go->transform().SetPosition({at.x, at.y, 0});
        auto* c = go->AddComponent<engine::CircleCollider>();
        c->SetRadius(radius);
        c->SetOffset({0, radius});
        auto* z = go->AddComponent<PushedZombie>();
        z->SetVisibleOnScreen(true);
        return z;
    }

    // A box of `tag` at `at` (1 x 1); with or without the hit component.
    RecordingBox* Box(engine::Vec2 at, const char* tag, bool withComponent = true) {
        engine::GameObject* go = eng().world().CreateObject(tag);
        go->SetLayer(arena().LayerOf("Character"));
        go->SetTag(tag);
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({1, 1});
        lastBox_ = go;
        return withComponent ? go->AddComponent<RecordingBox>() : nullptr;
    }

    BulletBase* Fire(NamePrefabPool key, engine::Vec2 from, float angle, int64_t dame = 10, bool critical = false) {
        BulletBase::ShotRequest r;
        r.bulletKey = key;
        r.position = {from.x, from.y, 0};
        r.angle = angle;
        r.dame = dame;
        r.isCritical = critical;
        return BulletBase::Fire(r);
    }

    // Instances of the key's pool that are switched on.
    int ActiveIn(NamePrefabPool key) const {
        const ParrentPoolInfo* pool = pools_ ? pools_->FindPool(key) : nullptr;
        if (!pool) return 0;
        int n = 0;
        for (const auto& ref : pool->listObjectPool)
            if (ref && ref->activeInHierarchy()) ++n;
        return n;
    }

    void Seconds(double s, float dt = 1.0f / 60) { arena().Seconds(s, dt); }

    PoolingManager* pools_ = nullptr;
    engine::GameObject* lastBox_ = nullptr;  // the object of the last Box
};

}  // namespace shots
