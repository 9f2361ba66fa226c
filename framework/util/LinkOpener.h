#pragma once
// Opens web links for the game (a store page, a more-games page) under one
// rule: only http and https addresses whose host the services settings list
// (`BrelvoSettings::allowedLinkHosts` of the asset "BrelvoSettings"). Text
// from template data or remote records never reaches a shell.
//
// The platform's opener is replaceable: the desktop build puts the system
// browser in; the default one only keeps the links it was given (for this
// run of the application), which tests read. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class LinkOpener {
public:
    // The services' settings asset, whose "allowedLinkHosts" list is read.
    static constexpr const char* kSettingsAsset = "BrelvoSettings";

    using Opener = std::function<void(const std::string& url)>;

    // An http or https address without user info, control characters or
    // spaces, whose host (case aside) is one of the allowed hosts.
    static bool IsAllowed(std::string_view url);
    // Hands an allowed link to the opener and answers true; any other link
    // logs the warning "Link refused: <url>" and answers false.
    static bool Open(std::string_view url);

    // An empty opener puts the recording default back.
    static void SetOpener(Opener opener);
    // The links the recording default was given this run, oldest first.
    static const std::vector<std::string>& Opened();
};
