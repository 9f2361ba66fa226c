#pragma once
// A panel that hides itself: each time its object is shown it calls
// DeactiveAuto 20 s of scaled time later, which hides the object, so a
// panel left on by a flow that never came back does not stay for good.
// A new show restarts the wait.
#include "engine/Component.h"
#include "engine/Sequence.h"

class LoadingPanel : public engine::Component {
public:
    static constexpr double kHideAfterSeconds = 20;

    void OnShow() override;
    void DeactiveAuto();

private:
    engine::Sequence HideLater();
};
