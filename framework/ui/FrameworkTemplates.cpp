/*
 * Builds popup and dialog object trees in code and registers their builders under template names.
 * Small helpers make the shared pieces, such as the popup root with its clips, panels, labels and
 * buttons. The builders join these, store the parts in the component's fields and bind buttons to
 * operations by name. Creation order matters, because a later sibling is drawn over an earlier
 * one.
 */
#include "framework/ui/FrameworkTemplates.h"


#include "engine/Engine.h"
#include "engine/EventList.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "framework/audio/ButtonSound.h"
#include "framework/ui/ButtonScaler.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/DialogMessage.h"
#include "framework/ui/GlobalUIInfo.h"
#include "framework/ui/SamplePopup.h"

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::RectTransform;
using engine::Vec2;

namespace FrameworkTemplates {

// Makes what popup roots share: a full-screen rectangle, a canvas group for the fade and an
// animator with both clips. The scale tracks address a child named "Panel", which is not made
// here; MakePanel supplies it.
PopupParts MakePopupParts(engine::World& world, std::string name) {
    PopupParts parts;
    parts.root = RectTransform::Create(world, std::move(name));
    parts.root->Stretch();
    engine::GameObject& go = parts.root->gameObject();
    parts.group = go.AddComponent<engine::CanvasGroup>();
    parts.animator = go.AddComponent<engine::Animator>();
    // Unscaled time keeps the popup opening and closing while the game's time scale is zero.
    parts.animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    parts.animator->AddState("OpenPopup", PopupOpenClip());
    parts.animator->AddState("ClosePopup", PopupCloseClip());
    // Starts disabled, so a freshly built popup does not animate on its own.
    parts.animator->SetEnabled(false);
    return parts;
}

// The object's name is part of the contract: the scale tracks of both popup clips find the panel
// by it.
RectTransform* MakePanel(engine::World& world, engine::Transform& parent, Vec2 size) {
    RectTransform* panel = RectTransform::Create(world, "Panel", &parent);
    panel->SetSizeDelta(size);
    panel->gameObject().AddComponent<engine::Image>()->SetColor({0.12f, 0.15f, 0.25f, 1});
    return panel;
}

engine::Image* MakeDim(engine::World& world, engine::Transform& parent) {
    RectTransform* dim = RectTransform::Create(world, "Dim", &parent);
    // Stretched over the parent, so the whole area around the panel is darkened whatever the
    // screen size.
    dim->Stretch();
    auto* image = dim->gameObject().AddComponent<engine::Image>();
    image->SetColor({0, 0, 0, 0.6f});
    return image;
}

AnimationClip PopupOpenClip() {
    AnimationClip clip;
    clip.duration = kOpenDuration;
    // The panel grows from 0.6 to 1.08 at 0.2 s, then settles at 1. kOpenDuration has to stay
    // above 0.2 s, or the keys are no longer in time order.
    clip.tracks.push_back({"Panel", AnimatedProperty::Scale, {{0, 0.6f}, {0.2f, 1.08f}, {kOpenDuration, 1}}});
    // The fade is complete at 0.15 s, before the scale peaks at 0.2 s, so the overshoot is seen at
    // full opacity.
    clip.tracks.push_back({"", AnimatedProperty::Alpha, {{0, 0}, {0.15f, 1}}});
    // The end event sits exactly at the clip's duration, so both move together when kOpenDuration
    // changes. Receivers are found by these names.
    clip.events = {{0, "StartEventAnimOpenPopup", {}}, {kOpenDuration, "EndEventAnimOpenPopup", {}}};
    return clip;
}

AnimationClip PopupCloseClip() {
    AnimationClip clip;
    clip.duration = kCloseDuration;
    // Scale and fade end together, so the panel is fully transparent when it reaches 0.6 and the
    // end event is due.
    clip.tracks.push_back({"Panel", AnimatedProperty::Scale, {{0, 1}, {kCloseDuration, 0.6f}}});
    clip.tracks.push_back({"", AnimatedProperty::Alpha, {{0, 1}, {kCloseDuration, 0}}});
    clip.events = {{0, "StartEventAnimClosePopup", {}}, {kCloseDuration, "EndEventAnimClosePopup", {}}};
    return clip;
}

engine::GameObject* MakeClickBlocker(engine::World& world, engine::Transform* parent) {
    RectTransform* rt = RectTransform::Create(world, "BlockClick", parent);
    rt->Stretch();
    // An image with alpha 0 is invisible but still takes taps, which is how it blocks what lies
    // under it.
    rt->gameObject().AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
    // Inactive until needed; an active blocker would swallow every tap on the popup.
    rt->gameObject().SetActive(false);
    return &rt->gameObject();
}

engine::Text* MakeLabel(engine::World& world, engine::Transform& parent, std::string name, Vec2 position, Vec2 size,
                        float fontSize, std::string text) {
    RectTransform* rt = RectTransform::Create(world, std::move(name), &parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    auto* label = rt->gameObject().AddComponent<engine::Text>();
    label->SetAlignment(engine::TextAlignment::MiddleCenter);
    label->SetFontSize(fontSize);
    label->SetRaycastTarget(false);  // a tap on the label belongs to what is under it
    label->SetText(std::move(text));
    return label;
}

engine::Button* MakeButton(engine::World& world, engine::Transform& parent, std::string name, Vec2 position,
                           Vec2 size, std::string label, engine::Text** labelOut) {
    RectTransform* rt = RectTransform::Create(world, std::move(name), &parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    // The image gives the button its tappable area, since the label on top takes no taps.
    rt->gameObject().AddComponent<engine::Image>()->SetColor({0.2f, 0.5f, 0.9f, 1});
    auto* button = rt->gameObject().AddComponent<engine::Button>();
    rt->gameObject().AddComponent<ButtonScaler>();
    // The font is half the button's height: a button 80 high gets size 40, the 70 high close
    // button 35.
    engine::Text* text = MakeLabel(world, rt->transform(), "Text", {0, 0}, size, size.y * 0.5f, std::move(label));
    // `labelOut` may be null when the caller never changes the label.
    if (labelOut) *labelOut = text;
    return button;
}

engine::Button* MakeSoundButton(engine::World& world, engine::Transform& parent, std::string name, Vec2 position,
                                Vec2 size, std::string label, engine::Text** labelOut) {
    engine::Button* button = MakeButton(world, parent, std::move(name), position, size, std::move(label), labelOut);
    button->gameObject().AddComponent<ButtonSound>();
    return button;
}

engine::Image* MakeFittedPicture(engine::World& world, engine::Transform& parent, const char* name, Vec2 size,
                                 Vec2 position, std::string sprite) {
    RectTransform* rect = RectTransform::Create(world, name, &parent);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    // `size` is a box to fit into, not the drawn size: a 200 by 100 sprite in a 100 by 100 box is
    // drawn 100 by 50.
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// Makes a frame and, inside it, a scaled child that carries the skeleton graphic. Only the child
// is scaled, so the frame keeps its size in canvas units and can be placed like any other
// rectangle; `frameOut` may be null.
engine::SkeletonGraphic* MakeFigureFrame(engine::World& world, engine::Transform& parent, Vec2 frameSize,
                                         Vec2 position, RectTransform** frameOut) {
    RectTransform* frame = RectTransform::Create(world, "Character", &parent);
    frame->SetSizeDelta(frameSize);
    frame->SetAnchoredPosition(position);
    RectTransform* figure = RectTransform::Create(world, "Figure", &frame->transform());
    // Both anchors are at the frame's bottom centre, so the figure stays 20 units above the bottom
    // edge when the frame changes height.
    figure->SetAnchors({0.5f, 0}, {0.5f, 0});
    figure->SetSizeDelta({1, 1});
    figure->SetAnchoredPosition({0, 20});
    figure->transform().SetLocalScale({kFigureScale, kFigureScale, 1});
    if (frameOut) *frameOut = frame;
    return figure->gameObject().AddComponent<engine::SkeletonGraphic>();
}

}  // namespace FrameworkTemplates

namespace {

using namespace FrameworkTemplates;

// The caller binds a button to an operation of the template's component.
void Bind(engine::Button& button, engine::Object& target, std::string operation) {
    // The operation is looked up by its string, so it must match a name registered for the
    // target's class; the compiler does not catch a mismatch.
    button.onClick.AddBoundCall({engine::Ref<engine::Object>(&target), std::move(operation), {}, false});
}

RectTransform* FullScreen(engine::World& world, std::string name, engine::Transform* parent) {
    RectTransform* rt = RectTransform::Create(world, std::move(name), parent);
    rt->Stretch();
    return rt;
}

engine::GameObject* BuildSamplePopup(engine::World& world) {
    auto* popup = MakePopupRoot<SamplePopup>(world, "SamplePopup");
    engine::GameObject& go = popup->gameObject();
    auto* root = go.GetComponent<RectTransform>();
    // Made before the panel, so it is drawn behind it.
    MakeDim(world, root->transform());
    RectTransform* panel = MakePanel(world, root->transform(), {600, 400});
    // Offsets count from the panel's centre. In the 400 high panel the title covers 100 to 180,
    // the message -50 to 90 and the button -180 to -100, so nothing overlaps.
    popup->titleText = MakeLabel(world, panel->transform(), "Title", {0, 140}, {560, 80}, 48, "");
    popup->messageText = MakeLabel(world, panel->transform(), "Message", {0, 20}, {560, 140}, 32, "");
    engine::Button* close = MakeButton(world, panel->transform(), "CloseButton", {0, -140}, {240, 80}, "Close");
    Bind(*close, *popup, "CloseAnimator");
    popup->closeButton = close;
    // Last child: drawn over the whole popup while an animation plays.
    popup->blockClickObj = MakeClickBlocker(world, &root->transform());
    return &go;
}

// Title, message and the buttons on a panel; the buttons' labels go to the
// given fields.
struct DialogParts {
    // Plain pointers for wiring during the build; each dialog copies the ones it keeps into its
    // own reference fields.
    engine::Text* title;
    engine::Text* message;
    engine::Button* yes;
    engine::Text* yesLabel;
    engine::Button* no;
    engine::Text* noLabel;
    engine::Button* close;
};

DialogParts BuildDialogPanel(engine::World& world, engine::Transform& panel) {
    DialogParts p{};
    p.title = MakeLabel(world, panel, "Title", {0, 160}, {640, 80}, 48, "");
    p.message = MakeLabel(world, panel, "Message", {0, 30}, {640, 160}, 32, "");
    // Yes covers x 30 to 270 and no covers -270 to -30, leaving a gap of 60 between them.
    p.yes = MakeButton(world, panel, "YesButton", {150, -150}, {240, 80}, "Yes", &p.yesLabel);
    p.no = MakeButton(world, panel, "NoButton", {-150, -150}, {240, 80}, "No", &p.noLabel);
    // Covers x 265 to 335 and y 155 to 225, just inside the top right corner of a 700 by 480
    // panel.
    p.close = MakeButton(world, panel, "CloseButton", {300, 190}, {70, 70}, "X");
    return p;
}

engine::GameObject* BuildDialog(engine::World& world) {
    RectTransform* root = RectTransform::Create(world, "Dialog", nullptr);
    engine::GameObject& go = root->gameObject();
    // The root has no parent, so the dialog brings its own canvas to be drawn on.
    auto* canvas = go.AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(100);  // over the scene's canvas
    auto* dialog = go.AddComponent<Dialog>();
    FullScreen(world, "Dim", &root->transform())->gameObject().AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
    RectTransform* panel = MakePanel(world, root->transform(), {700, 480});
    const DialogParts p = BuildDialogPanel(world, panel->transform());
    dialog->tileText = p.title;
    dialog->messageText = p.message;
    dialog->yesText = p.yesLabel;
    dialog->noText = p.noLabel;
    // The whole button object is kept, so hiding it takes its label along.
    dialog->yesObj = &p.yes->gameObject();
    dialog->noObj = &p.no->gameObject();
    Bind(*p.yes, *dialog, "OnPressOkButton");
    Bind(*p.no, *dialog, "OnPressCancelButton");
    Bind(*p.close, *dialog, "OnPressCloseButton");
    return &go;
}

engine::GameObject* BuildDialogMessage(engine::World& world) {
    RectTransform* root = FullScreen(world, "DialogMessage", nullptr);
    // The component sits on the root and not on the panel it hides, so its own object stays active
    // while the message is hidden.
    auto* dialog = root->gameObject().AddComponent<DialogMessage>();
    RectTransform* panelRoot = FullScreen(world, "Panel", &root->transform());
    panelRoot->gameObject().AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
    RectTransform* box = RectTransform::Create(world, "Box", &panelRoot->transform());
    box->SetSizeDelta({700, 480});
    box->gameObject().AddComponent<engine::Image>();
    const DialogParts p = BuildDialogPanel(world, box->transform());
    // Shares the bottom row with yes and no and would overlap both (x -120 to 120), so OpenDialog
    // never shows it together with them.
    engine::Button* ok = MakeButton(world, box->transform(), "OkButton", {0, -150}, {240, 80}, "OK");
    dialog->tileText = p.title;
    dialog->messageText = p.message;
    dialog->yesText = p.yesLabel;
    dialog->noText = p.noLabel;
    dialog->dialogPanel = &panelRoot->gameObject();
    dialog->yesObj = &p.yes->gameObject();
    dialog->noObj = &p.no->gameObject();
    dialog->okObj = &ok->gameObject();
    // OK and yes run the same operation, and therefore the same okAction.
    Bind(*ok, *dialog, "OnPressOkButton");
    Bind(*p.yes, *dialog, "OnPressOkButton");
    Bind(*p.no, *dialog, "OnPressCancelButton");
    Bind(*p.close, *dialog, "OnPressCloseButton");
    panelRoot->gameObject().SetActive(false);  // hidden until opened
    return &root->gameObject();
}

}  // namespace

void RegisterFrameworkTemplates(engine::Engine& engine) {
    engine::Templates& t = engine.templates();
    // A null parent yields a free-standing blocker; the lambda fits the two-argument helper to the
    // builder's signature.
    t.Register(std::string(kClickBlocker), [](engine::World& w) { return MakeClickBlocker(w, nullptr); });
    // Menus are looked up as data folder plus identifier, so this key carries the folder; the
    // other templates are registered under their bare names.
    t.Register(std::string(GlobalUIInfo::UIDefaultPath) + std::string(kSamplePopup), BuildSamplePopup);
    t.Register(std::string(kDialogMessage), BuildDialogMessage);
    t.Register(std::string(kDialog), BuildDialog);
}
