#pragma once
// The full-screen loading overlay of CanvasManager::ShowSystemLoadingPopup:
// a dark veil with a "Loading" label whose dots count the seconds of real
// time. It sits on the AlwaysOnTop layer but is never entered into the stack.
//
// When created it builds two children: "Background", a full-screen image of
// colour (0, 0, 0, 0.75), and "WaitText", a white, centred, non-wrapping
// label of font size 80 x min(width, height of the "UI" rectangle) / 1080
// (80 without a canvas manager), reading "Loading...". Each frame it moves
// itself to the end of its parent's children and shows "Loading." followed
// by two more characters, t being the real time modulo 3 s: a dot when
// t >= 1 (else a space), then a dot when t >= 2 (else a space).
#include <string>

#include "engine/Object.h"
#include "framework/ui/BaseUIMenu.h"

namespace engine {
class Text;
}

class SystemLoadingPopup : public BaseUIMenu {
public:
    engine::Ref<engine::Text> mWaitText;

    // The label for a real time (seconds since start).
    static std::string LabelAt(double realTime);

    void OnCreate() override;
    void Tick() override;
};
