/*
 * Hides its object after a timed wait; both calls in OnShow share one sequence name, so an earlier
 * show cannot cut a later one short.
 */
#include "services/LoadingPanel.h"

void LoadingPanel::OnShow() {
    StopSequence("DeactiveAuto");
    StartSequence("DeactiveAuto", HideLater());
}

void LoadingPanel::DeactiveAuto() { gameObject().SetActive(false); }

engine::Sequence LoadingPanel::HideLater() {
    co_await engine::Wait::Seconds(kHideAfterSeconds);
    DeactiveAuto();
}
