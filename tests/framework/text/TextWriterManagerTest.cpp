// Typewriters: characters per step on scaled time, several per long frame,
// time scale 0, empty texts, completion once, and removal by label and kind.
#include "framework/text/TextWriterManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

class TextWriterManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        manager = eng().world().CreateObject("Writers")->AddComponent<TextWriterManager>();
    }
    engine::Text* MakeLabel(const std::string& name = "Label") {
        return eng().world().CreateObject(name)->AddComponent<engine::Text>();
    }

    TextWriterManager* manager = nullptr;
    // Shared by all callbacks made with Count(), so a test that runs several cases has to reset it
    // between them.
    int completions = 0;
    // The callback captures the fixture, which outlives the writers used in the test body. Tests
    // pass it where a completion has to be counted.
    std::function<void()> Count() {
        return [this] { ++completions; };
    }
};

TEST_F(TextWriterManagerTest, RevealsOneCharacterPerCharacterTime) {
    engine::Text* label = MakeLabel();
    // The two flags after the character time are separate: the first keeps the hidden rest in the
    // text, the second removes the label's present writers before adding this one.
    auto writer = TextWriterManager::AddWriterStatic(label, "Hello", 0.25f, false, true, Count());
    EXPECT_TRUE(writer->IsActive());
    // Frames of 0.125 s: the first character at the first step, then one per 0.25 s.
    const std::vector<std::string> expected = {"H", "He", "He", "Hel", "Hel", "Hell", "Hell", "Hello"};
    // Characters fall due at 0, 0.25, 0.5, 0.75 and 1 s of elapsed time, and a due time that is
    // just reached counts. The frame ending at 0.125 s shows "H", the one at 0.25 s shows "He",
    // and the eighth, at 1 s, completes the text. These fractions are exact in binary, so no
    // rounding error builds up.
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(completions, 0);
        Frames(1, 0.125f);
        EXPECT_EQ(label->text(), expected[i]);
    }
    EXPECT_EQ(completions, 1);
    // The returned handle can still be asked after the manager has dropped the writer from its
    // list.
    EXPECT_FALSE(writer->IsActive());
    EXPECT_TRUE(manager->textWriterSingleList.empty());
    Frames(3, 0.125f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TextWriterManagerTest, StepTable) {
    struct Case {
        const char* what;
        std::string text;
        float timePerCharacter;
        bool invisible;
        float dt;
        int frames;
        std::string shown;
        bool complete;
    };
    // For the long frame, 0.25 / 0.0625 makes four characters due after the first one, five in
    // total: "Typew". In "héllo" the second character takes two bytes in UTF-8, so cutting by
    // bytes would split it and put the colour tag in the wrong place.
    const std::vector<Case> cases = {
        {"a long frame shows several", "Typewriter", 0.0625f, false, 0.25f, 1, "Typew", false},
        {"no character time: all at once", "Hello", 0.0f, false, 0.125f, 1, "Hello", true},
        {"a negative time counts as none", "Hi", -1.0f, false, 0.125f, 1, "Hi", true},
        {"hidden rest keeps its place", "Hello", 0.25f, true, 0.125f, 1, "H<color=#00000000>ello</color>", false},
        {"no empty colour tag at the end", "Hi", 0.25f, true, 0.125f, 3, "Hi", true},
        {"an empty text completes at once", "", 0.25f, false, 0.125f, 1, "", true},
        {"an empty hidden text", "", 0.25f, true, 0.125f, 1, "", true},
        {"characters, not bytes", "héllo", 0.25f, true, 0.125f, 2, "hé<color=#00000000>llo</color>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Text* label = MakeLabel();
        // Some text is there beforehand, so the rows with an empty text prove that completing
        // really clears the label.
        label->SetText("before");
        completions = 0;
        auto writer = manager->AddWriter(label, c.text, c.timePerCharacter, c.invisible, Count());
        Frames(c.frames, c.dt);
        EXPECT_EQ(label->text(), c.shown);
        EXPECT_EQ(completions, c.complete ? 1 : 0);
        EXPECT_EQ(writer->IsActive(), !c.complete);
        // Unfinished writers would keep running during the next rows and add their completions to
        // the shared counter.
        manager->RemoveWriter(label);
    }
}

TEST_F(TextWriterManagerTest, HiddenRestIsLaidOutButNotShown) {
    engine::Text* label = MakeLabel();
    manager->AddWriter(label, "Hello", 0.25f, true);
    Frames(1, 0.125f);
    EXPECT_EQ(label->visibleText(), "Hello");
    // The tag's colour ends in alpha 00, so the characters take up space but are transparent.
    // Index 0 lies before the tag and keeps full alpha.
    EXPECT_EQ(label->CharacterColor(0).a, 1.0f);
    EXPECT_EQ(label->CharacterColor(1).a, 0.0f);
}

TEST_F(TextWriterManagerTest, StandsStillAtTimeScaleZeroAfterTheFirstCharacter) {
    engine::Text* label = MakeLabel();
    eng().clock().SetTimeScale(0);
    manager->AddWriter(label, "Hello", 0.25f, false, Count());
    // The first character is due at zero elapsed time and so appears even though scaled time
    // stands still. Once the scale is 1 again, two frames make up the 0.25 s needed for the second
    // one.
    Frames(10, 0.125f);
    EXPECT_EQ(label->text(), "H");
    eng().clock().SetTimeScale(1);
    Frames(2, 0.125f);
    EXPECT_EQ(label->text(), "He");
    EXPECT_EQ(completions, 0);
}

TEST_F(TextWriterManagerTest, WriteAllAndDestroyCompletesOnceAndRemovesTheLabelsWritersOfItsKind) {
    engine::Text* a = MakeLabel("A");
    engine::Text* b = MakeLabel("B");
    int otherCompletions = 0;
    auto first = manager->AddWriter(a, "First", 0.25f, false, Count());
    manager->AddWriter(a, "Second", 0.25f, false, [&] { ++otherCompletions; });
    manager->AddWriter(b, "Bee", 0.25f, false, [&] { ++otherCompletions; });
    // Same label but another kind of writer, kept in a list of its own. It shows that removal goes
    // by both label and kind.
    manager->AddWriter<TextMeshWriterSingle>(a, "Rich", 0.25f, false);
    Frames(1, 0.125f);

    // Finishes this writer's text at once and runs its callback. "Second" goes too because it has
    // the same label and kind, but its callback is not run, which the final count of
    // otherCompletions confirms.
    first->WriteAllAndDestroy();
    EXPECT_EQ(a->text(), "First");
    EXPECT_EQ(first->characterIndex, 5);
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(manager->textWriterSingleList.size(), 1u);
    EXPECT_EQ(manager->textWriterSingleList[0]->GetUIText(), b);
    EXPECT_EQ(manager->textMeshWriterSingleList.size(), 1u);  // the other kind stays

    // The handle is still valid after the removal, and a second call must not complete again. The
    // 5 s that follow are more than enough for "Bee" and "Rich" to reach their ends.
    first->WriteAllAndDestroy();
    Frames(40, 0.125f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(otherCompletions, 1);  // only B's writer ran to its end
    EXPECT_EQ(a->text(), "Rich");
}

TEST_F(TextWriterManagerTest, RemovingWritersKeepsTheTextShown) {
    engine::Text* label = MakeLabel();
    TextWriterManager::AddWriterStatic(label, "Hello", 0.25f, false, true, Count());
    Frames(2, 0.125f);
    TextWriterManager::RemoveWriterStatic(label);
    Frames(10, 0.125f);
    EXPECT_EQ(label->text(), "He");
    EXPECT_EQ(completions, 0);
}

TEST_F(TextWriterManagerTest, AddWithOrWithoutRemovingTheLabelsWriters) {
    engine::Text* label = MakeLabel();
    TextWriterManager::AddWriterStatic(label, "One", 0.25f, false, true);
    // Without removal two writers share the label. The next call, with removal, clears both and
    // not just the latest one.
    TextWriterManager::AddWriterStatic(label, "Two", 0.25f, false, false);
    EXPECT_EQ(manager->textWriterSingleList.size(), 2u);
    TextWriterManager::AddWriterStatic(label, "Three", 0.25f, false, true);
    ASSERT_EQ(manager->textWriterSingleList.size(), 1u);
    EXPECT_EQ(manager->textWriterSingleList[0]->textToWrite, "Three");
}

TEST_F(TextWriterManagerTest, OnCompleteMayStartTheNextWriter) {
    engine::Text* label = MakeLabel();
    // The callback changes the manager's list while the manager is stepping through it, since it
    // removes the label's writers and adds a new one. The stepping must survive this, and the new
    // writer waits for the next frame: "Ab" is still shown after the first.
    manager->AddWriter(label, "Ab", 0.0f, false, [&] {
        TextWriterManager::AddWriterStatic(label, "Cd", 0.25f, false, true, Count());
    });
    Frames(1, 0.125f);
    EXPECT_EQ(label->text(), "Ab");
    ASSERT_EQ(manager->textWriterSingleList.size(), 1u);
    Frames(1, 0.125f);
    EXPECT_EQ(label->text(), "C");
    Frames(2, 0.125f);
    EXPECT_EQ(label->text(), "Cd");
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(manager->textWriterSingleList.empty());
}

TEST_F(TextWriterManagerTest, AWriterRemovedDuringTheStepIsNotSteppedAnyMore) {
    engine::Text* a = MakeLabel("A");
    engine::Text* b = MakeLabel("B");
    b->SetText("before");
    // The order of adding matters: a's writer is stepped first and completes at once, and its
    // callback removes b's writer before that one's turn in the same frame. The unchanged "before"
    // proves that b's writer was skipped.
    manager->AddWriter(a, "x", 0.0f, false, [&] { manager->RemoveWriter(b); });
    manager->AddWriter(b, "Bee", 0.25f, false, Count());
    Frames(1, 0.125f);
    EXPECT_EQ(a->text(), "x");
    EXPECT_EQ(b->text(), "before");
    EXPECT_TRUE(manager->textWriterSingleList.empty());
}

TEST_F(TextWriterManagerTest, WriterOfADestroyedLabelIsDroppedWithoutCompleting) {
    engine::Text* label = MakeLabel();
    manager->AddWriter(label, "Hello", 0.25f, false, Count());
    Frames(1, 0.125f);
    // The writer outlives its label here. The next step has to notice this before writing to the
    // label, and drop the writer without reporting a completion.
    eng().world().Destroy(&label->gameObject());
    Frames(2, 0.125f);
    EXPECT_TRUE(manager->textWriterSingleList.empty());
    EXPECT_EQ(completions, 0);
}

TEST_F(TextWriterManagerTest, WritersEndWithTheManager) {
    engine::Text* label = MakeLabel();
    manager->AddWriter(label, "Hello", 0.25f, false, Count());
    Frames(1, 0.125f);
    eng().world().Destroy(&manager->gameObject());
    // 1.25 s would be enough to finish "Hello", so the text stopping at "H" means that nothing
    // steps the writer once the manager is gone.
    Frames(10, 0.125f);
    EXPECT_EQ(label->text(), "H");
    EXPECT_EQ(completions, 0);
}

}  // namespace
