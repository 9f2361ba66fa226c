#include "engine/render/DrawSystem.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {

DrawSystem::DrawSystem(Engine& engine) : engine_(engine), sprites_(engine.assetsFolder() / "sprites") {
    sprites_.RegisterAll();
    hook_ = engine_.AddHook(FrameHook::Draw, [this] { Build(); });
}

DrawSystem::~DrawSystem() { engine_.RemoveHook(hook_); }

DrawSystem& DrawSystem::Of(Engine& engine) { return engine.Extension<DrawSystem>(); }

void DrawSystem::Build() {
    ++builds_;
    list_.Clear();
    list_.screenWidth = engine_.device().screenWidth();
    list_.screenHeight = engine_.device().screenHeight();
    BuildWorld();
    BuildInterface();
}

std::vector<DrawItem> DrawSystem::SkeletonItems(const SkeletonAnimation& s, const DrawContext* world,
                                                const Camera* uiCamera) {
    std::vector<DrawItem> out;
    const SkeletonData* data = s.skeleton.data();
    if (!data) return out;
    const Transform& t = s.transform();
    for (const std::string& slot : data->slots) {
        const std::string attachment = s.skeleton.Attachment(slot);
        if (attachment.empty()) continue;
        const SpriteInfo& info = sprites_.Find(attachment);
        // A figure in the world measures its pictures in world units; in a
        // canvas, in canvas units (pixels of the reference screen).
        const Vec2 size = world ? info.size()
                                : Vec2{static_cast<float>(info.pixelWidth), static_cast<float>(info.pixelHeight)};
        const float left = -info.pivot.x * size.x, bottom = -info.pivot.y * size.y;
        const Vec3 corners[4] = {{left, bottom}, {left + size.x, bottom}, {left + size.x, bottom + size.y},
                                 {left, bottom + size.y}};
        DrawItem item;
        item.kind = DrawKind::Sprite;
        item.sprite = attachment;
        item.placeholder = !info.found;
        item.position = t.position();
        item.color = s.skeleton.color;
        for (int i = 0; i < 4; ++i) {
            const Vec3 p = t.TransformPoint(corners[i]);
            item.quad[i] = world ? world->ToScreen(p) : uiCamera ? uiCamera->WorldToScreenPoint(p).xy() : p.xy();
        }
        item.source = &s;
        item.object = s.gameObject().name();
        out.push_back(std::move(item));
    }
    return out;
}

void DrawSystem::BuildWorld() {
    Camera* camera = Camera::main();
    if (!camera) return;
    const Clock& clock = engine_.clock();
    struct Entry {
        int layer;
        int order;
        uint64_t created;  // instance ids grow with creation
        std::vector<DrawItem> items;
    };
    std::vector<Entry> entries;
    auto add = [&](const Component& source, const std::string& layer, int layerIndex, int order,
                   std::vector<DrawItem> items) {
        if (items.empty()) return;
        for (DrawItem& item : items) {
            item.layer = layer;
            item.layerIndex = layerIndex;
            item.order = order;
            item.source = &source;
            item.object = source.gameObject().name();
        }
        entries.push_back({layerIndex, order, source.InstanceId(), std::move(items)});
    };
    for (Renderer* r : engine_.world().FindObjectsOfType<Renderer>()) {
        if (!r->enabled()) continue;
        DrawContext context(*camera, sprites_, clock.time(), clock.unscaledTime());
        r->Collect(context);
        add(*r, r->sortingLayerName(), r->sortingLayerIndex(), r->sortingOrder(), std::move(context.out()));
    }
    for (SkeletonAnimation* s : engine_.world().FindObjectsOfType<SkeletonAnimation>()) {
        if (!s->enabled() || !s->renderer.enabled || dynamic_cast<SkeletonGraphic*>(s)) continue;
        DrawContext context(*camera, sprites_, clock.time(), clock.unscaledTime());
        add(*s, s->renderer.sortingLayer, SortingLayerIndex(s->renderer.sortingLayer, s->gameObject().name()),
            s->renderer.sortingOrder, SkeletonItems(*s, &context, nullptr));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.created < b.created;
    });
    for (Entry& e : entries)
        for (DrawItem& item : e.items) list_.Add(std::move(item));
}

}  // namespace engine
