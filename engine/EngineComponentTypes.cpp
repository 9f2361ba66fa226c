// The engine's own components, by the names data templates use for them.
// Choices (a canvas's render mode, a joystick's kind, alignments, image
// types) take their name ("WorldSpace", "Floating") or their number; sorting
// layers must be in the table; bounded numbers (a dead zone, a fill amount,
// a camera size) are refused outside their range when the template is read.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/CameraBounds.h"
#include "engine/CameraFollow.h"
#include "engine/CameraShake.h"
#include "engine/ComponentTypes.h"
#include "engine/SortingLayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WaypointMarker.h"
#include "engine/render/WorldText.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// "states": {"<state>": <clip as Animator.h gives it>, ...}
bool CheckStates(const nlohmann::json& j, std::string& why) {
    // A value of the wrong JSON type returns false with `why` untouched; `why` is filled only when
    // the type fits but the content does not. The checks further down follow the same convention,
    // so a caller has to cope with an empty reason.
    if (!j.is_object()) return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The conversion itself is the check: the clip is built, thrown away, and built again when
        // the field is applied to an Animator. Both passes use the same conversion, so the rules
        // for a clip live in one place.
        try {
            (void)it.value().get<AnimationClip>();
        } catch (const std::exception& e) {
            // The key is put in front because the conversion error knows only the clip, not which
            // state it belongs to. The first bad state ends the check; later ones are not looked
            // at.
            why = "state '" + it.key() + "': " + e.what();
            return false;
        }
    }
    return true;
}

// "transitions": [{"trigger": "dark", "to": "Dark", "from": ""}, ...]
bool CheckTransitions(const nlohmann::json& j, std::string& why) {
    if (!j.is_array()) return false;
    for (const auto& t : j) {
        // The order of the tests matters: `[]` on a const JSON object requires the key to exist,
        // so each `contains` comes before the lookup. "from" may be left out, but when present it
        // must be text, so {"from": null} is refused. Other members are not looked at.
        if (!t.is_object() || !t.contains("trigger") || !t.contains("to") || !t["trigger"].is_string() ||
            !t["to"].is_string() || (t.contains("from") && !t["from"].is_string())) {
            why = "each transition needs a text \"trigger\" and \"to\" (and may have a text \"from\")";
            return false;
        }
    }
    return true;
}

using Json = nlohmann::json;
using CheckFn = std::function<bool(const Json&, std::string&)>;

// A sorting layer of the table, by name: a misspelt layer would silently
// sort as "Default".
bool CheckSortingLayer(const Json& j, std::string& why) {
    if (!j.is_string()) return false;
    // The table is asked each time a value is checked, not when the type is registered, so a
    // custom layer must be in the table before a template naming it is checked.
    if (SortingLayer::Exists(j.get<std::string>())) return true;
    why = "no sorting layer '" + j.get<std::string>() + "'";
    return false;
}
// Shared by the renderers, the canvas and the skeleton component, so that the three "sortingLayer"
// fields describe themselves alike.
const char* const kSortingLayerKind = "the name of a sorting layer";

// A number within [min, max] (either end open when `open` says so).
CheckFn NumberWithin(float min, float max, bool openMin = false) {
    // The bounds are captured by value because the returned function outlives this call; capturing
    // by reference would leave it reading dead parameters.
    return [=](const Json& j, std::string& why) {
        if (!j.is_number()) return false;
        // Compared as double, before any narrowing to float: 1.00000001 is refused for a maximum
        // of 1, though as a float it would round to exactly 1.
        const double v = j.get<double>();
        // NaN compares false with both bounds and would slip through without the `isfinite` test.
        // `max` is included in the range; `min` is included unless `openMin` is set, so with (0,
        // 1e9f, true) a 0 is refused and 1e9 is accepted.
        if (!std::isfinite(v) || v < min || v > max || (openMin && v == min)) {
            // Only the value is named here. The range a reader sees comes from the text given to
            // `RangeKind`, which nothing ties to these bounds: change both together.
            why = j.dump() + " is outside";
            return false;
        }
        return true;
    };
}
// Makes the kind text for a `NumberWithin` check: "within 0..1" becomes "a number within 0..1".
std::string RangeKind(const char* range) { return std::string("a number ") + range; }

