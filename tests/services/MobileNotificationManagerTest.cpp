// The reminder notifications of a start, on the settable device clock: the
// start cancels what earlier runs left, the remote switch only decides
// whether a new reminder is scheduled, and the reminder's day, window and
// repeat come from the first day entry of the configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/DateTime.h"
#include "engine/Device.h"
#include "engine/Random.h"
#include "engine/services/Notifications.h"
#include "services/MobileNotificationManager.h"

namespace servicestest {
namespace {

using engine::DateTime;
using engine::LogLevel;

// A Monday, 2027-03-01, local time (zone offset 0).
DateTime Day0At(int hour, int minute = 0) { return DateTime::FromParts(2027, 3, 1, hour, minute); }

// Builds the smallest usable configuration: one day entry with one content. The day counts from
// today and timeSpan is the repeat in hours, with a negative value for no repeat. OneReminder(1,
// 24) is a reminder tomorrow that repeats daily; OneReminder(0, -1) is one for today that fires
// once.
MobileNotificationConfig OneReminder(int day, int timeSpan, std::string smallIcon = "", std::string largeIcon = "") {
    NotificationContent content;
    content.title = "Your squad is waiting";
    content.text = "Come back and clear the next level";
    content.smallIcon = std::move(smallIcon);
    content.largeIcon = std::move(largeIcon);
    content.timeSpan = timeSpan;
    MobileNotificationConfig config;
    config.notificationDays.push_back({day, {content}});
    return config;
}

class MobileNotificationManagerTest : public ServicesTest {
protected:
    void Prepare() override {
        ServicesTest::Prepare();
        // The tests state their times as local time, so the offset is fixed rather than left to
        // the fixture.
        eng().device().clock().SetZoneOffsetMinutes(0);
    }
    engine::services::ILocalNotifications& Service() { return Platform::Notifications(); }
    // The recording behind the notifications also shows what the service interface is not asked
    // for here: registered channels, reminders already shown and the launch data.
    engine::services::RecordingNotifications& Sim() { return Platform::NotificationsSim(); }

    // A start of the game with the services and the manager; runs until the
    // manager's work is surely done (the remote data, then 10 s).
    MobileNotificationManager& StartGame(std::optional<MobileNotificationConfig> config) {
        StartServices();
        manager = eng().world().CreateObject("MobileNotificationManager")->AddComponent<MobileNotificationManager>();
        // Assigned after the component is added but before a frame runs, so the manager's work in
        // the frames below finds it.
        manager->mobileNotificationConfigAND = std::move(config);
        // An EXPECT, because the fatal ASSERT macros return without a value and cannot be used in
        // a function that returns a reference.
        EXPECT_TRUE(RunUntil([] { return bool(FirebaseRemote::IsFirebaseGetDataCompleted); }));
        RunFor(12);
        return *manager;
    }
    // What an earlier run left on the device.
    void LeaveEarlierReminder() {
        engine::services::LocalNotification old;
        old.channelId = "channel_id";
        old.title = "from an earlier run";
        // Two days ahead is far beyond the seconds a start runs for, so if the reminder is gone
        // afterwards it was cancelled and did not simply fire.
        old.fireTime = eng().device().clock().NowLocal().AddDays(2);
        Service().Schedule(old);
    }

