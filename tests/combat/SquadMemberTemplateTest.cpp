// The squad members' object templates: each of the ten kinds builds the
// wiring the member reads by name, and a kind without a weapon class or a
// skeleton builds nothing and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "combat/CanvasCharacterController.h"
#include "combat/CharacterAudioController.h"
#include "combat/SquadMemberTemplate.h"
#include "engine/Log.h"
#include "engine/pathfinding/DestinationSetter.h"
#include "engine/pathfinding/PathAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/SquadArena.h"

namespace {

using squadarena::SquadArenaTest;
using squadarena::StandInWeapon;

// Counts only top-level objects of the active scene. The failure tests compare it before and after
// a build to show that nothing was left behind.
size_t RootCount(engine::Engine& e) { return e.world().activeScene().roots.size(); }

// Walks all kinds by number, so a kind added to the enum within the count is tested as well.
// Members stand one unit apart: number 0 at x = -5, number 3 at x = -2.
TEST_F(SquadArenaTest, EveryKindBuildsItsWiredMember) {
    const engine::PhysicsLayers& layers = engine::PhysicsWorld::Of(eng()).layers();
    for (int i = 0; i < kCharacterNameTypeCount; ++i) {
        const auto kind = static_cast<CharacterNameType>(i);
        SCOPED_TRACE(std::string(ToString(kind)));
        EXPECT_EQ(SquadMemberTemplate::TemplatePath(kind), "Prefabs/Characters/" + std::string(ToString(kind)));
        StandInWeapon* m = arena().SpawnMember(kind, {static_cast<float>(i) - 5, 0});
        ASSERT_NE(m, nullptr);
        engine::GameObject& go = m->gameObject();
        EXPECT_EQ(m->type, kind);
        EXPECT_EQ(go.tag(), "Player");
        EXPECT_EQ(go.layer(), layers.NameToLayer("CharacterMain"));
        // Stops here on a null, because later checks reach through this pointer.
        ASSERT_TRUE(m->characterAnimationControl);
        ASSERT_TRUE(m->mainSkeleton);
        EXPECT_EQ(m->mainSkeleton->gameObject().name(), "MainSkeleton");
        EXPECT_EQ(m->mainSkeleton->skeleton.data()->name, "Characters/" + std::string(ToString(kind)));
        // The animation controller and the member must share one skeleton, or animations would
        // play on a body other than the one the member reads.
        EXPECT_EQ(m->characterAnimationControl->characterSkeleton.get(), m->mainSkeleton.get());
        ASSERT_TRUE(m->deadSkeleton);
        // The skin name is the same for every kind, so each corpse skeleton must offer it, not
        // only the pistol's.
        EXPECT_TRUE(m->deadSkeleton->skeleton.data()->FindSkin("skin/pistol_0") != nullptr);
        ASSERT_TRUE(m->skeletonShield);
        EXPECT_FALSE(m->skeletonShield->gameObject().activeSelf());
        EXPECT_TRUE(m->shadowFakeSpriteRender);
        ASSERT_TRUE(m->coll_Magnet);
        // A trigger reports overlaps without pushing anything, and it sits on the "Item" layer,
        // apart from the member's own.
        EXPECT_TRUE(m->coll_Magnet->isTrigger());
        EXPECT_EQ(m->coll_Magnet->gameObject().layer(), layers.NameToLayer("Item"));
        EXPECT_TRUE(m->canvasCharacterController);
        EXPECT_EQ(m->canvasCharacterController->gameObject().name(), "CanvasCharacter");
        EXPECT_TRUE(m->characterAudioControl);
        ASSERT_TRUE(m->charCollider);
        ASSERT_TRUE(m->charRigidBody);
        EXPECT_EQ(m->charRigidBody->bodyType(), engine::BodyType::Dynamic);
        // The body is dynamic, so collisions can push it, but with its rotation frozen they cannot
        // tip it over.
        EXPECT_TRUE(m->charRigidBody->constraints() & engine::BodyConstraints::FreezeRotation);
        EXPECT_TRUE(m->aiPath);
        EXPECT_TRUE(m->aiDestinationSetter);
        EXPECT_TRUE(m->posSpawnBullet);
        EXPECT_TRUE(m->aimTrans);
        // This mask holds "Character" alone. The member itself is on "CharacterMain", which has
        // its own mask below.
        EXPECT_EQ(m->characterLayerMask, layers.GetMask({"Character"}));
        EXPECT_EQ(m->wallLayerMask, layers.GetMask({"Wall"}));
        EXPECT_EQ(m->mainCharacterLayerMask, layers.GetMask({"CharacterMain"}));
        ASSERT_NE(m->GetCharcterData(), nullptr);
        EXPECT_EQ(m->GetCharcterData()->assetName, "CharacterStats/" + std::string(ToString(kind)));
    }
}

// The spawn must return null and name the kind in one error. Removing one registration must not
// affect the others, hence the Pistol at the end.
TEST_F(SquadArenaTest, KindWithoutWeaponClassLogsAndBuildsNothing) {
    SquadMemberTemplate::UnregisterWeaponClass(CharacterNameType::Gatling);
    engine::LogCapture log;
    const size_t before = RootCount(eng());
    EXPECT_EQ(arena().SpawnMember(CharacterNameType::Gatling, {0, 0}), nullptr);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "'Gatling': no weapon class registered"), 1);
    // A frame runs before counting, so an object that was made and then destroyed has time to go.
    Frames(1);
    EXPECT_EQ(RootCount(eng()), before);
    // Other kinds still build.
    EXPECT_NE(arena().SpawnMember(CharacterNameType::Pistol, {0, 0}), nullptr);
}

