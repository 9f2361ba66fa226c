// The home manager on a scene of its own: the home menu becomes the scene's
// first menu, and a missing home template is a log line, not a crash.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"
#include "meta/HomeManager.h"
#include "support/EngineFixture.h"

namespace {

// The smallest home menu: counts its shows.
class HomeMenuProbe : public BaseUIMenu {
public:
    static inline int shows = 0;
    void OnShow() override { ++shows; }
};

class HomeManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        HomeMenuProbe::shows = 0;
        // Nothing but the manager: no canvas, no progress.
        eng().scenes().Register("Home", [](engine::World& w) { w.CreateObject("HomeManager")->AddComponent<HomeManager>(); });
    }
    void RegisterHomeMenu() {
        eng().templates().Register("Prefabs/UI/MainUI/HomeMenu", [](engine::World& w) {
            auto* rt = engine::RectTransform::Create(w, "HomeMenu");
            rt->gameObject().AddComponent<HomeMenuProbe>();
            return &rt->gameObject();
        });
    }
};

TEST_F(HomeManagerTest, ABareSceneOpensOnTheHomeMenu) {
    RegisterHomeMenu();
    ASSERT_TRUE(eng().scenes().LoadScene("Home"));
    Frames(2);
    EXPECT_EQ(CanvasManager::DefaultDataPath(), "Prefabs/UI/");
    ASSERT_EQ(CanvasManager::GetUIStackCount(eUILayer::Menu), 1);
    BaseUIMenu* menu = CanvasManager::GetCurrentMenuByLayer(eUILayer::Menu);
    ASSERT_NE(dynamic_cast<HomeMenuProbe*>(menu), nullptr);
    EXPECT_EQ(menu->UIIdentifier, GlobalUIInfo::HomeMenu);
    EXPECT_TRUE(menu->gameObject().activeInHierarchy());
    EXPECT_EQ(HomeMenuProbe::shows, 1);
    // Under the menu layer of the stack, which made itself a canvas.
    ASSERT_NE(menu->transform().parent(), nullptr);
    EXPECT_EQ(menu->transform().parent()->gameObject().name(), "Menu");
}

TEST_F(HomeManagerTest, WithoutAHomeTemplateTheSceneStillRuns) {
    engine::LogCapture log;
    ASSERT_TRUE(eng().scenes().LoadScene("Home"));
    Frames(30);
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, "MainUI/HomeMenu"), 1);
    EXPECT_EQ(CanvasManager::GetUIStackCount(eUILayer::Menu), 0);
    EXPECT_EQ(CanvasManager::GetCurrentMenu(), nullptr);
}

}  // namespace
