/*
 * Owns the scenes and game objects and takes their components through their life cycle.
 * RefreshActive creates and shows components and queues them for RunFirstFrames, which marks them
 * started; UpdatePhases then puts them in the lists that RunPhase walks. Destroy only marks things
 * dead and queues them, and FlushDestroyed later runs the closing callbacks and frees the memory.
 * The component lists hold raw pointers that are nulled on removal and compacted later, so that
 * walks by index stay valid.
 */
#include "engine/World.h"

#include <algorithm>
#include <exception>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SequenceScheduler.h"

namespace engine {

// A throwing callback is logged and the frame goes on, as a game engine does:
// one faulty component must not stop the game.
template <class Fn>
void World::Guard(Component* c, const char* what, Fn&& fn) {
    // The handlers read c after fn has thrown, so fn must not free the component. Destroy meets
    // this by deferring the release.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + what + " of " + c->TypeName() + " on '" + c->name() + "': " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + what + " of " + c->TypeName() + " on '" + c->name() + "'");
    }
}

World::World(Engine& engine) : engine_(engine) {
    auto kept = std::make_unique<Scene>();
    kept->name = "DontDestroyOnLoad";
    kept->handle = -1;
    kept->kept = true;
    // The pointer stays valid after the move, since the scene itself lives on the heap.
    keptScene_ = kept.get();
    scenes_.push_back(std::move(kept));
    // CreateScene makes its scene the active one, so root objects go here and not into the kept
    // scene.
    CreateScene("Untitled");
}

World::~World() {
    for (auto& scene : scenes_)
        for (GameObject* root : std::vector<GameObject*>(scene->roots)) Destroy(root);
    // Destroy only queues, so the flush is what runs OnHide and OnRemove, while the members of the
    // world still exist.
    FlushDestroyed();
}

Scene& World::CreateScene(std::string name) {
    auto scene = std::make_unique<Scene>();
    scene->name = std::move(name);
    scene->handle = nextSceneHandle_++;
    activeScene_ = scene.get();
    scenes_.push_back(std::move(scene));
    return *activeScene_;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* go = owned.get();
    objects_.emplace(go, std::move(owned));
    // A staged object is remembered so that EndStaging can refresh it once the whole group is
    // built.
    if (stagingDepth_ > 0) {
        go->staged_ = true;
        staged_.push_back(go);
    }
    // Parent and scene are set before RefreshActive, whose callbacks may look at them. A child
    // takes its parent's scene but is not listed in roots.
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
        go->scene_ = parent->gameObject().scene_;
    } else {
        AddRoot(go, *activeScene_);
    }
    RefreshActive(go);
    return go;
}

void World::AddRoot(GameObject* go, Scene& scene) {
    go->scene_ = &scene;
    scene.roots.push_back(go);
}

void World::RemoveRoot(GameObject* go) {
    if (!go->scene_) return;
    auto& roots = go->scene_->roots;
    roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
}

std::vector<GameObject*> World::RootObjects(const Scene& scene) const {
    std::vector<GameObject*> out;
    // Destroyed roots stay in the list until Free removes them, so they are filtered out here.
    for (GameObject* g : scene.roots)
        if (g->IsAlive()) out.push_back(g);
    return out;
}

GameObject* World::FindObject(std::string_view name) const {
    // Searches depth first, a parent before its children, with the kept scene first. Only life and
    // name are tested, so inactive objects are found too.
    std::function<GameObject*(GameObject*)> walk = [&](GameObject* g) -> GameObject* {
        if (g->IsAlive() && g->name() == name) return g;
        for (Transform* c : g->transform_.children())
            if (GameObject* f = walk(&c->gameObject())) return f;
        return nullptr;
    };
    for (auto& scene : scenes_)
        for (GameObject* root : scene->roots)
            if (GameObject* f = walk(root)) return f;
    return nullptr;
}

void World::RegisterComponent(Component* c) {
    // worldIndex_ lets a component's slot be nulled without a search, and serial_ records the
    // order of registration, which Tidy uses to sort the phase lists.
    c->worldIndex_ = components_.size();
    c->serial_ = nextSerial_++;
    components_.push_back(c);
    ++componentsVersion_;
}

