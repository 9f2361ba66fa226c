#pragma once
// The new-unlock popup ("Popup/NewUnlockItemPopup", {int hero id, int skin
// id, bool won}): shows a free skin won in the battle on the hero's figure,
// then leads on to the win popup (won) or the lose popup.
//
// Parameters: an array that is not {int, int, bool} (empty, short, or of
// other types) logs a warning and takes the hero, the skin and the outcome
// from the battle state instead, so the battle still reaches its win or
// lose popup and pays; without a battle state the last values stay.
//
// The claim button closes it (once); at the end of the closing animation it
// pops and pushes "Popup/WinPopup" or "Popup/LosePopup". Banner shown while
// open, hidden when it hides.
//
// Main thread only. Operations callable by name: the protocol's,
// "ClaimButtonClick".
#include "engine/Object.h"
#include "framework/ui/BaseUIPopup.h"

namespace engine {
class Button;
class SkeletonGraphic;
}  // namespace engine

class NewUnlockItemPopup : public BaseUIPopup {
public:
    engine::Ref<engine::SkeletonGraphic> characterSkeleton;
    engine::Ref<engine::Button> claimButton;
    int charId = 0;
    int skinId = 0;
    bool isWin = false;

    // Binds the buttons once, before any press can reach them.
    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;
    void Init(const InitParams& initParams) override;

    // The hero's menu skeleton with the initial skin "B<skinId>".
    void SetSkinSkeleton();
    void ClaimButtonClick();

protected:
    // Pops, then the win or the lose popup.
    void OnCloseEnd() override;

private:
    bool bound_ = false;
    bool handedOn_ = false;
};
