// The event system: pointer injection, the topmost raycast target, routing
// to every receiver on the receiving object, blockers, drags and taps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::PointerPhase;
using engine::Vec2;
using Events = std::vector<std::string>;

// Injected events are collected and become readable at BeginFrame. Of the five injections before
// the first one, two are dropped, which leaves three in their original order.
TEST(InputTest, PointerEventsAreCleanedUpAndKeptInOrder) {
    engine::Input input;
    input.InjectPointerUp({1, 1});           // not down: dropped
    input.InjectPointerDown({10, 10});
    input.InjectPointerDown({12, 10});       // already down: a move
    input.InjectPointerMove({20, 10}, 3);    // another pointer that is not down: dropped
    // Pointer -2 is tracked apart from pointer 0: it may go down while the other is held, and it
    // stays held after the other is released.
    input.InjectPointerDown({5, 5}, -2, engine::PointerButton::Right);
    input.BeginFrame();
    const auto& e = input.pointerEvents();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].phase, PointerPhase::Down);
    EXPECT_EQ(e[1].phase, PointerPhase::Move);
    EXPECT_EQ(e[1].position, (Vec2{12, 10}));
    EXPECT_EQ(e[2].pointerId, -2);
    EXPECT_EQ(e[2].button, engine::PointerButton::Right);
    EXPECT_TRUE(input.pointerHeld(0));
    // The second press at (12, 10) counted as a move, so it also updated the stored position.
    EXPECT_EQ(input.pointerPosition(0), (Vec2{12, 10}));

    input.InjectPointerUp({14, 10});
    input.InjectBackKey(true);
    input.BeginFrame();
    ASSERT_EQ(input.pointerEvents().size(), 1u);
    EXPECT_EQ(input.pointerEvents()[0].phase, PointerPhase::Up);
    EXPECT_FALSE(input.pointerHeld(0));
    EXPECT_TRUE(input.pointerHeld(-2));
    EXPECT_TRUE(input.backKeyDown());
    // With nothing new injected, the event list empties, while the back key stays held.
    // backKeyDown is true just for the frame in which the key went down.
    input.BeginFrame();
    EXPECT_TRUE(input.pointerEvents().empty());
    EXPECT_TRUE(input.backKey());
    EXPECT_FALSE(input.backKeyDown());
}

class EventSystemTest : public uitest::UiTest {
protected:
    // Needs a world that has an event system, since the result of current() is dereferenced at
    // once. The root canvas provides one, as the first test below asserts.
    engine::EventSystem& system() { return *engine::EventSystem::current(world()); }
    std::string HitName(Vec2 screen) {
        GameObject* hit = system().Raycast(screen);
        return hit ? hit->name() : "none";
    }
};

TEST_F(EventSystemTest, ARootCanvasBringsOneKeptEventSystem) {
    ASSERT_NE(engine::EventSystem::current(world()), nullptr);
    EXPECT_TRUE(system().gameObject().keptAlive());
    // A second root canvas must find the existing event system and share it, so the count below
    // stays at 1.
    auto* second = world().CreateObject("Canvas2")->AddComponent<engine::Canvas>();
    (void)second;
    EXPECT_EQ(world().FindObjectsOfType<engine::EventSystem>().size(), 1u);
}

// The object under the pointer and the object that gets the events may differ: the raycast finds
// the label, and the search then climbs to the parent, whose Button declares pointer events.
TEST_F(EventSystemTest, EveryComponentOnTheReceivingObjectGetsTheEvents) {
    GameObject* button = ImageObject("Button", nullptr, {0, 0}, {200, 80});
    button->AddComponent<engine::Button>();
    Record(button, "a");
    Record(button, "b");
    // A disabled component stays on the object but is passed over, so no "off:" entry may appear.
    Record(button, "off")->SetEnabled(false);
    GameObject* label = ImageObject("Label", button, {0, 0}, {100, 30});  // the raycast hits it
    Record(label, "label");
    Frames(1);

    EXPECT_EQ(HitName({500, 400}), "Label");
    Tap({500, 400});
    // The label declares nothing, so the button's object receives everything.
    EXPECT_EQ(events, (Events{"a:Enter", "b:Enter", "a:Press", "b:Press", "a:Release", "b:Release", "a:Tap", "b:Tap",
                              "a:Exit", "b:Exit"}));
}