// Call this after changing anything that feeds `live`. Only phases whose bit differs are touched:
// with want 3 and inPhases_ 1, the component joins phase 1 and keeps its slot in phase 0.
void World::UpdatePhases(Component* c) {
    const bool live = c->IsAlive() && c->enabled_ && c->started_ && c->owner_->activeInHierarchy_;
    const uint8_t want = live ? c->phases_ : 0;
    if (want == c->inPhases_) return;
    for (int p = 0; p < kPhaseCount; ++p) {
        const uint8_t bit = static_cast<uint8_t>(1u << p);
        if ((want & bit) == (c->inPhases_ & bit)) continue;
        PhaseList& list = phases_[p];
        if (want & bit) {
            c->phaseSlot_[p] = static_cast<uint32_t>(list.items.size());
            list.items.push_back(c);
        } else {
            // Erasing would shift the later entries, making their phaseSlot_ wrong and a running
            // pass skip one.
            list.items[c->phaseSlot_[p]] = nullptr;
        }
        list.dirty = true;
    }
    c->inPhases_ = want;
}

void World::UpdatePhases(GameObject* go) {
    for (auto& c : go->components_) UpdatePhases(c.get());
}

// The first `sorted` entries are in serial order, and later ones were appended since. Serials 2,
// hole, 7, 5, 3 with sorted 3 pack to 2, 7, 5, 3 with sortedKept 2; the tail becomes 3, 5 and the
// merge gives 2, 3, 5, 7.
void World::Tidy(PhaseList& list, int phase) {
    auto& items = list.items;
    // Drop the holes, keeping both parts in order.
    size_t w = 0, sortedKept = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        if (i < list.sorted) ++sortedKept;
        items[w++] = items[i];
    }
    items.resize(w);
    auto bySerial = [](const Component* a, const Component* b) { return a->serial_ < b->serial_; };
    const auto mid = items.begin() + static_cast<long>(sortedKept);
    if (mid != items.end()) {
        std::sort(mid, items.end(), bySerial);
        std::inplace_merge(items.begin(), mid, items.end(), bySerial);
    }
    // Packing and sorting moved entries, so the slots must be written again before UpdatePhases
    // uses them.
    for (size_t i = 0; i < items.size(); ++i) items[i]->phaseSlot_[phase] = static_cast<uint32_t>(i);
    list.sorted = items.size();
    list.dirty = false;
}

void World::RunPhase(ComponentPhase phase) {
    const int p = static_cast<int>(phase);
    PhaseList& list = phases_[p];
    // A list is tidied only when no pass is walking it, since moving entries would make an outer
    // pass skip or repeat some.
    if (list.dirty && list.walking == 0) Tidy(list, p);
    // Members that join during the pass are appended past `n` and wait for
    // the next one; members that leave are nulled in place.
    const size_t n = list.items.size();
    ++list.walking;
    for (size_t i = 0; i < n; ++i) {
        // Read by index each time, because a callback may append to the vector and reallocate it.
        Component* c = list.items[i];
        if (!c) continue;
        switch (phase) {
            case ComponentPhase::Tick: Guard(c, "Tick", [c] { c->Tick(); }); break;
            case ComponentPhase::LateTick: Guard(c, "LateTick", [c] { c->LateTick(); }); break;
            case ComponentPhase::PhysicsTick: Guard(c, "PhysicsTick", [c] { c->PhysicsTick(); }); break;
        }
    }
    --list.walking;
}

size_t World::PhaseSize(ComponentPhase phase) const {
    const PhaseList& list = phases_[static_cast<int>(phase)];
    return static_cast<size_t>(std::count_if(list.items.begin(), list.items.end(), [](const Component* c) { return c; }));
}

void World::EnsureCreated(Component* c) {
    if (c->created_) return;
    // Set before the callback, so a nested call can't run OnCreate twice, and one that throws is
    // not tried again.
    c->created_ = true;
    Guard(c, "OnCreate", [c] { c->OnCreate(); });
}

void World::Show(Component* c) {
    if (c->shown_) return;
    c->shown_ = true;
    Guard(c, "OnShow", [c] { c->OnShow(); });
    // Checked after OnShow, which may have destroyed the component. startQueued_ prevents a second
    // entry when it is shown, hidden and shown again before its first frame.
    if (!c->started_ && !c->startQueued_ && c->IsAlive()) {
        c->startQueued_ = true;
        pendingFirstFrame_.emplace_back(c);
    }
}

void World::Hide(Component* c) {
    // OnHide runs only after a matching OnShow, so teardown can call this on components that are
    // already hidden.
    if (!c->shown_) return;
    c->shown_ = false;
    Guard(c, "OnHide", [c] { c->OnHide(); });
}

