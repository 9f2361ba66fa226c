// The level select pushed as the home view pushes it, over a small play
// scene: the cells' frames and locks against the level reached, a press that
// saves the level and loads the play scene once, locked cells, swipes that
// start on a cell, the pages and listeners of a second showing, the
// renumbering tool; and the empty decoration popup's close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/flow/SceneLoadManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/FrameworkTemplates.h"
#include "framework/ui/GlobalUIInfo.h"
#include "framework/ui/ScrollSnapRect2.h"
#include "meta/DecorPopup.h"
#include "meta/DecorPopupTemplate.h"
#include "meta/ItemSelectLevelController.h"
#include "meta/SelectLevelPopup.h"
#include "meta/SelectLevelPopupTemplate.h"
#include "support/EngineFixture.h"

namespace {

namespace T = SelectLevelPopupTemplate;

// Each build of the play scene, with the level index its progress read
// from the save file.
std::vector<int> playSceneBuilds;

// Adds one entry per build of the play scene, so the length of the list counts the loads and its
// values tell which level each load would start. The scene builder adds this component after
// GameData, so the progress can be read here; -100 marks a build without one and cannot be
// mistaken for an index used by the tests.
class PlaySceneProbe : public engine::Component {
public:
    void OnCreate() override { playSceneBuilds.push_back(GameData::I() ? GameData::I()->CurrentLevel() : -100); }
};

class SelectLevelPopupTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        playSceneBuilds.clear();
        eng().device().SetScreenSize(1080, 1920);
        RegisterFrameworkTemplates(eng());
        RegisterSelectLevelPopupTemplate(eng());
        RegisterDecorPopupTemplate(eng());
        engine::GameObject* loader = eng().world().CreateObject("Loader");
        // The loader stands outside the play scene and must outlive it: a cell's press loads that
        // scene again, and the test then asks the same loader whether it is still busy.
        loader->KeepAlive();
        loader->AddComponent<SceneLoadManager>();
        eng().scenes().Register("GamePlay", [](engine::World& w) {
            auto* canvas = engine::RectTransform::Create(w, "Canvas");
            canvas->gameObject().AddComponent<engine::Canvas>();
            canvas->gameObject().AddComponent<CanvasManager>();
            // Made anew by each load, so a level chosen before the load reaches this new instance
            // through the save file and not through memory.
            w.CreateObject("GameData")->AddComponent<GameData>();
            w.CreateObject("Probe")->AddComponent<PlaySceneProbe>();
        });
        eng().scenes().LoadScene("GamePlay");
        Frames(2);
        // The load above has already left one entry. Dropping it leaves the list to the loads a
        // test causes itself.
        playSceneBuilds.clear();
    }

    // Looked up again on each call, because a scene load builds another GameData and a kept
    // reference would point to the old one.
    GameData& Data() { return *GameData::I(); }
    // Counts 60 frames to the second and cuts the product to a whole number: Run(1) is 60 frames,
    // Run(3) is 180.
    void Run(double seconds) { Frames(static_cast<int>(seconds * 60)); }

    // A failed push or a popup of another type is recorded as a failure and comes back as null, so
    // callers assert the result before they use it. The two frames let the engine run before
    // positions are read or taps are sent.
    SelectLevelPopup* Open() {
        auto* popup = dynamic_cast<SelectLevelPopup*>(CanvasManager::Push(GlobalUIInfo::SelectLevelPopup));
        EXPECT_NE(popup, nullptr);
        Frames(2);
        return popup;
    }
    // The true asks for cells on inactive objects too. The listener test relies on it to find the
    // cell of the parked page, which is switched off.
    static std::vector<ItemSelectLevelController*> Cells(SelectLevelPopup* popup) {
        return popup->gameObject().GetComponentsInChildren<ItemSelectLevelController>(true);
    }
    // Looks for the number a cell carries, not its place among its siblings, and returns the first
    // match. A missing level fails the test and gives null.
    static ItemSelectLevelController* Cell(SelectLevelPopup* popup, int level) {
        for (ItemSelectLevelController* cell : Cells(popup))
            if (cell->level == level) return cell;
        ADD_FAILURE() << "no cell of level " << level;
        return nullptr;
    }
    static ScrollSnapRect2* Scroll(SelectLevelPopup* popup) { return popup->scrollView->GetComponent<ScrollSnapRect2>(); }
    // A tap on the centre of an object, as a player would, and a short wait.
    void Tap(const engine::GameObject& go) {
        // The tap goes in at a screen point, so it reaches the cell only if its page is in view.
        // Tests turn to the page first.
        eng().input().InjectTap(go.GetComponent<engine::RectTransform>()->ScreenCenter());
        Frames(2);
    }
    // Turns the pages with the next button until `page` shows, and lets them settle.
    void TurnTo(SelectLevelPopup* popup, int page) {
        // The loop below turns forwards and does nothing if the page is already reached or passed,
        // so callers start from an earlier page. A failed assertion in this helper leaves the
        // helper, while the calling test goes on.
        engine::GameObject* next = Scroll(popup)->nextButton.get();
        ASSERT_NE(next, nullptr);
        while (Scroll(popup)->currentPage() < page) Tap(*next);
        // A second of frames lets the snap come to rest. Cell positions read while the pages still
        // glide would be out of date by the time of the tap.
        Run(1);
        ASSERT_FALSE(Scroll(popup)->settling());
    }
};