// An enum as one of its names (in value order) or its number.
struct Choice {
    // The index in this list is the number cast to the enum, so the names must stand in the order
    // of the enum's values, starting at 0 and without gaps. Inserting a name in the middle shifts
    // the meaning of those after it.
    std::vector<std::string> names;

    // Builds the text shown for the field. For {"Fixed", "Floating"} it gives: one of "Fixed",
    // "Floating" (or its number 0..1). The list must not be empty, as `size() - 1` is unsigned and
    // would wrap.
    std::string Kind() const {
        std::string k = "one of";
        for (size_t i = 0; i < names.size(); ++i) k += (i ? ", \"" : " \"") + names[i] + "\"";
        return k + " (or its number 0.." + std::to_string(names.size() - 1) + ")";
    }
    // Decides what `Read` may be given. Names are matched exactly, case included, so "worldspace"
    // does not stand for "WorldSpace".
    bool Check(const Json& j, std::string& why) const {
        if (j.is_string()) {
            for (const auto& n : names)
                if (n == j.get<std::string>()) return true;
            why = "not '" + j.get<std::string>() + "'";
            return false;
        }
        // A number written with a fraction is refused even when it is whole: 1.0 is stored as a
        // floating-point value, not an integer.
        if (!j.is_number_integer()) return false;
        // With five names, 0 to 4 pass, while 5 and -1 fall through to the reason below. The size
        // is cast to a signed type so that both sides of the comparison are signed.
        if (j.get<long long>() >= 0 && j.get<long long>() < static_cast<long long>(names.size())) return true;
        why = std::to_string(j.get<long long>()) + " is outside";
        return false;
    }
    // Expects a value that `Check` accepted. A number is returned as it is, with no range test of
    // its own; a name is turned into its index, so "Filled" in {"Simple", "Sliced", "Tiled",
    // "Filled"} gives 3.
    int Read(const Json& j) const {
        if (!j.is_string()) return j.get<int>();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == j.get<std::string>()) return static_cast<int>(i);
        // Reached only by a name that is not in the list, which `Check` refuses; it yields the
        // first choice.
        return 0;
    }
};

// Registers an enum field from a list of names and a setter. Callers spell out both T and E,
// because E cannot be deduced from a lambda passed where a `std::function` is expected.
template <class T, class E>
void AddChoice(ComponentTypeBuilder<T>& type, std::string name, Choice choice, std::function<void(T&, E)> set) {
    // Made up front as a string of its own, while the two lambdas below each keep a copy of the
    // choice. They therefore do not depend on the parameter once this function returns.
    const std::string kind = choice.Kind();
    type.Custom(
        std::move(name), kind, [choice](const Json& j, std::string& why) { return choice.Check(j, why); },
        [choice, set = std::move(set)](T& t, const Json& j, const TemplateRefs&) {
            set(t, static_cast<E>(choice.Read(j)));
        });
}

// A reference to a component of type C, handed to a setter taking a pointer.
template <class T, class C>
void AddReference(ComponentTypeBuilder<T>& type, std::string name, void (T::*set)(C*)) {
    using Codec = FieldCodec<Ref<C>>;
    // Kind, check, reading and path listing all come from the `FieldCodec` of `Ref<C>`, so the
    // field follows the codec's rules for references. Only the last step differs: the plain
    // pointer goes to a setter instead of a `Ref` being stored in a member.
    type.Custom(
        std::move(name), Codec::Kind(), &Codec::Check,
        [set](T& t, const Json& j, const TemplateRefs& refs) { (t.*set)(Codec::Read(j, refs).get()); },
        &Codec::Paths);
}

