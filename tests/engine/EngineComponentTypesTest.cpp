// The camera, UI and world-marking components as data: a battle level
// made from a template follows its leader inside its bounds, carries world
// health bars that stay in the world, texts, markers and a joystick; each
// type's fields arrive, and a misspelt field or a wrong value is refused
// with the file and the entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/CameraBounds.h"
#include "engine/CameraFollow.h"
#include "engine/CameraShake.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/render/WaypointMarker.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;

class EngineComponentTypesTest : public testsupport::EngineTest {
protected:
    // Stores the parsed text under "Templates/" plus the path, while Instantiate is given the path
    // without that prefix. Text that is not valid JSON throws here, which fails the test before
    // anything is built.
    void Put(const std::string& path, const char* text) {
        eng().assets().Put(std::string("Templates/") + path, json::parse(text));
    }
    // Finds an object below root by a path of names, or gives null as soon as one part is missing.
    // Root's own name is not part of the path: "Squad/Leader" starts at a child of the level.
    static engine::GameObject* At(engine::GameObject* root, const std::string& path) {
        engine::Transform* t = &root->transform();
        size_t from = 0;
        // For "Gate/Label" the first slash is at 4, so Find gets "Gate" and from becomes 5. No
        // further slash is found, so Find gets the rest, "Label", and the loop ends. A null from
        // Find ends it early.
        while (t && from <= path.size()) {
            const size_t slash = path.find('/', from);
            t = t->Find(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return t ? &t->gameObject() : nullptr;
    }
};

// A world health bar: the rectangle is listed before the canvas on purpose,
// so its setters run while the canvas is still in its default mode.
const char* kHealthBar = R"({"name": "HealthBar", "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [1.2, 0.2], "anchoredPosition": [0, 1.2]}},
    {"type": "Canvas", "fields": {"renderMode": "WorldSpace", "sortingLayer": "Character", "sortingOrder": 5}}],
  "children": [{"name": "Fill", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "Image", "fields": {"sprite": "ui/bar", "type": "Filled", "fillMethod": "Horizontal",
                                 "fillAmount": 0.5, "color": [1, 0, 0], "raycastTarget": false}}]}]})";

// A plain canvas; the level's instance of it switches it to world space.
const char* kPlainCanvas = R"({"name": "Plain", "components": [{"type": "Canvas"}]})";

// The numbers here are what the first test calculates with. The leader at x 20 lies beyond the
// bounds at 10, and the gate at x 30 lies outside the view, so both clamping and the edge marker
// come into play. References such as "HUD/Zone/Base" are paths from the level's root, even when
// the component using them sits deeper down. Bar and Sign are instances of the two templates
// above, and Sign changes a field of its Canvas through "overrides".
const char* kBattleLevel = R"({"name": "Level_1", "children": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "fields": {"orthographicSize": 5}},
        {"type": "CameraFollow", "fields": {"targets": [{"object": "Squad/Leader", "offset": [0, 1]}],
                                             "smoothness": [0, 0], "bounds": "Bounds"}},
        {"type": "CameraShake", "fields": {"presets": [{"name": "Hit", "strength": [0.2, 0.1], "duration": 0.25},
                                                         {"name": "Boss", "frequency": 10}]}}]},
    {"name": "Bounds", "components": [{"type": "CameraBounds",
        "fields": {"left": -10, "right": 10, "bottom": -10, "top": 10}}]},
    {"name": "Squad", "children": [{"name": "Leader", "position": [20, 3]}]},
    {"name": "Zombie", "position": [3, 0], "children": [{"name": "Bar", "template": "Prefabs/HealthBar"}]},
    {"name": "Sign", "template": "Prefabs/Plain", "position": [2, 2],
     "overrides": [{"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}]},
    {"name": "Gate", "position": [30, 0], "children": [
        {"name": "Label", "components": [{"type": "WorldText", "fields": {
            "text": "EXIT", "color": [1, 1, 0], "characterSize": 0.8, "alignment": "Top",
            "sortingLayer": "AboveWall", "sortingOrder": 2}}]}]},
    {"name": "Marker", "components": [{"type": "WaypointMarker", "fields": {
        "target": "Gate", "iconSprite": "ui/exit", "edgePadding": 40, "sortingOrder": 1200}}]},
    {"name": "HUD", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}}],
     "children": [{"name": "Zone", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]}},
        {"type": "Image", "fields": {"color": [1, 1, 1, 0]}},
        {"type": "Joystick", "fields": {"kind": "Floating", "background": "HUD/Zone/Base",
                                         "handle": "HUD/Zone/Base/Knob", "deadZone": 0.1}}],
       "children": [{"name": "Base", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [300, 300]}}, {"type": "Image"}],
          "children": [{"name": "Knob", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]}]}]})";