TEST_F(SelectLevelPopupTest, FramesAndLocksFollowTheHighestLevelReached) {
    // LevelUnlocked is an index from 0 while the cells count from 1. A saved 37 therefore means
    // level 38: cells 1 to 37 are blue, 38 is green and open, 39 to 100 are gray and locked.
    struct Case {
        int levelUnlocked;
        int blue;        // finished levels: 1 .. blue
        int green;       // the highest level reached (0: none)
    };
    const std::vector<Case> cases = {
        {-1, 0, 0},    // a new save: every cell locked
        {0, 0, 1},     // the first level started, none finished
        {37, 37, 38},  // 38 reached, on the second page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("LevelUnlocked " + std::to_string(c.levelUnlocked));
        // Set before the popup is shown, as the showing is what paints the cells. From the second
        // case on, this also checks that the frames left by the case before are repainted.
        Data().SetLevelUnlocked(c.levelUnlocked);
        SelectLevelPopup* popup = Open();  // the same instance again after the first case
        ASSERT_NE(popup, nullptr);
        const std::vector<ItemSelectLevelController*> cells = Cells(popup);
        ASSERT_EQ(cells.size(), 100u);
        for (ItemSelectLevelController* cell : cells) {
            SCOPED_TRACE("level " + std::to_string(cell->level));
            const bool locked = cell->level > (c.green ? c.green : 0);
            // Blue is tested before green, and the gray frame takes the rest. For a new save both
            // limits are 0, below the first cell, so no level matches either of them.
            const std::string_view frame = cell->level <= c.blue ? T::kFrameBlue
                                           : cell->level == c.green ? T::kFrameGreen
                                                                    : T::kFrameGray;
            EXPECT_EQ(cell->frameAvatarImage->sprite(), frame);
            EXPECT_EQ(cell->iconLock->activeSelf(), locked);
            EXPECT_EQ(cell->levelText->text(), std::to_string(cell->level));
        }
        popup->CloseClick();
        EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::SelectLevelPopup));
    }
}