// "targets": ["Squad/Leader", {"object": "Boss", "offset": [0, 1]}, ...]
bool CheckFollowTargets(const Json& j, std::string& why) {
    // An empty array passes, and applying it leaves the camera with no targets.
    if (!j.is_array()) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& t = j[i];
        if (t.is_string()) continue;
        std::string inner;
        // "object" is required and must be text. When this is false the loop below does not run,
        // so its members are visited only if the entry really is an object.
        bool ok = t.is_object() && t.contains("object") && t["object"].is_string();
        // Going through the members, rather than looking up the known ones, is what catches
        // misspelt names: {"object": "Boss", "ofset": [0, 1]} is refused instead of losing its
        // offset unnoticed. The codec's own reason in `inner` is dropped in favour of the one
        // message below.
        for (auto it = t.begin(); ok && it != t.end(); ++it)
            ok = it.key() == "object" || (it.key() == "offset" && FieldCodec<Vec2>::Check(it.value(), inner));
        if (!ok) {
            why = "target " + std::to_string(i) + " is neither a path nor {\"object\": path, \"offset\": [x, y]}";
            return false;
        }
    }
    return true;
}
// Lists the object paths named by the field, in array order, repeats included. It relies on
// `CheckFollowTargets` having passed, since "object" is looked up without a test. A new way of
// writing a target has to be added here, in the check and in `ApplyFollowTargets`.
void FollowTargetPaths(const Json& j, std::vector<std::string>& out) {
    for (const auto& t : j) out.push_back(t.is_string() ? t.get<std::string>() : t["object"].get<std::string>());
}
void ApplyFollowTargets(CameraFollow& follow, const Json& j, const TemplateRefs& refs) {
    // The field replaces the target list rather than adding to it.
    follow.RemoveAllTargets();
    for (const auto& t : j) {
        const std::string path = t.is_string() ? t.get<std::string>() : t["object"].get<std::string>();
        GameObject* go = refs.ObjectAt(path);
        // The check covers only the shape of the value; whether the path leads to an object is
        // known only here. The throw stops at the first missing one, with the targets before it
        // already added, and keeps a null from being dereferenced below.
        if (!go) throw std::runtime_error("no object at '" + path + "'");
        Vec2 offset;
        // Both elements are read without a size test, as the check has already passed the offset
        // through the codec for `Vec2`. Without an "offset" the default-constructed value is used.
        if (t.is_object() && t.contains("offset")) offset = {t["offset"][0].get<float>(), t["offset"][1].get<float>()};
        follow.AddTarget(*go, offset);
    }
}

// "presets": [{"name": "Hit", "strength": [0.2, 0.2], "duration": 0.2, "frequency": 25}, ...];
// members left out keep the default preset's values.
bool CheckShakePresets(const Json& j, std::string& why) {
    if (!j.is_array()) return false;
    // The two limits differ only at zero: a duration of 0 is refused, a frequency of 0 is
    // accepted. They are built once, outside the loop, and their wording is repeated in the
    // message further down.
    const CheckFn positive = NumberWithin(0, 1e9f, true);
    const CheckFn nonNegative = NumberWithin(0, 1e9f);
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& p = j[i];
        const std::string at = "preset " + std::to_string(i);
        // "name" is the only member a preset must have, so {"name": "Hit"} alone is valid. Its
        // type is settled here, which is why the loop below lets that key through without a test.
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
            why = at + " needs a text \"name\"";
            return false;
        }
        for (auto it = p.begin(); it != p.end(); ++it) {
            std::string inner;
            const std::string& key = it.key();
            bool ok = true;
            if (key == "strength")
                ok = FieldCodec<Vec2>::Check(it.value(), inner);
            else if (key == "duration")
                ok = positive(it.value(), inner);
            else if (key == "frequency")
                ok = nonNegative(it.value(), inner);
            else if (key != "name") {
                // Unknown members are refused so that a misspelt "duration" cannot quietly leave
                // the default in place.
                why = at + ": unknown member \"" + key + "\"";
                return false;
            }
            if (!ok) {
                // "name" cannot get here, as its `ok` stays true, so the last branch of the
                // wording stands for "frequency" alone. Another checked member would need its own
                // branch, or it would be described as a number of 0 or more.
                why = at + ": \"" + key + "\" is not " +
                      (key == "strength" ? "[x, y]" : key == "duration" ? "a number above 0" : "a number of 0 or more");
                return false;
            }
        }
    }
    return true;
}
void ApplyShakePresets(CameraShake& shake, const Json& j, const TemplateRefs&) {
    // The template's list replaces whatever presets the component holds; an empty array leaves it
    // with none.
    shake.presets.clear();
    for (const auto& p : j) {
        // Made anew for each entry, so a member left out falls back to the default and not to the
        // value of the preset before it.
        ShakePreset preset;
        preset.name = p["name"].get<std::string>();
        if (p.contains("strength")) preset.strength = {p["strength"][0].get<float>(), p["strength"][1].get<float>()};
        if (p.contains("duration")) preset.duration = p["duration"].get<float>();
        if (p.contains("frequency")) preset.frequency = p["frequency"].get<float>();
        shake.presets.push_back(std::move(preset));
    }
}

