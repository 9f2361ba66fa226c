/*
 * Keeps the notification schedule in memory, in the order it was made, and moves what has come due
 * to the shown list. Scheduling hands out rising ids, which Cancel uses to find an entry.
 */
#include "engine/services/Notifications.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine::services {

void RecordingNotifications::RequestPermission(std::string_view permission) {
    requests_.emplace_back(permission);
}

bool RecordingNotifications::HasPermission(std::string_view permission) const {
    return std::find(granted_.begin(), granted_.end(), permission) != granted_.end();
}

void RecordingNotifications::SetPermissionGranted(std::string_view permission, bool granted) {
    // Erased first in both cases, so a permission granted twice is listed once.
    std::erase(granted_, std::string(permission));
    if (granted) granted_.emplace_back(permission);
}

void RecordingNotifications::RegisterChannel(const NotificationChannel& channel) {
    // Registering an id again updates it, as the service does.
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
    if (it == channels_.end())
        channels_.push_back(channel);
    else
        *it = channel;
}

int RecordingNotifications::Schedule(LocalNotification notification) {
    // DeliverDue relies on this check: an interval of zero or less would never move the fire time
    // past the present, and its loop would not end.
    if (notification.repeatHours && *notification.repeatHours <= 0) {
        // A zero interval would fire every frame; the service refuses it too.
        Log::Warning("Notifications: a repeat interval of " + std::to_string(*notification.repeatHours) +
                     " hours is not a repeat; the notification fires once");
        notification.repeatHours.reset();
    }
    notification.id = nextId_++;
    scheduled_.push_back(std::move(notification));
    return scheduled_.back().id;
}

void RecordingNotifications::Cancel(int id) {
    std::erase_if(scheduled_, [id](const LocalNotification& n) { return n.id == id; });
}

void RecordingNotifications::CancelAll() {
    ++cancelAllCalls_;
    scheduled_.clear();
    shown_.clear();
}

std::vector<LocalNotification> RecordingNotifications::Scheduled() const {
    std::vector<LocalNotification> out = scheduled_;
    // Sorts a copy; notifications with equal fire times keep the order they were scheduled in.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
    return out;
}

void RecordingNotifications::DeliverDue(DateTime nowLocal) {
    // Earliest first, so what is shown keeps the order the notifications
    // came due in, also across a long clock jump.
    for (;;) {
        // The earliest is searched for again on each pass, since a repeating one goes back with a
        // later time. Due at 08:00 every 24 hours and checked two days later at 09:00, it is shown
        // three times and next waits for 08:00 on the following day.
        auto due = std::min_element(scheduled_.begin(), scheduled_.end(),
                                    [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
        if (due == scheduled_.end() || due->fireTime > nowLocal) return;
        // Copied because the entry is moved on or erased before Show, and the copy keeps the time
        // it fired at.
        const LocalNotification fired = *due;
        if (due->repeatHours)
            due->fireTime = due->fireTime.AddHours(*due->repeatHours);
        else
            scheduled_.erase(due);
        Show(fired);
    }
}

}  // namespace engine::services