TEST_F(SelectLevelPopupTest, TheCellsNumberOneToAHundredTwentyAPage) {
    SelectLevelPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const engine::Transform& pages = popup->content->transform();
    ASSERT_EQ(pages.childCount(), 5);
    for (int page = 0; page < 5; ++page) {
        std::vector<int> levels;
        // The levels are compared as a list in child order, so a page with the right numbers in
        // the wrong places fails too. Page index 2, for example, must read 41, 42 and on to 60.
        for (auto* cell : pages.GetChild(page)->gameObject().GetComponentsInChildren<ItemSelectLevelController>(true))
            levels.push_back(cell->level);
        std::vector<int> expected;
        for (int i = 1; i <= 20; ++i) expected.push_back(page * 20 + i);
        EXPECT_EQ(levels, expected) << "page " << page + 1;
    }
    // Four columns of five rows, read left to right and top down, all inside the view.
    const auto* view = popup->scrollView->GetComponent<engine::RectTransform>();
    // Cells 1 and 4 are the ends of the first row, 5 opens the second and 20 is the last of the
    // page. Equal heights for 1 and 4 with equal x for 1 and 5 pin the rows at four cells.
    const engine::Vec2 first = Cell(popup, 1)->GetComponent<engine::RectTransform>()->ScreenCenter();
    const engine::Vec2 fourth = Cell(popup, 4)->GetComponent<engine::RectTransform>()->ScreenCenter();
    const engine::Vec2 fifth = Cell(popup, 5)->GetComponent<engine::RectTransform>()->ScreenCenter();
    const engine::Vec2 last = Cell(popup, 20)->GetComponent<engine::RectTransform>()->ScreenCenter();
    EXPECT_FLOAT_EQ(first.y, fourth.y);
    EXPECT_GT(fourth.x, first.x);
    EXPECT_FLOAT_EQ(fifth.x, first.x);
    EXPECT_GT(first.y, fifth.y) << "rows run downwards (y up)";
    for (engine::Vec2 p : {first, last}) EXPECT_TRUE(view->ContainsScreenPoint(p, nullptr));
}

TEST_F(SelectLevelPopupTest, AnUnlockedCellSavesItsLevelAndLoadsThePlaySceneOnce) {
    Data().SetLevelUnlocked(37);
    // A level other than the one to be pressed, so that 37 afterwards can come from nothing but
    // the press on cell 38.
    Data().SetCurrentLevel(2);
    SelectLevelPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    TurnTo(popup, 1);  // levels 21 to 40
    ItemSelectLevelController* chosen = Cell(popup, 38);
    ItemSelectLevelController* other = Cell(popup, 22);
    ASSERT_TRUE(chosen && other);

    Tap(chosen->gameObject());
    EXPECT_EQ(Data().CurrentLevel(), 37);
    EXPECT_FALSE(chosen->playBtn->interactable());
    // Further presses while the scene changes: the same cell, another one.
    Tap(chosen->gameObject());
    // Invoked directly, so the handler of cell 22 runs whatever the pointer would hit. If it were
    // accepted, the saved level would turn from 37 to 21.
    other->playBtn->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(Data().CurrentLevel(), 37);

    Run(3);
    EXPECT_EQ(playSceneBuilds, (std::vector<int>{37})) << "one load, of the saved level";
    EXPECT_FALSE(SceneLoadManager::Instance()->isLoading);
}

TEST_F(SelectLevelPopupTest, ALockedCellIgnoresPresses) {
    struct Case {
        int levelUnlocked;
        int level;
    };
    // The cases take the first cell of a new save, the cell right after the highest one reached (2
    // after index 0, 39 after index 37) and the far end of the list.
    for (const Case& c : {Case{-1, 1}, Case{0, 2}, Case{37, 39}, Case{37, 100}}) {
        SCOPED_TRACE("LevelUnlocked " + std::to_string(c.levelUnlocked) + ", level " + std::to_string(c.level));
        Data().SetLevelUnlocked(c.levelUnlocked);
        Data().SetCurrentLevel(0);
        SelectLevelPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        // Twenty cells a page, counted from 1: level 39 gives 38 / 20 = page 1, and level 100
        // gives 99 / 20 = page 4.
        TurnTo(popup, (c.level - 1) / 20);
        ItemSelectLevelController* cell = Cell(popup, c.level);
        ASSERT_NE(cell, nullptr);
        Tap(cell->gameObject());
        cell->LoadPlayMixLevel();  // a bound call the same
        // Long enough for a load to have gone through if one had been started by mistake.
        Run(2);
        EXPECT_EQ(Data().CurrentLevel(), 0);
        EXPECT_TRUE(cell->playBtn->interactable());
        EXPECT_TRUE(playSceneBuilds.empty());
        EXPECT_TRUE(CanvasManager::IsPopupShow(GlobalUIInfo::SelectLevelPopup));
        // The next case must open the popup afresh on the first page, since TurnTo does not turn
        // back.
        popup->CloseClick();
    }
}