TEST_F(EngineComponentTypesTest, ABattleLevelFromDataFollowsItsLeaderAndKeepsItsWorldCanvasesInTheWorld) {
    // The level names these two templates, so they are stored before it is instantiated.
    Put("Prefabs/HealthBar", kHealthBar);
    Put("Prefabs/Plain", kPlainCanvas);
    Put("Levels/Level_1", kBattleLevel);
    engine::GameObject* level = eng().templates().Instantiate("Levels/Level_1");
    ASSERT_TRUE(level);
    // The checks on camera, layout and marker need one frame to have run. With smoothness 0 the
    // camera has to arrive within it.
    Frames(1);

    // The camera follows the leader (plus the offset) at once, its view
    // kept inside the bounds: 5 high each way, 5 * 1080 / 1920 wide.
    engine::GameObject* cameraObject = At(level, "Main Camera");
    // The level's camera object carries the tag "MainCamera", and its Camera must be the one that
    // main() returns.
    ASSERT_EQ(engine::Camera::main(eng()), cameraObject->GetComponent<engine::Camera>());
    const engine::Vec3 camera = cameraObject->transform().position();
    // Half the view is 5 * 1080 / 1920 = 2.8125 wide, so the camera's centre may not pass 10 -
    // 2.8125 = 7.1875 although the leader stands at 20. The test relies on a portrait screen of
    // 1080 by 1920.
    EXPECT_FLOAT_EQ(camera.x, 10 - 5.0f * 1080 / 1920);
    // The leader's y of 3 plus the target's offset of 1. The bounds allow the centre up to 10 - 5
    // = 5, so nothing is clamped here, and z keeps the value from the template.
    EXPECT_FLOAT_EQ(camera.y, 4);
    EXPECT_FLOAT_EQ(camera.z, -10);
    auto* follow = cameraObject->GetComponent<engine::CameraFollow>();
    ASSERT_EQ(follow->targets().size(), 1u);
    // The path "Squad/Leader" must have become the object inside this instance of the level.
    EXPECT_TRUE(follow->targets()[0].object == At(level, "Squad/Leader"));
    EXPECT_EQ(follow->bounds(), At(level, "Bounds")->GetComponent<engine::CameraBounds>());
    const auto& presets = cameraObject->GetComponent<engine::CameraShake>()->presets;
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].name, "Hit");
    EXPECT_EQ(presets[0].strength, (engine::Vec2{0.2f, 0.1f}));
    EXPECT_FLOAT_EQ(presets[0].duration, 0.25f);
    EXPECT_FLOAT_EQ(presets[0].frequency, engine::ShakePreset{}.frequency) << "left out: the default's";
    // The second preset gives a frequency, so it shows the given value where the first shows the
    // default.
    EXPECT_FLOAT_EQ(presets[1].frequency, 10);

    // The health bar stays over its zombie, unscaled, and draws among the
    // world's sprites, not over the screen.
    engine::GameObject* bar = At(level, "Zombie/Bar");
    ASSERT_TRUE(bar);
    auto* barCanvas = bar->GetComponent<engine::Canvas>();
    EXPECT_TRUE(barCanvas->isWorldSpace());
    // The zombie's (3, 0) plus the bar's anchoredPosition (0, 1.2). A canvas laid out for the
    // screen would have moved and scaled the bar, which is why the scale is checked as well.
    EXPECT_EQ(bar->transform().position(), (engine::Vec3{3, 1.2f, 0}));
    EXPECT_EQ(bar->transform().localScale(), (engine::Vec3{1, 1, 1}));
    engine::GameObject* fill = At(bar, "Fill");
    // Fill stretches over its parent with anchors 0 to 1 and a sizeDelta of 0, so its width is the
    // bar's 1.2. Another width would mean it kept the layout made while the canvas was still in
    // its default mode.
    EXPECT_FLOAT_EQ(fill->GetComponent<engine::RectTransform>()->rect().width, 1.2f)
        << "laid out again under the bar's own rectangle";
    auto* image = fill->GetComponent<engine::Image>();
    EXPECT_EQ(image->type(), engine::ImageType::Filled);
    EXPECT_EQ(image->fillMethod(), engine::FillMethod::Horizontal);
    // Half of the width of 1.2, from the fillAmount of 0.5.
    EXPECT_FLOAT_EQ(image->FilledRect().width, 0.6f);
    EXPECT_FALSE(image->raycastTarget());
    // The template gives three numbers, and the alpha that was left out becomes 1.
    EXPECT_EQ(image->color(), (engine::Color{1, 0, 0, 1}));
    const auto groups = engine::Canvas::WorldGroups(eng().world());
    // Looked up by canvas, because the world holds a second world space canvas, the sign, and the
    // order of the groups is not what is tested.
    const auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.canvas == barCanvas; });
    ASSERT_NE(group, groups.end());
    EXPECT_EQ(group->graphics, (std::vector<engine::Graphic*>{image}));
    // The other half of the check: a graphic drawn with the world must not turn up in the screen's
    // list too, or it would be drawn twice.
    const auto screen = engine::Canvas::GraphicsInDrawOrder(eng().world());
    EXPECT_EQ(std::count(screen.begin(), screen.end(), image), 0);

    // Switched to world space by the level's override, before it came alive.
    engine::GameObject* sign = At(level, "Sign");
    // The template Plain gives no renderMode, so world space can come from the override alone. The
    // position is that of the level's entry, which a screen canvas would not have kept.
    EXPECT_TRUE(sign->GetComponent<engine::Canvas>()->isWorldSpace());
    EXPECT_EQ(sign->transform().position(), (engine::Vec3{2, 2, 0}));

    auto* label = At(level, "Gate/Label")->GetComponent<engine::WorldText>();
    EXPECT_EQ(label->text(), "EXIT");
    EXPECT_EQ(label->color(), (engine::Color{1, 1, 0, 1}));
    EXPECT_FLOAT_EQ(label->characterSize, 0.8f);
    EXPECT_EQ(label->alignment, engine::TextAlign::Top);
    EXPECT_EQ(label->sortingLayerName(), "AboveWall");
    EXPECT_EQ(label->sortingOrder(), 2);

    // The gate is off screen to the right: the marker sits at the right edge.
    auto* marker = At(level, "Marker")->GetComponent<engine::WaypointMarker>();
    // The target is a path to another branch of the level and must resolve to that very object.
    EXPECT_TRUE(marker->target == At(level, "Gate"));
    EXPECT_EQ(marker->iconSprite, "ui/exit");
    EXPECT_EQ(marker->sortingOrder(), 1200);
    // The level gives a sortingOrder but no layer, so setting the one must leave the other alone.
    EXPECT_EQ(marker->sortingLayerName(), "UI") << "kept from the marker's own default";
    engine::WaypointMarker::Placement placed;
    // Placed fills the struct it is given and returns whether there is a placement. The view
    // reaches from 4.375 to 10 in world x, and the gate at 30 is beyond it.
    ASSERT_TRUE(marker->Placed(placed));
    EXPECT_FALSE(placed.onScreen);
    // The screen's width less the edgePadding of 40, which is 1040.
    EXPECT_FLOAT_EQ(placed.screen.x, 1080 - 40);

    auto* joystick = At(level, "HUD/Zone")->GetComponent<engine::Joystick>();
    EXPECT_EQ(joystick->kind, engine::JoystickKind::Floating);
    // The field holds a RectTransform but the template names an object, so the path is followed to
    // the object and the component taken from there.
    EXPECT_EQ(joystick->background.get(), At(level, "HUD/Zone/Base")->GetComponent<engine::RectTransform>());
    EXPECT_EQ(joystick->handle.get(), At(level, "HUD/Zone/Base/Knob")->GetComponent<engine::RectTransform>());
    EXPECT_FLOAT_EQ(joystick->deadZone, 0.1f);
    EXPECT_NE(engine::EventSystem::current(eng().world()), nullptr) << "the screen canvas brings one";
}

