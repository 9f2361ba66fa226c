#pragma once
// Fetches the date and time from a world-time web service: a GET of its
// "/api/ip" resource answers a JSON object whose "datetime" field holds the
// time for the caller's network address. Nothing in the game reads the
// fetched time; a scene may carry it.
//
// The service's host is a setting: the member "worldTimeApiHost" of the
// settings asset "BrelvoSettings" ("https://host" or "http://host:port";
// empty by default, and then no request is made). Only http and https hosts
// are asked; redirects are not followed; the whole exchange has a time limit
// and the answer a size cap.
//
// GetRealDateTimeFromAPI, from the first frame: logs "getting real
// datetime..." and sends the GET through the running engine's network
// (engine::net::Net), which answers on the main thread at a later frame's
// queue point, so the frame loop never waits. On a network or HTTP error it
// logs "Error: " + the error text and nothing changes; otherwise the
// answer's "datetime" goes through ParseDateTime into `_currentDateTime`,
// `IsTimeLoaded` is set and "Success." logged. An answer without a date and
// a time part changes nothing either. There is no retry. A component
// removed while its request runs simply never hears the answer.
//
// Main thread only.
#include <optional>
#include <string>
#include <string_view>

#include "engine/DateTime.h"
#include "engine/Sequence.h"
#include "engine/net/HttpResponse.h"
#include "framework/core/SingletonBehaviour.h"

class WorldTimeAPI : public SingletonBehaviour<WorldTimeAPI> {
public:
    static constexpr std::string_view kHostSetting = "worldTimeApiHost";
    static constexpr std::string_view kResource = "/api/ip";
    static constexpr int kTimeLimitSeconds = 5;  // the whole exchange
    static constexpr size_t kMaxAnswerBytes = 64 * 1024;

    // The answer's record.
    struct TimeData {
        std::string datetime;
    };

    // Host + "/api/ip"; read from the settings when the component is
    // created (empty without a host). Tests may set it before the first frame.
    std::string API_URL;
    // A time was fetched and parsed.
    bool IsTimeLoaded = false;
    // The local clock's time when the component was made, then the fetched time.
    engine::DateTime _currentDateTime;
    // A wait of 1 s of real time, made with the component and not used.
    engine::Wait time = engine::Wait::RealSeconds(1);

    WorldTimeAPI();

    // The singleton step; the screen is kept awake while the application
    // runs; API_URL from the settings.
    void OnCreate() override;
    // GetRealDateTimeFromAPI.
    void OnFirstFrame() override;

    // `_currentDateTime` plus the real seconds since the application started.
    engine::DateTime GetCurrentDateTime() const;
    // The date (first match of ^\d{4}-\d{2}-\d{2}) and the time (first match
    // of \d{2}:\d{2}:\d{2}) of the service's text, joined as "date time";
    // the zone offset and fractions of a second are dropped. None when either
    // part is missing or they do not make a date.
    static std::optional<engine::DateTime> ParseDateTime(std::string_view text);

private:
    void GetRealDateTimeFromAPI();
    void OnAnswer(const engine::net::HttpResponse& response);
};
