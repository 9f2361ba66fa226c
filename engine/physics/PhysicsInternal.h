#pragma once
// Inside the physics layer only (included by engine/physics/*.cpp): the
// Box2D side of bodies and colliders. Nothing outside engine/ may include it.
#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/CallbackList.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Engine;
class GameObject;
}

namespace engine::detail {

// x' = a x + c y + tx ; y' = b x + d y + ty
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool Near(const Affine2& o, float eps) const;
};

// The transform's local-to-world matrix (composed like Transform does).
Affine2 WorldAffine(const Transform& t);

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Box2D's query and ray callbacks as lambdas.
template <class F>
struct QueryFn : b2QueryCallback {
    F fn;
    explicit QueryFn(F f) : fn(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override { return fn(fixture); }
};
template <class F>
QueryFn(F) -> QueryFn<F>;

struct PhysicsImpl;

struct BodyNode {
    PhysicsImpl* impl = nullptr;
    PhysicsBody* owner = nullptr;
    uint64_t id = 0;
    b2Body* body = nullptr;
    unsigned stamp = 0;          // the transform's moveStamp when last synced
    bool stampValid = false;
    b2Vec2 syncedPos{0, 0};      // pose last read from or written to the transform
    float syncedAngle = 0;
    b2Vec2 stepStart{0, 0};      // position when the step began (after teleports)
    bool massDirty = true;
};

struct ColliderNode {
    PhysicsImpl* impl = nullptr;
    Collider* owner = nullptr;         // nullptr once the component is gone
    // What queries and the trigger scan read of every candidate, kept
    // together at the front (one cache line).
    int layer = 0;                // the object's layer, kept for the contact filter
    bool pendingRemoval = false;
    bool scanLive = false;        // copied at the start of each trigger scan (no user code runs during it)
    uint64_t queryMark = 0;       // the last overlap query that listed it
    uint64_t id = 0;
    BodyNode* host = nullptr;     // the body it moves with, or nullptr
    const GameObject* object = nullptr;  // copied with scanLive
    b2Body* ownBody = nullptr;    // its own static body when it has no host
    bool hostDirty = true;
    const Transform* cachedParent = nullptr;
    std::vector<b2Fixture*> fixtures;
    bool built = false;
    bool builtTrigger = false;
    unsigned builtVersion = 0;
    Affine2 builtFrame;           // collider space -> body space used for the shapes
    unsigned frameStamp = 0;      // moveStamp when builtFrame was last checked
    bool frameStampValid = false;
    bool reRegister = false;      // switched on again while its removal was pending

    b2Body* b2() const { return host ? host->body : ownBody; }
};

struct Pair {
    ColliderNode* trigger;
    ColliderNode* other;
    bool announced;  // OnContactBegin was delivered
};

enum class ContactKind { Begin, Stay, End };

struct PhysicsImpl : public b2ContactFilter {
    PhysicsImpl(Engine& engine, PhysicsWorld& self);
    ~PhysicsImpl() override;

    Engine& engine;
    PhysicsWorld& self;
    b2World world;
    PhysicsLayers layers;
    uint64_t seenLayersVersion = 0;
    bool refilterAll = false;
    int velocityIterations = 8;
    int positionIterations = 3;
    uint64_t steps = 0;
    uint64_t queryMark = 0;  // numbers overlap queries
    // The world's layer-change count when every node's `layer` was last
    // copied from its object: while it still matches, queries read the copy.
    uint64_t layersCopiedAt = ~uint64_t{0};
    int LayerOf(const ColliderNode& n) const;

    std::vector<std::unique_ptr<BodyNode>> bodies;         // by owner id
    std::vector<std::unique_ptr<ColliderNode>> colliders;  // by collider id
    std::vector<Pair> pairs;                               // by (trigger id, other id)
    std::vector<ColliderNode*> pendingRemovals;
    bool structureDirty = false;
    int dispatchDepth = 0;

    CallbackList<void(float)> preSteps;

    // b2ContactFilter: triggers are our own bookkeeping, solids obey the matrix.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    static ColliderNode* NodeOf(b2Fixture* f) {
        return reinterpret_cast<ColliderNode*>(f->GetUserData().pointer);
    }
    static PhysicsImpl& Of(Engine& engine) { return *PhysicsWorld::Of(engine).impl_; }

    // Registration (from the components' OnShow / OnHide).
    void RegisterBody(PhysicsBody& body);
    void UnregisterBody(PhysicsBody& body);
    void RegisterCollider(Collider& collider);
    void UnregisterCollider(Collider& collider);
    void ForgetCollider(Collider& collider);  // destructor path: no events
    // A collider's shape, flags or host changed: rebuilt now, or after the
    // batch when contact events are being delivered.
    void Touch(ColliderNode& n);

    // Sync.
    void SyncAll();
    void SyncStructure();  // shapes only, for queries
    void SyncBodyPose(BodyNode& n);
    void SyncCollider(ColliderNode& n, bool poses);
    void ResolveHost(ColliderNode& n);
    void BuildFixtures(ColliderNode& n, const Affine2& frame);
    void DestroyFixtures(ColliderNode& n);
    void ApplyMass(BodyNode& n);
    void PrepareStep();  // step start positions, frozen axes
    void WriteBack(BodyNode& n);
    bool Live(const ColliderNode& n) const;
    bool Queryable(const ColliderNode& n) const;
    // Collider space -> host body space from the transforms, and the host's
    // pose; `unchanged` when a root object's transform was not written since.
    Affine2 FrameOf(ColliderNode& n, bool* unchanged, b2Vec2* hostPos, float* hostAngle);

    // Contacts.
    void ScanTriggers();
    void Deliver(ContactKind kind, ColliderNode& trigger, Collider& other);
    void EndContactsOf(std::vector<ColliderNode*> removed);
    void FinishRemoval(ColliderNode* n);
    void ProcessPendingRemovals();
    void DispatchEnds(std::vector<Pair> ends);

    void DestroyBodyNode(BodyNode* n);
};

}  // namespace engine::detail
