// The splash scene carries the consent check: where consent is required the
// game waits, paused, for the form's answer before analytics start; where it
// is not (the desktop), the start goes on as before.
#include <gtest/gtest.h>

#include "GameScenes.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/services/Consent.h"
#include "engine/services/Platform.h"
#include "services/ConsentGate.h"
#include "services/TrackingManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::services::Platform;

class SplashConsentTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGameScenes(eng());
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) eng().step(1.0f / 60);
    }
};

TEST_F(SplashConsentTest, ARequiredFormPausesTheStartAndItsAnswerStartsAnalytics) {
    struct Case {
        const char* name;
        bool required;
        bool pausedAtOneSecond;
    };
    for (const Case& c : {Case{"required", true, true}, Case{"not required", false, false}}) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        RegisterGameScenes(eng());
        Platform::ConsentSim().SetRequired(c.required);
        Platform::ConsentSim().SetFormSeconds(4);
        eng().scenes().LoadScene("Spl");
        Run(1);
        using Brelvo::Analytics::TrackingManager;
        ASSERT_TRUE(TrackingManager::Exists());
        EXPECT_EQ(eng().clock().timeScale() == 0.0f, c.pausedAtOneSecond);
        EXPECT_EQ(TrackingManager::Instance()->IsInited, !c.required) << "analytics wait for the answer";
        EXPECT_EQ(Platform::ConsentSim().formShowing(), c.required);
        Run(4);
        EXPECT_EQ(eng().clock().timeScale(), 1.0f);
        EXPECT_TRUE(ConsentGate::Personalised());
        EXPECT_TRUE(TrackingManager::Instance()->IsInited);
    }
}

}  // namespace