// 42 is no enumerator, so the cast value reaches the code as an unknown kind. The roots are
// counted without a frame in between, so the refusal has to come before anything is made.
TEST_F(SquadArenaTest, UnknownKindLogsAndBuildsNothing) {
    engine::LogCapture log;
    const size_t before = RootCount(eng());
    EXPECT_EQ(SquadMemberTemplate::Build(eng().world(), static_cast<CharacterNameType>(42)), nullptr);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "unknown character kind 42"), 1);
    EXPECT_EQ(SquadMemberTemplate::TemplatePath(static_cast<CharacterNameType>(42)), "");
    EXPECT_EQ(RootCount(eng()), before);
}

TEST_F(SquadArenaTest, WeaponClassThatAddsNothingFailsTheBuildWithoutLeftovers) {
    SquadMemberTemplate::RegisterWeaponClass(CharacterNameType::Witch,
                                             [](engine::GameObject&) -> CharacterZombieBase* { return nullptr; });
    engine::LogCapture log;
    const size_t before = RootCount(eng());
    EXPECT_EQ(arena().SpawnMember(CharacterNameType::Witch, {0, 0}), nullptr);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "Witch"), 1);
    Frames(1);
    EXPECT_EQ(RootCount(eng()), before);
}

// An engine whose assets lack the skeletons: every kind fails, naming the
// missing skeleton, and the world stays empty.
class MissingSkeletonTest : public testsupport::EngineTest {};

TEST_F(MissingSkeletonTest, MissingSkeletonLogsAndBuildsNothing) {
    const std::filesystem::path assets = folder_ / "assets";
    std::filesystem::create_directories(assets);
    // Only the layer table is copied, so layer names still resolve and the skeleton is what the
    // build finds missing.
    std::filesystem::copy_file(testsupport::SourceAssets() / "PhysicsLayers.json", assets / "PhysicsLayers.json");
    // The old engine is destroyed first. Assigning the new one directly would build it while the
    // old one still existed, leaving two alive for a moment.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{folder_ / "data", assets});
    squadarena::SquadArena arena(eng());
    // Taken after the arena is set up, so the arena's own objects are part of the baseline.
    const size_t before = RootCount(eng());
    engine::LogCapture log;
    EXPECT_EQ(arena.SpawnMember(CharacterNameType::Shotgun, {0, 0}), nullptr);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error,
                                  "'Shotgun': skeleton 'Skeletons/Characters/Shotgun' is missing"),
              1);
    Frames(1);
    EXPECT_EQ(RootCount(eng()), before);
}

}  // namespace
