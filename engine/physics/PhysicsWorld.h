#pragma once
// The 2D physics world of one engine (Box2D 2.4 underneath, never shown):
// bodies, colliders, trigger contacts and queries. Gravity is 0 unless set.
//
// Made on first use (`Of`, or a body or collider becoming active) and owned
// by its engine; it steps once per fixed step of the engine (none at time
// scale 0), right after every component's PhysicsTick. Each step:
//   1. pre-step hooks (path agents steer their bodies);
//   2. sync: destroyed colliders end their contacts; transforms written since
//      the last step move their bodies (velocity kept); new, changed or
//      re-enabled colliders get their shapes; layer changes refilter;
//   3. the Box2D step (solid contacts obey the layer matrix);
//   4. bodies write their poses to their transforms;
//   5. trigger contacts: every trigger is tested against the colliders it
//      overlaps (its own bookkeeping, so a moving trigger sees static
//      colliders too and two static colliders meet; a fast trigger is also
//      tested at points along its step's path), and the differences with the
//      last step become events: first every OnContactEnd, then every
//      OnContactBegin, then every OnContactStay, each group sorted by the
//      trigger's collider id and then the other's.
//
// Events go to the active and enabled components of the trigger's own object
// (both sides hear when both are triggers; a solid collider's object hears
// nothing). A Begin is delivered only while both colliders are still active
// and enabled: a handler that switches a collider off drops that collider's
// later Begin and Stay events of the batch. State a handler changes on its
// own component is seen by the next event; changes to the physics world
// (colliders switched on or off, shapes, trigger flags) wait until the batch
// is over: then the contacts of colliders switched off end, as a batch of
// their own.
//
// A collider that is switched off, whose object is deactivated or which is
// destroyed ends each of its contacts with OnContactEnd (to the live side):
// at once when that happens outside a batch, after the batch inside one. A
// destroyed collider ends them at the next step or at the end of the frame,
// whichever comes first; the handler then sees a dead collider (its object
// and tag are still readable, it must not be kept). Contacts begin again at
// the next step after it is switched back on or its trigger flag changes.
//
// Queries see every active and enabled collider on the mask, triggers
// included, sorted by collider id (a collider listed once however many
// pieces it has). They see bodies where the last step (or teleport) left
// them: a transform written since is seen after the next step or
// `SyncTransforms`; colliders switched on or reshaped are seen at once
// (outside a batch). A ray that starts inside a collider hits it at its
// origin (distance 0, normal against the ray). Returned pointers stay valid
// until the end of the frame; keep them as Ref<Collider>.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {

class Engine;
class Collider;
namespace detail {
struct PhysicsImpl;
}

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    Vec2 normal;          // unit, pointing out of the collider hit
    float distance = 0;   // from the ray's origin
    float fraction = 0;   // of the ray's length
};

class PhysicsWorld {
public:
    // The world of `engine`, made on first use; it lives as long as the engine.
    static PhysicsWorld& Of(Engine& engine);
    // The world of `Engine::Current()`.
    static PhysicsWorld& Current();
    // The world of `engine` when one was made, else nullptr.
    static PhysicsWorld* Find(const Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Engine& engine() const;

    PhysicsLayers& layers();
    void SetLayers(PhysicsLayers layers);
    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);
    void SetSolverIterations(int velocity, int position);  // 8 and 3 by default

    // ---- Queries (see the header comment for what they see) ----
    std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius, LayerMask mask = kAllLayers);
    // The overlapping collider of lowest id, or nullptr.
    Collider* OverlapCircle(Vec2 center, float radius, LayerMask mask = kAllLayers);
    // The first collider along the ray (lowest id on a tie), or nullopt.
    // A zero direction or a negative distance hits nothing.
    std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = kAllLayers);
    // The first collider on the segment from `from` to `to` (a wall between two points).
    std::optional<RaycastHit> Linecast(Vec2 from, Vec2 to, LayerMask mask = kAllLayers);
    // Whether Linecast would hit anything, answered at the first crossing
    // found (cheaper for sight lines, which only need yes or no).
    bool LineBlocked(Vec2 from, Vec2 to, LayerMask mask = kAllLayers);
    // Every active and enabled collider on the mask, by id.
    std::vector<Collider*> Colliders(LayerMask mask = kAllLayers, bool includeTriggers = true);

    // Moves bodies and static colliders to their transforms now (done before
    // every step anyway). Not inside a contact batch.
    void SyncTransforms();

    // One physics step of `dt` seconds (the engine calls it each fixed step;
    // call it directly only where no engine loop runs the world).
    void Step(float dt);
    // Runs `fn(dt)` at the start of each step, before the sync, in the order
    // added. Used by the path agents.
    int AddPreStep(std::function<void(float)> fn);
    void RemovePreStep(int id);

    // Whether contact events are being delivered now.
    bool dispatching() const;
    uint64_t stepCount() const;
    size_t bodyCount() const;
    size_t colliderCount() const;
    size_t triggerContactCount() const;  // trigger pairs touching after the last step

private:
    explicit PhysicsWorld(Engine& engine);
    friend struct detail::PhysicsImpl;
    std::unique_ptr<detail::PhysicsImpl> impl_;
};

}  // namespace engine