TEST_F(SelectLevelPopupTest, ASwipeThatStartsOnACellTurnsThePageAndStartsNoLevel) {
    // With all hundred levels open, a swipe wrongly taken as a press would start a level instead
    // of being stopped by a lock.
    Data().SetLevelUnlocked(99);
    Data().SetCurrentLevel(0);
    SelectLevelPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    struct Case {
        const char* what;
        int cell;      // where the finger goes down
        float step;    // screen units per frame, ten frames
        int page;      // the page it settles on
    };
    // The rows build on one another: from page 0 to 1, on to 2, then back to 1. Each starting cell
    // lies on the page the row before settled on, such as cell 50 on the third page (41 to 60).
    // Ten steps of 40 make a swipe of 400 units.
    const std::vector<Case> cases = {
        {"a quick swipe left on a cell of the first page", 6, -40, 1},
        {"another one on a cell of the second page", 27, -40, 2},
        {"a quick swipe right", 50, 40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemSelectLevelController* cell = Cell(popup, c.cell);
        ASSERT_NE(cell, nullptr);
        engine::Vec2 at = cell->GetComponent<engine::RectTransform>()->ScreenCenter();
        eng().input().InjectPointerDown(at);
        Frames(1);
        for (int f = 0; f < 10; ++f) {
            at.x += c.step;
            eng().input().InjectPointerMove(at);
            // Released in the same frame as the last move, so the finger is still travelling when
            // it lifts and the gesture counts as quick.
            if (f == 9) eng().input().InjectPointerUp(at);
            Frames(1);
        }
        Run(1);
        EXPECT_EQ(Scroll(popup)->currentPage(), c.page);
        EXPECT_TRUE(cell->playBtn->interactable());
    }
    EXPECT_EQ(Data().CurrentLevel(), 0);
    EXPECT_TRUE(playSceneBuilds.empty());
}

TEST_F(SelectLevelPopupTest, ShowingAgainKeepsFivePagesAndOneListenerPerCell) {
    // A popup whose template holds a sixth page (with a cell) and a sixth dot.
    auto* popup = dynamic_cast<SelectLevelPopup*>(CanvasManager::GetMenu(GlobalUIInfo::SelectLevelPopup, true));
    // Fetched before the first push, so the surplus page and dot are already in place when the
    // popup is first shown.
    ASSERT_NE(popup, nullptr);
    engine::World& w = eng().world();
    auto* surplus = engine::RectTransform::Create(w, "Page_6", &popup->content->transform());
    surplus->SetSizeDelta({920, 1150});
    engine::Button* surplusButton = FrameworkTemplates::MakeButton(w, surplus->transform(), "Level_101", {0, 0},
                                                                   {196, 196}, "101");
    auto* surplusCell = surplusButton->gameObject().AddComponent<ItemSelectLevelController>();
    surplusCell->level = 101;
    surplusCell->playBtn = surplusButton;
    auto* sixthDot = engine::RectTransform::Create(w, "Dot_6", &popup->transform());
    popup->pageDots.push_back(&sixthDot->gameObject());

    Data().SetLevelUnlocked(99);
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing));
        // Shrunk by an earlier animation: back to full size.
        popup->content->transform().GetChild(2)->SetLocalScale({0.5f, 0.5f, 1});
        ASSERT_EQ(Open(), popup);
        EXPECT_EQ(popup->content->transform().childCount(), 5);
        // Still one child after the second and third showing: the surplus page is parked once and
        // is neither brought back nor copied.
        ASSERT_EQ(popup->fakeContent->transform().childCount(), 1);
        EXPECT_EQ(popup->fakeContent->transform().GetChild(0), &surplus->transform());
        EXPECT_FALSE(surplus->gameObject().activeSelf());
        EXPECT_EQ(popup->content->transform().GetChild(2)->localScale().x, 1);
        EXPECT_EQ(Scroll(popup)->pageCount(), 5);
        EXPECT_EQ(Scroll(popup)->currentPage(), 0);
        EXPECT_EQ(popup->pageCount, 5);
        EXPECT_EQ(popup->levelCount, 100);
        for (size_t i = 0; i < popup->pageDots.size(); ++i) EXPECT_EQ(popup->pageDots[i]->activeSelf(), i < 5) << i;
        // The click sound's listener and the cell's; none on the parked page.
        for (ItemSelectLevelController* cell : Cells(popup))
            EXPECT_EQ(cell->playBtn->onClick.listenerCount(), cell == surplusCell ? 0 : 2) << cell->level;
        // Leaves the popup on the fourth page, so the next showing has to return to the first by
        // itself.
        TurnTo(popup, 3);
        popup->CloseClick();
        // Closing takes off the cell's own listener and leaves the one of the click sound. If it
        // stayed, the next showing would count 3 instead of 2 and a single press would run the
        // handler twice.
        for (ItemSelectLevelController* cell : Cells(popup))
            EXPECT_EQ(cell->playBtn->onClick.listenerCount(), cell == surplusCell ? 0 : 1) << cell->level;
    }
    // One press after all that: one save, one load.
    ASSERT_EQ(Open(), popup);
    Tap(Cell(popup, 3)->gameObject());
    Run(3);
    EXPECT_EQ(playSceneBuilds, (std::vector<int>{2}));
}

