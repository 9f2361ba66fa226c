// Buttons, toggles and sliders, their event lists (code listeners and bound
// calls through the closed operation registry) and their interactable gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EventList.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::LogLevel;
using engine::Vec2;

// A component with operations that bound calls can reach by name.
class Counter : public engine::Component {
public:
    // The two fields are what the tests read back: total shows which argument arrived, and calls
    // shows which operations ran and in what order.
    int total = 0;
    std::vector<std::string> calls;
    void Add(int n) { total += n; calls.push_back("Add"); }
    void Reset() { total = 0; calls.push_back("Reset"); }
    void Label(const std::string& s) { calls.push_back("Label " + s); }
    // Logs ten times the factor as a whole number, so the text carries no float digits: a factor
    // of 2 gives "Scale 20".
    void Scale(float f) { calls.push_back("Scale " + std::to_string(static_cast<int>(f * 10))); }
};

// Adds nothing of its own. It gives the registry a second type whose "Reset" has its own entry
// while "Add" has to come from Counter.
class SpecialCounter : public Counter {};

// The static local makes registration run on the first call and be skipped after that. Both the
// fixture and the plain OperationsTest call this, so either may run first, or alone, and still
// find the entries.
void RegisterCounterOperations() {
    static const bool once = [] {
        engine::Operations::Register<Counter>("Add", &Counter::Add);
        engine::Operations::Register<Counter>("Reset", &Counter::Reset);
        engine::Operations::Register<Counter>("Label", &Counter::Label);
        engine::Operations::Register<Counter>("Scale", &Counter::Scale);
        // The derived type's own entry wins over the base's for the same name.
        engine::Operations::RegisterFunction<SpecialCounter>(
            "Reset", [](SpecialCounter& c, const engine::OperationArg&) { c.calls.push_back("SpecialReset"); });
        return true;
    }();
    (void)once;
}

// Puts a 200 x 80 button at the canvas centre, which is screen point (500, 400), so the tests can
// tap it there. A code listener counts its clicks.
class ControlsTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterCounterOperations();
        buttonObject = ImageObject("Button", nullptr, {0, 0}, {200, 80});
        button = buttonObject->AddComponent<engine::Button>();
        button->onClick.AddListener([this] { ++clicks; });
        Frames(1);
    }
    engine::GameObject* buttonObject = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
};

