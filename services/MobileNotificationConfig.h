#pragma once
// The reminder notifications of this platform, an editor-set configuration
// asset ("MobileNotificationConfig"): for each day entry, how many days from
// today and the contents one reminder is drawn from. Members missing from
// the asset keep the values below.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

enum class ETypeNotification { none = 0 };

struct NotificationContent {
    ETypeNotification eTypeNotification = ETypeNotification::none;
    std::string title;
    std::string text;
    // Icon names known to the notification service; blank for the default.
    std::string largeIcon;
    std::string smallIcon;
    int timeSpan = -1;  // repeat interval in hours, -1 for no repeat
};

struct NotificationDay {
    int day = 0;  // days from today
    std::vector<NotificationContent> NotificationContents;
};

struct MobileNotificationConfig {
    std::vector<NotificationDay> notificationDays;
};

void from_json(const nlohmann::json& j, NotificationContent& out);
void from_json(const nlohmann::json& j, NotificationDay& out);
void from_json(const nlohmann::json& j, MobileNotificationConfig& out);
