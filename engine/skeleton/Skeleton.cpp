/*
 * Keeps the attachment shown in each slot, derived from the applied skin and the data's "default"
 * skin. SetSkin lays a skin over the present slots, while SetSlotsToSetupPose rebuilds them from
 * nothing.
 */
#include "engine/skeleton/Skeleton.h"

#include "engine/Log.h"

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data, std::string_view initialSkin) : data_(std::move(data)) {
    if (!data_) return;
    if (!initialSkin.empty()) SetSkin(initialSkin);
    // Runs after the skin is set, because the rebuild reads skin_; with no initial skin, the
    // default one fills the slots.
    SetSlotsToSetupPose();
}

void Skeleton::SetSkin(const Skin& skin) {
    skin_ = skin;
    for (auto& [slot, attachment] : skin_.attachments) slots_[slot] = attachment;
}

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* s = data_ ? data_->FindSkin(name) : nullptr;
    if (!s) {
        Log::Warning("Skeleton '" + (data_ ? data_->name : std::string("?")) + "' has no skin '" + std::string(name) + "'");
        return false;
    }
    SetSkin(*s);
    return true;
}

void Skeleton::SetSlotsToSetupPose() {
    slots_.clear();
    if (!data_) return;
    const Skin* def = data_->FindSkin("default");
    for (const std::string& slot : data_->slots) {
        if (auto it = skin_.attachments.find(slot); it != skin_.attachments.end()) {
            slots_[slot] = it->second;
        } else if (def) {
            if (auto d = def->attachments.find(slot); d != def->attachments.end()) slots_[slot] = d->second;
        }
    }
    // Adds skin slots that the data's slot list lacks; emplace leaves those filled above
    // unchanged.
    for (auto& [slot, attachment] : skin_.attachments) slots_.emplace(slot, attachment);
}

std::string Skeleton::Attachment(std::string_view slot) const {
    auto it = slots_.find(slot);
    return it == slots_.end() ? std::string() : it->second;
}

}  // namespace engine