// Registers the camera and the components that follow, shake and limit it. `Custom` is used where
// a value needs a check written in this file, `Field` where a member can be set directly.
void RegisterCameraTypes() {
    ComponentTypes::Register<Camera>("Camera").Custom(
        "orthographicSize", RangeKind("above 0"), NumberWithin(0, 1e9f, true),
        [](Camera& c, const Json& j, const TemplateRefs&) { c.SetOrthographicSize(j.get<float>()); });

    // Kept in a variable because `AddReference` takes the builder by non-const reference and
    // cannot bind to a temporary. The chained calls and the later one add to the same type.
    auto follow = ComponentTypes::Register<CameraFollow>("CameraFollow");
    follow.Custom("targets", "an array of paths or {\"object\": path, \"offset\": [x, y]}", CheckFollowTargets,
                  ApplyFollowTargets, FollowTargetPaths)
        .Field("followHorizontal", &CameraFollow::followHorizontal)
        .Field("followVertical", &CameraFollow::followVertical)
        .Field("offset", &CameraFollow::offset)
        .Field("smoothness", &CameraFollow::smoothness)
        .Field("deadZone", &CameraFollow::deadZone)
        .Field("useUnscaledTime", &CameraFollow::useUnscaledTime);
    // Goes through `SetBounds` rather than a `Field`, so the bounds are handed over as a pointer
    // the way the component's setter takes them.
    AddReference(follow, "bounds", &CameraFollow::SetBounds);

    ComponentTypes::Register<CameraShake>("CameraShake")
        .Custom("presets", "an array of {\"name\", \"strength\", \"duration\", \"frequency\"}", CheckShakePresets,
                ApplyShakePresets)
        .Field("useUnscaledTime", &CameraShake::useUnscaledTime);

    ComponentTypes::Register<CameraBounds>("CameraBounds")
        .Field("useLeft", &CameraBounds::useLeft)
        .Field("useRight", &CameraBounds::useRight)
        .Field("useBottom", &CameraBounds::useBottom)
        .Field("useTop", &CameraBounds::useTop)
        .Field("left", &CameraBounds::left)
        .Field("right", &CameraBounds::right)
        .Field("bottom", &CameraBounds::bottom)
        .Field("top", &CameraBounds::top);
}

