#include "engine/desktop/DesktopNotifications.h"

#include <gio/gio.h>

#include "engine/Log.h"

namespace engine::desktop {

namespace {

// The call must not hold the frame for long when the service hangs.
constexpr int kCallTimeoutMs = 500;

std::string ErrorText(GError* error) {
    std::string text = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return text;
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::string appName) : appName_(std::move(appName)) {}

DesktopNotifications::~DesktopNotifications() {
    if (bus_) g_object_unref(bus_);
}

GDBusConnection* DesktopNotifications::Connection() {
    if (busTried_) return bus_;
    busTried_ = true;
    GError* error = nullptr;
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus_) Log::Warning("Notifications: no session bus (" + ErrorText(error) + "); due notifications are only recorded");
    return bus_;
}

void DesktopNotifications::Show(const services::LocalNotification& notification) {
    // Recorded either way, so what came due can be read back.
    RecordingNotifications::Show(notification);
    GDBusConnection* bus = Connection();
    if (!bus) return;

    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // The small icon is the one the desktop shows beside the text; blank
    // leaves the desktop's default.
    const std::string& icon = !notification.smallIcon.empty() ? notification.smallIcon : notification.largeIcon;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
        "Notify",
        g_variant_new("(susssasa{sv}i)", appName_.c_str(), 0u, icon.c_str(), notification.title.c_str(),
                      notification.text.c_str(), &actions, &hints, -1),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (!reply) {
        Log::Warning("Notifications: the desktop did not show notification " + std::to_string(notification.id) +
                     " (" + ErrorText(error) + "); it is only recorded");
        return;
    }
    g_variant_unref(reply);
}

}  // namespace engine::desktop
