/*
 * Loads one promotion entry's icon and name from its Infor in a waiting sequence, and passes taps
 * to the manager before reporting them.
 */
#include "services/MoregameItemUi.h"

#include <memory>
#include <optional>

#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/PromoDownloads.h"
#include "services/TrackingManager.h"

void MoregameItemUi::LoadMoregame() {
    // An earlier wait is dropped first, so a reload does not leave two sequences setting the same
    // icon.
    StopSequence("GetTextureIE");
    StartSequence("GetTextureIE", GetTextureIE());
}

engine::Sequence MoregameItemUi::GetTextureIE() {
    // The callback shares ownership of this holder, so a late download can still write to it after
    // the sequence was stopped. The outer optional says that an answer came; the pointer inside is
    // null when there is no picture.
    auto result = std::make_shared<std::optional<std::shared_ptr<const engine::Picture>>>();
    PromoDownloads::GetPicture(Infor.IconLink, [result](std::shared_ptr<const engine::Picture> p) { *result = std::move(p); });
    engine::Wait arrived = engine::Wait::Until([result] { return result->has_value(); });
    co_await arrived;
    if (!**result) co_return;
    const std::string sprite = PromoDownloads::ShowAsSprite("moregame/icon", **result);
    if (IconView) {
        IconView->SetSprite(sprite);
        IconView->SetEnabled(true);
    }
    if (gameNameText) gameNameText->SetText(Infor.GameName);
}

engine::Sequence MoregameItemUi::DelayGetMore() {
    co_await engine::Wait::Until([] { return bool(MoregameManager::IsMoregameLoaded); });
}

void MoregameItemUi::OnClick() {
    if (MoregameManager::Instance) MoregameManager::Instance->OnClick(*this);
    else engine::Log::Warning("MoregameItem: no cross-promotion manager; the store page does not open");
    // The click is counted even when no manager was there to open the store page.
    Brelvo::Analytics::TrackingManager::Instance()->TrackEvent(
        "Moregame_Click", {{"GameName", gameName.empty() ? Infor.GameName : gameName}});
}
