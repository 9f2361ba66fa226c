/*
 * Name lookups over one frame's items, each a linear scan in draw order, so the first match is the
 * one furthest back. The pointers returned point into the list's own vector, so adding items or
 * clearing the list invalidates them.
 */
#include "engine/render/DrawList.h"

#include "engine/Component.h"

namespace engine {

std::string_view DrawItem::object() const { return source ? std::string_view(source->name()) : std::string_view(); }

std::string DrawItem::text() const {
    std::string out;
    for (const auto& r : runs) out += r.text;
    return out;
}

const DrawItem* DrawList::FindSprite(std::string_view sprite) const {
    for (const auto& i : items_)
        if (i.kind == DrawKind::Sprite && i.sprite == sprite) return &i;
    return nullptr;
}

// An item without a source has an empty object name, so an empty search name matches it.
const DrawItem* DrawList::FindObject(std::string_view object) const {
    for (const auto& i : items_)
        if (i.object() == object) return &i;
    return nullptr;
}

std::vector<const DrawItem*> DrawList::OfObject(std::string_view object) const {
    std::vector<const DrawItem*> out;
    for (const auto& i : items_)
        if (i.object() == object) out.push_back(&i);
    return out;
}

int DrawList::IndexOfObject(std::string_view object) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].object() == object) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
