#pragma once
// The object templates of the framework, as code recipes (engine/Templates.h),
// and the building blocks popup templates share.
//
//   "Prefabs/UI/Common/BlockClick"      the full-screen click blocker (inactive)
//   "Prefabs/UI/Popup/SamplePopup"      SamplePopup, pushed as "Popup/SamplePopup"
//   "Prefabs/UI/Common/DialogMessage"   the scene's message panel (DialogMessage),
//                                       to be placed under a canvas
//   "Dialog"                            the message box of Dialog::Instance, on its
//                                       own canvas drawn above the scene's
// The loading overlay needs no template: CanvasManager builds it in code.
//
// Call RegisterFrameworkTemplates once per Engine (start-up, test set-up),
// before anything pushes or instantiates these.
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIMenu.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class SkeletonGraphic;
class Engine;
class GameObject;
class Text;
class Transform;
class World;
}  // namespace engine

namespace FrameworkTemplates {

inline constexpr std::string_view kClickBlocker = "Prefabs/UI/Common/BlockClick";
inline constexpr std::string_view kSamplePopup = "Popup/SamplePopup";  // identifier under "Prefabs/UI/"
inline constexpr std::string_view kDialogMessage = "Prefabs/UI/Common/DialogMessage";
inline constexpr std::string_view kDialog = "Dialog";

// Real seconds of the shared popup clips.
inline constexpr float kOpenDuration = 0.3f;
inline constexpr float kCloseDuration = 0.25f;

// "OpenPopup": the child "Panel" scales 0.6 -> 1.08 -> 1 and the popup's
// canvas group fades in; StartEventAnimOpenPopup at 0, EndEventAnimOpenPopup
// at the end.
engine::AnimationClip PopupOpenClip();
// "ClosePopup": "Panel" scales 1 -> 0.6 and the group fades out;
// StartEventAnimClosePopup at 0, EndEventAnimClosePopup at the end.
engine::AnimationClip PopupCloseClip();

// The root every popup template starts from: a full-screen object `name`
// carrying a canvas group, an animator on real time (a popup opened at time
// scale 0 still animates) with "OpenPopup" and "ClosePopup", switched off
// until the popup plays one, and the popup component of type `Popup` on the
// popup layer, wired to both. Its children (the "Dim" backdrop, the "Panel"
// the clips scale) are the template's.
struct PopupParts {
    engine::RectTransform* root = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Animator* animator = nullptr;
};
PopupParts MakePopupParts(engine::World& world, std::string name);
template <class Popup>
Popup* MakePopupRoot(engine::World& world, std::string name) {
    const PopupParts parts = MakePopupParts(world, std::move(name));
    auto* popup = parts.root->gameObject().template AddComponent<Popup>();
    popup->_UILayer = eUILayer::Popup;
    popup->animator = parts.animator;
    popup->canvasGroup = parts.group;
    return popup;
}
// The popup's "Panel" (the child the open and close clips scale): a dark
// card of `size` in the middle of `parent`, on which white labels read.
engine::RectTransform* MakePanel(engine::World& world, engine::Transform& parent, engine::Vec2 size);
// The see-through dark backdrop "Dim" over the whole screen under `parent`;
// it takes the taps beside the panel.
engine::Image* MakeDim(engine::World& world, engine::Transform& parent);

// A full-screen, fully transparent raycast target named "BlockClick" under
// `parent` (a root when none), hidden.
engine::GameObject* MakeClickBlocker(engine::World& world, engine::Transform* parent);
// A label (white, centred) on a rectangle of `size` at `position`.
engine::Text* MakeLabel(engine::World& world, engine::Transform& parent, std::string name, engine::Vec2 position,
                        engine::Vec2 size, float fontSize, std::string text);
// An image with a Button and a ButtonScaler, and a child label "Text".
engine::Button* MakeButton(engine::World& world, engine::Transform& parent, std::string name, engine::Vec2 position,
                           engine::Vec2 size, std::string label, engine::Text** labelOut = nullptr);
// MakeButton with the click sound.
engine::Button* MakeSoundButton(engine::World& world, engine::Transform& parent, std::string name,
                                engine::Vec2 position, engine::Vec2 size, std::string label,
                                engine::Text** labelOut = nullptr);
// A picture kept in its proportions inside `size` at `position`; it takes no
// taps.
engine::Image* MakeFittedPicture(engine::World& world, engine::Transform& parent, const char* name, engine::Vec2 size,
                                 engine::Vec2 position, std::string sprite);

// A UI skeleton draws its pictures one canvas unit a pixel; the hero figures
// (about 200 pixels tall) show at this scale to fill a frame 420 tall.
inline constexpr float kFigureScale = 1.8f;
// A frame "Character" of `frameSize` at `position` with a hero figure
// "Figure" standing on its bottom edge (20 above it) at kFigureScale.
// Returns the figure's UI skeleton; `frameOut`, when given, gets the frame.
engine::SkeletonGraphic* MakeFigureFrame(engine::World& world, engine::Transform& parent, engine::Vec2 frameSize,
                                         engine::Vec2 position, engine::RectTransform** frameOut = nullptr);

}  // namespace FrameworkTemplates

// Registers every template above with the engine's template registry.
void RegisterFrameworkTemplates(engine::Engine& engine);
