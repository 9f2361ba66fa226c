/*
 * Runs the reminder scheduling as a chain of timed sequences started on the first frame.
 * SetNotification turns a configuration entry into a queue record, PushAll sorts and filters the
 * queue, and PushNotification converts a record into the service's own form. lstNotiPush is the
 * state they share; nothing here empties it, so another SetNotification adds to what is already
 * there. The channel has its own 3 s timer, which starts before the 10 s wait ahead of scheduling,
 * so the channel is registered first.
 */
#include "services/MobileNotificationManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/services/Notifications.h"
#include "engine/services/Platform.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"

namespace {

using engine::services::ILocalNotifications;

constexpr const char* kPostNotifications = "android.permission.POST_NOTIFICATIONS";
constexpr const char* kExactAlarm = "android.permission.SCHEDULE_EXACT_ALARM";
// At most this many reminders share one day of the month.
constexpr int kMaxPerDay = 3;

ILocalNotifications& Service() { return engine::services::Platform::Notifications(); }

engine::DateTime NowLocal() { return engine::Engine::Current().device().clock().NowLocal(); }

// True for an empty string too, since all_of holds on an empty range. The unsigned char parameter
// matters: isspace is undefined for negative values, which plain char can give for non-ASCII
// bytes.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// The remote switch; off while no remote configuration exists.
bool RemoteSwitchOn() {
    using Brelvo::FirebaseService::FirebaseRemote;
    // WaitFirebase asks this after its wait, so a missing instance here counts as "off" rather
    // than being waited for.
    if (!FirebaseRemote::Exists()) {
        engine::Log::Warning("MobileNotificationManager: no remote configuration, no reminder is scheduled");
        return false;
    }
    return FirebaseRemote::Instance()->localNotificationConfig.PushNotification;
}

}  // namespace

void MobileNotificationManager::OnFirstFrame() {
    ILocalNotifications& service = Service();
    for (const char* permission : {kPostNotifications, kExactAlarm})
        if (!service.HasPermission(permission)) service.RequestPermission(permission);
    if (std::optional<std::string> data = service.LaunchData()) CallbackOpenAppByNotification(*data);
    // Has to stay ahead of the scheduling below: run after PushAll, it would remove the reminders
    // just set. Without it, reminders from earlier runs would add up with the new ones.
    CancelNotification();
    StartSequence("IERegisterChanel", IERegisterChanel());
    SetupStart();
}

void MobileNotificationManager::SetupStart() {
    // Only logged: the sequence still starts, and SetNotification later returns without queuing
    // anything.
    if (!mobileNotificationConfigAND) engine::Log::Error("MobileNotificationConfigAND IS NULL");
    StartSequence("WaitFirebase", WaitFirebase());
}

void MobileNotificationManager::CallbackOpenAppByNotification(const std::string& /*data*/) {
    engine::Log::Error("App was opened with notification!");
}

void MobileNotificationManager::CallbackReceived(int id, const std::string& title, const std::string& text,
                                                 const std::string& channel) {
    engine::Log::Info("Notification received : " + std::to_string(id) + "\n\n Notification received: \n .Title: " +
                      title + "\n .Body: " + text + "\n .Channel: " + channel);
}

void MobileNotificationManager::CancelNotification() { Service().CancelAll(); }

void MobileNotificationManager::SetNotification() {
    if (!mobileNotificationConfigAND || mobileNotificationConfigAND->notificationDays.empty()) return;
    const NotificationDay& first = mobileNotificationConfigAND->notificationDays[0];
    if (first.NotificationContents.empty()) return;
    const auto& contents = first.NotificationContents;
    // The upper bound of Range is exclusive, so three contents give an index of 0, 1 or 2. The
    // empty check above ensures there is something to draw.
    const NotificationContent& content = contents[engine::Random::Range(0, static_cast<int>(contents.size()))];
    // Date() drops the time of day, so the minutes count from midnight: day 1 with a draw of 615
    // means tomorrow at 10:15. With day 0 and a start at 14:00 the result is already past, and
    // PushAll leaves it out.
    const engine::DateTime time =
        NowLocal().Date().AddDays(first.day).AddMinutes(engine::Random::Range(600, 720));
    NotificationPush push;
    push.title = content.title;
    push.text = content.text;
    push.largeIcon = content.largeIcon;
    push.smallIcon = content.smallIcon;
    push.timePush = time;
    push.typeNoti = content.eTypeNotification;
    push.timeSpan = content.timeSpan;
    lstNotiPush.push_back(std::move(push));
}