// Each field reaches the component (integers stand for choices as well as names).
TEST_F(EngineComponentTypesTest, FieldsOfEachTypeArrive) {
    struct Case {
        const char* type;
        const char* fields;
        // Gets the root object of the built template. It answers for all fields together, so a
        // failure names the type through the trace but not the field.
        std::function<bool(engine::GameObject&)> holds;
    };
    // Each template root also gets a child called "Other" for the references. The values mostly
    // differ from what a default would likely be, and a few cases leave a field out and check what
    // it holds then.
    const std::vector<Case> cases = {
        {"Camera", R"({"orthographicSize": 7.5})",
         [](engine::GameObject& go) { return go.GetComponent<engine::Camera>()->orthographicSize() == 7.5f; }},
        {"CameraFollow",
         R"({"targets": [".", "Other"], "followHorizontal": false, "followVertical": true, "offset": [1, 2],
             "smoothness": [0.3, 0.4], "deadZone": [2, 1], "useUnscaledTime": true})",
         [](engine::GameObject& go) {
             auto* f = go.GetComponent<engine::CameraFollow>();
             // "." stands for the object itself and "Other" for its child. A target may be a bare
             // path as here, in which case its own offset is zero; the object form with an offset
             // is used in the level. The bounds are left out and stay empty.
             return f->targets().size() == 2 && f->targets()[0].object == &go &&
                    f->targets()[1].offset == engine::Vec2{} && !f->followHorizontal && f->followVertical &&
                    f->offset == engine::Vec2{1, 2} && f->smoothness == engine::Vec2{0.3f, 0.4f} &&
                    f->deadZone == engine::Vec2{2, 1} && f->useUnscaledTime && !f->bounds();
         }},
        {"CameraShake", R"({"presets": [], "useUnscaledTime": true})",
         [](engine::GameObject& go) {
             auto* s = go.GetComponent<engine::CameraShake>();
             return s->presets.empty() && s->useUnscaledTime;
         }},
        {"CameraBounds",
         R"({"useLeft": false, "useRight": true, "useBottom": false, "useTop": false,
             "left": -3, "right": 4.5, "bottom": -1, "top": 2})",
         [](engine::GameObject& go) {
             auto* b = go.GetComponent<engine::CameraBounds>();
             return !b->useLeft && b->useRight && !b->useBottom && !b->useTop && b->left == -3 && b->right == 4.5f &&
                    b->bottom == -1 && b->top == 2;
         }},
        {"Joystick", R"({"kind": 1, "handleRange": 0.5, "deadZone": 0, "useKeyboard": false, "background": null})",
         [](engine::GameObject& go) {
             auto* j = go.GetComponent<engine::Joystick>();
             // The number 1 stands for Floating, the second choice counted from 0. The null for
             // the background is accepted and leaves the reference empty.
             return j->kind == engine::JoystickKind::Floating && j->handleRange == 0.5f && !j->useKeyboard &&
                    !j->background;
         }},
        {"WorldText", R"({"boxSize": [4, 1], "wordWrap": true, "richText": false, "alignment": 8})",
         [](engine::GameObject& go) {
             auto* t = go.GetComponent<engine::WorldText>();
             // The number 8 is BottomRight here. WorldText takes its choices from TextAlign, with
             // names such as "TopLeft", while Text uses TextAlignment with names such as
             // "UpperLeft"; the two are not interchangeable in a template.
             return t->boxSize == engine::Vec2{4, 1} && t->wordWrap && !t->richText &&
                    t->alignment == engine::TextAlign::BottomRight;
         }},
        {"WaypointMarker",
         R"({"arrowSprite": "ui/arrow2", "color": [0, 1, 0, 0.5], "size": [40, 30], "showOnScreen": true,
             "sortingLayer": "Item"})",
         [](engine::GameObject& go) {
             auto* m = go.GetComponent<engine::WaypointMarker>();
             // The reverse of the marker in the level: here the layer is given and the order left
             // out, so the order must keep its default.
             return m->arrowSprite == "ui/arrow2" && m->color == engine::Color{0, 1, 0, 0.5f} &&
                    m->size == engine::Vec2{40, 30} && m->showOnScreen && m->sortingLayerName() == "Item" &&
                    m->sortingOrder() == engine::WaypointMarker::kDefaultOrder && !m->target;
         }},
        {"Canvas",
         R"({"scaleMode": "ConstantPixelSize", "scaleFactor": 2, "matchWidthOrHeight": 1, "planeDistance": 50,
             "overrideSorting": true, "sortingLayer": "UI", "sortingOrder": 9})",
         [](engine::GameObject& go) {
             auto* c = go.GetComponent<engine::Canvas>();
             // The renderMode is left out and has to stay at the screen overlay, although the
             // sorting fields are set.
             return c->scaleMode() == engine::ScaleMode::ConstantPixelSize && c->scaleFactor() == 2 &&
                    c->matchWidthOrHeight() == 1 && c->planeDistance() == 50 && c->overrideSorting() &&
                    c->sortingLayerName() == "UI" && c->sortingOrder() == 9 &&
                    c->renderMode() == engine::RenderMode::ScreenSpaceOverlay;
         }},
        {"RectTransform", R"({"pivot": [0, 1], "sizeDelta": [30, 40], "anchoredPosition": [5, 6]})",
         [](engine::GameObject& go) {
             // The last check reaches past the component: anchoredPosition must already have moved
             // the transform, since no frame runs between Instantiate and this call.
             auto* r = go.GetComponent<engine::RectTransform>();
             return r->pivot() == engine::Vec2{0, 1} && r->sizeDelta() == engine::Vec2{30, 40} &&
                    r->anchoredPosition() == engine::Vec2{5, 6} && go.transform().localPosition().x == 5;
         }},
        {"Text",
         R"({"text": "Wave 3", "fontSize": 48, "alignment": "MiddleCenter", "wordWrap": false, "richText": false,
             "color": [0, 0, 1]})",
         [](engine::GameObject& go) {
             auto* t = go.GetComponent<engine::Text>();
             return t->text() == "Wave 3" && t->fontSize() == 48 &&
                    t->alignment() == engine::TextAlignment::MiddleCenter && !t->wordWrap() && !t->richText() &&
                    t->color() == engine::Color{0, 0, 1, 1};
         }},
        {"Image", R"({"type": 1, "fillOrigin": 1, "fillClockwise": false, "preserveAspect": true})",
         [](engine::GameObject& go) {
             // The number 1 stands for Sliced. The fillOrigin is a plain number on both sides,
             // unlike the choices that have names.
             auto* i = go.GetComponent<engine::Image>();
             return i->type() == engine::ImageType::Sliced && i->fillOrigin() == 1 && !i->fillClockwise() &&
                    i->preserveAspect();
         }},
        {"CanvasGroup", R"({"alpha": 0.25, "interactable": false, "blocksRaycasts": false, "ignoreParentGroups": true})",
         [](engine::GameObject& go) {
             auto* g = go.GetComponent<engine::CanvasGroup>();
             return g->alpha() == 0.25f && !g->interactable() && !g->blocksRaycasts() && g->ignoreParentGroups();
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A path of its own for each case, so that no case can be given the template of another.
        const std::string path = "Types/T" + std::to_string(n++);
        // The components and children are built with json::array, so that a list with a single
        // object stays a list and is not left to the library's brace rules.
        eng().assets().Put("Templates/" + path,
                           json{{"name", c.type},
                                {"components", json::array({{{"type", c.type}, {"fields", json::parse(c.fields)}}})},
                                {"children", json::array({{{"name", "Other"}}})}});
        engine::GameObject* go = eng().templates().Instantiate(path);
        ASSERT_TRUE(go);
        EXPECT_TRUE(c.holds(*go));
    }
}