// A recorder does not declare pointer events, and no ancestor does either, so the object that was
// hit receives them itself.
TEST_F(EventSystemTest, ABareRaycastTargetReceivesWhenNothingAboveDeclares) {
    GameObject* pad = ImageObject("Pad", nullptr, {0, 0}, {300, 300});
    Record(pad, "pad");
    Frames(1);
    input().InjectPointerDown({500, 400});
    // Moving 30 pixels starts a drag, and this one move gives both DragBegin and DragMove. The
    // release then ends the drag, so no Tap follows.
    input().InjectPointerMove({530, 400});
    input().InjectPointerUp({530, 400});
    Frames(1);
    EXPECT_EQ(events, (Events{"pad:Enter", "pad:Press", "pad:DragBegin", "pad:DragMove", "pad:Release",
                              "pad:DragEnd", "pad:Exit"}));
}

// The rows build on each other: each change is applied to the scene as the earlier rows left it,
// so they cannot be reordered or run alone.
TEST_F(EventSystemTest, TheTopmostTargetIsFoundBySortingThenSiblingOrder) {
    GameObject* back = ImageObject("Back", nullptr, {0, 0}, {400, 400});
    GameObject* front = ImageObject("Front", nullptr, {0, 0}, {400, 400});
    GameObject* clipped = nullptr;
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string hit;
    };
    const std::vector<Case> cases = {
        {"later sibling on top", [] {}, "Front"},
        {"moved to first sibling", [&] { front->transform().SetAsFirstSibling(); }, "Back"},
        {"back is not a raycast target", [&] { back->GetComponent<engine::Image>()->SetRaycastTarget(false); }, "Front"},
        {"front disabled", [&] { front->GetComponent<engine::Image>()->SetEnabled(false); }, "none"},
        {"back a target again, front inactive",
         [&] {
             // Undoes the two rows before and puts Front last again, so its being inactive is the
             // one reason left for Back to win.
             back->GetComponent<engine::Image>()->SetRaycastTarget(true);
             front->GetComponent<engine::Image>()->SetEnabled(true);
             front->transform().SetAsLastSibling();
             front->SetActive(false);
         },
         "Back"},
        {"front under a group that lets raycasts through",
         [&] {
             front->SetActive(true);
             front->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
         },
         "Back"},
        {"back in an overriding sub-canvas of higher order",
         [&] {
             // Front blocks raycasts again and is still the later sibling, so it takes the
             // sub-canvas's sorting order of 5 to lift Back above it.
             front->GetComponent<engine::CanvasGroup>()->SetBlocksRaycasts(true);
             auto* sub = back->AddComponent<engine::Canvas>();
             sub->SetOverrideSorting(true);
             sub->SetSortingOrder(5);
         },
         "Back"},
        {"sub-canvas on a higher sorting layer, however low its order",
         [&] {
             // Layers are compared before orders: on "Decor", an order of -100 still beats the
             // root canvas.
             auto* sub = back->GetComponent<engine::Canvas>();
             sub->SetSortingLayerName("Decor");
             sub->SetSortingOrder(-100);
         },
         "Back"},
        {"root canvas on the UI layer above the sub-canvas",
         [&] { canvas->SetSortingLayerName("UI"); }, "Front"},
        {"a point clipped away by a mask",
         [&] {
             // Takes back the layer change and switches the sub-canvas off. The masked view is
             // created last and would be on top, except where its mask cuts it away.
             canvas->SetSortingLayerName("Default");
             back->GetComponent<engine::Canvas>()->SetEnabled(false);
             engine::RectTransform* view = Element("View", nullptr, {0, 0}, {100, 100});
             view->gameObject().AddComponent<engine::RectMask>();
             clipped = ImageObject("Clipped", &view->gameObject(), {0, 0}, {400, 400});
         },
         "Front"},  // tested at a point outside the mask; inside it "Clipped" is on top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Screen x 650 lies inside the 400-wide images (300 to 700) but outside the 100-wide mask
        // (450 to 550), so the same point serves all the rows.
        EXPECT_EQ(HitName({500 + 150, 400}), c.hit);
    }
    // Screen x 520 is inside the mask, so the clipped image can be hit here.
    EXPECT_EQ(HitName({500 + 20, 400}), "Clipped");
    ASSERT_NE(clipped, nullptr);
}

