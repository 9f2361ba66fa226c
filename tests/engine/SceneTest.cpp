// Scene loads, kept objects, templates and assets.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "support/EngineFixture.h"

namespace {

// Kept outside the component because a marker is gone by the time its removal is checked.
int gRemoved = 0;
// Records what the tests need to know about component calls: whether value was already set when
// OnShow() ran, and how many markers were removed.
struct Marker : engine::Component {
    int value = 0;
    bool shownWithValue = false;
    void OnShow() override { shownWithValue = value != 0; }
    void OnRemove() override { ++gRemoved; }
};

class SceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The count is global, so each test has to start it from zero.
        gRemoved = 0;
        // Each scene builds one object whose name tells which scene it came from.
        eng().scenes().Register("One", [](engine::World& w) { w.CreateObject("FromOne")->AddComponent<Marker>(); });
        eng().scenes().Register("Two", [](engine::World& w) { w.CreateObject("FromTwo")->AddComponent<Marker>(); });
    }
};

TEST_F(SceneTest, AsyncLoadIsNeverDoneInItsFirstFrameAndReplacesTheScene) {
    ASSERT_TRUE(eng().scenes().LoadScene("One"));
    Frames(1);
    ASSERT_NE(eng().world().FindObject("FromOne"), nullptr);
    // Exempts this object from the unloading that a scene change brings; "Plain" below gets no
    // such call and must disappear.
    eng().world().FindObject("FromOne")->KeepAlive();
    auto* plain = eng().world().CreateObject("Plain");
    // The reference turns false once its object is destroyed, so it can still be tested after the
    // load, when the raw pointer could not be used.
    engine::Ref<engine::GameObject> plainRef(plain);

    // With three frames to load, the operation is unfinished after two, with the old scene still
    // in place, and completes in the third.
    eng().scenes().SetFramesToLoad(3);
    auto op = eng().scenes().LoadSceneAsync("Two");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    Frames(2);
    EXPECT_FALSE(op->isDone());
    EXPECT_GT(op->progress(), 0.f);
    EXPECT_TRUE(plainRef);
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(plainRef);  // the old scene's objects are gone
    EXPECT_NE(eng().world().FindObject("FromOne"), nullptr);  // kept alive
    EXPECT_NE(eng().world().FindObject("FromTwo"), nullptr);
    EXPECT_EQ(eng().scenes().activeSceneName(), "Two");
}

TEST_F(SceneTest, HeldActivationStopsAtNinetyPercent) {
    auto op = eng().scenes().LoadSceneAsync("One");
    // Set before any frame runs, so the load cannot finish first. Progress then waits at 0.9
    // through all five frames, and one frame after the release completes it.
    op->allowSceneActivation = false;
    Frames(5);
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
}

TEST_F(SceneTest, TwoLoadsAskedTogetherBothComplete) {
    eng().scenes().LoadScene("One");
    // The same scene asked for twice is loaded twice, not merged. The second load removes the
    // first one's marker, leaving one removal and one living marker.
    eng().scenes().LoadScene("One");
    Frames(2);
    EXPECT_EQ(eng().scenes().loadCount(), 2);
    EXPECT_EQ(gRemoved, 1);  // the first load's object went with the second
    EXPECT_EQ(eng().world().FindObjectsOfType<Marker>().size(), 1u);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndUnloadsNothing) {
    engine::LogCapture log;
    auto* keep = eng().world().CreateObject("Keep");
    // An unknown name gives null instead of an operation. The frame that follows shows that no
    // unload was queued either.
    EXPECT_EQ(eng().scenes().LoadSceneAsync("Nope"), nullptr);
    Frames(1);
    EXPECT_TRUE(keep->IsAlive());
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "Nope"), 1);
}

TEST_F(SceneTest, TemplatesInstantiateUnderAParentAndCanStayInactive) {
    eng().templates().Register("Prefabs/UI/Thing", [](engine::World& w) {
        auto* root = w.CreateObject("Thing");
        root->AddComponent<Marker>();
        // The child hangs under the root's transform, so it follows the root to whatever parent
        // the instance is given.
        w.CreateObject("Child", &root->transform());
        return root;
    });
    auto* parent = eng().world().CreateObject("Parent");
    // Moves the parent off the origin so the two ways of attaching can be told apart: keeping the
    // world position would give the instance a local position of (-5, -5, 0) instead of (0, 0, 0).
    parent->transform().SetLocalPosition({5, 5, 0});
    engine::InstantiateOptions hidden;
    // An inactive instance has its components but has not created them yet. That leaves a gap in
    // which fields can be set before SetActive(true) leads to OnShow().
    hidden.active = false;
    auto* inst = eng().templates().Instantiate("Prefabs/UI/Thing", &parent->transform(), hidden);
    ASSERT_NE(inst, nullptr);
    EXPECT_FALSE(inst->activeSelf());
    EXPECT_EQ(inst->transform().parent(), &parent->transform());
    EXPECT_EQ(inst->transform().localPosition(), engine::Vec3(0, 0, 0));  // local layout kept
    auto* m = inst->GetComponent<Marker>();
    EXPECT_FALSE(m->created());
    m->value = 7;  // fields set before OnShow
    inst->SetActive(true);
    EXPECT_TRUE(m->shownWithValue);
    EXPECT_NE(inst->transform().Find("Child"), nullptr);

    engine::LogCapture log;
    // A missing template gives null and one error with the full path.
    EXPECT_EQ(eng().templates().Instantiate("Prefabs/UI/Missing"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Template 'Prefabs/UI/Missing' not found"), 1);
}

TEST_F(SceneTest, AssetsReportMissingMalformedAndWrongFields) {
    auto dir = folder_ / "assets";
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(dir / "Good.json") << R"({"count": 3})";
    // Cut off after the colon, so parsing fails although the file exists.
    std::ofstream(dir / "Broken.json") << R"({"count": )";
    engine::Assets assets(dir);
    struct Rec {
        int count = 0;
    };
    auto good = assets.LoadJson("Good");
    ASSERT_TRUE(good);
    EXPECT_EQ((*good)["count"], 3);

    engine::LogCapture log;
    EXPECT_FALSE(assets.LoadJson("Absent"));
    EXPECT_FALSE(assets.LoadJson("Broken"));
    // The file that loaded as raw JSON above holds an object, while a vector needs an array, so
    // the conversion fails and the result is empty.
    EXPECT_FALSE(assets.Load<std::vector<int>>("Good"));  // wrong shape for the record
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "Asset 'Absent': file not found"), 1);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "Asset 'Broken': malformed JSON"), 1);
    // One error in total for "Good": the raw load succeeded, and only the conversion is reported.
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "Asset 'Good'"), 1);
}

}  // namespace
