/*
 * Supplies the numbers drawing code reuses within a frame and ties renderers to the sorting-layer
 * table. CameraProjection copies the camera's values when it is built, and WorldAffine folds a
 * transform and its parents into one matrix. Renderer resolves its layer name lazily and keeps the
 * result until the name or the table's version changes. OnShow and OnHide keep the active registry
 * in step with visibility.
 */
#include "engine/render/Renderer.h"

#include "engine/Camera.h"

#include <cmath>
#include <set>

#include "engine/ActiveRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/SortingLayer.h"

namespace engine {

DrawContext::DrawContext(const Camera& camera, SpriteCatalog& sprites, double time, double unscaledTime)
    : camera_(camera), sprites_(sprites), time_(time), unscaledTime_(unscaledTime), projection_(&camera) {}

CameraProjection::CameraProjection(const Camera* camera) : camera_(camera) {
    // With no camera the fields stay zero and unused, as the call operator returns the world
    // point's x and y.
    if (!camera) return;
    centre_ = camera->position();
    // Half sizes make the mapping a ratio from the centre: at height 1080 and orthographic size 5,
    // a point 2.5 above the camera lands at 540 + 2.5 / 5 * 540 = 810.
    halfW_ = 0.5f * static_cast<float>(camera->pixelWidth());
    halfH_ = 0.5f * static_cast<float>(camera->pixelHeight());
    halfViewH_ = camera->orthographicSize();
    halfViewW_ = camera->orthographicSize() * camera->aspect();
}

WorldAffine WorldAffine::Of(const Transform& t) {
    auto local = [](const Transform& x) {
        // Most things are not turned: skip the sine and cosine (of 0: 0 and 1 exactly).
        const float r = x.localRotation() * kDeg2Rad;
        const float cs = r == 0 ? 1.0f : std::cos(r), sn = r == 0 ? 0.0f : std::sin(r);
        const Vec3 s = x.localScale(), p = x.localPosition();
        WorldAffine m;
        // (a, b) is where the local x axis goes and (c, d) the y axis: a quarter turn with scale
        // (2, 1) gives about (0, 2) and (-1, 0).
        m.a = cs * s.x;
        m.b = sn * s.x;
        m.c = -sn * s.y;
        m.d = cs * s.y;
        m.tx = p.x;
        m.ty = p.y;
        m.z = p.z;
        return m;
    };
    WorldAffine m = local(t);
    // Walks from the transform up to the root, applying each parent after what is already
    // gathered. A child at x 3 under an unturned parent at x 10 with scale 2 gets tx = 2 * 3 + 10
    // = 16. Depth is only added, not scaled.
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        const WorldAffine q = local(*p);
        WorldAffine r;
        r.a = q.a * m.a + q.c * m.b;
        r.b = q.b * m.a + q.d * m.b;
        r.c = q.a * m.c + q.c * m.d;
        r.d = q.b * m.c + q.d * m.d;
        r.tx = q.a * m.tx + q.c * m.ty + q.tx;
        r.ty = q.b * m.tx + q.d * m.ty + q.ty;
        r.z = m.z + q.z;
        m = r;
    }
    return m;
}

DrawContext::Mapping DrawContext::Map(const Transform& t) const { return {this, WorldAffine::Of(t)}; }

float DrawContext::pixelsPerUnit() const {
    const float size = camera_.orthographicSize();
    // Height 1080 and size 5 give 108; a size of zero or less gives 0 instead of a division by
    // zero.
    return size > 0 ? 0.5f * static_cast<float>(camera_.pixelHeight()) / size : 0.0f;
}

int SortingLayerIndex(std::string_view layer, std::string_view owner) {
    if (!layer.empty() && !SortingLayer::Exists(layer)) {
        // Once per name: a typo in content shows in the log instead of hiding a sprite.
        static std::set<std::string, std::less<>> warned;
        // insert reports true only for a new name, so a second owner with the same unknown layer
        // logs nothing.
        if (warned.insert(std::string(layer)).second)
            Log::Warning("Unknown sorting layer '" + std::string(layer) + "' on '" + std::string(owner) +
                         "', drawn as \"Default\"");
    }
    return SortingLayer::IndexOf(layer);
}

std::string_view StableLayerName(std::string_view layer) {
    if (layer.empty()) return {};
    const std::vector<std::string>& names = SortingLayer::Names();
    for (const std::string& n : names)
        if (n == layer) return n;
    // Set nodes do not move when others are added and nothing is erased here, so views of these
    // strings last until the program ends.
    static std::set<std::string, std::less<>> interned;
    auto it = interned.find(layer);
    if (it == interned.end()) it = interned.emplace(layer).first;
    return *it;
}

void Renderer::ResolveLayer() const {
    // The cached view may point at the table's own string, so a new table version must fetch it
    // again along with the index.
    if (layerCached_ && layerVersion_ == SortingLayer::version()) return;
    layerIndex_ = SortingLayerIndex(layer_, name());
    layerName_ = StableLayerName(layer_);
    layerVersion_ = SortingLayer::version();
    layerCached_ = true;
}

int Renderer::sortingLayerIndex() const {
    ResolveLayer();
    return layerIndex_;
}

std::string_view Renderer::stableLayerName() const {
    ResolveLayer();
    return layerName_;
}

void Renderer::OnShow() {
    // Registration comes before the subclass hook, so the hook runs with the renderer already
    // listed.
    ActiveRegistry<Renderer>::Of(gameObject().world().engine()).Add(this);
    OnRendererShow();
}

void Renderer::OnHide() {
    ActiveRegistry<Renderer>::Of(gameObject().world().engine()).Remove(this);
    OnRendererHide();
}

}  // namespace engine
