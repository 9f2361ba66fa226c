#pragma once
// Opening links outside the game: store pages and promotion links. Every
// address comes from remote or hosted data, so it is checked before the
// platform sees it:
// - only http and https addresses whose host is one of the settings'
//   `allowedLinkHosts` (compared without case) are opened;
// - a store package id must be dot-separated parts of letters, digits and
//   underscores (two parts at least), as the package manager accepts.
// A refused link is a warning naming only the address's origin (its path or
// query may carry ids) and opens nothing. Main thread; needs a current
// engine (the settings asset and the platform's link opener).
#include <optional>
#include <string>
#include <string_view>

#include "services/BrelvoSettings.h"

namespace StoreLinks {

// The store's web page of a package, up to the package id.
inline constexpr std::string_view kStorePagePrefix = "https://play.google.com/store/apps/details?id=";

// The services settings asset; nullopt when it is missing or unreadable
// (the asset loader logs why).
std::optional<BrelvoSettings> Settings();

// Whether the package id has the accepted form.
bool IsValidPackageId(std::string_view packageId);
// Whether `url` may be opened under the current settings.
bool IsAllowedLink(std::string_view url);
// The link with the store page prefix removed (the link itself when it
// does not start with the prefix).
std::string GetPackage(std::string_view link);
// The store page of a package id (the id is not checked here).
std::string StorePage(std::string_view packageId);

// Opens the link when it is allowed; true when the platform took it.
bool Open(std::string_view url);
// Opens the store page of the package when the id is valid and the store
// host is allowed; true when the platform took it.
bool OpenStorePage(std::string_view packageId);

}  // namespace StoreLinks
