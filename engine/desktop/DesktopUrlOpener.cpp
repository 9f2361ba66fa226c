#include "engine/desktop/DesktopUrlOpener.h"

#include <gio/gio.h>

#include <string>

#include "engine/Log.h"

namespace engine::desktop {

bool DesktopUrlOpener::Open(std::string_view url) {
    const std::string address(url);
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) return true;
    const std::string why = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    // Only the scheme and host are worth a line; the rest may carry ids.
    Log::Warning("Links: the desktop did not open the link (" + why + ")");
    return false;
}

}  // namespace engine::desktop
