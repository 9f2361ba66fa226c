/*
 * Composes each object's local position, z rotation and scale with those of its parents, and keeps
 * the parent and child links in step. Nothing is cached: every world query climbs the parent chain
 * again, so a write to any ancestor shows in the next read and a query costs one step per level.
 * World setters convert the value into the parent's space and store it through the local setters,
 * which count the move. The plane uses a 2D affine matrix, while z positions are simply added up
 * the chain.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace engine {

// The columns are the rotated axes times their scale. At 90 degrees with scale (2, 1) this gives
// a=0, b=2, c=-1, d=0, so the local point (1, 0) lands at (0, 2) from the origin.
Transform::Affine Transform::LocalMatrix() const {
    float r = localRotation_ * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    Affine m;
    m.a = cs * localScale_.x;
    m.b = sn * localScale_.x;
    m.c = -sn * localScale_.y;
    m.d = cs * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    return m;
}

Transform::Affine Transform::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Each parent's matrix is multiplied on the left, since a point passes through the child's
    // transform first and the root's last.
    for (const Transform* p = parent_; p; p = p->parent_) {
        Affine q = p->LocalMatrix();
        Affine r;
        r.a = q.a * m.a + q.c * m.b;
        r.b = q.b * m.a + q.d * m.b;
        r.c = q.a * m.c + q.c * m.d;
        r.d = q.b * m.c + q.d * m.d;
        r.tx = q.a * m.tx + q.c * m.ty + q.tx;
        r.ty = q.b * m.tx + q.d * m.ty + q.ty;
        m = r;
    }
    return m;
}

Vec3 Transform::position() const {
    Affine m = WorldMatrix();
    float z = localPosition_.z;
    for (const Transform* p = parent_; p; p = p->parent_) z += p->localPosition_.z;
    return {m.tx, m.ty, z};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Affine m = WorldMatrix();
    Vec3 base = position();
    return {m.a * local.x + m.c * local.y + m.tx, m.b * local.x + m.d * local.y + m.ty, base.z + local.z};
}

// Turns the vector by the world rotation alone; scale and position are left out, so its length is
// kept.
Vec3 Transform::TransformDirection(Vec3 local) const {
    float r = rotation() * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * local.x - sn * local.y, sn * local.x + cs * local.y, local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Affine m = WorldMatrix();
    float det = m.a * m.d - m.b * m.c;
    Vec3 base = position();
    float dx = world.x - m.tx, dy = world.y - m.ty;
    if (std::fabs(det) < 1e-12f) return {dx, dy, world.z - base.z};
    return {(m.d * dx - m.c * dy) / det, (-m.b * dx + m.a * dy) / det, world.z - base.z};
}

void Transform::SetPosition(Vec3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    Vec3 local = parent_->InverseTransformPoint(world);
    SetLocalPosition(local);
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    float parentRot = parent_ ? parent_->rotation() : 0.0f;
    SetLocalRotation(worldDegrees - parentRot);
}

// A product per axis that takes no account of rotation, so beneath a turned parent with uneven
// scale it only approximates the real stretch.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
        s.z *= p->localScale_.z;
    }
    return s;
}

Vec3 Transform::right() const {
    float r = rotation() * kDeg2Rad;
    return {std::cos(r), std::sin(r), 0};
}

Vec3 Transform::up() const {
    float r = rotation() * kDeg2Rad;
    return {-std::sin(r), std::cos(r), 0};
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(this))) return;  // no cycles
    // World values and the active state must be read before the links change, as all of them
    // depend on the old parent chain.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    DetachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // A parent axis of zero scale cannot be divided out, so the world scale is stored as the
        // local one there.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    MarkMoved();
    owner_->OnParentChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_->RootIndex();
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// The index counts places after the removal. With children A, B, C, moving A to 2 leaves B, C,
// clamps to 2 and gives B, C, A; a huge index therefore means last and a negative one first.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_->SetRootIndex(index);
        return;
    }
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->owner_->IsAlive() && c->owner_->name() == name) return c;
    return nullptr;
}

// The walk starts at this transform itself, so a transform counts as its own child.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace engine