TEST_F(EngineComponentTypesTest, AWorldSpaceCanvasAloneNeedsNoEventSystem) {
    Put("Prefabs/HealthBar", kHealthBar);
    ASSERT_TRUE(eng().templates().Instantiate("Prefabs/HealthBar"));
    Frames(1);
    // No screen canvas exists here. The level in the first test has one, the HUD, and there an
    // event system is expected.
    EXPECT_EQ(engine::EventSystem::current(eng().world()), nullptr);
}

TEST_F(EngineComponentTypesTest, WrongFieldsAndValuesAreRefusedWithTheFileAndTheEntry) {
    struct Case {
        const char* json;
        const char* line;
    };
    // Each template holds a single mistake. The groups are choices (unknown name, number outside),
    // ranges, field names, which are case sensitive ("deadzone" is not "deadZone"), paths to
    // objects the template lacks, malformed entries of lists, and sorting layers that do not
    // exist. The last case is about two settings that conflict: a "position" on an object whose
    // RectTransform determines where it is.
    const std::vector<Case> cases = {
        {R"({"name": "L", "components": [{"type": "Joystick", "fields": {"kind": "Flaoting"}}]})",
         "object 'L', component 1 'Joystick': field 'kind' expects one of \"Fixed\", \"Floating\" (or its number 0..1) "
         "(not 'Flaoting')"},
        {R"({"name": "L", "components": [{"type": "Joystick", "fields": {"kind": 2}}]})",
         "field 'kind' expects one of \"Fixed\", \"Floating\" (or its number 0..1) (2 is outside)"},
        {R"({"name": "L", "components": [{"type": "Joystick", "fields": {"deadZone": 1.5}}]})",
         "field 'deadZone' expects a number within 0..1"},
        {R"({"name": "L", "components": [{"type": "Joystick", "fields": {"deadzone": 0.1}}]})",
         "component 1 'Joystick': unknown field 'deadzone'"},
        {R"({"name": "L", "components": [{"type": "Camera", "fields": {"orthographicSize": 0}}]})",
         "field 'orthographicSize' expects a number above 0"},
        {R"({"name": "L", "components": [{"type": "Camera", "fields": {"size": 5}}]})",
         "component 1 'Camera': unknown field 'size'"},
        {R"({"name": "L", "components": [{"type": "CameraFollow", "fields": {"targets": ["Squad/Nobody"]}}]})",
         "object 'L', component 1 'CameraFollow': field 'targets': refers to 'Squad/Nobody', which the template does not have"},
        {R"({"name": "L", "components": [{"type": "CameraFollow", "fields": {"targets": [{"object": ".", "ofset": [0, 1]}]}}]})",
         "(target 0 is neither a path nor {\"object\": path, \"offset\": [x, y]})"},
        {R"({"name": "L", "components": [{"type": "CameraFollow", "fields": {"bounds": "Nowhere"}}]})",
         "field 'bounds': refers to 'Nowhere'"},
        {R"({"name": "L", "components": [{"type": "CameraFollow", "fields": {"smoothness": 0.2}}]})",
         "field 'smoothness' expects [x, y]"},
        {R"({"name": "L", "components": [{"type": "CameraShake", "fields": {"presets": [{"strength": [1, 1]}]}}]})",
         "(preset 0 needs a text \"name\")"},
        {R"({"name": "L", "components": [{"type": "CameraShake", "fields": {"presets": [{"name": "A", "duration": 0}]}}]})",
         "(preset 0: \"duration\" is not a number above 0)"},
        {R"({"name": "L", "components": [{"type": "CameraShake", "fields": {"presets": [{"name": "A", "time": 1}]}}]})",
         "(preset 0: unknown member \"time\")"},
        {R"({"name": "L", "components": [{"type": "CameraBounds", "fields": {"left": "far"}}]})",
         "field 'left' expects a number"},
        {R"({"name": "L", "components": [{"type": "WorldText", "fields": {"sortingLayer": "Charactr"}}]})",
         "component 1 'WorldText': field 'sortingLayer' expects the name of a sorting layer (no sorting layer 'Charactr')"},
        {R"({"name": "L", "components": [{"type": "WorldText", "fields": {"alignment": "Middle"}}]})",
         "field 'alignment' expects one of \"TopLeft\""},
        {R"({"name": "L", "components": [{"type": "WaypointMarker", "fields": {"target": "Gate"}}]})",
         "field 'target': refers to 'Gate', which the template does not have"},
        {R"({"name": "L", "components": [{"type": "WaypointMarker", "fields": {"edgePadding": -1}}]})",
         "field 'edgePadding' expects a number of 0 or more"},
        {R"({"name": "L", "components": [{"type": "Canvas", "fields": {"renderMode": "World"}}]})",
         "field 'renderMode' expects one of \"ScreenSpaceOverlay\", \"ScreenSpaceCamera\", \"WorldSpace\""},
        {R"({"name": "L", "components": [{"type": "Canvas", "fields": {"sortingLayer": "Hud"}}]})",
         "(no sorting layer 'Hud')"},
        {R"({"name": "L", "components": [{"type": "Image", "fields": {"fillAmount": 2}}]})",
         "field 'fillAmount' expects a number within 0..1"},
        {R"({"name": "L", "components": [{"type": "Text", "fields": {"alignment": "Center"}}]})",
         "field 'alignment' expects one of \"UpperLeft\""},
        {R"({"name": "L", "components": [{"type": "SpriteRenderer", "fields": {"sortingLayer": "Walls"}}]})",
         "(no sorting layer 'Walls')"},
        {R"({"name": "L", "children": [{"name": "Bar", "position": [0, 1.2], "components": [{"type": "RectTransform"}]}]})",
         "object 'L/Bar': \"position\" would be replaced by the layout of its 'RectTransform': set its "
         "\"anchoredPosition\" instead"},
    };
    // Taken once before the loop, since no refused template may add an object and the number must
    // hold through all cases.
    const size_t objects = eng().world().ObjectCount();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string path = "Bad/T" + std::to_string(n++);
        eng().assets().Put("Templates/" + path, json::parse(c.json));
        engine::LogCapture log;
        EXPECT_EQ(eng().templates().Instantiate(path), nullptr);
        // The quote after L is left open on purpose, so that the text matches both 'L' and the
        // child 'L/Bar' of the last case. The count is exact, so a further error line for the same
        // template would fail the test.
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "Templates/" + path + ": " + "object 'L"), 2)
            << "refused when read and again when built";
        // At least one and not an exact number, because the same complaint may be logged on both
        // occasions.
        EXPECT_GE(log.CountContaining(engine::LogLevel::Error, c.line), 1);
        // Compared without running a frame, so the refusal must come before any object is made.
        EXPECT_EQ(eng().world().ObjectCount(), objects);
    }
}

