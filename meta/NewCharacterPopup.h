#pragma once
// The rescued-hero offer ("Popup/NewCharacterPopup", no parameters): after
// a battle in which a hero became available, the home view opens it at its
// first show; it sells that hero for diamonds. The hero is the home view's
// news `HomePopup::newCharacterRescueID` (battle/HomePopupNews.h), read at
// every show: the popup is cached and shown again by later pushes.
//
// Buying: the hero's diamond price (GameConfiguration::GetDiamondUnlockChar,
// the number the popup shows). With too few diamonds the store
// ("Popup/IAPShopPopup", no page) opens over the offer, which stays open
// and takes nothing. Otherwise the diamonds are taken, the hero becomes
// available and owned, `UpdatePlayerStats` and `UpdateData` are posted,
// the hero joins the home battlefield (PhaseManager::SpawnNewCharacter) and
// the offer pops. An offer of a hero that cannot be given (no roster entry,
// or owned already) logs a warning and closes as soon as it is pushed; the
// purchase checks the same again before anything is taken.
//
// The ad unlock is never offered (its button stays hidden); called, it
// asks one ad at a time with its button disabled until the answer, and an
// ad earned after the popup was closed still gives the hero, once.
//
// The close button pops the popup; the hero stays available for the roster
// screen and the hero cards. The popup keeps the shared opening and closing
// protocol of BaseUIPopup for its animation data but starts neither: it
// shows when pushed and pops at once.
//
// Main thread only.
#include <optional>

#include "data/CharacterConfig.h"
#include "engine/Object.h"
#include "framework/ui/BaseUIPopup.h"

namespace engine {
class Button;
class SkeletonGraphic;
class Text;
}  // namespace engine

class NewCharacterPopup : public BaseUIPopup {
public:
    static constexpr const char* kIdentifier = "Popup/NewCharacterPopup";
    static constexpr const char* kStorePopup = "Popup/IAPShopPopup";

    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> getFreeButton;
    engine::Ref<engine::Button> buyWithDiamondButton;
    engine::Ref<engine::Text> valueDiamondText;
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::optional<CharConfig> charConfig;
    // The offered hero's character id.
    int characterIndex = -1;

    NewCharacterPopup() { openOnShow = false; }

    // Binds the buttons; the ad button hidden, the diamond button shown.
    void OnFirstFrame() override;
    // Reads the offered hero, its price and its figure.
    void OnShow() override;
    // Closes an offer that cannot be bought (see the header comment).
    void Init(const InitParams& initParams) override;

    // The roster entry and the figure (skin "B0"); false, with a warning,
    // for an id without a roster entry.
    bool SetSpineAsset(int characterId);
    void UnlockCharacterDiamond();
    void UnlockCharacterAds();
    void CloseButtonClick();

    // The diamond price shown (and charged) for this opening.
    int64_t price() const { return price_; }
    bool adPending() const { return adPending_; }

private:
    // Whether the offered hero can still be given; a warning when not.
    bool CanGive(const char* what) const;
    void OnAdAnswered(int offer, bool success);

    int offer_ = 0;  // counts openings; an ad answer belongs to one
    int64_t price_ = 0;
    bool adPending_ = false;
};
