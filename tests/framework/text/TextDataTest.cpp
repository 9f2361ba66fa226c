// Labels bound to the progress: each kind's text, the map-title table and
// its end, and listening only while shown.
#include "framework/text/TextData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "support/EngineFixture.h"

namespace {

class TextDataTest : public testsupport::EngineTest {
protected:
    // The dispatcher is used through static calls, not through the engine of one test, so
    // listeners are cleared before and after each test. Leftovers would distort the ListenerCount
    // checks.
    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAllListener();
        data = eng().world().CreateObject("GameData")->AddComponent<GameData>();
    }
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        EngineTest::TearDown();
    }
    // A shown label of that kind whose text starts as `initial`.
    TextData* MakeLabel(TextType type, const std::string& initial = "initial") {
        engine::GameObject* go = eng().world().CreateObject("Label");
        // The object stays inactive while it is put together, so textType and the initial text are
        // in place before TextData is first shown. Activating it then triggers the first write.
        go->SetActive(false);
        go->AddComponent<engine::Text>()->SetText(initial);
        auto* bound = go->AddComponent<TextData>();
        bound->textType = type;
        go->SetActive(true);
        return bound;
    }
    static std::string TextOf(TextData* bound) { return bound->GetComponent<engine::Text>()->text(); }

    GameData* data = nullptr;
};

TEST_F(TextDataTest, EachKindWritesItsValue) {
    data->SetCoin(1999);
    data->SetDiamond(1250000);
    // The stored level counts from 0, so 7 is shown as level 8 and the next one as 9, while
    // LevelWin prints the stored 7 unchanged. For the map title, 7 / 5 = 1 picks the second city
    // and 7 % 5 + 1 = 3 the day.
    data->SetCurrentLevel(7);
    struct Case {
        TextType type;
        const char* text;
    };
    const std::vector<Case> cases = {
        {TextType::Coin, "1.9K"},
        {TextType::Diamond, "1.2M"},
        {TextType::Level, "Level: 8"},
        {TextType::NextLevel, "Level: 9"},
        {TextType::LevelNonTitle, "8"},
        {TextType::NextLevelNonTitle, "9"},
        {TextType::LevelWin, "Level: 7"},
        {TextType::LevelLose, "initial"},  // nothing is written
        {TextType::MapTitle, "Boston: Day 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(TextOf(MakeLabel(c.type)), c.text);
    }
}

TEST_F(TextDataTest, MapTitleCoversSixCitiesOfFiveDaysAndKeepsTheTextPastThem) {
    struct Case {
        int level;
        const char* text;
    };
    // The rows sit on the borders of the table: 4 and 5 are the last day of one city and the first
    // of the next, 29 is the last entry (29 / 5 = 5, 29 % 5 + 1 = 5), and 30 is the first level
    // past it.
    const std::vector<Case> cases = {
        {0, "Toronto: Day 1"},   {4, "Toronto: Day 5"},  {5, "Boston: Day 1"},   {12, "Milano: Day 3"},
        {19, "Brasilia: Day 5"}, {20, "Yokohama: Day 1"}, {29, "Medellin: Day 5"}, {30, "initial"},
        {99, "initial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        data->SetCurrentLevel(c.level);
        // A new label for each row, so an "initial" past the table means that nothing was written,
        // not that an earlier title was overwritten.
        EXPECT_EQ(TextOf(MakeLabel(TextType::MapTitle)), c.text);
    }
}

TEST_F(TextDataTest, RefreshesOnBothEventsWhileShownAndCatchesUpWhenShownAgain) {
    data->SetCoin(100);
    TextData* coins = MakeLabel(TextType::Coin);
    EXPECT_EQ(TextOf(coins), "100");

    data->SetCoin(2500);
    EXPECT_EQ(TextOf(coins), "100");  // GameData posts nothing itself
    EventDispatcher::PostEvent(EventID::UpdateCoin, nullptr);
    EXPECT_EQ(TextOf(coins), "2.5K");
    data->SetCoin(3000);
    EventDispatcher::PostEvent(EventID::UpdateData, nullptr);
    EXPECT_EQ(TextOf(coins), "3.0K");

    // Hiding must remove both listeners. The later event then leaves the old text standing, and
    // the new amount appears on showing the label again, without another event.
    coins->gameObject().SetActive(false);
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpdateCoin), 0);
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpdateData), 0);
    data->SetCoin(4000000);
    EventDispatcher::PostEvent(EventID::UpdateCoin, nullptr);
    EXPECT_EQ(TextOf(coins), "3.0K");

    coins->gameObject().SetActive(true);
    EXPECT_EQ(TextOf(coins), "4.0M");
    // Exactly one listener after hiding and showing: a registration that was not undone would make
    // it two.
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::UpdateCoin), 1);
}

TEST_F(TextDataTest, WritesToTheLabelItWasGivenAndKeepsListeningPastTheTable) {
    engine::GameObject* go = eng().world().CreateObject("Bound");
    go->SetActive(false);
    auto* own = go->AddComponent<engine::Text>();
    own->SetText("own");
    auto* other = eng().world().CreateObject("Other")->AddComponent<engine::Text>();
    auto* bound = go->AddComponent<TextData>();
    bound->textType = TextType::MapTitle;
    // The target is set before activation, so the label on the same object is not used as the
    // default. Its text must stay "own" to the end.
    bound->txtOut = other;
    data->SetCurrentLevel(30);
    go->SetActive(true);
    EXPECT_EQ(other->text(), "");
    // Going back from level 30 to 6 and posting an event proves that a level past the table did
    // not stop the listening: 6 / 5 = 1 and 6 % 5 + 1 = 2 give the second city's second day.
    data->SetCurrentLevel(6);
    EventDispatcher::PostEvent(EventID::UpdateData, nullptr);
    EXPECT_EQ(other->text(), "Boston: Day 2");
    EXPECT_EQ(own->text(), "own");
}

}  // namespace