// The two groups stay for the whole loop, and each row sets all four switches again, so no row
// depends on what the one before it left behind.
TEST_F(ControlsTest, ButtonClicksOnlyWhileInteractable) {
    struct Case {
        const char* name;
        bool interactable, buttonEnabled, parentGroupInteractable, ownGroupIgnoresParents;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"interactable", true, true, true, false, 1},
        {"flag off", false, true, true, false, 0},
        {"component disabled", true, false, true, false, 0},
        {"group above says no", true, true, false, false, 0},
        {"own group ignores the one above", true, true, false, true, 1},
    };
    // One group sits above the button and the other on the button itself. With the upper one
    // refusing, the last two rows differ in ownGroupIgnoresParents alone: 0 clicks when it is
    // false, 1 when it is true.
    auto* parentGroup = canvasObject->AddComponent<engine::CanvasGroup>();
    auto* ownGroup = buttonObject->AddComponent<engine::CanvasGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        button->SetInteractable(c.interactable);
        button->SetEnabled(c.buttonEnabled);
        parentGroup->SetInteractable(c.parentGroupInteractable);
        ownGroup->SetIgnoreParentGroups(c.ownGroupIgnoresParents);
        // The expected flag is derived from the expected clicks, so IsInteractable and the outcome
        // of a real tap have to agree in each row.
        EXPECT_EQ(button->IsInteractable(), c.clicks == 1);
        Tap({500, 400});
        EXPECT_EQ(clicks, c.clicks);
    }
    // Code may always run the click list itself.
    button->SetInteractable(false);
    // The last row left the count at 1, so it is cleared before the direct Invoke.
    clicks = 0;
    button->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, BoundCallsRunThroughTheRegistryBeforeListeners) {
    std::vector<std::string> order;
    button->onClick.RemoveAllListeners();
    engine::GameObject* panel = ImageObject("Panel", nullptr, {300, 0}, {50, 50});
    auto* counter = panel->AddComponent<Counter>();
    engine::GameObject* gone = world().CreateObject("Gone");
    auto* goneCounter = gone->AddComponent<Counter>();
    // This call switches off the object that counter sits on, and it comes first. The later calls
    // on counter are still expected to run, so a bound call does not need its target to be active.
    button->onClick.AddBoundCall({panel, "SetActive", false});
    button->onClick.AddBoundCall({counter, "Add", 5});
    button->onClick.AddBoundCall({counter, "Scale", 2});  // int widens to float
    button->onClick.AddBoundCall({counter, "Label", std::string("hi")});
    // 100 is large enough to show: had this call reached a counter that feeds the total, the sum
    // could not be 5.
    button->onClick.AddBoundCall({goneCounter, "Add", 100});
    button->onClick.AddBoundCall({counter, "Explode", {}});
    button->onClick.AddBoundCall({counter, "Add", std::string("five")});
    // The total is read when the listener runs, not when it is added, so "total 5" proves that the
    // bound "Add" had already been carried out.
    button->onClick.AddListener([&] { order.push_back("listener sees total " + std::to_string(counter->total)); });
    // Destroyed after binding and before the tap, so the list holds a target that has since gone.
    world().Destroy(gone);

    engine::LogCapture logs;
    Tap({500, 400});
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(counter->total, 5);
    // The int 2 reaches Scale as 2.0f and is logged as 20. Neither the unknown name nor the string
    // passed to "Add" leaves an entry, and neither stops the calls around it.
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Add", "Scale 20", "Label hi"}));
    EXPECT_EQ(order, (std::vector<std::string>{"listener sees total 5"}));
    // The unknown operation and the wrong argument are reported; the dead target is skipped silently.
    EXPECT_EQ(logs.CountContaining(LogLevel::Warning, "no operation 'Explode'"), 1);
    EXPECT_EQ(logs.CountContaining(LogLevel::Warning, "'Add' called with an argument of the wrong type"), 1);
    // Two lines in total leave no room for a third message about the destroyed target.
    EXPECT_EQ(logs.Lines().size(), 2u);
}

// Runs without the UI fixture, so it has to register the operations itself. The counters are plain
// locals that belong to no game object.
TEST(OperationsTest, ExactTypeWinsAndOnlyRegisteredNamesRun) {
    RegisterCounterOperations();
    Counter base;
    SpecialCounter special;
    EXPECT_TRUE(engine::Operations::Invoke(base, "Reset"));
    EXPECT_TRUE(engine::Operations::Invoke(special, "Reset"));
    EXPECT_TRUE(engine::Operations::Invoke(special, "Add", 3));  // inherited from the base entry
    EXPECT_EQ(base.calls, (std::vector<std::string>{"Reset"}));
    // "SpecialReset" without a plain "Reset" beside it shows that the derived entry replaces the
    // base one instead of running in addition to it.
    EXPECT_EQ(special.calls, (std::vector<std::string>{"SpecialReset", "Add"}));
    EXPECT_FALSE(engine::Operations::Invoke(base, "SetActive", true));  // a GameObject operation
    EXPECT_FALSE(engine::Operations::Invoke(base, "system"));
    EXPECT_FALSE(engine::Operations::Handles(base, "Explode"));
}

TEST_F(ControlsTest, ListenersRemovedDuringAnInvokeDoNotRun) {
    engine::EventList<int> list;
    std::vector<int> seen;
    engine::ListenerId second = 0;
    // second is captured by reference because its id is not known until the next listener has been
    // added below.
    list.AddListener([&](int v) {
        seen.push_back(v);
        list.RemoveListener(second);
        list.AddListener([&](int w) { seen.push_back(100 + w); });  // waits for the next Invoke
    });
    second = list.AddListener([&](int v) { seen.push_back(-v); });
    list.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_FALSE(list.RemoveListener(second));
    list.Invoke(2);
    // Invoke(1) removed the second listener before its turn, so -1 is missing, and it added one
    // new listener. Invoke(2) therefore gives 2 and then 102; the listener added during that run
    // is still waiting.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 102}));
}

