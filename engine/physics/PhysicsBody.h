#pragma once
// A 2D physics body: what moves an object's colliders (and those of its
// children that have no body of their own) under the physics world.
//
// Types: dynamic (moved by velocity, impulses, forces and contacts),
// kinematic (moved by its velocity only, pushes dynamic bodies, is never
// pushed), static (does not move by itself). The type may change at any
// time; a body made static stops.
//
// Transform and body stay in sync: after each physics step the body's
// position and rotation are written to the transform; a transform written by
// code or a tween between steps moves the body there before the next step
// (velocity is kept). Writes apply at once to the simulation (velocity,
// impulses, type, mass), also inside contact handlers.
//
// Mass is set, not derived from the shapes (default 1); the rotational
// inertia follows the shapes scaled to that mass. Impulses change velocity at
// once by impulse / mass; a force acts during the next step only.
//
// Constraints: frozen x or y positions stay where they were at the start of
// each step whatever pushes them; a frozen rotation does not turn.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

namespace detail {
struct BodyNode;
struct PhysicsImpl;
}  // namespace detail

enum class BodyType { Static, Kinematic, Dynamic };

namespace BodyConstraints {
inline constexpr unsigned None = 0;
inline constexpr unsigned FreezePositionX = 1;
inline constexpr unsigned FreezePositionY = 2;
inline constexpr unsigned FreezeRotation = 4;
inline constexpr unsigned FreezePosition = FreezePositionX | FreezePositionY;
inline constexpr unsigned FreezeAll = FreezePosition | FreezeRotation;
}  // namespace BodyConstraints

class PhysicsBody : public Component {
public:
    ~PhysicsBody() override;

    BodyType bodyType() const;
    void SetBodyType(BodyType type);

    // World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Dynamic bodies only (others ignore them).
    void AddImpulse(Vec2 impulse);
    void AddAngularImpulse(float impulse);  // angular velocity changes by impulse / inertia (radians)
    void AddForce(Vec2 force);              // acts during the next step

    float mass() const { return mass_; }
    void SetMass(float mass);  // > 0; smaller values are raised to 1e-4
    float inertia() const;     // about the centre of mass
    float linearDamping() const { return linearDamping_; }
    void SetLinearDamping(float damping);
    float angularDamping() const { return angularDamping_; }
    void SetAngularDamping(float damping);
    unsigned constraints() const { return constraints_; }
    void SetConstraints(unsigned constraints);

    // The body's pose in the simulation (after the last step or teleport).
    Vec2 position() const;
    float rotation() const;  // degrees
    bool isAwake() const;
    void WakeUp();
    // Whether the physics world simulates it now (active and enabled).
    bool simulated() const { return node_ != nullptr; }

    void OnShow() final;
    void OnHide() final;

private:
    friend struct detail::PhysicsImpl;
    detail::BodyNode* node_ = nullptr;
    BodyType type_ = BodyType::Dynamic;
    Vec2 velocity_;                // kept while not simulated
    float angularVelocity_ = 0;    // degrees per second, kept while not simulated
    float mass_ = 1;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;
    unsigned constraints_ = BodyConstraints::None;
};

}  // namespace engine
