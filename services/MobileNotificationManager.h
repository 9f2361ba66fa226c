#pragma once
// The game's local reminder notifications. At every start of the game it
// asks for the notification permissions (without waiting for the answers),
// clears every earlier notification, registers its channel and, once the
// remote records are in and the remote switch
// (LocalNotificationConfig.PushNotification) is on, schedules one reminder
// drawn from the configuration asset's first day entry: that many days from
// today, at a random minute between 10:00 and 11:59 local time, repeating
// every timeSpan hours when timeSpan >= 0. A reminder whose time has passed
// is skipped. The switch off only means nothing new is scheduled: the
// reminders of earlier runs are gone anyway, as the start cancels them.
//
// Start-up (OnFirstFrame):
//   1. permissions "android.permission.POST_NOTIFICATIONS" then
//      "android.permission.SCHEDULE_EXACT_ALARM" are asked for when missing;
//   2. opened from a notification: CallbackOpenAppByNotification;
//   3. CancelNotification;
//   4. IERegisterChanel: 3 s of real time, then the channel;
//   5. SetupStart: WaitFirebase (every frame until the remote records are
//      in), then IEPushNoti (10 s of real time, SetNotification, PushAll)
//      when the switch is on, and IEClearCacheNoti (5 s) in either case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Sequence.h"
#include "services/MobileNotificationConfig.h"
#include "services/TrackingManager.h"

class MobileNotificationManager : public engine::Component {
public:
    static constexpr const char* kChannelId = "channel_id";

    struct NotificationPush {
        int id = 0;
        std::string title;
        std::string text;
        std::string largeIcon;
        std::string smallIcon;
        std::string identifier;
        std::string categoryIdentifier;
        std::string body;
        std::string subTitle;
        engine::DateTime timePush;  // local; now when made by the manager
        ETypeNotification typeNoti = ETypeNotification::none;
        int timeSpan = -1;
    };

    // The reminders of this platform; unset when the editor left it empty.
    std::optional<MobileNotificationConfig> mobileNotificationConfigAND;
    // Reminders waiting to be scheduled; kept after scheduling.
    std::vector<NotificationPush> lstNotiPush;

    void OnFirstFrame() override;

    virtual void SetupStart();
    virtual void CallbackOpenAppByNotification(const std::string& data);
    virtual void CallbackReceived(int id, const std::string& title, const std::string& text,
                                  const std::string& channel);

    // Cancels every scheduled and shown notification of the game.
    void CancelNotification();
    // Queues one reminder from the first day entry.
    void SetNotification();
    // Schedules the queued reminders that are still ahead, earliest first, at
    // most 3 per day of the month.
    void PushAll();
    // Schedules one notification on the game's channel; the service's id.
    int PushNotification(const std::string& title, const std::string& text, engine::DateTime time, float timeSpan,
                         const std::string& smallIcon, const std::string& largeIcon);
    int PushNotification(const std::string& title, const std::string& text, engine::DateTime time, float timeSpan,
                         const std::string& smallIcon, const std::string& largeIcon, int id);
    // Sends an analytics event 10 s of scaled time later.
    void TrackingEvent(std::string eventName, Brelvo::Analytics::AnalyticsParameters parameters);

private:
    engine::Sequence WaitFirebase();
    engine::Sequence IEPushNoti();
    engine::Sequence IERegisterChanel();
    engine::Sequence IEClearCacheNoti();
    engine::Sequence DelayedTrackingEvent(std::string eventName, Brelvo::Analytics::AnalyticsParameters parameters);
};
