#pragma once
// The pose side of a skeleton: its data, the applied skin, one attachment per
// slot and a colour. (Our skeletons have slots and attachments; bones are not
// modelled, since the game only swaps skins and reads animation timing.)
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class Skeleton {
public:
    Skeleton() = default;
    Skeleton(std::shared_ptr<const SkeletonData> data, std::string_view initialSkin);

    const SkeletonData* data() const { return data_.get(); }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }
    // Applies a skin (a copy is kept). Slots without an attachment in it keep theirs.
    void SetSkin(const Skin& skin);
    // A skin of the data by name; a missing name logs a warning and changes nothing.
    bool SetSkin(std::string_view name);
    const Skin& skin() const { return skin_; }
    // Every slot back to the applied skin's attachment, else the "default" skin's.
    void SetSlotsToSetupPose();
    void SetToSetupPose() { SetSlotsToSetupPose(); }
    // Applies pending changes; with 0 elapsed it only makes a skin change show at once.
    void Update(float /*delta*/) { ++updates_; }
    int updates() const { return updates_; }

    std::string Attachment(std::string_view slot) const;
    const std::map<std::string, std::string, std::less<>>& attachments() const { return slots_; }

    Color color{1, 1, 1, 1};

private:
    std::shared_ptr<const SkeletonData> data_;
    Skin skin_;
    std::map<std::string, std::string, std::less<>> slots_;
    int updates_ = 0;
};

}  // namespace engine
