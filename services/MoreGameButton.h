#pragma once
// A three-slot more-games button fed by a hosted JSON file (the settings'
// `moreGameButtonUrl`; empty: nothing is downloaded and the slots stay as
// they are). Slot 0 shows the file's featured game, slots 1 and 2 each a
// game of its list chosen at random (both may be the same); a slot's tap
// opens the store page of its game. A download or parse failure leaves the
// slots untouched.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class MoreGameButton : public engine::Component {
public:
    // One game of the hosted file.
    struct MoreGameInfo {
        std::string bundleID;
        std::string name;
        std::string icon;
        std::string cover;  // not read
    };
    // The hosted file.
    struct ConfigData {
        MoreGameInfo featured;
        std::vector<MoreGameInfo> moreGames;
        // nullopt unless the text is one JSON object with a featured game and
        // at least one more game, every field of the right type.
        static std::optional<ConfigData> Parse(std::string_view text);
    };
    static constexpr int kSlots = 3;

    std::vector<engine::Ref<engine::Image>> icons;
    std::vector<engine::Ref<engine::Text>> names;
    std::vector<engine::Ref<engine::Button>> buttons;

    void OnFirstFrame() override;
    void OnRemove() override;

    // Slot `index`: the icon download, the tap and the name of `info`.
    void UpdateData(int index, const MoreGameInfo& info);
    void LoadImage(int index, const std::string& url);
    // Logs the package id and opens its store page.
    void OnPressMoreGameButton(const std::string& androidPackage);

private:
    engine::Sequence GetMoreGame();
    engine::ListenerId clickIds_[kSlots] = {};
};
