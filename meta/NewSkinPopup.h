#pragma once
// The new-skin offer ("Popup/NewSkinPopup", no parameters): after a battle
// in which a skin was won, the home view opens it. The skin is the home
// view's news `HomePopup::idCharacterSkin` / `HomePopup::idNewSkin`
// (battle/HomePopupNews.h), read at every show: the popup is cached.
//
// On the two early levels (GameData::CurrentLevel 3 or 6), when the remote
// `GameConfig.FreeFirstSkin` is on, the skin is free: only the get button
// shows. Otherwise it costs a rewarded ad: the ad button and the no-thanks
// button show, the no-thanks button only after 3 s of real time
// ("ShowNoThanks").
//
// Granting (free, or an earned ad): the skin is added to the hero and
// selected (saved), `ChangeSkin`, `UpdateData` and `UpdatePlayerStats` are
// posted, "user_ads_skin_purchase" is sent and the offer pops. An offer of
// a skin that cannot be given (the hero not owned, the skin unknown or owned
// already) logs a warning and closes as soon as it is pushed; a grant and
// an ad check the same again before they act. The ad button
// is disabled until its answer; each ad is answered once, and one earned
// after the offer closed still grants the skin, once.
//
// The no-thanks button pops without granting. The popup keeps the shared
// opening and closing protocol of BaseUIPopup for its animation data but
// starts neither: it shows when pushed and pops at once.
//
// Main thread only.
#include <optional>

#include "data/CharacterConfig.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/ui/BaseUIPopup.h"

namespace engine {
class Button;
class GameObject;
class SkeletonGraphic;
}  // namespace engine

class NewSkinPopup : public BaseUIPopup {
public:
    static constexpr const char* kIdentifier = "Popup/NewSkinPopup";
    static constexpr const char* kShowNoThanks = "ShowNoThanks";
    static constexpr double kNoThanksDelay = 3.0;  // s of real time

    engine::Ref<engine::Button> noThanksButton;
    // The ad button.
    engine::Ref<engine::Button> getFreeButton;
    // The free button.
    engine::Ref<engine::Button> getButton;
    // The extra head piece of the Ak47 hero's skin 3.
    engine::Ref<engine::GameObject> akHeadObj;
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::optional<CharConfig> charConfig;
    int characterIndex = -1;
    int skinId = 0;

    NewSkinPopup() { openOnShow = false; }

    void OnFirstFrame() override;
    // Reads the offered skin and shows the buttons of its level.
    void OnShow() override;
    void OnHide() override;
    // Closes an offer that cannot be granted (see the header comment).
    void Init(const InitParams& initParams) override;

    // The roster entry, the head piece and the figure in the offered skin.
    void SetSpineAsset();
    // The free grant.
    void GetSkin();
    // The grant for a rewarded ad.
    void GetFreeSkin();
    void CloseButtonClick();

    // The skin is free on this opening.
    static bool SkinIsFree();
    bool adPending() const { return adPending_; }

private:
    engine::Sequence ShowNoThanks();
    // Whether the offered skin can still be given; a warning when not.
    static bool CanGive(int heroId, int skin, const char* what);
    // The grant itself, owed to the progress even when the popup is gone.
    static void Grant(int heroId, int skin, engine::Component* sender);
    void OnAdAnswered(int offer);

    int offer_ = 0;  // counts openings; an ad answer belongs to one
    bool adPending_ = false;
};