void World::RefreshActive(GameObject* go) {
    bool want = go->ComputeActiveInHierarchy();
    if (want == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = want;
    // Phase lists change before the callbacks run, so a component being switched off has left them
    // by the time OnHide is called.
    UpdatePhases(go);
    // Components and children are copied first, since a callback may change the real lists during
    // the walk.
    std::vector<Component*> comps;
    comps.reserve(go->components_.size());
    for (auto& c : go->components_) comps.push_back(c.get());
    std::vector<Transform*> children = go->transform_.children();
    if (want) {
        for (Component* c : comps) {
            if (!go->activeInHierarchy_) return;  // a callback switched the object off again
            if (!c->IsAlive()) continue;
            // OnCreate runs on disabled components too; only OnShow waits for enabled_. The state
            // is tested again afterwards because OnCreate may change it.
            EnsureCreated(c);
            if (go->activeInHierarchy_ && c->IsAlive() && c->enabled_) Show(c);
        }
        if (!go->activeInHierarchy_) return;
    } else {
        for (Component* c : comps) {
            engine_.sequences().StopAll(*c);
            Hide(c);
        }
    }
    // A child that a callback moved to another parent is left out.
    for (Transform* child : children)
        if (child->parent_ == &go->transform_) RefreshActive(&child->gameObject());
}

void World::BeginStaging() { ++stagingDepth_; }

void World::EndStaging() {
    if (stagingDepth_ == 0) return;
    // Staging can be nested, and only the outermost end activates anything.
    if (--stagingDepth_ > 0) return;
    // The list is taken over first, so staging begun by a callback below fills a new one. Free
    // can't remove entries from this local copy, hence the lookups in objects_.
    std::vector<GameObject*> staged = std::move(staged_);
    staged_.clear();
    // The flag is cleared on the whole batch before the first activation, so callbacks find none
    // of these objects still staged.
    for (GameObject* go : staged)
        if (objects_.count(go)) go->staged_ = false;
    // Creation order: parents were made before their children, so this
    // activates each tree top-down and objects in the order they were listed.
    for (GameObject* go : staged)
        if (objects_.count(go)) RefreshActive(go);
}

void World::RunFirstFrames() {
    if (pendingFirstFrame_.empty()) return;
    // Components queued by these callbacks wait for the next pass.
    std::vector<Ref<Component>> pending = std::move(firstFrameBatch_);
    pending.clear();
    pending.swap(pendingFirstFrame_);
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (!c || c->started_) continue;
        c->startQueued_ = false;
        // Switched off first: it leaves the queue, and its next OnShow queues
        // it again, so it runs in its first active frame.
        if (!c->isActiveAndEnabled()) continue;
        // Must be set before UpdatePhases, which admits only started components. From here on the
        // component can receive phase calls.
        c->started_ = true;
        UpdatePhases(c);
        Guard(c, "OnFirstFrame", [c] { c->OnFirstFrame(); });
    }
    pending.clear();
    firstFrameBatch_ = std::move(pending);
}

void World::Broadcast(const std::function<void(Component&)>& fn) {
    // Components added during the walk are appended past `n` and wait;
    // freed ones are only nulled at the end of the frame.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        // Tested just before the call, because an earlier callback may have disabled or destroyed
        // this component.
        if (!c || !c->IsAlive() || !c->enabled_ || !c->started_ || !c->owner_->activeInHierarchy_) continue;
        Guard(c, "frame callback", [&] { fn(*c); });
    }
}

// Marks the whole subtree and takes its components out of the phase lists at once. No callbacks
// run here and nothing is freed.
void World::MarkDead(GameObject* go) {
    go->MarkDead();
    for (auto& c : go->components_) {
        c->MarkDead();
        UpdatePhases(c.get());
    }
    for (Transform* child : go->transform_.children()) MarkDead(&child->gameObject());
}

void World::Destroy(GameObject* go) {
    if (!go || !go->IsAlive()) return;
    MarkDead(go);
    // Only the top object is queued; its children are torn down and freed along with it. A second
    // Destroy finds it dead and does nothing.
    destroyedObjects_.push_back(go);
}

void World::Destroy(Component* c) {
    if (!c || !c->IsAlive()) return;
    c->MarkDead();
    UpdatePhases(c);
    destroyedComponents_.push_back(c);
}

void World::TearDownComponent(Component* c) {
    // Running sequences stop before OnHide, and OnRemove comes last, only for a component that was
    // created.
    engine_.sequences().StopAll(*c);
    Hide(c);
    if (c->created_) Guard(c, "OnRemove", [c] { c->OnRemove(); });
}

