/*
 * Records analytics and attribution calls in memory and, while an engine exists, as JSON lines in
 * its data folder. The public logging calls build a record and pass it to one method that numbers,
 * stamps, writes and keeps it. Requests for the app instance id wait in a separate list until the
 * frame start finds them due and hands their callbacks to the main-thread queue.
 */
#include "engine/services/Analytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace engine::services {

namespace {

// Without a current engine, frame and time read as 0, so recording still works.
uint64_t FrameNow() { return Engine::HasCurrent() ? Engine::Current().clock().frameCount() : 0; }
double RealNow() { return Engine::HasCurrent() ? Engine::Current().clock().unscaledTime() : 0.0; }

}  // namespace

// An empty path means there is no engine to ask for a folder; the record is then kept in memory
// only.
std::filesystem::path RecordingAnalytics::File() {
    if (!Engine::HasCurrent()) return {};
    return Engine::Current().dataFolder() / "analytics.jsonl";
}

std::string RecordingAnalytics::ToJsonLine(const Record& record) const {
    // Ordered, so the line reads in the order the game gave the parameters;
    // integers stay integers and floating values keep their point.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : record.params)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::ordered_json line;
    line["seq"] = record.seq;
    line["service"] = record.service;
    line["kind"] = record.kind;
    // Only attribution event names go through the mask, and only for the file; the record in
    // memory keeps the name as given.
    const bool token = record.service == "attribution" && record.kind == "event";
    line["name"] = token && attributionEventMask_ ? attributionEventMask_(record.name) : record.name;
    line["params"] = std::move(params);
    line["realTime"] = record.realTime;
    // An indent of -1 keeps the record on one line. Invalid UTF-8 is replaced, where the default
    // handler would throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Overwrites the sequence number and time, which is why callers pass 0 for both. The file is
// opened, appended to and flushed for each record, so earlier lines don't wait in a buffer.
void RecordingAnalytics::Add(Record record) {
    record.seq = nextSeq_++;
    record.realTime = RealNow();
    const auto path = File();
    if (!path.empty()) {
        std::ofstream out(path, std::ios::app | std::ios::binary);
        out << ToJsonLine(record) << '\n';
        out.flush();
        if (!out && !writeFailed_) {
            // Once per run: the record in memory stays complete.
            writeFailed_ = true;
            Log::Warning("Analytics record: cannot write " + path.string());
        }
    }
    records_.push_back(std::move(record));
}

void RecordingAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
    Add({0, "analytics", "event", std::string(name), params, 0});
}

void RecordingAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    Add({0, "analytics", "user_property", std::string(name), {{"value", std::string(value)}}, 0});
}

void RecordingAnalytics::Start(const AttributionConfig& config) {
    ++attributionStarts_;
    // The first configuration is kept; later starts are still counted and recorded.
    if (!attribution_) attribution_ = config;
    // The token itself never goes to the file.
    Add({0, "attribution", "start", "start", {{"hasAppToken", int64_t(config.appToken.empty() ? 0 : 1)}}, 0});
}

void RecordingAnalytics::TrackEvent(std::string_view eventToken) {
    Add({0, "attribution", "event", std::string(eventToken), {}, 0});
}

void RecordingAnalytics::TrackAdRevenue(const AdRevenue& r) {
    Add({0,
         "attribution",
         "ad_revenue",
         r.source,
         {{"amount", r.amount}, {"currency", r.currency}, {"network", r.network}, {"unit", r.unit}, {"placement", r.placement}},
         0});
}

void RecordingAnalytics::SetAppInstanceId(std::optional<std::string> id, int latencyFrames) {
    appInstanceId_ = std::move(id);
    // At least one frame, so an answer is never due in the frame of its request: asked at frame 10
    // with latency 0, it is due at 11.
    idLatencyFrames_ = latencyFrames < 1 ? 1 : latencyFrames;
}

void RecordingAnalytics::RequestAppInstanceId(std::function<void(std::optional<std::string>)> done) {
    // The id is fixed at the time of the request; changing it later doesn't affect answers already
    // pending.
    pending_.push_back({FrameNow() + static_cast<uint64_t>(idLatencyFrames_), appInstanceId_, std::move(done)});
}

void RecordingAnalytics::BeginFrame() {
    if (pending_.empty() || !Engine::HasCurrent()) return;
    const uint64_t frame = FrameNow();
    auto& queue = Engine::Current().mainThread();
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->dueFrame <= frame) {
            // Callback and id go into the closure because the entry is erased right after.
            queue.Enqueue([done = std::move(it->done), id = it->id] {
                if (done) done(id);
            });
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns copies of "event" records only; user properties, starts and ad revenue are left out.
std::vector<RecordingAnalytics::Record> RecordingAnalytics::Events(std::string_view service) const {
    std::vector<Record> out;
    for (const auto& r : records_)
        if (r.service == service && r.kind == "event") out.push_back(r);
    return out;
}

std::vector<std::string> RecordingAnalytics::EventNames(std::string_view service) const {
    std::vector<std::string> out;
    for (const auto& r : Events(service)) out.push_back(r.name);
    return out;
}

}  // namespace engine::services
