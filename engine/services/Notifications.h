#pragma once
// The device's local-notification service: notifications the game schedules
// for a time on the device clock, shown by the system when they come due,
// also while the game is not running.
//
// Times are local (the device wall clock's NowLocal). A repeating
// notification comes due again every `repeatHours` after it fires. Ids are
// handed out by the service, never 0, and never reused.
//
// The recording form keeps everything the game asked for (permission
// requests, channels, the schedule) and, at each frame start, moves the
// notifications that came due on the device clock to its list of shown ones,
// which tests read. The headless form is kept per data folder, so a
// simulated restart finds what the last run scheduled. A desktop backend derives from it and shows due
// notifications through the desktop's own service.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"

namespace engine::services {

struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 3;  // the service's default level
    std::string description;
    bool operator==(const NotificationChannel&) const = default;
};

struct LocalNotification {
    int id = 0;  // set by the service on scheduling
    std::string channelId;
    std::string title;
    std::string text;
    DateTime fireTime;                // local time on the device clock
    std::optional<int> repeatHours;   // none: fires once
    std::string smallIcon;            // blank: the service's default icon
    std::string largeIcon;
    bool operator==(const LocalNotification&) const = default;
};

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    // Asks for a permission by its platform name; the answer is not awaited.
    virtual void RequestPermission(std::string_view permission) = 0;
    virtual bool HasPermission(std::string_view permission) const = 0;
    // The data of the notification the game was opened from, if it was.
    virtual std::optional<std::string> LaunchData() const = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules a notification and gives its id.
    virtual int Schedule(LocalNotification notification) = 0;
    // Cancels one scheduled notification; an unknown id does nothing.
    virtual void Cancel(int id) = 0;
    // Cancels every scheduled notification and clears the shown ones.
    virtual void CancelAll() = 0;
    // What is scheduled and not yet due (repeating ones stay), by fire time.
    virtual std::vector<LocalNotification> Scheduled() const = 0;
    // Frame start: shows what came due by `nowLocal`.
    virtual void DeliverDue(DateTime nowLocal) = 0;
};

class RecordingNotifications : public ILocalNotifications {
public:
    void RequestPermission(std::string_view permission) override;
    bool HasPermission(std::string_view permission) const override;
    std::optional<std::string> LaunchData() const override { return launchData_; }
    void RegisterChannel(const NotificationChannel& channel) override;
    int Schedule(LocalNotification notification) override;
    void Cancel(int id) override;
    void CancelAll() override;
    std::vector<LocalNotification> Scheduled() const override;
    void DeliverDue(DateTime nowLocal) override;

    // Scripts: which permissions the user granted; the data of the
    // notification that opened the game.
    void SetPermissionGranted(std::string_view permission, bool granted);
    void SetLaunchData(std::optional<std::string> data) { launchData_ = std::move(data); }

    const std::vector<std::string>& permissionRequests() const { return requests_; }
    const std::vector<NotificationChannel>& channels() const { return channels_; }
    // Notifications shown, in the order they came due (a repeating one once
    // per time it fired).
    const std::vector<LocalNotification>& shown() const { return shown_; }
    int cancelAllCalls() const { return cancelAllCalls_; }

protected:
    // Shows one due notification; the recording form only keeps it.
    virtual void Show(const LocalNotification& notification) { shown_.push_back(notification); }

private:
    std::vector<std::string> requests_;
    std::vector<std::string> granted_;
    std::optional<std::string> launchData_;
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> scheduled_;
    std::vector<LocalNotification> shown_;
    int nextId_ = 1;
    int cancelAllCalls_ = 0;
};

}  // namespace engine::services
