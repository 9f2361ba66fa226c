/*
 * Keeps an object's own flags, component list and scene membership, and hands their consequences
 * to the World. Changes to activity or parent update local state first and then call
 * `RefreshActive`, because the hierarchy state is computed from that state. Scene membership is
 * stored on every object, so moving a tree between scenes rewrites the whole subtree.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <functional>

#include "engine/Component.h"
#include "engine/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

// Defined here because destroying the owned components needs the full Component type, which the
// header only declares.
GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    World::NoteLayerChange();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshActive(this);
}

// Reads the parent's stored result instead of walking to the root, so parents must be refreshed
// before their children.
bool GameObject::ComputeActiveInHierarchy() const {
    if (!activeSelf_ || staged_) return false;
    const Transform* p = transform_.parent();
    return p ? p->gameObject().activeInHierarchy_ : true;
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t phases) {
    Component* c = component.get();
    // Owner and phases are filled in before the World sees the component.
    c->owner_ = this;
    c->phases_ = phases;
    components_.push_back(std::move(component));
    world_->RegisterComponent(c);
    if (activeInHierarchy_) {
        world_->EnsureCreated(c);
        // Everything is tested again because creation can run component code that deactivates the
        // object or disables or destroys the component.
        if (activeInHierarchy_ && c->IsAlive() && c->enabled_) world_->Show(c);
    }
}

bool GameObject::IsAliveComponent(const Component* c) { return c->IsAlive(); }

void GameObject::KeepAlive() {
    GameObject& root = transform_.root()->gameObject();
    if (root.scene_ == &world_->keptScene()) return;
    world_->RemoveRoot(&root);
    world_->AddRoot(&root, world_->keptScene());
    std::function<void(GameObject&)> mark = [&](GameObject& g) {
        g.scene_ = &world_->keptScene();
        for (Transform* c : g.transform_.children()) mark(c->gameObject());
    };
    mark(root);
}

bool GameObject::keptAlive() const { return scene_ && scene_->kept; }

void GameObject::OnParentChanged(bool /*wasActiveInHierarchy*/) {
    Transform* parent = transform_.parent();
    if (parent) {
        world_->RemoveRoot(this);
        Scene* scene = parent->gameObject().scene_;
        std::function<void(GameObject&)> mark = [&](GameObject& g) {
            g.scene_ = scene;
            for (Transform* c : g.transform_.children()) mark(c->gameObject());
        };
        mark(*this);
    } else {
        // A detached object stays in the scene it was in; the active scene serves only one that
        // had none.
        Scene* scene = scene_ ? scene_ : &world_->activeScene();
        world_->RemoveRoot(this);
        world_->AddRoot(this, *scene);
    }
    world_->RefreshActive(this);
}

int GameObject::RootIndex() const {
    if (!scene_) return 0;
    auto& roots = scene_->roots;
    // An object that is not in the root list gets the list's size, so 3 when there are three
    // roots.
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void GameObject::SetRootIndex(int index) {
    if (!scene_) return;
    auto& roots = scene_->roots;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    // Clamped after the removal, so the range excludes this object. Moving A to 5 in [A, B, C]
    // leaves [B, C], clamps to 2 and gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

}  // namespace engine
