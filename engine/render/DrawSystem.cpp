#include "engine/render/DrawSystem.h"

#include <algorithm>

#include "engine/ActiveRegistry.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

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

std::vector<SkeletonAnimation*> DrawSystem::Skeletons() const {
    std::vector<SkeletonAnimation*> out;
    const SkeletonSystem* system = engine_.FindExtension<SkeletonSystem>();
    if (!system) return out;
    for (const Ref<SkeletonAnimation>& ref : system->skeletons())
        if (SkeletonAnimation* s = ref.get(); s && s->isActiveAndEnabled()) out.push_back(s);
    std::sort(out.begin(), out.end(),
              [](const SkeletonAnimation* a, const SkeletonAnimation* b) { return a->InstanceId() < b->InstanceId(); });
    return out;
}

void DrawSystem::SkeletonItems(const SkeletonAnimation& s, const DrawContext* world, const Camera* uiCamera,
                               std::vector<DrawItem>& out) {
    const SkeletonData* data = s.skeleton.data();
    if (!data) return;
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
        item.sprite = info.name;
        item.placeholder = !info.found;
        item.position = t.position();
        item.color = s.skeleton.color;
        for (int i = 0; i < 4; ++i) {
            const Vec3 p = t.TransformPoint(corners[i]);
            item.quad[i] = world ? world->ToScreen(p) : uiCamera ? uiCamera->WorldToScreenPoint(p).xy() : p.xy();
        }
        item.source = &s;
        out.push_back(std::move(item));
    }
}

namespace {

// Flips the sign bit, so that unsigned order is the ints' order.
uint64_t Biased(int v) { return static_cast<uint32_t>(v) ^ 0x80000000u; }

bool KeyBefore(uint64_t rankA, uint64_t createdA, uint64_t rankB, uint64_t createdB) {
    return rankA != rankB ? rankA < rankB : createdA < createdB;
}

}  // namespace

void DrawSystem::SortSources() {
    const size_t n = sources_.size();
    keys_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Source& s = sources_[i];
        keys_[i] = {Biased(s.layer) << 32 | Biased(s.order), s.created, static_cast<uint32_t>(i)};
    }
    // Creation breaks every tie (each source is one entry), so the sorted
    // order is unique: last frame's order, if it is a permutation of this
    // frame's sources (same count) and strictly increasing in this frame's
    // keys, is exactly what a sort would give.
    if (drawOrder_.size() == n) {
        bool sorted = true;
        for (size_t k = 1; k < n && sorted; ++k) {
            const SortKey& a = keys_[drawOrder_[k - 1]];
            const SortKey& b = keys_[drawOrder_[k]];
            sorted = KeyBefore(a.rank, a.created, b.rank, b.created);
        }
        if (sorted) return;
    }
    std::sort(keys_.begin(), keys_.end(),
              [](const SortKey& a, const SortKey& b) { return KeyBefore(a.rank, a.created, b.rank, b.created); });
    drawOrder_.resize(n);
    for (size_t k = 0; k < n; ++k) drawOrder_[k] = keys_[k].index;
}

void DrawSystem::BuildWorld() {
    Camera* camera = Camera::main(engine_);
    if (!camera) return;
    const Clock& clock = engine_.clock();
    sources_.clear();
    for (Renderer* r : ActiveRegistry<Renderer>::Of(engine_).members())
        if (r->IsAlive())
            sources_.push_back({r->sortingLayerIndex(), r->sortingOrder(), r->InstanceId(), r, nullptr, 0,
                                r->stableLayerName()});
    for (SkeletonAnimation* s : Skeletons()) {
        if (!s->renderer.enabled || dynamic_cast<SkeletonGraphic*>(s)) continue;
        sources_.push_back({SortingLayerIndex(s->renderer.sortingLayer, s->gameObject().name()), s->renderer.sortingOrder,
                            s->InstanceId(), nullptr, s, 0, StableLayerName(s->renderer.sortingLayer)});
    }
    const std::vector<Canvas::Group> groups = Canvas::WorldGroups(engine_.world());
    for (size_t i = 0; i < groups.size(); ++i) {
        const Canvas& c = *groups[i].canvas;
        sources_.push_back({c.sortingLayerID(), c.sortingOrder(), c.InstanceId(), nullptr, nullptr, i, {}});
    }
    SortSources();

    std::vector<DrawItem>& items = list_.mutableItems();
    DrawContext context(*camera, sprites_, clock.time(), clock.unscaledTime());
    context.SetOut(items);
    // The sources are a snapshot: a renderer switched during a Collect does not upset the walk.
    // Renderers and their transforms lie scattered on the heap and the sort
    // visits them out of memory order: fetch a few ahead so a Collect seldom
    // waits on memory (a hint only; nothing is read early).
    const size_t count = drawOrder_.size();
    constexpr size_t kAhead = 6;
    for (size_t k = 0; k < count; ++k) {
        if (k + kAhead < count)
            if (const Renderer* next = sources_[drawOrder_[k + kAhead]].renderer) {
                const char* bytes = reinterpret_cast<const char*>(next);
                __builtin_prefetch(bytes);
                __builtin_prefetch(bytes + 64);
                __builtin_prefetch(bytes + 128);
                __builtin_prefetch(bytes + 192);
            }
        if (k + kAhead / 2 < count)
            if (const Renderer* next = sources_[drawOrder_[k + kAhead / 2]].renderer) {
                const char* bytes = reinterpret_cast<const char*>(&next->transform());
                __builtin_prefetch(bytes);
                __builtin_prefetch(bytes + 64);
            }
        const Source& src = sources_[drawOrder_[k]];
        const size_t begin = items.size();
        const Component* source = nullptr;
        if (src.renderer) {
            src.renderer->Collect(context);
            source = src.renderer;
        } else if (src.skeleton) {
            SkeletonItems(*src.skeleton, &context, nullptr, items);
            source = src.skeleton;
        } else {
            // Each item keeps its graphic as source and its canvas's layer and order.
            const Canvas* canvas = groups[src.group].canvas;
            const Camera* own = canvas->rootCanvas()->eventCamera();
            const CameraProjection toScreen = own == camera ? context.projection() : CameraProjection(own);
            for (const Graphic* g : groups[src.group].graphics)
                if (g->rectTransform()) items.push_back(GraphicItem(*g, canvas, false, toScreen));
        }
        if (!source) continue;
        for (size_t i = begin; i < items.size(); ++i) {
            DrawItem& item = items[i];
            item.layer = src.layerName;
            item.layerIndex = src.layer;
            item.order = src.order;
            item.source = source;
        }
    }
}

}  // namespace engine