TEST_F(SelectLevelPopupTest, TheCloseButtonPopsAtOnce) {
    SelectLevelPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Tap(popup->closeButton->gameObject());
    EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::SelectLevelPopup));
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // The closed popup is kept in the cache, inactive, for the next push.
    EXPECT_EQ(CanvasManager::GetCacheCount(GlobalUIInfo::SelectLevelPopup), 1);
}

TEST_F(SelectLevelPopupTest, SortLevelIndexRenumbersTheCellsOfAPage) {
    SelectLevelPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    engine::Transform* page = popup->content->transform().GetChild(2);
    // The pointers are collected before any cell moves, so cells[5] still means the same object
    // once it is the last sibling.
    std::vector<ItemSelectLevelController*> cells;
    for (engine::Transform* child : page->children())
        cells.push_back(child->gameObject().GetComponent<ItemSelectLevelController>());
    ASSERT_EQ(cells.size(), 20u);
    // Cells moved about and numbered anyhow; the first one (41) says where to start.
    for (size_t i = 1; i < cells.size(); ++i) cells[i]->level = 7;
    cells[5]->transform().SetAsLastSibling();
    cells[12]->SortLevelIndex();  // from any cell of the page
    int expected = 41;
    for (engine::Transform* child : page->children())
        EXPECT_EQ(child->gameObject().GetComponent<ItemSelectLevelController>()->level, expected++);
    // Moved to the end of twenty cells, it gets the last number: 41 + 19.
    EXPECT_EQ(cells[5]->level, 60);
    // The other pages are left alone.
    EXPECT_EQ(Cell(popup, 40)->transform().parent(), popup->content->transform().GetChild(1));
    // Levels 40 and 61 border the renumbered range on both sides, so a count that ran over into a
    // neighbouring page would show up here.
    EXPECT_EQ(Cell(popup, 61)->transform().parent(), popup->content->transform().GetChild(3));
}

TEST_F(SelectLevelPopupTest, TheDecorPopupClosesFromItsButton) {
    // The second round meets the cached instance and shows that its close button still works. The
    // cache count stays at 1, so no second popup was built.
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing));
        auto* popup = dynamic_cast<DecorPopup*>(CanvasManager::Push(GlobalUIInfo::DecorPopup));
        ASSERT_NE(popup, nullptr);
        Frames(2);
        EXPECT_EQ(popup->UILayer(), eUILayer::Popup);
        EXPECT_TRUE(CanvasManager::IsPopupShow(GlobalUIInfo::DecorPopup));
        // Panel and CloseButton are looked up by the names the template gives them; renaming
        // either there breaks this test.
        engine::Transform* panel = popup->transform().Find("Panel");
        ASSERT_NE(panel, nullptr);
        engine::Transform* close = panel->Find("CloseButton");
        ASSERT_NE(close, nullptr);
        Tap(close->gameObject());
        EXPECT_FALSE(CanvasManager::IsPopupShow(GlobalUIInfo::DecorPopup));
        EXPECT_EQ(CanvasManager::GetCacheCount(GlobalUIInfo::DecorPopup), 1);
    }
}

}  // namespace