// Canvases and their elements. A build sets every field before any
// callback runs (the build is staged), so a canvas's "renderMode" is in
// place before the canvas comes alive: a world-space canvas is never placed
// over the screen, and elements laid out under it before its mode was set
// are laid out again under its own rectangle.
void RegisterInterfaceTypes() {
    auto canvas = ComponentTypes::Register<Canvas>("Canvas");
    // The names give 0, 1 and 2, so "WorldSpace" and 2 select the same mode.
    AddChoice<Canvas, RenderMode>(canvas, "renderMode", {{"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"}},
                                  [](Canvas& c, RenderMode m) { c.SetRenderMode(m); });
    AddReference(canvas, "worldCamera", &Canvas::SetWorldCamera);
    canvas.Property("planeDistance", &Canvas::SetPlaneDistance);
    AddChoice<Canvas, ScaleMode>(canvas, "scaleMode", {{"ConstantPixelSize", "ScaleWithScreenSize"}},
                                 [](Canvas& c, ScaleMode m) { c.SetScaleMode(m); });
    // "matchWidthOrHeight" accepts both of its ends, 0 and 1, whereas "scaleFactor" refuses 0.
    canvas.Property("referenceResolution", &Canvas::SetReferenceResolution)
        .Custom("matchWidthOrHeight", RangeKind("within 0..1"), NumberWithin(0, 1),
                [](Canvas& c, const Json& j, const TemplateRefs&) { c.SetMatchWidthOrHeight(j.get<float>()); })
        .Custom("scaleFactor", RangeKind("above 0"), NumberWithin(0, 1e9f, true),
                [](Canvas& c, const Json& j, const TemplateRefs&) { c.SetScaleFactor(j.get<float>()); })
        .Property("overrideSorting", &Canvas::SetOverrideSorting)
        .Custom("sortingLayer", kSortingLayerKind, CheckSortingLayer,
                [](Canvas& c, const Json& j, const TemplateRefs&) { c.SetSortingLayerName(j.get<std::string>()); })
        .Property("sortingOrder", &Canvas::SetSortingOrder);

    // Anchors and pivot before the size and the place, as a designer reads them.
    ComponentTypes::Register<RectTransform>("RectTransform")
        .PlacesItsObject("set its \"anchoredPosition\" instead")
        .Property("anchorMin", &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::SetAnchoredPosition);

    ComponentTypes::Register<CanvasGroup>("CanvasGroup")
        .Custom("alpha", RangeKind("within 0..1"), NumberWithin(0, 1),
                [](CanvasGroup& g, const Json& j, const TemplateRefs&) { g.SetAlpha(j.get<float>()); })
        .Property("interactable", &CanvasGroup::SetInteractable)
        .Property("blocksRaycasts", &CanvasGroup::SetBlocksRaycasts)
        .Property("ignoreParentGroups", &CanvasGroup::SetIgnoreParentGroups);
    // No fields of its own: registering it is enough for templates to name it.
    ComponentTypes::Register<RectMask>("RectMask");

    // A base holds fields for others to share. `Image` and `Text` take "color" and "raycastTarget"
    // from it through `Fields("Graphic")`, so a field added here appears on both.
    ComponentTypes::RegisterBase<Graphic>("Graphic")
        .Property("color", &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::SetRaycastTarget);
    auto image = ComponentTypes::Register<Image>("Image");
    image.Fields("Graphic").Property("sprite", &Image::SetSprite);
    // The names must match the order of `ImageType`, and those of the next call the order of
    // `FillMethod`; the compiler cannot notice a swap, because the index is simply cast.
    AddChoice<Image, ImageType>(image, "type", {{"Simple", "Sliced", "Tiled", "Filled"}},
                                [](Image& i, ImageType t) { i.SetType(t); });
    AddChoice<Image, FillMethod>(image, "fillMethod",
                                 {{"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"}},
                                 [](Image& i, FillMethod m) { i.SetFillMethod(m); });
    image.Property("fillOrigin", &Image::SetFillOrigin)
        .Property("fillClockwise", &Image::SetFillClockwise)
        .Custom("fillAmount", RangeKind("within 0..1"), NumberWithin(0, 1),
                [](Image& i, const Json& j, const TemplateRefs&) { i.SetFillAmount(j.get<float>()); })
        .Property("preserveAspect", &Image::SetPreserveAspect);
    auto text = ComponentTypes::Register<Text>("Text");
    text.Fields("Graphic")
        .Property("text", &Text::SetText)
        .Custom("fontSize", RangeKind("above 0"), NumberWithin(0, 1e9f, true),
                [](Text& t, const Json& j, const TemplateRefs&) { t.SetFontSize(j.get<float>()); });
    // Nine names, row by row from the upper left, so "MiddleCenter" is 4 and "LowerRight" is 8.
    AddChoice<Text, TextAlignment>(text, "alignment",
                                   {{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                     "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"}},
                                   [](Text& t, TextAlignment a) { t.SetAlignment(a); });
    text.Property("wordWrap", &Text::SetWordWrap).Property("richText", &Text::SetRichText);

    // Several of these are plain members set from lambdas: `Custom` is there for the range check
    // or the enum conversion, not because a setter exists.
    auto joystick = ComponentTypes::Register<Joystick>("Joystick");
    AddChoice<Joystick, JoystickKind>(joystick, "kind", {{"Fixed", "Floating"}},
                                      [](Joystick& s, JoystickKind k) { s.kind = k; });
    joystick.Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle)
        .Custom("handleRange", RangeKind("of 0 or more"), NumberWithin(0, 1e9f),
                [](Joystick& s, const Json& j, const TemplateRefs&) { s.handleRange = j.get<float>(); })
        .Custom("deadZone", RangeKind("within 0..1"), NumberWithin(0, 1),
                [](Joystick& s, const Json& j, const TemplateRefs&) { s.deadZone = j.get<float>(); })
        .Field("useKeyboard", &Joystick::useKeyboard);
}

