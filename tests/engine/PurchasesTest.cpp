// The local purchase service: "store unavailable" unless the device's
// sandbox store is on, which approves; every answer comes once, on the main
// thread at a later frame's queue point; scripted and held answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/services/Platform.h"
#include "engine/services/Purchases.h"
#include "support/EngineFixture.h"

namespace purchasestest {

using engine::services::Platform;
using engine::services::PurchaseResult;

class PurchasesTest : public testsupport::EngineTest {
protected:
    // Filled in the order the answers arrive. The callback holds this, so the fixture has to
    // outlive any answer still to come.
    std::vector<PurchaseResult> answers;
    void Buy(const std::string& id) {
        Platform::Purchases().Buy(id, [this](PurchaseResult r) { answers.push_back(r); });
    }
};

struct SandboxRow {
    bool sandbox;
    PurchaseResult expected;
};

TEST_F(PurchasesTest, TheSandboxSettingDecidesTheLocalAnswer) {
    // The sandbox store is off until a test turns it on.
    EXPECT_FALSE(eng().device().sandboxStore());
    for (const SandboxRow& row : {SandboxRow{false, PurchaseResult::StoreUnavailable},
                                  SandboxRow{true, PurchaseResult::Approved}}) {
        // Only the answers are reset for the second row. The service's request list runs on, which
        // is why two entries are expected at the end.
        answers.clear();
        eng().device().SetSandboxStore(row.sandbox);
        Buy("shop.item");
        EXPECT_TRUE(answers.empty());  // never inside the call
        Frames(1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], row.expected);
        Frames(3);
        EXPECT_EQ(answers.size(), 1u);  // once
    }
    // A purchase answered with StoreUnavailable is recorded as a request just like an approved
    // one.
    EXPECT_EQ(Platform::PurchasesSim().requests(), (std::vector<std::string>{"shop.item", "shop.item"}));
}

TEST_F(PurchasesTest, ScriptedAnswersComeFirstAndHeldOnesWaitForTheRelease) {
    auto& store = Platform::PurchasesSim();
    eng().device().SetSandboxStore(true);
    // One scripted answer serves one purchase: "a" takes Failed, then "b" falls back to the
    // sandbox and is approved.
    store.ScriptAnswer(PurchaseResult::Failed);
    store.SetHoldAnswers(true);
    Buy("a");
    Buy("b");
    Frames(3);
    EXPECT_TRUE(answers.empty());
    // Scripted and sandbox answers are both held back, however many frames pass.
    EXPECT_EQ(store.held(), 2);
    store.SetHoldAnswers(false);
    // Releases the two answers in the order of their purchases; the following frame delivers them.
    store.ReleaseHeld();
    Frames(1);
    EXPECT_EQ(answers, (std::vector<PurchaseResult>{PurchaseResult::Failed, PurchaseResult::Approved}));
}

TEST_F(PurchasesTest, ANewRunStartsWithAFreshStore) {
    Buy("a");
    // Starts the new run while the purchase of "a" is still unanswered.
    MakeEngine();
    EXPECT_TRUE(Platform::PurchasesSim().requests().empty());
    EXPECT_FALSE(eng().device().sandboxStore());
    // Runs the new engine's queue points, where an answer left over from the old run would arrive.
    Frames(2);
}

}  // namespace purchasestest
