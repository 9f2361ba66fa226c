// The interface part of the draw list: every graphic of the screen canvases,
// in the UI layer's draw order (Canvas::GraphicsInDrawOrder), placed on the
// screen through its canvas; UI skeletons go in at their place in the
// hierarchy. `GraphicItem` also makes the items of world-space canvases,
// which the world part sorts among the sprites (DrawSystem.cpp).
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/render/DrawSystem.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The canvas whose group the graphic draws in: the nearest one that sorts
// its own group (a root, or a nested canvas overriding sorting).
const Canvas* GroupCanvas(const GameObject& go) {
    const Canvas* c = go.GetComponentInParent<Canvas>();
    while (c && !c->sortsOwnGroup()) {
        const Transform* parent = c->transform().parent();
        c = parent ? parent->gameObject().GetComponentInParent<Canvas>() : nullptr;
    }
    return c;
}

// Screen corners (bottom left, bottom right, top right, top left) of a local
// rectangle of an element.
std::array<Vec2, 4> ScreenQuad(const RectTransform& rt, const Rect& r, const CameraProjection& toScreen) {
    const WorldAffine m = WorldAffine::Of(rt.transform());
    const Vec2 local[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    std::array<Vec2, 4> out{};
    for (int i = 0; i < 4; ++i) out[i] = toScreen(m.Apply(local[i]));
    return out;
}

Rect Bounds(const std::array<Vec2, 4>& q) {
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const Vec2& p : q) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The clip of every enabled mask above the graphic, on active objects, up to
// its root canvas (no mask lies outside a canvas).
void ApplyMasks(const Graphic& g, DrawItem& item, const CameraProjection& toScreen, const GameObject* root) {
    const GameObject* last = g.transform().parent() ? &g.gameObject() : nullptr;
    for (const Transform* t = g.transform().parent(); t && last != root; t = t->parent()) {
        const GameObject& go = t->gameObject();
        last = &go;
        const RectMask* mask = go.GetComponent<RectMask>();
        if (!mask || !mask->enabled() || !go.activeInHierarchy()) continue;
        const RectTransform* rt = go.GetComponent<RectTransform>();
        if (!rt) continue;
        const Rect box = Bounds(ScreenQuad(*rt, rt->rect(), toScreen));
        item.clip = item.clipped ? Intersect(item.clip, box) : box;
        item.clipped = true;
    }
}

DrawFill FillOf(const Image& image) {
    DrawFill fill;
    if (image.type() != ImageType::Filled) return fill;
    switch (image.fillMethod()) {
        case FillMethod::Horizontal: fill.method = DrawFill::Method::Horizontal; break;
        case FillMethod::Vertical: fill.method = DrawFill::Method::Vertical; break;
        case FillMethod::Radial90: fill.method = DrawFill::Method::Radial90; break;
        case FillMethod::Radial180: fill.method = DrawFill::Method::Radial180; break;
        case FillMethod::Radial360: fill.method = DrawFill::Method::Radial360; break;
    }
    fill.amount = image.fillAmount();
    fill.origin = image.fillOrigin();
    fill.clockwise = image.fillClockwise();
    return fill;
}

// Byte offset of each code point of a UTF-8 text, plus the end.
std::vector<size_t> CodePointOffsets(const std::string& text) {
    std::vector<size_t> out;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) out.push_back(i);
    out.push_back(text.size());
    return out;
}

std::vector<TextRun> Runs(const Text& label, float groupAlpha) {
    std::vector<TextRun> runs;
    const std::string& visible = label.visibleText();
    const std::vector<size_t> at = CodePointOffsets(visible);
    const int count = static_cast<int>(at.size()) - 1;
    for (int i = 0; i < count;) {
        Color c = label.CharacterColor(i);
        int j = i + 1;
        while (j < count && label.CharacterColor(j) == c) ++j;
        c.a *= groupAlpha;
        runs.push_back({visible.substr(at[i], at[j] - at[i]), c});
        i = j;
    }
    return runs;
}

// Depth-first place of every object under a canvas (the canvas's own object first).
void Preorder(const GameObject& go, std::map<const GameObject*, int>& out) {
    out.emplace(&go, static_cast<int>(out.size()));
    for (const Transform* child : go.transform().children()) Preorder(child->gameObject(), out);
}

void SetGroup(DrawItem& item, const Canvas* group) {
    if (!group) return;
    item.layer = StableLayerName(group->sortingLayerName());
    item.layerIndex = group->sortingLayerID();
    item.order = group->sortingOrder();
}

}  // namespace

