#pragma once
// The revive popup ("Popup/RevivePopup", no parameters): the battle state
// pushes it 2 s after the last squad member falls. It counts down from
// `timeCountDown` (5) on scaled time and offers a revive for a rewarded ad.
//
// The count (`CountDownTxt`, one step a second): after each second the
// count drops by one and shows; while the store popup is open it holds
// there; at 2 the decline control (`closeBtn`) shows; at 0 the give-up road
// runs and the popup pops at once, without its closing animation.
//
// Roads, exactly one per opening:
// - revive (`ClickBtnRevive`): the count stops and a rewarded ad
//   ("Revive") is asked for, with the revive button not interactable and
//   the decline ignored until the answer comes. A refused ad resumes the
//   count where it stood (1 s to the next step). A watched one closes the
//   popup; at the end of the closing animation the battle state revives
//   the squad, `ContinueGame` is posted and the banner hides.
// - give up (`ClickBtnNothank`, or the count reaching 0): the count stops;
//   the new-unlock popup opens when a free skin was won in this battle,
//   else the lose popup; then this popup pops. A decline closes the popup
//   first and gives up at the end of the closing animation.
// A second tap, an ad answer after a road was taken, or the count ending
// during the decline's closing animation do nothing, so the battle never
// gets two revives or two lose popups.
//
// Main thread only. Operations callable by name: the protocol's,
// "ClickBtnRevive", "ClickBtnNothank".
#include <cstdint>

#include "engine/EventList.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/ui/BaseUIPopup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class RevivePopup : public BaseUIPopup {
public:
    engine::Ref<engine::Text> txt_CountDown;
    // The decline control, hidden until the count shows 2.
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> reviveBtn;
    // Runs at the end of the closing animation; replaced before each closing.
    engine::EventList<> eventClose;
    float timeCountDown = 5;
    float _timeCountDown = 5;

    // Binds the buttons once, before any press can reach them.
    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;
    // Takes no parameters: a non-empty array is ignored with a warning.
    void Init(const InitParams& initParams) override;

    // Starts the timed sequence CountDownTxt.
    void CountDown();
    void ClickBtnRevive();
    void ClickBtnNothank();

    // A road was taken in this opening (see the header comment).
    bool decided() const { return decided_; }
    bool adPending() const { return adPending_; }

protected:
    // Runs eventClose (the base pops afterwards).
    void OnCloseEnd() override;

private:
    engine::Sequence CountDownTxt();
    void ShowCount();
    void ReviveAction();
    void GiveUpAction();
    // Marks the road taken; false when one was taken already.
    bool Decide();

    uint64_t offer_ = 0;
    bool decided_ = false;
    bool adPending_ = false;
    bool gaveUp_ = false;
    bool bound_ = false;
};