// What draws in the world beside sprites: texts and off-screen markers.
void RegisterWorldMarkingTypes() {
    // "characterSize" and "alignment" are plain members written by the lambdas, whereas "text" and
    // "color" go through setters.
    auto text = ComponentTypes::Register<WorldText>("WorldText");
    text.Fields("Renderer")
        .Property("text", &WorldText::SetText)
        .Property("color", &WorldText::SetColor)
        .Custom("characterSize", RangeKind("above 0"), NumberWithin(0, 1e9f, true),
                [](WorldText& t, const Json& j, const TemplateRefs&) { t.characterSize = j.get<float>(); })
        .Field("boxSize", &WorldText::boxSize);
    // These names differ from those of the interface `Text`: here the first is "TopLeft", there
    // "UpperLeft", and neither type accepts the other's corner names. The positions agree, so a
    // number such as 4, the centre, works for both.
    AddChoice<WorldText, TextAlign>(
        text, "alignment",
        {{"TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"}},
        [](WorldText& t, TextAlign a) { t.alignment = a; });
    text.Field("wordWrap", &WorldText::wordWrap).Field("richText", &WorldText::richText);

    ComponentTypes::Register<WaypointMarker>("WaypointMarker")
        .Fields("Renderer")
        .Field("target", &WaypointMarker::target)
        .Field("arrowSprite", &WaypointMarker::arrowSprite)
        .Field("iconSprite", &WaypointMarker::iconSprite)
        .Field("color", &WaypointMarker::color)
        .Field("size", &WaypointMarker::size)
        .Custom("edgePadding", RangeKind("of 0 or more"), NumberWithin(0, 1e9f),
                [](WaypointMarker& m, const Json& j, const TemplateRefs&) { m.edgePadding = j.get<float>(); })
        .Field("showOnScreen", &WaypointMarker::showOnScreen);
}

}  // namespace