void MobileNotificationManager::PushAll() {
    if (lstNotiPush.empty()) return;
    // The order decides which reminders survive the daily limit: the earliest ones do. The stable
    // sort keeps reminders with equal times in the order they were queued.
    std::stable_sort(lstNotiPush.begin(), lstNotiPush.end(),
                     [](const auto& a, const auto& b) { return a.timePush < b.timePush; });
    const engine::DateTime now = NowLocal();
    // Counted by the day-of-month number, not by the date.
    std::map<int, int> perDay;
    for (const NotificationPush& push : lstNotiPush) {
        // Skipped before the counting, so a reminder that is already due does not use up one of
        // the day's places.
        if (push.timePush <= now) continue;
        // A day not seen before starts at 0, and the reference lets the increment below update the
        // map itself. With reminders at 10:05, 10:20, 11:00 and 11:30 on one day, the fourth finds
        // a count of 3 and is skipped.
        int& count = perDay[push.timePush.day()];
        if (count >= kMaxPerDay) continue;
        ++count;
        // The small icon goes before the large one, the reverse of their order in
        // NotificationPush. Both are strings, so swapping them would still compile.
        PushNotification(push.title, push.text, push.timePush, static_cast<float>(push.timeSpan), push.smallIcon,
                         push.largeIcon);
    }
}

int MobileNotificationManager::PushNotification(const std::string& title, const std::string& text,
                                                engine::DateTime time, float timeSpan, const std::string& smallIcon,
                                                const std::string& largeIcon) {
    engine::services::LocalNotification n;
    n.channelId = kChannelId;
    n.title = title;
    n.text = text;
    n.fireTime = time;
    // A blank name leaves the field at the service's own default instead of overwriting it with
    // spaces.
    if (!Blank(smallIcon)) n.smallIcon = smallIcon;
    if (!Blank(largeIcon)) n.largeIcon = largeIcon;
    // A negative span such as -1 leaves the repeat unset, while 0 is passed on as 0. Fractions are
    // rounded to whole hours: 1.5 becomes 2.
    if (timeSpan >= 0) n.repeatHours = static_cast<int>(std::lround(timeSpan));
    engine::Log::Info("SendNotification: " + title + "-" + text + "-" + time.ToText());
    return Service().Schedule(std::move(n));
}

int MobileNotificationManager::PushNotification(const std::string& title, const std::string& text,
                                                engine::DateTime time, float timeSpan, const std::string& smallIcon,
                                                const std::string& largeIcon, int /*id*/) {
    // The id has no effect on scheduling; the returned value is the one the service gives.
    return PushNotification(title, text, time, timeSpan, smallIcon, largeIcon);
}

void MobileNotificationManager::TrackingEvent(std::string eventName,
                                              Brelvo::Analytics::AnalyticsParameters parameters) {
    StartSequence(DelayedTrackingEvent(std::move(eventName), std::move(parameters)));
}

// The parameters are taken by value so that the coroutine keeps its own copies across the wait;
// references could dangle by the time the event is sent.
engine::Sequence MobileNotificationManager::DelayedTrackingEvent(std::string eventName,
                                                                 Brelvo::Analytics::AnalyticsParameters parameters) {
    co_await engine::Wait::Seconds(10);
    // Looked up after the wait, not before, so the event goes to the manager existing then and is
    // dropped when there is none.
    if (Brelvo::Analytics::TrackingManager::Exists())
        Brelvo::Analytics::TrackingManager::Instance()->TrackEvent(eventName, parameters);
}

engine::Sequence MobileNotificationManager::WaitFirebase() {
    // There is no time limit here: until the flag turns true, neither sequence below starts.
    co_await engine::Wait::Until([] { return static_cast<bool>(Brelvo::FirebaseService::FirebaseRemote::IsFirebaseGetDataCompleted); });
    if (RemoteSwitchOn()) StartSequence("IEPushNoti", IEPushNoti());
    StartSequence("IEClearCacheNoti", IEClearCacheNoti());
}

engine::Sequence MobileNotificationManager::IEPushNoti() {
    co_await engine::Wait::RealSeconds(10);
    // Fills the queue that PushAll reads, so it has to come first.
    SetNotification();
    PushAll();
}

engine::Sequence MobileNotificationManager::IERegisterChanel() {
    co_await engine::Wait::RealSeconds(3);
    // The id must be the one PushNotification puts in channelId, which is why both use kChannelId.
    Service().RegisterChannel({kChannelId, "Default Channel", 3, "Generic notifications"});
}

engine::Sequence MobileNotificationManager::IEClearCacheNoti() { co_await engine::Wait::RealSeconds(5); }
