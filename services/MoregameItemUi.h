#pragma once
// One game of a promotion list (template "Moregame/MoregameItem",
// MoregameItemUiTemplate.h): its icon, downloaded when the list is made,
// and its name; a tap opens the game's store page.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "services/MoregameManager.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class MoregameItemUi : public engine::Component {
public:
    bool UseNativeSize = false;  // nothing reads it
    bool IsFeature = false;      // nothing reads it
    bool _isInited = false;      // nothing reads it
    engine::Ref<engine::Image> IconView;
    MoregameInfor Infor;
    bool IsLoading = false;
    engine::Ref<engine::Text> gameNameText;
    // The name sent with the click event; the game's own name when left empty.
    std::string gameName;
    static constexpr std::string_view StoreLinkPrefix = MoregameManager::StoreLinkPrefix;  // nothing reads it

    // Downloads the icon of `Infor`; on success shows it with the game's
    // name; on an error nothing.
    void LoadMoregame();
    // The manager opens the store page, then "Moregame_Click".
    void OnClick();
    static std::string GetPackage(std::string_view link) { return MoregameManager::GetPackage(link); }
    void ApplyMoregameInfor(const std::string&, const std::string&) {}

private:
    engine::Sequence GetTextureIE();
    engine::Sequence DelayGetMore();
};
