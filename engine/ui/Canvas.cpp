/*
 * Sizes and places root canvases, and gathers their graphics into sorted groups for drawing. A
 * frame hook in the input phase places each active screen-space root and lays out its tree;
 * world-space roots are left to their own transforms. For drawing, the canvases listed by OnShow
 * are walked, and each one that sorts its own group collects its subtree, stopping at nested
 * canvases that do the same. The mode of the topmost canvas decides whether a group goes to the
 * screen list or the world list.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ActiveRegistry.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/SortingLayer.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

Camera* Canvas::eventCamera() const {
    if (renderMode_ == RenderMode::WorldSpace) {
        if (Camera* own = worldCamera_.get()) return own;
        return Camera::main(gameObject().world().engine());
    }
    if (renderMode_ != RenderMode::ScreenSpaceCamera) return nullptr;
    return worldCamera_.get();
}

int Canvas::pixelWidth() const { return gameObject().world().engine().device().screenWidth(); }
int Canvas::pixelHeight() const { return gameObject().world().engine().device().screenHeight(); }

// The blend is done on logarithms, so doubling one axis and halving the other cancel out at match
// 0.5. For a 1080 x 1920 reference on a 2160 x 1920 screen the logs are 1 and 0: match 0 gives 2,
// match 0.5 about 1.41, match 1 gives 1. Sizes of zero or less have no usable logarithm and fall
// back to 1.
float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root != this) return root->scaleFactor();
    if (renderMode_ == RenderMode::WorldSpace) return 1.0f;  // its transform's scale sizes it
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_ > 0 ? constantScale_ : 1.0f;
    const float w = static_cast<float>(pixelWidth());
    const float h = static_cast<float>(pixelHeight());
    if (w <= 0 || h <= 0 || referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1.0f;
    const float logW = std::log2(w / referenceResolution_.x);
    const float logH = std::log2(h / referenceResolution_.y);
    return std::exp2(LerpF(logW, logH, match_));
}

// A 2160 x 3840 screen at factor 2 gives (-540, -960, 1080, 1920).
Rect Canvas::canvasRect() const {
    if (isRootCanvas() && renderMode_ != RenderMode::WorldSpace) {
        const float s = scaleFactor();
        const float w = static_cast<float>(pixelWidth()) / s;
        const float h = static_cast<float>(pixelHeight()) / s;
        return {-w / 2, -h / 2, w, h};
    }
    if (auto* rt = GetComponent<RectTransform>()) return rt->rect();
    return {};
}

int Canvas::sortingLayerID() const { return SortingLayer::IndexOf(sortingLayerName_); }

// A disabled canvas above still counts, so disabling a parent does not turn a nested canvas into a
// root.
bool Canvas::isRootCanvas() const {
    for (const Transform* p = transform().parent(); p; p = p->parent())
        if (p->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* p = transform().parent(); p; p = p->parent())
        if (const Canvas* c = p->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

Canvas* Canvas::rootCanvas() { return const_cast<Canvas*>(static_cast<const Canvas*>(this)->rootCanvas()); }

void Canvas::Place() {
    const float s = scaleFactor();
    const float w = static_cast<float>(pixelWidth());
    const float h = static_cast<float>(pixelHeight());
    Vec3 position{w / 2, h / 2, 0};
    float k = s;
    // An orthographic view is 2 * orthographicSize world units high, so dividing by the pixel
    // height gives units per pixel. With size 5, height 2000 and factor 2, the scale is 0.01. The
    // check on h avoids a division by zero.
    if (const Camera* cam = eventCamera(); cam && h > 0) {
        position = cam->position() + Vec3{0, 0, planeDistance_};
        k = s * 2 * cam->orthographicSize() / h;
    }
    Transform& t = transform();
    // Written only on a difference, so a frame in which nothing moved leaves the transform alone.
    if (!(t.position() == position)) t.SetPosition(position);
    const Vec3 scale{k, k, 1};
    if (!(t.localScale() == scale)) t.SetLocalScale(scale);
}

void Canvas::UpdateLayout() {
    if (isRootCanvas() && renderMode_ != RenderMode::WorldSpace) Place();
    if (auto* rt = GetComponent<RectTransform>()) {
        rt->LayoutSubtree();
        return;
    }
    for (Transform* child : transform().children())
        if (auto* rt = child->gameObject().GetComponent<RectTransform>()) rt->LayoutSubtree();
}

// Works on a copy of the registry's list, so the loop does not depend on that list staying
// unchanged during layout. World-space roots are included here, unlike in the frame hook.
void Canvas::ForceUpdateCanvases(World& world) {
    const std::vector<Canvas*> canvases = ActiveRegistry<Canvas>::Of(world.engine()).members();
    for (Canvas* c : canvases)
        if (c->IsAlive() && c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateLayout();
}

namespace {

// A nested canvas with its own group is collected separately from its parents, so a disabled
// canvas above it has to be looked for here.
bool HiddenByAncestor(const Canvas& c) {
    for (const Transform* p = c.transform().parent(); p; p = p->parent())
        if (const Canvas* above = p->gameObject().GetComponent<Canvas>(); above && !above->enabled()) return true;
    return false;
}

void Collect(const GameObject& go, std::vector<Graphic*>& out, bool groupRoot) {
    if (!go.activeInHierarchy()) return;
    // The canvas that starts the group sorts its own group too and would stop the walk at once,
    // hence `groupRoot`. Below it, such canvases are left out because they are collected as groups
    // of their own, which keeps each graphic from being listed twice.
    if (!groupRoot)
        if (const Canvas* c = go.GetComponent<Canvas>(); c && (!c->enabled() || c->sortsOwnGroup())) return;
    for (const auto& c : go.components())  // walked per frame: no list made per object
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsAlive() && g->enabled()) out.push_back(g);
    for (const Transform* child : go.transform().children()) Collect(child->gameObject(), out, false);
}

}  // namespace

std::vector<Canvas::Group> Canvas::WorldGroups(World& world) {
    std::vector<Group> groups;
    for (Canvas* c : ActiveRegistry<Canvas>::Of(world.engine()).members()) {
        if (!c->IsAlive() || !c->sortsOwnGroup() || !c->isWorldSpace() || HiddenByAncestor(*c)) continue;
        Group g{c, {}};
        Collect(c->gameObject(), g.graphics, true);
        groups.push_back(std::move(g));
    }
    return groups;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder(World& world) {
    struct SortGroup {
        int layer;
        int order;
        std::vector<Graphic*> graphics;
    };
    std::vector<SortGroup> groups;
    for (Canvas* c : ActiveRegistry<Canvas>::Of(world.engine()).members()) {
        if (!c->IsAlive() || !c->sortsOwnGroup() || c->isWorldSpace() || HiddenByAncestor(*c)) continue;
        SortGroup g{c->sortingLayerID(), c->sortingOrder(), {}};
        Collect(c->gameObject(), g.graphics, true);
        groups.push_back(std::move(g));
    }
    // Layer decides before order: layer 0 with order 5 draws before layer 1 with order 0. The
    // stable sort keeps registry order for ties.
    std::stable_sort(groups.begin(), groups.end(), [](const SortGroup& a, const SortGroup& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    std::vector<Graphic*> out;
    for (auto& g : groups) out.insert(out.end(), g.graphics.begin(), g.graphics.end());
    return out;
}

void Canvas::OnCreate() {
    engine_ = &gameObject().world().engine();
    hook_ = engine_->AddHook(FrameHook::Input, [self = Ref<Canvas>(this)] {
        Canvas* c = self.get();
        // A world-space canvas does not depend on the screen: its setters
        // lay it out when it changes, so the per-frame pass skips it.
        if (c && c->isActiveAndEnabled() && c->isRootCanvas() && c->renderMode() != RenderMode::WorldSpace)
            c->UpdateLayout();
    });
    // Lays the tree out at once, so its rectangles need not wait for the next input phase.
    if (isRootCanvas()) {
        // A world-space canvas is never hit, so it needs no event system.
        if (renderMode_ != RenderMode::WorldSpace) EventSystem::Ensure(gameObject().world());
        UpdateLayout();
    }
}

void Canvas::OnShow() { ActiveRegistry<Canvas>::Of(gameObject().world().engine()).Add(this); }

void Canvas::OnHide() { ActiveRegistry<Canvas>::Of(gameObject().world().engine()).Remove(this); }

void Canvas::OnRemove() {
    if (engine_ && hook_) engine_->RemoveHook(hook_);
    hook_ = 0;
}

}  // namespace engine
