// The local-notification service's recording form on the device clock: what
// comes due is shown once and in order, repeats come back, cancels hold.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/services/Notifications.h"
#include "engine/services/Platform.h"
#include "support/EngineFixture.h"

namespace {

using engine::DateTime;
using engine::services::LocalNotification;
using engine::services::Platform;

// Moves the device clock by hand and then runs frames, so that due times depend on the test and
// not on real time.
class NotificationsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first because eng() is used right after it.
        EngineTest::SetUp();
        eng().device().clock().SetZoneOffsetMinutes(0);
        eng().device().clock().SetNow(kStart);
    }
    // Without a repeat the notification is a one-shot; with one, the number is the interval in
    // hours.
    static LocalNotification At(std::string title, DateTime when, std::optional<int> repeat = std::nullopt) {
        LocalNotification n;
        n.channelId = "channel_id";
        n.title = std::move(title);
        n.fireTime = when;
        n.repeatHours = repeat;
        return n;
    }
    // Titles in the order they were shown. The record grows through a run and starts afresh with a
    // new engine, so expectations list everything shown so far.
    std::vector<std::string> ShownTitles() {
        std::vector<std::string> out;
        for (const auto& n : Platform::NotificationsSim().shown()) out.push_back(n.title);
        return out;
    }
    // A whole number of days in ticks, so the time of day is zero.
    static constexpr DateTime kStart = DateTime(DateTime::kTicksPerDay * 739'000);  // a midnight
};

TEST_F(NotificationsTest, DueNotificationsAreShownOnceInFireOrderAtTheFrameStart) {
    auto& service = Platform::Notifications();
    // Scheduled out of order; a long clock jump passes both at once.
    service.Schedule(At("later", kStart.AddHours(2)));
    service.Schedule(At("sooner", kStart.AddHours(1)));
    service.Schedule(At("tomorrow", kStart.AddDays(1)));

    struct Step {
        // Counted from the previous step, not from kStart: the clock stands at 0, 3599, 3600,
        // 14400, 100800 and 187200 seconds. "later" is due at 7200 and "tomorrow" at 86400, so
        // they first appear in the fourth and fifth steps.
        double advanceSeconds;
        // The full list shown so far, not just what this step adds.
        std::vector<std::string> shown;
        size_t stillScheduled;
    };
    const std::vector<Step> steps = {
        {0, {}, 3},
        {3600 - 1, {}, 3},                         // one second early
        {1, {"sooner"}, 2},                        // exactly due
        {3 * 3600, {"sooner", "later"}, 1},
        {86400, {"sooner", "later", "tomorrow"}, 0},
        {86400, {"sooner", "later", "tomorrow"}, 0},  // nothing fires twice
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        eng().device().clock().Advance(steps[i].advanceSeconds);
        // The frame gives the service its turn to compare the fire times with the moved clock.
        Frames(1);
        EXPECT_EQ(ShownTitles(), steps[i].shown);
        EXPECT_EQ(service.Scheduled().size(), steps[i].stillScheduled);
    }
}

TEST_F(NotificationsTest, ARepeatingNotificationFiresEveryIntervalAndStaysScheduled) {
    auto& service = Platform::Notifications();
    // First due at hour 10, then every 24 hours: 34, 58, 82 and so on.
    const int id = service.Schedule(At("daily", kStart.AddHours(10), 24));
    eng().device().clock().Advance(10 * 3600);
    Frames(1);
    ASSERT_EQ(service.Scheduled().size(), 1u);
    // Firing moves the entry on by one interval, 10 + 24 = 34, instead of removing it.
    EXPECT_EQ(service.Scheduled()[0].fireTime, kStart.AddHours(34));
    // Two more days at once: it fired for each of them.
    eng().device().clock().Advance(48 * 3600);
    // The clock is now at hour 58. The firings of hours 34 and 58 are both due, and this one frame
    // shows both, for three in total.
    Frames(1);
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"daily", "daily", "daily"}));
    // The id handed out at scheduling still names the entry after it has fired and moved on.
    service.Cancel(id);
    eng().device().clock().Advance(72 * 3600);
    Frames(1);
    // The clock reached hour 130, past the firings of hours 82, 106 and 130, yet the count stays
    // at three.
    EXPECT_EQ(ShownTitles().size(), 3u);
    EXPECT_TRUE(service.Scheduled().empty());
}

