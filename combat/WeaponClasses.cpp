/*
 * Provides the functions that add a kind's weapon component to a squad member under construction,
 * and enters them in SquadMemberTemplate's table. Kinds that need no extra objects share one
 * template function, while the others have a builder that also creates child objects and hands
 * them to the component. These functions run inside SquadMemberTemplate::Build, once the skeleton
 * and the muzzle exist and before the common weapon fields are filled. Registration has to happen
 * before the first member is built.
 */
#include "combat/WeaponClasses.h"

#include "combat/PlayerZombieAkController.h"
#include "combat/PlayerZombieArcherController.h"
#include "combat/PlayerZombieBazokaController.h"
#include "combat/PlayerZombieController.h"
#include "combat/PlayerZombieFlamethrowerController.h"
#include "combat/PlayerZombieGatlingController.h"
#include "combat/PlayerZombieShotgunController.h"
#include "combat/PlayerZombieShurikenController.h"
#include "combat/PlayerZombieTwoPistolController.h"
#include "combat/PlayerZombieWitchController.h"
#include "combat/SquadMemberTemplate.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace WeaponClasses {

namespace {

// The position is in the parent's space, so a scaled parent also scales the offset. FrontChild
// divides beforehand to cancel that.
engine::GameObject* Child(engine::GameObject& parent, const char* name, engine::Vec3 local) {
    engine::GameObject* child = parent.world().CreateObject(name, &parent.transform());
    child->transform().SetLocalPosition(local);
    return child;
}

// A point that turns with the body (a hand, a muzzle): under the facing
// skeleton, at `local` world units from the member whichever way it faces.
engine::GameObject* FrontChild(engine::GameObject& member, const char* name, engine::Vec3 local) {
    engine::Transform* body = member.transform().Find("MainSkeleton");
    // Without the skeleton child the point hangs on the member itself, where it needs no division
    // but does not turn with the body.
    if (!body) return Child(member, name, local);
    constexpr float kFacing = CharacterZombieBase::kFacingScale;
    return Child(body->gameObject(), name, {local.x / kFacing, local.y / kFacing, local.z});
}

engine::LayerMask MaskOf(engine::GameObject& member, std::string_view layer) {
    const int n = engine::PhysicsWorld::Of(member.world().engine()).layers().NameToLayer(layer);
    // The layer number becomes a single bit, so layer 8 gives 1 << 8 = 256. An unknown name gives
    // 0, which adds nothing when masks are joined.
    return n < 0 ? 0u : (1u << n);
}

// Fits a weapon class that needs nothing beyond its component. T must derive from
// CharacterZombieBase, or the returned pointer does not convert.
template <class T>
SquadMemberTemplate::WeaponFactory Plain() {
    return [](engine::GameObject& member) -> CharacterZombieBase* { return member.AddComponent<T>(); };
}

CharacterZombieBase* BuildAk(engine::GameObject& member) {
    auto* ak = member.AddComponent<PlayerZombieAkController>();
    engine::GameObject* head = Child(member, "AKHead", {0, 1.55f, 0});
    auto* sprite = head->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite("AKHead");
    sprite->SetSize({0.6f, 0.4f});
    // The head starts hidden, and the component receives the reference through which it can be
    // shown.
    head->SetActive(false);
    ak->akHead = head;
    return ak;
}

CharacterZombieBase* BuildTwoPistol(engine::GameObject& member) {
    auto* guns = member.AddComponent<PlayerZombieTwoPistolController>();
    guns->posSpawnBullet2 = FrontChild(member, "PosSpawnBullet2", {0.7f, 0.75f, 0});
    return guns;
}

CharacterZombieBase* BuildWitch(engine::GameObject& member) {
    auto* witch = member.AddComponent<PlayerZombieWitchController>();
    // The negative x puts this hand 0.3 behind the member's centre, on the side away from its
    // facing, while the muzzle made by the recipe is 0.6 in front.
    engine::GameObject* hand2 = FrontChild(member, "PosSpawnBullet2", {-0.3f, 1.0f, 0});
    witch->posSpawnBullet2 = hand2;
    // Both beam ends hang under the member and not under the skeleton, so a turn of the body does
    // not move them.
    witch->posEndLaser1 = Child(member, "PosEndLaser1", {4, 1, 0});
    witch->posEndLaser2 = Child(member, "PosEndLaser2", {4, 1, 0});
    witch->layerRaycastLaser = MaskOf(member, "Character") | MaskOf(member, "Wall");
    // A small crackle in each hand while she casts (the recipe has made
    // the first hand, "PosSpawnBullet", before it asks for the class).
    engine::Transform* body = member.transform().Find("MainSkeleton");
    // Either lookup may fail and leave this null. The loop then skips it, and only the second hand
    // gets particles.
    engine::Transform* hand1 = body ? body->Find("PosSpawnBullet") : nullptr;
    for (engine::Transform* hand : {hand1, &hand2->transform()}) {
        if (!hand) continue;
        engine::GameObject* fx = Child(hand->gameObject(), "LightningHand", {});
        auto* particles = fx->AddComponent<engine::ParticleSystem>();
        particles->playOnAwake = false;
        // At 30 particles a second, each living 0.25 seconds, about 7 or 8 are alive at once. Each
        // travels about 1.5 * 0.25 = 0.375 units while its colour fades to zero alpha.
        particles->startLifetime = 0.25f;
        particles->startSpeed = 1.5f;
        particles->startSize = 0.12f;
        particles->rateOverTime = 30;
        particles->startColor = engine::Color{0.6f, 0.8f, 1, 1};
        particles->endColor = engine::Color{0.4f, 0.5f, 1, 0};
        witch->listParticleLightning.emplace_back(particles);
    }
    return witch;
}

}  // namespace

void RegisterWeaponClasses() {
    using T = CharacterNameType;
    SquadMemberTemplate::RegisterWeaponClass(T::Pistol, Plain<PlayerZombieController>());
    SquadMemberTemplate::RegisterWeaponClass(T::Ak47, BuildAk);
    SquadMemberTemplate::RegisterWeaponClass(T::TwoPistol, BuildTwoPistol);
    SquadMemberTemplate::RegisterWeaponClass(T::Archer, Plain<PlayerZombieArcherController>());
    SquadMemberTemplate::RegisterWeaponClass(T::Bazoka, Plain<PlayerZombieBazokaController>());
    SquadMemberTemplate::RegisterWeaponClass(T::Gatling, Plain<PlayerZombieGatlingController>());
    SquadMemberTemplate::RegisterWeaponClass(T::Flamethrower, Plain<PlayerZombieFlamethrowerController>());
    SquadMemberTemplate::RegisterWeaponClass(T::Shotgun, Plain<PlayerZombieShotgunController>());
    SquadMemberTemplate::RegisterWeaponClass(T::Shuriken, Plain<PlayerZombieShurikenController>());
    SquadMemberTemplate::RegisterWeaponClass(T::Witch, BuildWitch);
}

// Empties the slot of every kind, whoever filled it. Until classes are registered again, Build
// logs an error and returns null.
void UnregisterWeaponClasses() {
    for (int i = 0; i < kCharacterNameTypeCount; ++i)
        SquadMemberTemplate::UnregisterWeaponClass(static_cast<CharacterNameType>(i));
}

}  // namespace WeaponClasses
