#pragma once
// Opens addresses with the desktop's default application for them (the
// browser for web pages), through GIO. The address goes to GIO as one
// argument; no shell ever sees it. The game checks which addresses it may
// open before it calls `Open`.
#include <string_view>

#include "engine/services/UrlOpener.h"

namespace engine::desktop {

class DesktopUrlOpener : public services::IUrlOpener {
public:
    // False (with a warning) when the desktop has no application for it.
    bool Open(std::string_view url) override;
};

}  // namespace engine::desktop