TEST_F(NotificationsTest, CancelsAndIdsBehave) {
    struct Case {
        const char* name;
        bool cancelOne;   // cancel the first by its id
        bool cancelAll;
        int cancelUnknown;  // an id that was never handed out (0: none)
        std::vector<std::string> expectedScheduled;
    };
    const std::vector<Case> cases = {
        {"nothing cancelled", false, false, 0, {"a", "b"}},
        {"one cancelled", true, false, 0, {"b"}},
        {"an unknown id changes nothing", false, false, 999, {"a", "b"}},
        {"all cancelled", false, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeEngine();
        // The device keeps its clock across engines, and the last case moved it three hours on;
        // without this the new notifications would already be due.
        eng().device().clock().SetNow(kStart);
        auto& service = Platform::Notifications();
        service.CancelAll();  // the same device as the last case
        const int a = service.Schedule(At("a", kStart.AddHours(1)));
        const int b = service.Schedule(At("b", kStart.AddHours(2)));
        // 0 must not be a real id, because the case table uses it for "none".
        EXPECT_NE(a, 0);
        EXPECT_NE(a, b);
        if (c.cancelOne) service.Cancel(a);
        if (c.cancelUnknown) service.Cancel(c.cancelUnknown);
        if (c.cancelAll) service.CancelAll();
        std::vector<std::string> titles;
        for (const auto& n : service.Scheduled()) titles.push_back(n.title);
        // Compares order as well as content: "a" was scheduled first and is due first.
        EXPECT_EQ(titles, c.expectedScheduled);
        // What stays scheduled fires; what was cancelled never does.
        eng().device().clock().Advance(3 * 3600);
        Frames(1);
        EXPECT_EQ(ShownTitles(), c.expectedScheduled);
    }
}

TEST_F(NotificationsTest, AZeroRepeatIntervalFiresOnceWithAWarning) {
    engine::LogCapture log;
    Platform::Notifications().Schedule(At("zero", kStart.AddHours(1), 0));
    // The warning comes at scheduling time, before anything is due.
    EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "repeat interval of 0"), 1);
    eng().device().clock().Advance(5 * 3600);
    // An interval of 0 would leave the fire time where it is, and so due again in each frame.
    // Three frames show that the entry is treated as a one-shot and removed.
    Frames(3);
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"zero"}));
    EXPECT_TRUE(Platform::Notifications().Scheduled().empty());
}

TEST_F(NotificationsTest, TheScheduleOutlivesTheRunButLaunchDataDoesNot) {
    // Launch data belongs to one run of the game, while the schedule belongs to the device; the
    // new engine below separates the two.
    Platform::NotificationsSim().SetLaunchData("opened-from-reminder");
    Platform::Notifications().Schedule(At("a", kStart.AddHours(1)));
    EXPECT_EQ(Platform::Notifications().LaunchData(), "opened-from-reminder");
    MakeEngine();  // the game is started again on the same device
    // Puts the clock an hour before the fire time, so the surviving entry is still pending when it
    // is checked.
    eng().device().clock().SetNow(kStart);
    ASSERT_EQ(Platform::Notifications().Scheduled().size(), 1u);
    EXPECT_FALSE(Platform::Notifications().LaunchData().has_value());
    eng().device().clock().Advance(3600);
    Frames(1);
    EXPECT_EQ(ShownTitles(), (std::vector<std::string>{"a"}));
}

}  // namespace
