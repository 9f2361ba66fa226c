// The consent check of a start and what it lets start: personalised ads and
// analytics only when consent is not required or was given; the game paused
// while the form is on screen; errors logged without leaving the game stuck.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/services/AppOpenAds.h"
#include "engine/services/Consent.h"
#include "services/AppOpenAdManager.h"
#include "services/ATT.h"
#include "services/ATTPopup.h"
#include "services/ConsentGate.h"
#include "services/GDPRPopup.h"
#include "tests/services/ServicesFixture.h"

namespace servicestest {

using engine::LogLevel;

class ConsentGateTest : public ServicesTest {
protected:
    void Prepare() override {
        ServicesTest::Prepare();
        nlohmann::json settings = TestSettings();
        settings["mediationType"] = 3;
        settings["admobAppOpenID"] = {{{"placement", 0}, {"adsIds", {"unit-a"}}}};
        eng().assets().Put("BrelvoSettings", settings);
    }
    engine::services::SimulatedConsent& Consent() { return Platform::ConsentSim(); }
};

TEST_F(ConsentGateTest, AdsAndAnalyticsStartAsTheConsentAnswerAllows) {
    struct Case {
        const char* name;
        bool required;
        bool given;
        std::optional<std::string> updateError, formError;
        // Expected:
        bool formShown;
        bool adsStart;
        bool personalised;
        bool analytics;
        const char* errorLine;
    };
    // Both error rows set the answer to given and still expect neither ads nor analytics, since an
    // answer counts only when the check itself worked. A refusal does start the ads, but without
    // personalisation.
    const std::vector<Case> cases = {
        {"not required", false, false, std::nullopt, std::nullopt, false, true, true, true, nullptr},
        {"required and given", true, true, std::nullopt, std::nullopt, true, true, true, true, nullptr},
        {"required and refused", true, false, std::nullopt, std::nullopt, true, true, false, false, nullptr},
        {"update error", true, true, std::string("Consent update failed"), std::nullopt, false, false, false, false,
         "Consent update failed"},
        {"form error", true, true, std::nullopt, std::string("Form unavailable"), false, false, false, false,
         "Form unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are exact, 0 or 1, so each row needs services that recorded nothing in
        // the row before.
        Restart();
        Consent().SetRequired(c.required);
        Consent().SetAnswer(c.given);
        Consent().SetFormSeconds(3);
        Consent().SetUpdateError(c.updateError);
        Consent().SetFormError(c.formError);
        Platform::AppOpenSim().SetDefaultLoad({false, 1000.0});
        engine::LogCapture log;
        StartProgress();
        StartServices();
        eng().world().CreateObject("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
        eng().world().CreateObject("GDPRPopup")->AddComponent<GDPRPopup>();
        RunFor(0.5);

        EXPECT_EQ(Consent().formShowing(), c.formShown);
        if (c.formShown) {
            // Nothing personal starts while the user is still answering.
            EXPECT_EQ(eng().clock().timeScale(), 0.0f) << "paused while the form shows";
            EXPECT_FALSE(tracking->IsInited);
            EXPECT_EQ(Ads().CountCalls("Start"), 0);
            EXPECT_EQ(Platform::AppOpenSim().starts(), 0);
            // The form lasts 3 s and 0.5 s have already run, so 3 s more take it past its end. The
            // form cannot be timed on game time, which stands still at scale 0.
            RunFor(3);
        }
        RunFor(11);  // past the mediation's wait for the user id
        EXPECT_EQ(eng().clock().timeScale(), 1.0f) << "the game runs on";
        EXPECT_EQ(Ads().CountCalls("Start"), c.adsStart ? 1 : 0);
        EXPECT_EQ(Platform::AppOpenSim().starts(), c.adsStart ? 1 : 0);
        // Where ads do not start, the flag stays true. The update error row gives false || true =
        // true, while the refused row gives false || false = false, the one row where the flag
        // must be off.
        EXPECT_EQ(Ads().personalisedAds(), c.personalised || !c.adsStart);
        if (c.adsStart) {
            EXPECT_EQ(Ads().CountCalls("SetUserId"), c.personalised ? 1 : 0) << "no analytics id without consent";
            ASSERT_TRUE(Platform::AppOpenSim().lastRequest().has_value());
            EXPECT_EQ(Platform::AppOpenSim().lastRequest()->personalised, c.personalised);
            // The start may already have left records, so only the growth counts: one impression
            // adds 4 records with consent and none after a refusal.
            const size_t revenueBefore = Recorder().records().size();
            ads->ImpressionSuccessEvent({0.01, "net", "interstitial", "Lose"});
            EXPECT_EQ(Recorder().records().size() - revenueBefore, c.personalised ? 4u : 0u)
                << "revenue reports are tracking too";
        }
        // Tracking finishes its initialisation in every row, even after a refusal or an error.
        // Consent decides whether collection is on, attribution starts and the Analytics list has
        // entries.
        EXPECT_TRUE(tracking->IsInited);
        EXPECT_EQ(Recorder().collectionEnabled(), c.analytics);
        EXPECT_EQ(Recorder().attributionStarts() > 0, c.analytics);
        EXPECT_EQ(tracking->Analytics.empty(), !c.analytics);
        // An event sent by hand long after the start must obey the answer as well, not just the
        // start-up calls.
        const size_t before = Recorder().Events("analytics").size();
        tracking->TrackEvent("consent_probe");
        EXPECT_EQ(Recorder().Events("analytics").size() - before, c.analytics ? 1u : 0u);
        if (c.errorLine) {
            EXPECT_EQ(log.Count(LogLevel::Error, c.errorLine), 1);
        }
    }
}

TEST_F(ConsentGateTest, TheFormsEndRestoresTheTimeScaleItFoundAlsoAfterTheSceneIsGone) {
    Consent().SetRequired(true);
    Consent().SetFormSeconds(2);
    // Half speed tells a restored value apart from a plain reset to 1.
    eng().clock().SetTimeScale(0.5f);
    auto* popup = eng().world().CreateObject("GDPRPopup")->AddComponent<GDPRPopup>();
    RunFor(0.3);
    ASSERT_TRUE(Consent().formShowing());
    EXPECT_EQ(eng().clock().timeScale(), 0.0f);
    EXPECT_FALSE(ConsentGate::Decided());
    // The answer arrives after the popup is destroyed: 0.3 s plus 2.5 s pass the form's 2 s.
    // Restoring the time scale and recording the decision must therefore not depend on this
    // object.
    eng().world().Destroy(&popup->gameObject());  // the splash is left while the form shows
    RunFor(2.5);
    EXPECT_EQ(eng().clock().timeScale(), 0.5f);
    EXPECT_TRUE(ConsentGate::Decided());
    // This test sets no answer, so the line also relies on the simulated service giving consent by
    // default.
    EXPECT_TRUE(ConsentGate::Personalised());
}

TEST_F(ConsentGateTest, TheTrackingPromptIsNeverReadyOnThisPlatform) {
    engine::GameObject* panel = eng().world().CreateObject("ATTPre");
    panel->SetActive(false);
    auto* popup = eng().world().CreateObject("ATTPopup")->AddComponent<ATTPopup>();
    popup->attPreObject = panel;
    bool called = false;
    // An earlier showing makes no difference: the check refuses, leaves the panel hidden, keeps no
    // action for later and does not change the stored flag.
    for (bool showedBefore : {false, true}) {
        SCOPED_TRACE(showedBefore);
        ATTPopup::SetShowedATT(showedBefore);
        EXPECT_FALSE(popup->CheckATTReadly([&] { called = true; }));
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FALSE(popup->nextAction);
        EXPECT_EQ(ATTPopup::ShowedATT(), showedBefore);
    }
    EXPECT_TRUE(ATT::isChecked);
    // With nextAction empty the click has nothing to run and must cope with that; the callback
    // from the loop stays uncalled.
    popup->NextClick();
    EXPECT_FALSE(called);
}

}  // namespace servicestest
