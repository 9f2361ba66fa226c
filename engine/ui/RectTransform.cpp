/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a local position,
 * and maps both to and from the screen. Layout is the centre of it: it first absorbs a position
 * written straight to the transform, then writes the position that follows from the anchors.
 * Getters that depend on position call it first, so the layout state is mutable. Setters call it
 * before they change a field and again afterwards, because a pending outside write can be
 * understood only with the old values.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::Create(World& world, std::string name, Transform* parent) {
    GameObject* go = world.CreateObject(std::move(name), parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->Layout();
    return rt;
}

bool RectTransform::DrivenByCanvas() const {
    // A canvas that is not the root, or is in world space, is laid out like any other element.
    const Canvas* c = GetComponent<Canvas>();
    // The mode first: it spares a world-space bar the walk up its character's objects.
    return c && c->renderMode() != RenderMode::WorldSpace && c->isRootCanvas();
}

// Sizes depend on the chain of parents but not on positions, so the parent needs no layout before
// its rectangle is read here.
Rect RectTransform::ParentRect() const {
    const Transform* p = transform().parent();
    if (!p) return {};
    if (auto* rt = p->gameObject().GetComponent<RectTransform>()) return rt->rect();
    if (auto* c = p->gameObject().GetComponent<Canvas>()) return c->canvasRect();
    return {};
}

// With stretched anchors the pivot picks the point between them: a parent rect from -200 with
// width 400, anchors 0 to 1 and pivot 0.25 give -200 + 400 * 0.25 = -100.
Vec2 RectTransform::AnchorPoint(const Rect& pr) const {
    return {pr.x + pr.width * LerpF(anchorMin_.x, anchorMax_.x, pivot_.x),
            pr.y + pr.height * LerpF(anchorMin_.y, anchorMax_.y, pivot_.y)};
}

void RectTransform::Layout() const {
    if (DrivenByCanvas()) return;  // the canvas places itself
    Transform& t = transform();
    const Vec3 local = t.localPosition();
    // A local position that differs from the last one written here came from outside. With the
    // anchor point at 100 and an anchored position of -20 the local x is 80; a tween that sets it
    // to 50 makes the anchored position -50.
    if (laidOut_ && (local.x != lastLocal_.x || local.y != lastLocal_.y)) {
        // Under the same parent the old parent rectangle is used, so that a parent resized in the
        // meantime is not mistaken for a move. After re-parenting the old rectangle means nothing,
        // and the new parent's is taken.
        const Rect before = t.parent() == parentUsed_ ? parentRectUsed_ : ParentRect();
        anchored_ = local.xy() - AnchorPoint(before);
    }
    const Rect pr = ParentRect();
    const Vec2 want = AnchorPoint(pr) + anchored_;
    if (want.x != local.x || want.y != local.y) t.SetLocalPosition({want.x, want.y, local.z});
    lastLocal_ = want;
    parentUsed_ = t.parent();
    parentRectUsed_ = pr;
    laidOut_ = true;
}

void RectTransform::LayoutSubtree() {
    Layout();
    // A child without a RectTransform ends the walk on its branch.
    for (Transform* child : transform().children())
        if (auto* rt = child->gameObject().GetComponent<RectTransform>()) rt->LayoutSubtree();
}

Vec2 RectTransform::anchoredPosition() const {
    Layout();
    return anchored_;
}

Vec2 RectTransform::offsetMin() const {
    const Vec2 a = anchoredPosition();
    return {a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
    const Vec2 a = anchoredPosition();
    return {a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetAnchorMin(Vec2 v) {
    Layout();
    anchorMin_ = v;
    LayoutSubtree();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    Layout();
    anchorMax_ = v;
    LayoutSubtree();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Layout();
    anchorMin_ = min;
    anchorMax_ = max;
    LayoutSubtree();
}

void RectTransform::SetPivot(Vec2 v) {
    Layout();
    pivot_ = v;
    LayoutSubtree();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Absorbs a pending outside write now; otherwise the second Layout would find it and replace
    // the new value with it.
    Layout();
    anchored_ = v;
    Layout();  // the size is unchanged: children keep their local layout
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Layout();
    sizeDelta_ = v;
    LayoutSubtree();
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Reading offsetMin lays the element out first. Moving the lower-left corner by d shrinks the
    // size by d, and the pivot shifts by its share so that the upper-right corner stays. With size
    // 100, pivot 0.5 and d = 20, the size becomes 80 and the position moves by 10: the edges go
    // from -50 and 50 to -30 and 50.
    const Vec2 d = v - offsetMin();
    sizeDelta_ = sizeDelta_ - d;
    anchored_ = anchored_ + Vec2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
    LayoutSubtree();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 d = v - offsetMax();
    sizeDelta_ = sizeDelta_ + d;
    anchored_ = anchored_ + Vec2{d.x * pivot_.x, d.y * pivot_.y};
    LayoutSubtree();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    // The anchors already span part of the parent, and the size delta supplies the rest: for a
    // length of 300 under anchors 0 to 1 in a parent 400 wide it is -100.
    Layout();
    const Rect pr = ParentRect();
    if (axis == RectAxis::Horizontal)
        sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    LayoutSubtree();
}

void RectTransform::Stretch() {
    Layout();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    anchored_ = {0, 0};
    LayoutSubtree();
}

Rect RectTransform::rect() const {
    if (DrivenByCanvas()) return GetComponent<Canvas>()->canvasRect();
    const Rect pr = ParentRect();
    const Vec2 s{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::size() const {
    const Rect r = rect();
    return {r.width, r.height};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    Layout();
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y}), t.TransformPoint({r.x, r.y + r.height}),
            t.TransformPoint({r.x + r.width, r.y + r.height}), t.TransformPoint({r.x + r.width, r.y})};
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Camera* RectTransform::eventCamera() const {
    const Canvas* c = canvas();
    return c ? c->rootCanvas()->eventCamera() : nullptr;
}

Vec2 RectTransform::WorldToScreenPoint(const Camera* camera, Vec3 world) {
    return camera ? camera->WorldToScreenPoint(world).xy() : world.xy();
}

Vec3 RectTransform::ScreenToWorldPoint(const Camera* camera, Vec2 screen, float planeZ) {
    if (!camera) return {screen.x, screen.y, planeZ};
    // The third component handed to the camera is the distance from it along z, not a world z: a
    // camera at -10 and a plane at 0 give 10.
    return camera->ScreenToWorldPoint({screen.x, screen.y, planeZ - camera->position().z});
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, const Camera* camera, Vec2& local) const {
    Layout();
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    // A scale of zero on either axis cannot be inverted; `local` is then left untouched.
    if (std::fabs(scale.x) < 1e-12f || std::fabs(scale.y) < 1e-12f) return false;
    local = t.InverseTransformPoint(ScreenToWorldPoint(camera, screen, t.position().z)).xy();
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen, const Camera* camera) const {
    Vec2 local;
    return ScreenPointToLocalPoint(screen, camera, local) && rect().Contains(local);
}

Vec2 RectTransform::ScreenCenter() const {
    Layout();
    // The local origin is the pivot, which need not be the middle, so the centre is worked out
    // from the rectangle.
    const Rect r = rect();
    const Vec3 world = transform().TransformPoint({r.x + r.width / 2, r.y + r.height / 2});
    return WorldToScreenPoint(eventCamera(), world);
}

}  // namespace engine
