/*
 * Shows the skin won in a battle and then hands over to the win or lose popup. Init fills charId,
 * skinId and isWin and dresses the figure; a claim press starts the closing animation, and
 * OnCloseEnd picks the next popup from isWin. handedOn_, cleared in OnShow, lets each opening hand
 * over once.
 */
#include "battle_ui/NewUnlockItemPopup.h"

#include <any>
#include <string>

#include "battle/ZombieModeManager.h"
#include "battle_ui/BattlePopupServices.h"
#include "combat/CharacterSkinPath.h"
#include "combat/MixSkinManager.h"
#include "data/CharacterConfig.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"

namespace {

// The bool only gives the lambda a place to run during static initialisation.
const bool kRegistered = [] {
    engine::Operations::Register<NewUnlockItemPopup>("ClaimButtonClick", &NewUnlockItemPopup::ClaimButtonClick);
    return true;
}();

}  // namespace

void NewUnlockItemPopup::OnCreate() {
    (void)kRegistered;
    BaseUIPopup::OnCreate();
    // A second binding would make one press call ClaimButtonClick twice.
    if (bound_) return;
    bound_ = true;
    if (claimButton) claimButton->onClick.AddListener([this] { ClaimButtonClick(); });
}

void NewUnlockItemPopup::OnShow() {
    // Without this reset a popup opened again would ignore its claim button, because the flag is
    // still set from the last hand-over.
    handedOn_ = false;
    BattlePopupServices::ShowBottomBanner();
    BaseUIPopup::OnShow();  // the opening animation
}

void NewUnlockItemPopup::OnHide() {
    BattlePopupServices::HideBanner();
    BaseUIPopup::OnHide();
}

void NewUnlockItemPopup::Init(const InitParams& initParams) {
    BaseUIPopup::Init(initParams);
    // The size test comes before any indexing, and the pointer form of any_cast gives null on a
    // wrong type instead of throwing. Types must match exactly: {3, 2, true} is accepted, while
    // {3, 2} or a long as the id makes the whole array be rejected. Entries after the third are
    // ignored.
    const int* hero = initParams.size() >= 3 ? std::any_cast<int>(&initParams[0]) : nullptr;
    const int* skin = initParams.size() >= 3 ? std::any_cast<int>(&initParams[1]) : nullptr;
    const bool* won = initParams.size() >= 3 ? std::any_cast<bool>(&initParams[2]) : nullptr;
    if (hero && skin && won) {
        charId = *hero;
        skinId = *skin;
        isWin = *won;
    } else if (ZombieModeManager::Exists()) {
        // The battle must still reach its own ending, whatever the caller sent.
        const ZombieModeManager* battle = ZombieModeManager::Instance();
        engine::Log::Warning("NewUnlockItemPopup: opened without {hero id, skin id, won}; showing the battle's own skin");
        charId = battle->idCharForSkin();
        skinId = battle->idNewSkinUnlock();
        isWin = battle->isWin;
    } else {
        engine::Log::Warning("NewUnlockItemPopup: opened without {hero id, skin id, won} and no battle; keeping the last");
    }
    SetSkinSkeleton();
}

void NewUnlockItemPopup::SetSkinSkeleton() {
    const GameData* data = GameData::I();
    const CharConfig* config = data ? data->GetConfigCharaterById(charId) : nullptr;
    if (!config) {
        engine::Log::Warning("NewUnlockItemPopup: no hero with id " + std::to_string(charId));
        return;
    }
    // A missing figure or an empty asset name leaves the display as it was; closing and handing
    // over do not depend on it.
    if (!characterSkeleton || config->skeletonDataAsset.empty()) return;
    MixSkinManager::SetSkeletonDataAsset(characterSkeleton.get(), config->skeletonDataAsset,
                                         CharacterSkinPath::CharacterPath + std::to_string(skinId));
}

void NewUnlockItemPopup::ClaimButtonClick() {
    // closing() stops a second press during the closing animation, handedOn_ one after it.
    if (handedOn_ || closing()) return;
    CloseAnimator();
}

void NewUnlockItemPopup::OnCloseEnd() {
    if (handedOn_) return;
    // Set before Pop and Push, so a call that comes back here during either returns at once.
    handedOn_ = true;
    Pop();  // first, so the next popup is the only one open
    const std::string_view next = isWin ? GlobalUIInfo::WinPopup : GlobalUIInfo::LosePopup;
    // A lose popup that is already open stays as it is, so a loss does not stack a second one.
    if (!isWin && CanvasManager::IsPopupShow(GlobalUIInfo::LosePopup)) {
        engine::Log::Warning("NewUnlockItemPopup: the lose popup is open already");
        return;
    }
    CanvasManager::Push(next);
}

