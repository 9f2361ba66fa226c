/*
 * Turns the reminder JSON into the config structs: nlohmann/json finds these overloads by argument
 * type, so reading the outer struct reads its days, and each day its contents.
 */
#include "services/MobileNotificationConfig.h"

#include <nlohmann/json.hpp>

void from_json(const nlohmann::json& j, NotificationContent& out) {
    // A missing key takes the default given here, while a value of the wrong type throws.
    out.eTypeNotification = static_cast<ETypeNotification>(j.value("eTypeNotification", 0));
    out.title = j.value("title", std::string());
    out.text = j.value("text", std::string());
    out.largeIcon = j.value("largeIcon", std::string());
    out.smallIcon = j.value("smallIcon", std::string());
    out.timeSpan = j.value("timeSpan", -1);
}

void from_json(const nlohmann::json& j, NotificationDay& out) {
    out.day = j.value("day", 0);
    out.NotificationContents = j.value("NotificationContents", std::vector<NotificationContent>{});
}

void from_json(const nlohmann::json& j, MobileNotificationConfig& out) {
    out.notificationDays = j.value("notificationDays", std::vector<NotificationDay>{});
}
