#pragma once
// A battle with the item effects' real templates and pools, a squad total
// damage set by the test, and stand-in zombies of a chosen kind.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/ItemEffectTemplates.h"
#include "data/ConfigAssets.h"
#include "data/ItemIngameStatsConfig.h"
#include "engine/pathfinding/PathAgent.h"

namespace battletest {

class ItemBattleTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        ItemEffectTemplates::Register(eng().templates());
        pools = eng().world().CreateObject("PoolingManager")->AddComponent<PoolingManager>();
        pools->gameObjectPoolingInfo = ItemEffectTemplates::PoolEntries();
        pools->StartSpawnObject();
        arena().MoveFollowPoint({0, 0});
        Frames(1);
    }

    void Seconds(double seconds) { arena().Seconds(seconds); }

    // The squad's total damage becomes `damage`: one owned hero whose first
    // row deals it, at level 1.
    void SetSquadDamage(int64_t damage) {
        auto roster = std::make_shared<CharacterConfig>(*ConfigAssets::LoadCharacterConfig(eng().assets()));
        for (CharConfig& c : roster->charConfig) {
            if (c.id != 0) continue;
            auto table = std::make_shared<CharacterStatsBaseData>(*c.characterStatsBaseData.asset);
            table->characterStatsInfos.front().damage = damage;
            c.characterStatsBaseData.asset = table;
        }
        data->charaterConfig = roster;
        auto& owned = data->Data.listCharacterData;
        owned.erase(std::remove_if(owned.begin(), owned.end(), [](const CharacterData& c) { return c.id != 0; }),
                    owned.end());
        ASSERT_EQ(owned.size(), 1u);
        owned.front().level = 1;
        ASSERT_EQ(data->TotalDameOfAllCharacter(), damage);
    }

    // A stand-in zombie of `type` that stays where it is.
    squadarena::StandInZombie* Zombie(engine::Vec2 at, ZombieType type = ZombieType::Normal) {
        squadarena::StandInZombie* z = arena().SpawnZombie(at);
        z->type = type;
        return z;
    }
    // The same with a path follower of `speed` that has nowhere to go, so
    // its speed limit shows the slow-downs.
    squadarena::StandInZombie* SlowableZombie(engine::Vec2 at, ZombieType type, float speed) {
        squadarena::StandInZombie* z = Zombie(at, type);
        auto* agent = z->gameObject().AddComponent<engine::PathAgent>();
        z->aiPath = agent;
        z->SetZombieSpeed(speed);
        agent->SetEnabled(false);
        return z;
    }

    // The instances of a pool that are out now.
    std::vector<engine::GameObject*> Out(NamePrefabPool key) const {
        std::vector<engine::GameObject*> out;
        for (const ParrentPoolInfo& pool : pools->listParrentPool)
            if (pool.namePool == key)
                for (const auto& ref : pool.listObjectPool)
                    if (ref && ref->activeInHierarchy()) out.push_back(ref.get());
        return out;
    }

    PoolingManager* pools = nullptr;
};

}  // namespace battletest