void World::TearDown(GameObject* go) {
    // Two passes over the tree, so OnRemove starts only after the components of the whole tree
    // have been hidden.
    std::function<void(GameObject*)> hide = [&](GameObject* g) {
        for (auto& c : g->components_) {
            engine_.sequences().StopAll(*c);
            Hide(c.get());
        }
        for (Transform* child : g->transform_.children()) hide(&child->gameObject());
    };
    std::function<void(GameObject*)> remove = [&](GameObject* g) {
        for (auto& c : g->components_)
            if (c->created_) {
                Component* raw = c.get();
                Guard(raw, "OnRemove", [raw] { raw->OnRemove(); });
            }
        for (Transform* child : g->transform_.children()) remove(&child->gameObject());
    };
    hide(go);
    remove(go);
}

void World::Free(GameObject* go) {
    // Children go first, from a copy, because each one detaches itself from this object's child
    // list as it is freed.
    for (Transform* child : std::vector<Transform*>(go->transform_.children())) Free(&child->gameObject());
    for (auto& c : go->components_) {
        components_[c->worldIndex_] = nullptr;
        hasFreedComponents_ = true;
        ++componentsVersion_;
    }
    if (go->transform_.parent_) {
        go->transform_.DetachFromParent();
    } else {
        RemoveRoot(go);
    }
    std::erase(staged_, go);
    // This destroys the object and its components, so it must come after the steps that still read
    // go.
    objects_.erase(go);
}

void World::CompactComponents() {
    if (!hasFreedComponents_) return;
    hasFreedComponents_ = false;
    size_t w = 0;
    // Packs in place and keeps the order: A, hole, B becomes A, B, and B's worldIndex_ goes from 2
    // to 1.
    for (Component* c : components_) {
        if (!c) continue;
        c->worldIndex_ = w;
        components_[w++] = c;
    }
    components_.resize(w);
}

void World::FlushDestroyed() {
    // A flush requested by a teardown callback returns at once; the outer loop picks up whatever
    // that callback queued.
    if (flushing_) return;
    flushing_ = true;
    while (!destroyedObjects_.empty() || !destroyedComponents_.empty()) {
        std::vector<Component*> comps = std::move(destroyedComponents_);
        destroyedComponents_.clear();
        std::vector<GameObject*> objs = std::move(destroyedObjects_);
        destroyedObjects_.clear();
        for (Component* c : comps) {
            GameObject* owner = c->owner_;
            if (!owner->IsAlive()) continue;  // goes with its object below
            TearDownComponent(c);
            // The slot is cleared while c is still allocated, since erasing it from the owner's
            // list below deletes it.
            components_[c->worldIndex_] = nullptr;
            hasFreedComponents_ = true;
            ++componentsVersion_;
            auto& list = owner->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        // The batch is torn down before any of it is freed, so a callback can still reach the
        // other objects in it.
        for (GameObject* go : objs) {
            if (!objects_.count(go)) continue;  // freed with a parent earlier in this batch
            TearDown(go);
        }
        for (GameObject* go : objs) {
            // A parent freed earlier in this loop takes its children with it. The lookup compares
            // only the address and does not touch freed memory.
            if (!objects_.count(go)) continue;
            Free(go);
        }
    }
    CompactComponents();
    flushing_ = false;
}

void World::UnloadAllButKept() {
    // Teardown callbacks may create objects in the scenes going away; sweep
    // until they are empty so no object outlives its scene.
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        for (auto& scene : scenes_) {
            if (scene->kept) continue;
            for (GameObject* root : std::vector<GameObject*>(scene->roots)) {
                Destroy(root);
                any = true;
            }
        }
        if (!any) break;
        FlushDestroyed();
    }
    for (auto& scene : scenes_)
        if (!scene->kept)
            for (GameObject* root : std::vector<GameObject*>(scene->roots)) {
                Log::Error("Object '" + root->name() + "' kept recreating itself during a scene unload; moved to the kept scene");
                // Must come before AddRoot, which overwrites the scene_ that RemoveRoot uses to
                // find the old list.
                RemoveRoot(root);
                AddRoot(root, *keptScene_);
            }
    std::erase_if(scenes_, [](const auto& s) { return !s->kept; });
    // The active scene was among those just freed. CreateScene must run before another object
    // without a parent is created.
    activeScene_ = nullptr;
}

}  // namespace engine
