#pragma once
// A fresh engine with a 1000 x 800 screen and one overlay canvas of scale 1,
// so canvas units are pixels and the canvas centre is the screen point (500, 400).
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace uitest {

// Writes every pointer callback it gets as "<label>:<Kind>" into a shared log.
class PointerLog : public engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string label;

    void OnPointerPress(const engine::PointerEvent&) override { Write("Press"); }
    void OnPointerRelease(const engine::PointerEvent&) override { Write("Release"); }
    void OnPointerTap(const engine::PointerEvent&) override { Write("Tap"); }
    void OnPointerEnter(const engine::PointerEvent&) override { Write("Enter"); }
    void OnPointerExit(const engine::PointerEvent&) override { Write("Exit"); }
    void OnDragBegin(const engine::PointerEvent&) override { Write("DragBegin"); }
    void OnDragMove(const engine::PointerEvent&) override { Write("DragMove"); }
    void OnDragEnd(const engine::PointerEvent&) override { Write("DragEnd"); }

private:
    void Write(const char* kind) {
        if (log) log->push_back(label + ":" + kind);
    }
};

class UiTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng().device().SetScreenSize(1000, 800);
        canvasObject = eng().world().CreateObject("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->SetScaleMode(engine::ScaleMode::ConstantPixelSize);
        canvas->UpdateLayout();
    }

    engine::World& world() { return eng().world(); }
    engine::Input& input() { return eng().input(); }

    // A rectangle under `parent` (the canvas when null): centred anchors and
    // pivot unless given, at `position` with `size`.
    engine::RectTransform* Element(const std::string& name, engine::GameObject* parent, engine::Vec2 position,
                                engine::Vec2 size) {
        engine::Transform* p = parent ? &parent->transform() : &canvasObject->transform();
        auto* rt = engine::RectTransform::Create(world(), name, p);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    // The same with an Image (a raycast target).
    engine::GameObject* ImageObject(const std::string& name, engine::GameObject* parent, engine::Vec2 position,
                                    engine::Vec2 size) {
        engine::RectTransform* rt = Element(name, parent, position, size);
        rt->gameObject().AddComponent<engine::Image>();
        return &rt->gameObject();
    }
    PointerLog* Record(engine::GameObject* go, const std::string& label) {
        auto* l = go->AddComponent<PointerLog>();
        l->log = &events;
        l->label = label;
        return l;
    }
    // Screen point of a canvas-space point (overlay canvas of scale 1).
    static engine::Vec2 Screen(engine::Vec2 canvasPoint) { return {canvasPoint.x + 500, canvasPoint.y + 400}; }

    void Tap(engine::Vec2 screen) {
        input().InjectTap(screen);
        Frames(1);
    }

    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
    std::vector<std::string> events;
};

}  // namespace uitest