// The paths here do lead to objects, so the template as such is sound; what is missing is the
// component that the field needs, and that shows when the objects are built.
TEST_F(EngineComponentTypesTest, ReferencesToObjectsWithoutTheComponentFailTheBuildAndLeaveNothing) {
    struct Case {
        const char* json;
        const char* line;
    };
    const std::vector<Case> cases = {
        {R"({"name": "L", "components": [{"type": "CameraFollow", "fields": {"bounds": "Plain"}}],
             "children": [{"name": "Plain"}]})",
         "component 1 'CameraFollow': field 'bounds': the object at 'Plain' has no component of the field's type"},
        {R"({"name": "L", "components": [{"type": "Joystick", "fields": {"handle": "Plain"}}],
             "children": [{"name": "Plain"}]})",
         "component 1 'Joystick': field 'handle': the object at 'Plain' has no component of the field's type"},
        {R"({"name": "L", "components": [{"type": "Canvas", "fields": {"worldCamera": "."}}]})",
         "component 1 'Canvas': field 'worldCamera': the object at '.' has no component of the field's type"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string path = "Broken/T" + std::to_string(n++);
        eng().assets().Put("Templates/" + path, json::parse(c.json));
        // Taken again for each case, just before the build that is going to fail.
        const size_t objects = eng().world().ObjectCount();
        engine::LogCapture log;
        EXPECT_EQ(eng().templates().Instantiate(path), nullptr);
        // One line here against two for the refusals above, since reading finds nothing wrong and
        // the build alone reports it. The quote after L can be closed because in each case the
        // faulty entry is on the root.
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "Templates/" + path + ": object 'L'"), 1);
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, c.line), 1);
        // The failed build had already made objects. They are given one frame to go before the
        // count is compared, unlike the refused templates, which are compared at once.
        Frames(1);
        EXPECT_EQ(eng().world().ObjectCount(), objects);
    }
}

}  // namespace
