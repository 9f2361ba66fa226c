#pragma once
// The opening and closing protocol that popups share: a fade-in and an
// animation when shown, a full-screen click blocker while either animation
// plays, and a pop back into the cache at the end of the closing animation.
//
// Fields (set by the template): `animator` (on the popup's own object, so
// its clip events reach this component; run it on unscaled time so popups
// opened at time scale 0 still animate), `canvasGroup` (covering the whole
// popup) and `blockClickObj` (a full-screen raycast target, hidden at rest).
//
// Opening: OnShow calls OpenAnimator (unless `openOnShow` is off), which
// restarts the timed sequence "WaitEnableOpenAnimator": alpha 0, enable the
// animator, wait until it reports enabled (one frame at the least), alpha 1,
// play `openStateName` ("OpenPopup") from its start on layer 0, then
// `OnOpenPlayed`. The clip calls StartEventAnimOpenPopup at its start
// (blocker shown) and EndEventAnimOpenPopup at its end (blocker hidden,
// animator disabled, `OnOpenEnd`).
//
// Closing: CloseAnimator (the close button, the back key, a popup's own
// step) waits for the end of an opening clip that is playing (it would
// otherwise replace the closing one and the popup would stay open), calls
// off an opening still waiting for its animator, then restarts "WaitEnableCloseAnimator": enable the animator, wait until
// it reports enabled, play `closeStateName` ("ClosePopup"). The clip calls
// StartEventAnimClosePopup (blocker shown) and EndEventAnimClosePopup
// (blocker hidden, animator disabled, `OnCloseEnd`, and last Pop(), which
// returns the popup to the cache).
//
// The state names and the four clip calls are the contract with the
// animation data; they, OpenAnimator and CloseAnimator are registered
// operations (engine/Operations.h), so clips and bound button calls reach
// them by name. A popup without an animator opens and closes at once
// (both clip calls of the animation run inside the call), so it can never
// stay stuck behind its own blocker.
#include <string>

#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/ui/BaseUIMenu.h"

namespace engine {
class Animator;
class CanvasGroup;
class GameObject;
}  // namespace engine

class BaseUIPopup : public BaseUIMenu {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> blockClickObj;
    std::string openStateName = "OpenPopup";
    std::string closeStateName = "ClosePopup";
    // Off for popups that start their opening from their own set-up step.
    bool openOnShow = true;

    BaseUIPopup() { _UILayer = eUILayer::Popup; }

    // Starts the opening when `openOnShow`.
    void OnShow() override;
    // Hides the blocker: a popup closed mid-animation never comes back
    // covered by it.
    void OnHide() override;

    // Restart the opening / closing sequence (see the header comment).
    virtual void OpenAnimator();
    virtual void CloseAnimator();

    // The clip calls.
    virtual void StartEventAnimOpenPopup();
    virtual void EndEventAnimOpenPopup();
    virtual void StartEventAnimClosePopup();
    virtual void EndEventAnimClosePopup();

    // Between CloseAnimator and the next opening (or the popup's hiding).
    bool closing() const { return closing_; }
    // Between OpenAnimator and the end of the opening clip.
    bool opening() const { return opening_; }

protected:
    // The popup's own steps: after the opening state was played, at the end
    // of the opening clip, and at the end of the closing clip before Pop().
    virtual void OnOpenPlayed() {}
    virtual void OnOpenEnd() {}
    virtual void OnCloseEnd() {}

private:
    engine::Sequence WaitEnableOpenAnimator();
    engine::Sequence WaitEnableCloseAnimator();
    void ShowBlocker(bool show);

    bool closing_ = false;
    bool opening_ = false;
    bool openClipPlaying_ = false;
    bool closeAfterOpen_ = false;
};