// The only function here visible outside this source file; the helpers above sit in an unnamed
// namespace. Each name passed to `Fields` is registered earlier in the sequence: "Renderer" comes
// first because the sprite, line, world text and marker types all borrow from it. Keep that order
// when moving calls about.
void RegisterEngineComponentTypes() {
    ComponentTypes::RegisterBase<Renderer>("Renderer")
        .Custom("sortingLayer", kSortingLayerKind, CheckSortingLayer,
                [](Renderer& r, const Json& j, const TemplateRefs&) { r.SetSortingLayerName(j.get<std::string>()); })
        .Property("sortingOrder", &Renderer::SetSortingOrder);
    ComponentTypes::Register<SpriteRenderer>("SpriteRenderer")
        .Fields("Renderer")
        .Property("sprite", &SpriteRenderer::SetSprite)
        .Property("color", &SpriteRenderer::SetColor)
        .Property("flipX", &SpriteRenderer::SetFlipX)
        .Property("flipY", &SpriteRenderer::SetFlipY)
        .Property("size", &SpriteRenderer::SetSize);

    ComponentTypes::Register<LineRenderer>("LineRenderer")
        .Fields("Renderer")
        .Property("positions", &LineRenderer::SetPositions)
        .Property("useWorldSpace", &LineRenderer::SetUseWorldSpace)
        .Property("loop", &LineRenderer::SetLoop)
        .Property("startWidth", &LineRenderer::SetStartWidth)
        .Property("endWidth", &LineRenderer::SetEndWidth)
        .Property("startColor", &LineRenderer::SetStartColor)
        .Property("endColor", &LineRenderer::SetEndColor);

    // The shared part of the five collider types below, each of which adds only its own shape.
    ComponentTypes::RegisterBase<Collider>("Collider")
        .Property("offset", &Collider::SetOffset)
        .Property("isTrigger", &Collider::SetIsTrigger);
    ComponentTypes::Register<BoxCollider>("BoxCollider").Fields("Collider").Property("size", &BoxCollider::SetSize);
    ComponentTypes::Register<CircleCollider>("CircleCollider")
        .Fields("Collider")
        .Property("radius", &CircleCollider::SetRadius);
    ComponentTypes::Register<CapsuleCollider>("CapsuleCollider")
        .Fields("Collider")
        .Property("size", &CapsuleCollider::SetSize)
        .Property("direction", &CapsuleCollider::SetDirection);
    ComponentTypes::Register<EdgeCollider>("EdgeCollider")
        .Fields("Collider")
        .Property("points", &EdgeCollider::SetPoints);
    ComponentTypes::Register<PolygonCollider>("PolygonCollider")
        .Fields("Collider")
        .Property("paths", &PolygonCollider::SetPaths);
    ComponentTypes::Register<PhysicsBody>("PhysicsBody")
        .Property("bodyType", &PhysicsBody::SetBodyType)
        .Property("mass", &PhysicsBody::SetMass)
        .Property("linearDamping", &PhysicsBody::SetLinearDamping)
        .Property("angularDamping", &PhysicsBody::SetAngularDamping)
        .Property("constraints", &PhysicsBody::SetConstraints);

    // States and transitions are added one by one to the animator, without clearing it first,
    // unlike the camera's targets and presets.
    ComponentTypes::Register<Animator>("Animator")
        .Custom("states", "an object of state names to clips", CheckStates,
                [](Animator& a, const nlohmann::json& j, const TemplateRefs&) {
                    // The second conversion of each clip; the check has already shown that it does
                    // not throw for this value.
                    for (auto it = j.begin(); it != j.end(); ++it)
                        a.AddState(it.key(), it.value().get<AnimationClip>());
                })
        .Custom("transitions", "an array of {\"trigger\", \"to\", \"from\"}", CheckTransitions,
                [](Animator& a, const nlohmann::json& j, const TemplateRefs&) {
                    // "trigger" and "to" are read directly because the check requires them. "from"
                    // is optional, so it is read with a fallback and a missing one reaches
                    // `AddTransition` as empty text.
                    for (const auto& t : j)
                        a.AddTransition(t["trigger"].get<std::string>(), t["to"].get<std::string>(),
                                        t.value("from", std::string{}));
                })
        .Property("defaultState", &Animator::SetDefaultState)
        .Property("updateMode", &Animator::SetUpdateMode)
        .Property("speed", &Animator::SetSpeed);

    // The two sorting values live inside the nested `renderer` member, which a pointer to a member
    // of the component cannot reach, so they are written by lambdas. "sortingOrder" borrows its
    // kind and check from the `int` codec to behave like an ordinary integer field.
    ComponentTypes::Register<SkeletonAnimation>("SkeletonAnimation")
        .Field("skeletonDataName", &SkeletonAnimation::skeletonDataName)
        .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .Field("unscaledTime", &SkeletonAnimation::unscaledTime)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Custom("sortingLayer", kSortingLayerKind, CheckSortingLayer,
                [](SkeletonAnimation& s, const nlohmann::json& j, const TemplateRefs&) {
                    s.renderer.sortingLayer = j.get<std::string>();
                })
        .Custom("sortingOrder", FieldCodec<int>::Kind(), &FieldCodec<int>::Check,
                [](SkeletonAnimation& s, const nlohmann::json& j, const TemplateRefs&) {
                    s.renderer.sortingOrder = j.get<int>();
                });
    // Borrows from a type registered with `Register`, not `RegisterBase`, so "SkeletonAnimation"
    // is both usable by itself and a source of fields. It has to be registered before this line.
    ComponentTypes::Register<SkeletonGraphic>("SkeletonGraphic").Fields("SkeletonAnimation");

    // These run last because the world markers need the "Renderer" fields registered above.
    RegisterCameraTypes();
    RegisterInterfaceTypes();
    RegisterWorldMarkingTypes();
}

}  // namespace engine
