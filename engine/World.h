#pragma once
// The world of scene objects: creation, activation, look-ups and the
// deferred destruction of objects and components. Owned by the Engine.
//
// Creation order at a scene load or template instantiation: objects are
// built "staged" (no callbacks), then activated in the order they were
// created (scene data order, parents before children); within one object its
// components run OnCreate then OnShow in their listed order. Scene builders
// list CanvasManager and GameData first so they exist before anyone else's
// OnCreate runs.
//
// Destruction: `Destroy` marks the object (with its children and components)
// or the single component dead at the call; OnHide and OnRemove run in
// `FlushDestroyed`, at the end of the frame, and the memory is freed there.
//
// Frame phases: the world keeps, for Tick, LateTick and PhysicsTick, the
// list of components that are alive, enabled, past their OnFirstFrame and on
// an object active in the hierarchy (and whose type has that callback), in
// creation order; a pass walks that list and nothing else, so switched-off
// and pooled objects cost nothing per frame. A pass works on the list as it
// stood when it began: a component switched off (or destroyed) during the
// pass is not called afterwards, one switched on during it waits for the
// next pass. The first-frame queue holds only components waiting while
// active and enabled; one switched off first leaves it and joins again when
// it comes back on.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {

class Engine;

struct Scene {
    std::string name;
    int handle = 0;
    std::vector<GameObject*> roots;  // in creation / sibling order
    bool kept = false;  // the scene of objects that outlive loads
};

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }

    // A new active object, a root of the active scene or a child of `parent`.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);

    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // End of frame: run OnHide/OnRemove of what was destroyed and free it.
    void FlushDestroyed();
    bool HasPendingDestruction() const { return !destroyedObjects_.empty() || !destroyedComponents_.empty(); }

    // Staging: objects created between Begin and End get no callbacks until End.
    void BeginStaging();
    void EndStaging();
    bool staging() const { return stagingDepth_ > 0; }

    // Every alive component of type T (or derived) on an object active in the
    // hierarchy, in all loaded scenes (kept objects included), in creation order.
    // The components of each type asked for are kept in a list that is
    // rebuilt only after components were added or freed, so a query in a
    // frame that made or freed none tests no types.
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& [c, t] : TypeList<T>())
            if (c->IsAlive() && c->gameObject().activeInHierarchy()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& [c, t] : TypeList<T>())
            if (c->IsAlive() && c->gameObject().activeInHierarchy()) out.push_back(t);
        return out;
    }
    // First alive object with this name, active or not (roots and children).
    GameObject* FindObject(std::string_view name) const;

    // Scenes: the active one receives new roots; the kept one holds survivors.
    Scene& activeScene() { return *activeScene_; }
    Scene& keptScene() { return *keptScene_; }
    Scene& CreateScene(std::string name);
    // Destroy every object of every scene but the kept one, at once (callbacks run now).
    void UnloadAllButKept();
    std::vector<GameObject*> RootObjects(const Scene& scene) const;
    size_t ObjectCount() const { return objects_.size(); }
    // Counts objects' layer changes (of every world, so it can be read while
    // a world is being torn down), so the physics layer can tell whether the
    // layers it copied are still current.
    static uint64_t LayerChanges() { return layerChanges_; }

    // Frame phases (called by the Engine).
    void RunFirstFrames();
    void RunPhase(ComponentPhase phase);
    // Every active and enabled component past its first frame, in creation
    // order (application focus and pause; not per frame).
    void Broadcast(const std::function<void(Component&)>& fn);
    // Components the pass of `phase` would call now (for tests and tools).
    size_t PhaseSize(ComponentPhase phase) const;
    size_t PendingFirstFrames() const { return pendingFirstFrame_.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    void RegisterComponent(Component* c);
    static void NoteLayerChange() { ++layerChanges_; }
    // Puts `c` into or takes it out of the phase lists its state asks for.
    void UpdatePhases(Component* c);
    void UpdatePhases(GameObject* go);
    void RefreshActive(GameObject* go);
    void Show(Component* c);
    void Hide(Component* c);
    void EnsureCreated(Component* c);
    void MarkDead(GameObject* go);
    void TearDown(GameObject* go);
    void TearDownComponent(Component* c);
    void Free(GameObject* go);
    void CompactComponents();
    template <class Fn>
    void Guard(Component* c, const char* what, Fn&& fn);
    void RemoveRoot(GameObject* go);
    void AddRoot(GameObject* go, Scene& scene);

    struct TypeListBase {
        virtual ~TypeListBase() = default;
        uint64_t version = 0;
    };
    template <class T>
    struct TypeListOf : TypeListBase {
        std::vector<std::pair<Component*, T*>> items;
    };
    template <class T>
    const std::vector<std::pair<Component*, T*>>& TypeList() const {
        auto& slot = typeLists_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<TypeListOf<T>>();
        auto& list = static_cast<TypeListOf<T>&>(*slot);
        if (list.version != componentsVersion_) {
            list.items.clear();
            for (Component* c : components_)
                if (c)
                    if (auto* t = dynamic_cast<T*>(c)) list.items.emplace_back(c, t);
            list.version = componentsVersion_;
        }
        return list.items;
    }

    Engine& engine_;
    // Bumped whenever a component joins or leaves `components_`.
    uint64_t componentsVersion_ = 1;
    mutable std::unordered_map<std::type_index, std::unique_ptr<TypeListBase>> typeLists_;
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; null where freed
    std::vector<Ref<Component>> pendingFirstFrame_;
    std::vector<Ref<Component>> firstFrameBatch_;  // kept for its capacity
    // One frame phase's members: sorted by creation up to `sorted`, then
    // newcomers in arrival order; null where one left. Tidied (holes dropped,
    // newcomers merged in) when a pass begins outside any other pass.
    struct PhaseList {
        std::vector<Component*> items;
        size_t sorted = 0;
        bool dirty = false;
        int walking = 0;
    };
    static constexpr int kPhaseCount = 3;
    PhaseList phases_[kPhaseCount];
    uint64_t nextSerial_ = 1;
    inline static uint64_t layerChanges_ = 0;
    void Tidy(PhaseList& list, int phase);
    std::vector<GameObject*> destroyedObjects_;
    std::vector<Component*> destroyedComponents_;
    std::vector<GameObject*> staged_;
    int stagingDepth_ = 0;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* keptScene_ = nullptr;
    int nextSceneHandle_ = 1;
    bool flushing_ = false;
    bool hasFreedComponents_ = false;
};

}  // namespace engine
