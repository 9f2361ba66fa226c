#pragma once
// Position, rotation and scale of a scene object, and its place in the tree.
//
// Every object has exactly one transform, built with it. Rotation is a z angle
// in degrees; scale is per axis and may be negative (facing) or zero, so the
// world transform is composed forwards and only `SetPosition` and
// `InverseTransformPoint` need the parent's inverse; with a parent of zero
// scale they fall back to an offset from the parent's position.
//
// Re-parenting keeps the world position by default (`SetParent(p)`); pools
// and UI pass `worldPositionStays = false` to keep the local layout.
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; MarkMoved(); }
    float localRotation() const { return localRotation_; }  // z degrees
    void SetLocalRotation(float degrees) { localRotation_ = degrees; MarkMoved(); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; MarkMoved(); }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;  // world z degrees
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;
    Vec3 right() const;  // world x axis, unit length
    Vec3 up() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const;

    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Direct child by exact name (alive objects only).
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform* other) const;
    Transform* root();

    // Counts writes, so bodies and renderers can tell that code moved the object.
    unsigned moveStamp() const { return moveStamp_; }

private:
    friend class World;
    struct Affine {  // x' = a x + c y + tx ; y' = b x + d y + ty
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    };
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    void MarkMoved() { ++moveStamp_; }
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    unsigned moveStamp_ = 0;
};

}  // namespace engine