DrawItem DrawSystem::GraphicItem(const Graphic& g, const Canvas* group, bool screenSpace,
                                 const CameraProjection& toScreen) {
    const RectTransform* rt = g.rectTransform();
    const Canvas* root = group ? group->rootCanvas() : nullptr;
    DrawItem item;
    item.screenSpace = screenSpace;
    item.source = &g;
    SetGroup(item, group);
    item.color = g.drawnColor();
    if (const auto* image = dynamic_cast<const Image*>(&g)) {
        if (image->hasSprite()) {
            const SpriteInfo& info = sprites_.Find(image->sprite());
            item.kind = DrawKind::Sprite;
            item.sprite = info.name;
            item.placeholder = !info.found;
        } else {
            item.kind = DrawKind::Rect;
        }
        item.quad = ScreenQuad(*rt, image->DrawnRect(), toScreen);
        item.fill = FillOf(*image);
    } else if (const auto* label = dynamic_cast<const Text*>(&g)) {
        item.kind = DrawKind::Text;
        item.quad = ScreenQuad(*rt, rt->rect(), toScreen);
        const float groupAlpha = CanvasGroup::EffectiveAlpha(g.gameObject());
        item.runs = Runs(*label, groupAlpha);
        // Canvas units to pixels along the label's vertical axis.
        const WorldAffine m = WorldAffine::Of(rt->transform());
        const Vec2 o = toScreen(m.Apply({0, 0}));
        const Vec2 up = toScreen(m.Apply({0, 1}));
        item.fontSize = label->fontSize() * Vec2::Distance(o, up);
        item.align = static_cast<TextAlign>(static_cast<int>(label->alignment()));
        item.wrap = label->wordWrap();
    } else {
        // A graphic of a kind this list does not know: its rectangle in its colour.
        item.kind = DrawKind::Rect;
        item.quad = ScreenQuad(*rt, rt->rect(), toScreen);
    }
    const Rect box = Bounds(item.quad);
    item.position = Vec3{box.x + box.width / 2, box.y + box.height / 2, 0};
    ApplyMasks(g, item, toScreen, root ? &root->gameObject() : nullptr);
    return item;
}

void DrawSystem::BuildInterface() {
    struct Placed {
        const Canvas* group;
        const GameObject* object;
        DrawItem item;
    };
    std::vector<Placed> placed;
    for (Graphic* g : Canvas::GraphicsInDrawOrder(engine_.world())) {
        if (!g->rectTransform()) continue;
        const Canvas* group = GroupCanvas(g->gameObject());
        // One root canvas for the group: its camera maps every point of the graphic.
        const Camera* camera = group ? group->rootCanvas()->eventCamera() : g->rectTransform()->eventCamera();
        placed.push_back({group, &g->gameObject(), GraphicItem(*g, group, true, CameraProjection(camera))});
    }

    // UI skeletons: after the last graphic of their group that comes before
    // them in the hierarchy (before the group's first one when none does; at
    // the end when their group has no graphic).
    std::map<const Canvas*, std::map<const GameObject*, int>> preorders;
    auto place = [&](const Canvas* group, const GameObject* go) {
        auto& order = preorders[group];
        if (order.empty()) Preorder(group->gameObject(), order);
        auto it = order.find(go);
        return it == order.end() ? -1 : it->second;
    };
    for (SkeletonAnimation* each : Skeletons()) {
        auto* s = dynamic_cast<SkeletonGraphic*>(each);
        if (!s || !s->renderer.enabled || !s->valid()) continue;
        const Canvas* canvas = s->gameObject().GetComponentInParent<Canvas>();
        const Canvas* group = GroupCanvas(s->gameObject());
        // UI skeletons draw on screen canvases only.
        if (!canvas || !canvas->enabled() || !group || group->isWorldSpace()) continue;
        const Camera* camera = canvas->rootCanvas() ? canvas->rootCanvas()->eventCamera() : nullptr;
        const float groupAlpha = CanvasGroup::EffectiveAlpha(s->gameObject());
        const int at = place(group, &s->gameObject());
        size_t insert = placed.size();
        bool seenGroup = false;
        for (size_t i = 0; i < placed.size(); ++i) {
            if (placed[i].group != group) continue;
            if (!seenGroup) insert = i;
            seenGroup = true;
            if (place(group, placed[i].object) < at) insert = i + 1;
        }
        std::vector<Placed> items;
        std::vector<DrawItem> skeletonItems;
        SkeletonItems(*s, nullptr, camera, skeletonItems);
        for (DrawItem& item : skeletonItems) {
            item.screenSpace = true;
            item.color.a *= groupAlpha;
            SetGroup(item, group);
            const Rect box = Bounds(item.quad);
            item.position = Vec3{box.x + box.width / 2, box.y + box.height / 2, 0};
            items.push_back({group, &s->gameObject(), std::move(item)});
        }
        placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(insert), std::make_move_iterator(items.begin()),
                      std::make_move_iterator(items.end()));
    }
    for (Placed& p : placed) list_.Add(std::move(p.item));
}

}  // namespace engine