    engine::Ref<MobileNotificationManager> manager;
};

// Each case leaves an old reminder on the device, starts the game once and looks at what is
// scheduled. The old one must be gone in every row, including those where the switch or the time
// of day prevents a new one. On day 0 at 12:00 the whole window from 10:00 to 11:59 has passed, so
// nothing is scheduled.
TEST_F(MobileNotificationManagerTest, TheStartCancelsEarlierRemindersAndTheSwitchDecidesOnANewOne) {
    struct Case {
        const char* name;
        std::optional<std::string> remoteSwitch;  // the remote text; nullopt: nothing fetched
        DateTime now;
        int day;
        int timeSpan;
        bool scheduled;
    };
    const std::vector<Case> cases = {
        // The asset's default switch is on.
        {"nothing fetched: the default switch", std::nullopt, Day0At(8), 1, 24, true},
        {"switch off only cancels", R"({"PushNotification":false})", Day0At(8), 1, 24, false},
        {"switch on", R"({"PushNotification":true})", Day0At(8), 1, 24, true},
        // A malformed record keeps the one in force: the default, on.
        {"a text for the bool", R"({"PushNotification":"false"})", Day0At(8), 1, 24, true},
        {"not JSON", R"({PushNotification:false)", Day0At(8), 1, 24, true},
        {"day 0 before ten", R"({"PushNotification":true})", Day0At(9, 59), 0, -1, true},
        {"day 0 after the window", R"({"PushNotification":true})", Day0At(12), 0, -1, false},
        {"day 1 late at night", R"({"PushNotification":true})", Day0At(23, 59), 1, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The clock is set before the old reminder is left, since that reminder's time is counted
        // from now.
        eng().device().clock().SetNow(c.now);
        LeaveEarlierReminder();
        if (c.remoteSwitch) Remote().SetServerValue("LocalNotificationConfig", *c.remoteSwitch);
        engine::LogCapture log;
        StartGame(OneReminder(c.day, c.timeSpan));

        const auto scheduled = Service().Scheduled();
        for (const auto& n : scheduled) EXPECT_NE(n.title, "from an earlier run");
        // Fatal on a mismatch, because the first entry is read further down.
        ASSERT_EQ(scheduled.size(), c.scheduled ? 1u : 0u);
        EXPECT_EQ(log.CountContaining(LogLevel::Info, "SendNotification: "), c.scheduled ? 1 : 0);
        // The channel is registered whatever the switch says.
        ASSERT_EQ(Sim().channels().size(), 1u);
        EXPECT_EQ(Sim().channels()[0],
                  (engine::services::NotificationChannel{"channel_id", "Default Channel", 3, "Generic notifications"}));
        if (!c.scheduled) continue;
        const auto& n = scheduled[0];
        // The day is counted from midnight, not from the moment of the start. At 23:59 on 1 March
        // with day 1, dayStart is 2 March 00:00 and the reminder falls between 10:00 and 11:59
        // that morning, about ten hours later rather than a full day.
        const DateTime dayStart = c.now.Date().AddDays(c.day);
        EXPECT_GE(n.fireTime, dayStart.AddHours(10));
        EXPECT_LT(n.fireTime, dayStart.AddHours(12));
        EXPECT_EQ(n.fireTime.second(), 0);
        EXPECT_EQ(n.channelId, "channel_id");
        // A negative timeSpan has to arrive as no repeat at all, not as a repeat of -1 hours.
        EXPECT_EQ(n.repeatHours, c.timeSpan >= 0 ? std::optional<int>(c.timeSpan) : std::nullopt);
    }
}

// The minute of the day is 600 plus the drawn unit times 120, rounded down. A unit of 0.9999 gives
// 719.988, so minute 719 or 11:59; 0.5 gives 660 or 11:00. Noon itself is never reached, as the
// unit stays below 1.
TEST_F(MobileNotificationManagerTest, TheReminderWindowCoversTenToElevenFiftyNine) {
    // The minute drawn at both ends of [600, 720), for today and two days on.
    struct Case {
        int day;
        double unit;
        DateTime expected;
    };
    const std::vector<Case> cases = {
        {1, 0.0, Day0At(10, 0).AddDays(1)},
        {1, 0.9999, Day0At(11, 59).AddDays(1)},
        {0, 0.0, Day0At(10, 0)},
        {2, 0.5, Day0At(11, 0).AddDays(2)},
    };
    eng().device().clock().SetNow(Day0At(8, 30));
    auto* m = eng().world().CreateObject("Notifications")->AddComponent<MobileNotificationManager>();
    for (const Case& c : cases) {
        m->mobileNotificationConfigAND = OneReminder(c.day, 24);
        // One content: the pick draws too, then the minute.
        engine::Random::Script({0.0, c.unit});
        // Called directly with no frames run, so the two scripted draws go to this call. The same
        // manager serves all the rows, which is why the newest entry is read from the back of the
        // queue.
        m->SetNotification();
        ASSERT_FALSE(m->lstNotiPush.empty());
        EXPECT_EQ(m->lstNotiPush.back().timePush, c.expected);
        EXPECT_EQ(m->lstNotiPush.back().timeSpan, 24);
    }
}

TEST_F(MobileNotificationManagerTest, AStartAgainReplacesTheReminderAndItFiresDaily) {
    eng().device().clock().SetNow(Day0At(8));
    StartGame(OneReminder(1, 24));
    ASSERT_EQ(Service().Scheduled().size(), 1u);
    const DateTime first = Service().Scheduled()[0].fireTime;

    Restart();  // the next day, before the reminder's time
    // At 9:00 on 2 March the first reminder, due at 10:00 or later, is still pending. A single
    // scheduled entry after this start therefore means that it was replaced, not that it had
    // fired.
    eng().device().clock().SetNow(Day0At(9).AddDays(1));
    StartGame(OneReminder(1, 24));
    ASSERT_EQ(Service().Scheduled().size(), 1u);
    const DateTime second = Service().Scheduled()[0].fireTime;
    // Each start counts its day from its own today: the first reminder is for 2 March, the second
    // for 3 March.
    EXPECT_EQ(second.Date(), first.Date().AddDays(1));

    // Left running for three days: it fires once a day.
    eng().device().clock().Advance(3 * 86400);
    eng().step(kDt);
    EXPECT_EQ(Sim().shown().size(), 2u);
    EXPECT_EQ(Service().Scheduled().size(), 1u);
}

// Only a configuration that is absent logs the error. One that is present but has no days, or a
// day with no contents to pick from, is passed over without it, and the channel is registered in
// all three cases.
TEST_F(MobileNotificationManagerTest, MissingOrEmptyConfigurationQueuesNothing) {
    struct Case {
        const char* name;
        std::optional<MobileNotificationConfig> config;
        bool nullError;
    };
    MobileNotificationConfig noContents;
    noContents.notificationDays.push_back({1, {}});
    const std::vector<Case> cases = {
        {"no asset", std::nullopt, true},
        {"no day entries", MobileNotificationConfig{}, false},
        {"a day without contents", noContents, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        eng().device().clock().SetNow(Day0At(8));
        engine::LogCapture log;
        MobileNotificationManager& m = StartGame(c.config);
        EXPECT_TRUE(m.lstNotiPush.empty());
        EXPECT_TRUE(Service().Scheduled().empty());
        EXPECT_EQ(log.Count(LogLevel::Error, "MobileNotificationConfigAND IS NULL"), c.nullError ? 1 : 0);
        EXPECT_EQ(Sim().channels().size(), 1u);
    }
}

TEST_F(MobileNotificationManagerTest, PushAllSkipsPassedRemindersAndKeepsThreePerDayOfTheMonth) {
    eng().device().clock().SetNow(Day0At(12));
    auto* m = eng().world().CreateObject("Notifications")->AddComponent<MobileNotificationManager>();
    // Fills the queue directly, so PushAll is tested without the random choice of content and
    // minute.
    const auto push = [&](std::string title, DateTime when) {
        MobileNotificationManager::NotificationPush p;
        p.title = std::move(title);
        p.timePush = when;
        m->lstNotiPush.push_back(p);
    };
    // Out of order; one passed (not counted); four on the 2nd, and a fourth
    // on "day 2" a month later shares the number, not the date.
    push("d2-d", Day0At(20).AddDays(1));
    push("passed", Day0At(11));
    push("d2-a", Day0At(8).AddDays(1));
    push("d2-b", Day0At(9).AddDays(1));
    push("d2-c", Day0At(10).AddDays(1));
    push("apr-2", DateTime::FromParts(2027, 4, 2, 10));
    push("d3", Day0At(10).AddDays(2));
    // Sorted by time, the queue is passed, d2-a, d2-b, d2-c, d2-d, d3, apr-2. The first is before
    // 12:00 and skipped; the next three use up day number 2, so d2-d is dropped, and so is apr-2,
    // whose day number is also 2. d3 is the first for day 3 and goes through.
    m->PushAll();
    std::vector<std::string> titles;
    for (const auto& n : Service().Scheduled()) titles.push_back(n.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"d2-a", "d2-b", "d2-c", "d3"}));
    EXPECT_EQ(m->lstNotiPush.front().title, "passed");  // stored back sorted
}

TEST_F(MobileNotificationManagerTest, BlankIconsUseTheServiceDefaults) {
    struct Case {
        std::string small, large;
        std::string expectedSmall, expectedLarge;
    };
    const std::vector<Case> cases = {
        {"", "", "", ""},
        {"   ", "\t", "", ""},
        {"icon_small", "icon_large", "icon_small", "icon_large"},
    };
    eng().device().clock().SetNow(Day0At(8));
    auto* m = eng().world().CreateObject("Notifications")->AddComponent<MobileNotificationManager>();
    for (const Case& c : cases) {
        // The cases share one service without a restart, so reminders of earlier rows are still
        // scheduled. The returned id picks out the one made here.
        const int id = m->PushNotification("t", "x", Day0At(10), -1, c.small, c.large);
        const auto scheduled = Service().Scheduled();
        const auto it = std::find_if(scheduled.begin(), scheduled.end(), [id](const auto& n) { return n.id == id; });
        ASSERT_NE(it, scheduled.end());
        EXPECT_EQ(it->smallIcon, c.expectedSmall);
        EXPECT_EQ(it->largeIcon, c.expectedLarge);
        EXPECT_FALSE(it->repeatHours.has_value());
    }
}

TEST_F(MobileNotificationManagerTest, NoLogLineHoldsASecretWhole) {
    eng().device().clock().SetNow(Day0At(8));
    // Set before the start, so that the manager finds the launch data when it runs; the error line
    // expected below depends on it.
    Sim().SetLaunchData("opened");
    engine::LogCapture log;
    StartGame(OneReminder(1, 24));
    ASSERT_EQ(Service().Scheduled().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "App was opened with notification!"), 1);
    // The device id is read from the running device, the others are fixed texts. The search is for
    // the complete string, so a line that holds just a part of one still passes.
    const std::vector<std::string> secrets = {"abc123def", "apptoken1234", "fo1x2y", eng().device().UniqueId()};
    for (const auto& line : log.Lines())
        for (const auto& secret : secrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

}  // namespace
}  // namespace servicestest