// The names are created out of drawing order on purpose: B1 comes last but belongs to the canvas
// with order -1, and S1 sits between A1 and A2 but belongs to the one with order 5.
TEST_F(EventSystemTest, DrawOrderGroupsSubCanvasesByLayerThenOrder) {
    ImageObject("A1", nullptr, {0, 0}, {10, 10});
    engine::RectTransform* sub = Element("S", nullptr, {0, 0}, {10, 10});
    auto* subCanvas = sub->gameObject().AddComponent<engine::Canvas>();
    subCanvas->SetOverrideSorting(true);
    subCanvas->SetSortingOrder(5);
    ImageObject("S1", &sub->gameObject(), {0, 0}, {10, 10});
    ImageObject("A2", nullptr, {0, 0}, {10, 10});
    GameObject* other = world().CreateObject("CanvasB");
    other->AddComponent<engine::RectTransform>();
    other->AddComponent<engine::Canvas>()->SetSortingOrder(-1);
    ImageObject("B1", other, {0, 0}, {10, 10});

    auto names = [this] {
        std::vector<std::string> out;
        for (engine::Graphic* g : engine::Canvas::GraphicsInDrawOrder(world())) out.push_back(g->name());
        return out;
    };
    EXPECT_EQ(names(), (Events{"B1", "A1", "A2", "S1"}));
    subCanvas->SetOverrideSorting(false);  // drawn in its place among its siblings
    EXPECT_EQ(names(), (Events{"B1", "A1", "S1", "A2"}));
    // A disabled sub-canvas takes its graphics out of the list; they do not pass to the canvas
    // above it.
    subCanvas->SetEnabled(false);
    EXPECT_EQ(names(), (Events{"B1", "A1", "A2"}));
}