TEST_F(ControlsTest, ToggleNotifiesOnlyOnAChange) {
    engine::GameObject* go = ImageObject("Toggle", nullptr, {0, -200}, {80, 80});
    auto* toggle = go->AddComponent<engine::Toggle>();
    engine::GameObject* check = ImageObject("Check", go, {0, 0}, {40, 40});
    toggle->SetGraphic(check->GetComponent<engine::Image>());
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    engine::GameObject* mark = ImageObject("OffMark", nullptr, {300, 0}, {10, 10});
    // The trailing true passes the event's own value to SetActive, which is why the stored
    // argument is left empty.
    toggle->onValueChanged.AddBoundCall({mark, "SetActive", {}, true});  // follows the toggle's value
    Frames(1);

    // changes holds all reports since the start, not those of one step, so a step that reports
    // nothing repeats the list of the step before.
    struct Step {
        const char* name;
        bool set;
        bool silent;
        std::vector<bool> changes;
    };
    const std::vector<Step> steps = {
        {"already on", true, false, {}},
        {"off", false, false, {false}},
        {"off again", false, false, {false}},
        {"on silently", true, true, {false}},
        {"on again", true, false, {false}},
        {"off", false, false, {false, false}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.silent)
            toggle->SetIsOnWithoutNotify(s.set);
        else
            toggle->SetIsOn(s.set);
        EXPECT_EQ(toggle->isOn(), s.set);
        EXPECT_EQ(changes, s.changes);
        // The check mark follows the state even on the silent step: leaving out the notification
        // does not leave out the redraw.
        EXPECT_EQ(check->GetComponent<engine::Image>()->enabled(), s.set);
    }
    EXPECT_FALSE(mark->activeSelf());

    // A tap flips it and reports; not interactable, a tap does nothing.
    Tap(Screen({0, -200}));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(changes.back(), true);
    toggle->SetInteractable(false);
    Tap(Screen({0, -200}));
    EXPECT_TRUE(toggle->isOn());
    // Two reports came from the steps and one from the first tap; the tap on the switched-off
    // toggle added none.
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(ControlsTest, SliderClampsRoundsAndFollowsThePointer) {
    engine::GameObject* go = ImageObject("Slider", nullptr, {0, 200}, {200, 20});
    auto* slider = go->AddComponent<engine::Slider>();
    engine::RectTransform* fill = Element("Fill", go, {0, 0}, {0, 0});
    engine::RectTransform* handle = Element("Handle", go, {0, 0}, {10, 10});
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    Frames(1);

    slider->SetValue(25);
    EXPECT_EQ(slider->value(), 10);
    slider->SetValue(10);  // no change, no report
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->value(), 3);
    slider->SetValueWithoutNotify(7);
    // 25 was clamped and reported as 10, and 3.4 was rounded and reported as 3. The repeated 10,
    // the switch to whole numbers and the silent 7 reported nothing.
    EXPECT_EQ(values, (std::vector<float>{10, 3}));
    // The slider shows its value through anchors: 7 on a range of 0 to 10 puts the fill's right
    // edge and the handle at 0.7 of the width, even though 7 was set silently.
    EXPECT_NEAR(fill->anchorMax().x, 0.7f, 1e-6f);
    EXPECT_NEAR(handle->anchorMin().x, 0.7f, 1e-6f);

    // Pressing at a quarter of its width, then dragging to the right end.
    input().InjectPointerDown(Screen({-50, 200}));
    Frames(1);
    EXPECT_EQ(slider->value(), 3);  // 2.5, rounded half away from zero
    // The track ends at canvas x 100, so 150 lies 50 beyond it and the value stops at the maximum.
    input().InjectPointerMove(Screen({150, 200}));
    input().InjectPointerUp(Screen({150, 200}));
    Frames(1);
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(values.back(), 10);

    slider->SetMaxValue(5);  // clamps and reports
    EXPECT_EQ(slider->value(), 5);
    EXPECT_EQ(values.back(), 5);
}

}  // namespace
