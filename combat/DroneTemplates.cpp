/*
 * Builds the drone and its orbiting laser in code and registers both builders under their template
 * names. BuildDrone creates the child objects and wires them into the fields that DroneController
 * reads, so the controller needs no lookups of its own. The lasers are a separate template because
 * the drone takes them from the pool, which PoolEntries describes.
 */
#include "combat/DroneTemplates.h"

#include <string>

#include "combat/CharacterAudioController.h"
#include "combat/DroneController.h"
#include "combat/LaserDroneController.h"
#include "combat/ShotTemplates.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Sound.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace DroneTemplates {
namespace {

engine::LayerMask MaskOf(engine::World& world, std::string_view layer) {
    const int n = engine::PhysicsWorld::Of(world.engine()).layers().NameToLayer(layer);
    // Gives the bit of the layer's number, so layer 5 becomes 32. An unknown name gives an empty
    // mask, which matches no layer.
    return n < 0 ? 0u : (1u << n);
}

engine::GameObject* BuildDrone(engine::World& world) {
    engine::GameObject* go = world.CreateObject("Drone");
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite("Drone");
    sprite->SetSize({1, 0.6f});
    sprite->SetSortingLayerName("AboveWall");
    auto* body = go->AddComponent<engine::PhysicsBody>();
    // Kinematic, so the body moves by the velocity that PhysicsTick sets and gravity does not pull
    // the hovering drone down.
    body->SetBodyType(engine::BodyType::Kinematic);

    auto* drone = go->AddComponent<DroneController>();
    drone->myBody = body;
    drone->characterLayerMask = MaskOf(world, "Character");
    drone->wallLayerMask = MaskOf(world, "Wall");

    // As a child the muzzle travels with the drone, while ShootEnemy can turn it without turning
    // the sprite.
    engine::GameObject* muzzle = world.CreateObject("PosSpawnBullet", &go->transform());
    muzzle->transform().SetLocalPosition({0, -0.3f, 0});
    drone->posSpawnBullet = muzzle;
    engine::GameObject* centre = world.CreateObject("RotateTrans", &go->transform());
    drone->rotateTrans = centre;

    engine::GameObject* audio = world.CreateObject("CharacterAudioSource", &go->transform());
    auto* source = audio->AddComponent<engine::AudioSource>();
    auto* sound = audio->AddComponent<CharacterAudioController>();
    sound->audioSource = source;
    drone->characterAudioControl = sound;

    engine::GameObject* glow = world.CreateObject("LaserBeamStartVFX", &go->transform());
    auto* particles = glow->AddComponent<engine::ParticleSystem>();
    // The glow belongs to the skill, so it waits for SkillOn to play it.
    particles->playOnAwake = false;
    particles->startLifetime = 0.3f;
    particles->startSpeed = 1;
    particles->startSize = 0.15f;
    particles->rateOverTime = 25;
    particles->startColor = engine::Color{1, 0.3f, 0.3f, 1};
    particles->endColor = engine::Color{1, 0.1f, 0.1f, 0};
    drone->laserBeamStartVFX = particles;
    return go;
}

engine::GameObject* BuildLaser(engine::World& world) {
    engine::GameObject* go = world.CreateObject("LaserBeamDrone");
    auto* laser = go->AddComponent<LaserDroneController>();
    laser->lineRendererPrefab = std::string(ShotTemplates::kLaserLine);
    // The laser's mask holds only walls.
    laser->detectLayer = MaskOf(world, "Wall");
    return go;
}

}  // namespace

void Register(engine::Templates& templates) {
    templates.Register(std::string(kDrone), BuildDrone);
    templates.Register(std::string(kLaserBeamDrone), BuildLaser);
}

// The 3 matches the default of countLaserSpawner, enough for one drone; raising that count calls
// for a larger entry here.
std::vector<PoolingInfo> PoolEntries() {
    return {
        {"drone lasers", NamePrefabPool::LaserBeamDrone, std::string(kLaserBeamDrone), 3},
    };
}

}  // namespace DroneTemplates
