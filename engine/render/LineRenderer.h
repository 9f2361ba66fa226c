#pragma once
// A polyline in the world: points set one by one (in world space, or in the
// object's local space when `useWorldSpace` is off), a width and a colour
// that go from the start to the end, optionally closed into a loop.
//
// The material is shared: several lines holding one `LineMaterial` see a
// change of its texture offset at once, which is how a scrolling beam
// animates every user. Lines with fewer than two points draw nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

struct LineMaterial {
    std::string sprite;  // the picture along the line; empty for a plain colour
    Vec2 textureScale{1, 1};
    Vec2 textureOffset{};
};

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(points_.size()); }
    // New points are at the origin; extra ones are dropped.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (read as the origin).
    void SetPosition(int index, Vec3 point);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { points_ = std::move(points); }
    const std::vector<Vec3>& positions() const { return points_; }

    bool useWorldSpace() const { return worldSpace_; }
    void SetUseWorldSpace(bool on) { worldSpace_ = on; }
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }

    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    void SetEndWidth(float w) { endWidth_ = w; }
    void SetWidth(float w) { startWidth_ = endWidth_ = w; }
    float widthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float m) { widthMultiplier_ = m; }

    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    void SetEndColor(Color c) { endColor_ = c; }
    void SetColor(Color c) { startColor_ = endColor_ = c; }

    // The shared material (made on first use).
    const std::shared_ptr<LineMaterial>& sharedMaterial();
    void SetSharedMaterial(std::shared_ptr<LineMaterial> material) { material_ = std::move(material); }

    void Collect(DrawContext& context) override;

private:
    std::vector<Vec3> points_;
    bool worldSpace_ = true;
    bool loop_ = false;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    float widthMultiplier_ = 1;
    Color startColor_;
    Color endColor_;
    std::shared_ptr<LineMaterial> material_;
};

}  // namespace engine
