/*
 * Holds a body's settings and motion, and passes them to a Box2D body while one exists. OnShow
 * registers the component and OnHide unregisters it; node_ tells which side holds the current
 * state. With a node, velocity and position are read from Box2D; without one, they come from the
 * stored fields and the transform. Angles are in degrees here and in radians in Box2D, so they are
 * converted on each crossing.
 */
#include "engine/physics/PhysicsBody.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {
b2BodyType ToB2Type(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        // Leaves the switch, so a value outside the enum also ends up dynamic.
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}
}  // namespace

PhysicsBody::~PhysicsBody() {
    if (node_) node_->impl->DestroyBodyNode(node_);
}

void PhysicsBody::OnShow() { detail::PhysicsImpl::Of(gameObject().world().engine()).RegisterBody(*this); }

void PhysicsBody::OnHide() {
    if (node_) node_->impl->UnregisterBody(*this);
}

BodyType PhysicsBody::bodyType() const { return type_; }

void PhysicsBody::SetBodyType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    // The velocity setters store nothing for a static body without a node; clearing here keeps an
    // old speed from returning when the type changes back.
    if (type == BodyType::Static) {
        velocity_ = {};
        angularVelocity_ = 0;
    }
    if (!node_) return;
    node_->body->SetType(ToB2Type(type));
    if (type != BodyType::Static) node_->body->SetAwake(true);
    // Box2D's SetType works out the mass from the fixtures again, so ApplyMass has to come after
    // it.
    node_->impl->ApplyMass(*node_);
}

Vec2 PhysicsBody::velocity() const { return node_ ? detail::FromB2(node_->body->GetLinearVelocity()) : velocity_; }

void PhysicsBody::SetVelocity(Vec2 velocity) {
    if (node_) {
        node_->body->SetLinearVelocity(detail::ToB2(velocity));
    } else if (type_ != BodyType::Static) {
        velocity_ = velocity;
    }
}

float PhysicsBody::angularVelocity() const {
    return node_ ? node_->body->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void PhysicsBody::SetAngularVelocity(float degreesPerSecond) {
    if (node_) {
        node_->body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
    } else if (type_ != BodyType::Static) {
        angularVelocity_ = degreesPerSecond;
    }
}

void PhysicsBody::AddImpulse(Vec2 impulse) {
    if (type_ != BodyType::Dynamic) return;
    // Without a node the impulse becomes stored velocity: 6 on a mass of 2 adds 3. The floor in
    // SetMass keeps the divisor above zero.
    if (node_)
        node_->body->ApplyLinearImpulseToCenter(detail::ToB2(impulse), true);
    else
        velocity_ += impulse / mass_;
}

void PhysicsBody::AddAngularImpulse(float impulse) {
    if (type_ != BodyType::Dynamic || !node_) return;
    node_->body->ApplyAngularImpulse(impulse, true);
}

void PhysicsBody::AddForce(Vec2 force) {
    // A force acts over a step, so without a node there is nothing to keep and it is dropped.
    if (type_ != BodyType::Dynamic || !node_) return;
    node_->body->ApplyForceToCenter(detail::ToB2(force), true);
}

void PhysicsBody::SetMass(float mass) {
    mass_ = std::max(mass, 1e-4f);
    if (node_) node_->impl->ApplyMass(*node_);
}

float PhysicsBody::inertia() const {
    if (!node_) return 0;
    const b2Vec2 c = node_->body->GetLocalCenter();
    // Box2D gives the inertia about the body's origin; this takes it back to the centre of mass.
    // With mass 2, a centre 3 units away and 20 from Box2D, the result is 20 - 2 * 9 = 2.
    return node_->body->GetInertia() - node_->body->GetMass() * b2Dot(c, c);
}

void PhysicsBody::SetLinearDamping(float damping) {
    // Negative damping would add speed, so it becomes zero.
    linearDamping_ = std::max(damping, 0.0f);
    if (node_) node_->body->SetLinearDamping(linearDamping_);
}

void PhysicsBody::SetAngularDamping(float damping) {
    angularDamping_ = std::max(damping, 0.0f);
    if (node_) node_->body->SetAngularDamping(angularDamping_);
}

void PhysicsBody::SetConstraints(unsigned constraints) {
    constraints_ = constraints & BodyConstraints::FreezeAll;
    if (!node_) return;
    // This resets Box2D's mass data as well, so ApplyMass follows.
    node_->body->SetFixedRotation((constraints_ & BodyConstraints::FreezeRotation) != 0);
    node_->impl->ApplyMass(*node_);
}

Vec2 PhysicsBody::position() const {
    return node_ ? detail::FromB2(node_->body->GetPosition()) : transform().position().xy();
}

float PhysicsBody::rotation() const { return node_ ? node_->body->GetAngle() * kRad2Deg : transform().rotation(); }

bool PhysicsBody::isAwake() const { return node_ && node_->body->IsAwake(); }

void PhysicsBody::WakeUp() {
    if (node_) node_->body->SetAwake(true);
}

}  // namespace engine
