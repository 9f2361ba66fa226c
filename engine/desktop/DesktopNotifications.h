#pragma once
// Local notifications on the desktop: the schedule is kept as the recording
// form keeps it, and a notification that comes due while the game runs is
// shown through the desktop's notification service (the freedesktop
// Notifications interface on the session bus). Without a session bus, or
// when the service refuses the call, one line is logged and the notification
// is only recorded as shown. Notifications do not outlive the process: the
// desktop has no service that fires them after the game has quit.
#include <string>

#include "engine/services/Notifications.h"

typedef struct _GDBusConnection GDBusConnection;

namespace engine::desktop {

class DesktopNotifications : public services::RecordingNotifications {
public:
    explicit DesktopNotifications(std::string appName);
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

protected:
    void Show(const services::LocalNotification& notification) override;

private:
    GDBusConnection* Connection();

    std::string appName_;
    GDBusConnection* bus_ = nullptr;
    bool busTried_ = false;
};

}  // namespace engine::desktop