TEST_F(EventSystemTest, AFullScreenBlockerSwallowsClicks) {
    GameObject* play = ImageObject("Play", nullptr, {0, 0}, {200, 80});
    int clicks = 0;
    play->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    Record(play, "play");
    engine::RectTransform* popup = Element("Popup", nullptr, {0, 0}, {0, 0});
    popup->Stretch();
    GameObject* blocker = ImageObject("BlockClick", &popup->gameObject(), {0, 0}, {0, 0});
    blocker->GetComponent<engine::RectTransform>()->Stretch();
    blocker->GetComponent<engine::Image>()->SetColor({0, 0, 0, 0});  // invisible, still a target
    Frames(1);

    EXPECT_EQ(HitName({500, 400}), "BlockClick");
    // A point near the screen corner shows that both stretched rectangles really fill the screen,
    // although they were created with size zero.
    EXPECT_EQ(HitName({5, 5}), "BlockClick");
    Tap({500, 400});
    EXPECT_EQ(clicks, 0);
    // Play does not even get an Enter. The blocker is no child of Play, so the search upward from
    // the blocker never passes it.
    EXPECT_TRUE(events.empty());

    blocker->SetActive(false);
    // The same tap now clicks, which shows that the blocker alone had held it back.
    Tap({500, 400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, LeavingAndComingBackWhileHeldStillTaps) {
    GameObject* button = ImageObject("Button", nullptr, {0, 0}, {200, 80});
    int clicks = 0;
    button->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    Record(button, "btn");
    Frames(1);

    input().InjectPointerDown({500, 400});
    input().InjectPointerMove({500, 600});  // off the button: no drag receiver, so no drag
    input().InjectPointerMove({510, 400});
    // Release and Tap go by where the pointer is let go: it is over the pressed button again, so
    // the excursion does not matter.
    input().InjectPointerUp({510, 400});
    Frames(1);
    EXPECT_EQ(events, (Events{"btn:Enter", "btn:Press", "btn:Exit", "btn:Enter", "btn:Release", "btn:Tap", "btn:Exit"}));
    EXPECT_EQ(clicks, 1);

    // Let go somewhere else: released, but no tap.
    events.clear();
    input().InjectPointerDown({500, 400});
    // There is no move in between, so the release itself brings the new position. Hover is updated
    // first, which is why Exit comes before Release.
    input().InjectPointerUp({900, 100});
    Frames(1);
    EXPECT_EQ(events, (Events{"btn:Enter", "btn:Press", "btn:Exit", "btn:Release"}));
    EXPECT_EQ(clicks, 1);
}

class ScrollViewEventsTest : public EventSystemTest {
protected:
    void SetUp() override {
        EventSystemTest::SetUp();
        // A 300 x 300 vertical scroll view in the middle of the screen; its
        // content is 900 high, hung from the top; an item button near the top.
        GameObject* view = ImageObject("Scroll", nullptr, {0, 0}, {300, 300});
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->SetHorizontal(false);
        Record(view, "scroll");
        content = Element("Content", view, {0, 0}, {0, 900});
        // Stretching the anchors across the view's top edge makes the width of 0 mean "as wide as
        // the view". With the pivot at the top, the 900 units hang downward.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        scroll->SetContent(content);
        item = ImageObject("Item", &content->gameObject(), {0, -50}, {200, 80});
        // Anchored to the content's top, the item is centred 50 below the view's upper edge at
        // screen y 550. It thus covers y 460 to 540, and the drags below are measured against
        // that.
        item->GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
        item->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
        Record(item, "item");
        Frames(1);
    }
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    GameObject* item = nullptr;
    int clicks = 0;
};

// The item's button takes the press but declares no drags, so the drag goes to the scroll view
// above it. The press is then ended with a Release and no Tap.
TEST_F(ScrollViewEventsTest, ADragPassesFromTheItemToTheScrollViewAndSuppressesTheTap) {
    ASSERT_EQ(HitName({500, 500}), "Item");
    input().InjectPointerDown({500, 500});
    input().InjectPointerMove({500, 505});  // under the threshold
    Frames(1);
    EXPECT_EQ(events, (Events{"item:Enter", "item:Press"}));
    input().InjectPointerMove({500, 530});
    // 560 is above the item's upper edge at 540, hence the Exit in the middle of the drag.
    input().InjectPointerMove({500, 560});
    input().InjectPointerUp({500, 560});
    Frames(1);
    // At 560 the pointer leaves the item (hover is updated before the drag
    // moves the content); the item let go when the drag began.
    EXPECT_EQ(events, (Events{"item:Enter", "item:Press", "item:Release", "scroll:DragBegin", "scroll:DragMove",
                              "item:Exit", "scroll:DragMove", "scroll:DragEnd"}));
    EXPECT_EQ(clicks, 0);
    // The content followed the pointer from where the drag began (530 -> 560).
    EXPECT_NEAR(content->anchoredPosition().y, 30, 1e-3f);

    events.clear();
    // The content moved up by 30, so the item is now centred near y 530. A fresh press there taps
    // as usual; the drag leaves nothing behind.
    Tap({500, 530});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events, (Events{"item:Enter", "item:Press", "item:Release", "item:Tap", "item:Exit"}));
}

TEST_F(ScrollViewEventsTest, ADisabledScrollViewLetsTheDragGo) {
    scroll->SetEnabled(false);  // nothing else on its object declares drags
    input().InjectPointerDown({500, 500});
    // The move passes the drag threshold but ends at 530, still below the item's edge at 540, so
    // the release lands on the pressed item.
    input().InjectPointerMove({500, 530});
    input().InjectPointerUp({500, 530});
    Frames(1);
    EXPECT_EQ(content->anchoredPosition().y, 0);
    EXPECT_EQ(clicks, 1);  // no drag receiver: the release on the item is a tap
}

// Destroys its own object when pressed.
class SelfDestruct : public engine::Component, public engine::ReceivesPointer<engine::Pointer::All> {
public:
    int calls = 0;
    void OnPointerPress(const engine::PointerEvent&) override {
        ++calls;
        // Destroys the object while the event system is still handing this very press to the
        // object's components.
        gameObject().world().Destroy(&gameObject());
    }
    void OnPointerRelease(const engine::PointerEvent&) override { ++calls; }
    void OnPointerTap(const engine::PointerEvent&) override { ++calls; }
    void OnPointerExit(const engine::PointerEvent&) override { ++calls; }
};

TEST_F(EventSystemTest, NothingReachesAnObjectDestroyedByItsOwnPress) {
    GameObject* go = ImageObject("Bomb", nullptr, {0, 0}, {100, 100});
    auto* bomb = go->AddComponent<SelfDestruct>();
    // A Ref turns false once its target is gone, so it can be tested afterwards, unlike the plain
    // pointer.
    engine::Ref<SelfDestruct> ref = bomb;
    // Added after the bomb, so its turn for the press comes when the object has already been
    // destroyed.
    Record(go, "second");
    Frames(1);
    input().InjectPointerDown({500, 400});
    // Down and up fall in the same frame, so the release is handled straight after the
    // destruction, with no frame in between to tidy up.
    input().InjectPointerUp({500, 400});
    Frames(1);
    EXPECT_FALSE(ref);
    // The enter came before the press; after it the object's other component got nothing.
    EXPECT_EQ(events, (Events{"second:Enter"}));
    // The hover target has to be forgotten along with the object, or the pointer would still count
    // as being over something.
    EXPECT_FALSE(system().IsPointerOverGameObject());
}

}  // namespace
