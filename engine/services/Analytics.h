#pragma once
// The analytics and attribution services, and their headless form: a
// recorder that keeps every event in order with its typed parameters and
// writes each as one JSON line to "analytics.jsonl" in the data folder, so a
// person can read what the game sent. Main thread only; answers (the
// app-instance id) come at the queue point of a later frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::services {

// The three kinds of parameter value the services take.
using AnalyticsParamValue = std::variant<std::string, double, int64_t>;

struct AnalyticsParam {
    std::string name;
    AnalyticsParamValue value;
    bool operator==(const AnalyticsParam&) const = default;
};

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) = 0;
    // The service's id of this installation; nullopt when the request fails.
    virtual void RequestAppInstanceId(std::function<void(std::optional<std::string>)> done) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

struct AttributionConfig {
    std::string appToken;
    bool production = true;
    bool logSuppressed = true;
    bool sendInBackground = false;
    bool eventBuffering = false;
    bool launchDeferredDeepLink = true;
};

struct AdRevenue {
    std::string source;
    double amount = 0;
    std::string currency;
    std::string network;
    std::string unit;
    std::string placement;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    // The service starts once: a later start is recorded and changes nothing,
    // as the real service ignores a second initialisation.
    virtual void Start(const AttributionConfig& config) = 0;
    virtual void TrackEvent(std::string_view eventToken) = 0;
    virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
};

class RecordingAnalytics : public IAnalyticsService, public IAttributionService {
public:
    // One line of the record. `service` is "analytics" or "attribution";
    // `kind` is "event", "user_property", "start" or "ad_revenue".
    struct Record {
        uint64_t seq = 0;
        std::string service;
        std::string kind;
        std::string name;
        std::vector<AnalyticsParam> params;
        double realTime = 0;
    };

    void SetCollectionEnabled(bool enabled) override { collectionEnabled_ = enabled; }
    void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) override;
    void RequestAppInstanceId(std::function<void(std::optional<std::string>)> done) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void Start(const AttributionConfig& config) override;
    void TrackEvent(std::string_view eventToken) override;
    void TrackAdRevenue(const AdRevenue& revenue) override;

    // How an attribution event's name (its token) is written to the file:
    // the services, which know which names are secret tokens, give the mask.
    // The record in memory keeps the name whole. Without a mask the name is
    // written as it is.
    using NameMask = std::function<std::string(std::string_view)>;
    void SetAttributionEventMask(NameMask mask) { attributionEventMask_ = std::move(mask); }

    // Scripts: the app-instance id answer (nullopt: the request fails) and
    // after how many frames it comes (at least 1).
    void SetAppInstanceId(std::optional<std::string> id, int latencyFrames = 1);

    bool collectionEnabled() const { return collectionEnabled_; }
    // The settings of the first start, when there was one.
    const std::optional<AttributionConfig>& attributionConfig() const { return attribution_; }
    int attributionStarts() const { return attributionStarts_; }
    const std::vector<Record>& records() const { return records_; }
    // Events of one service ("analytics" or "attribution"), in order.
    std::vector<Record> Events(std::string_view service) const;
    std::vector<std::string> EventNames(std::string_view service) const;
    // The JSON-lines file of the current data folder.
    static std::filesystem::path File();
    // One record as its JSON line (without the line end), as the file has
    // it (the attribution event mask applied).
    std::string ToJsonLine(const Record& record) const;

    // Frame start: hands the answers that are due to the main-thread queue.
    void BeginFrame();

private:
    void Add(Record record);

    bool collectionEnabled_ = false;
    std::optional<AttributionConfig> attribution_;
    int attributionStarts_ = 0;
    std::vector<Record> records_;
    uint64_t nextSeq_ = 1;
    bool writeFailed_ = false;
    NameMask attributionEventMask_;
    std::optional<std::string> appInstanceId_ = std::string("sim-app-instance-0001");
    int idLatencyFrames_ = 1;
    struct Pending {
        uint64_t dueFrame;
        std::optional<std::string> id;
        std::function<void(std::optional<std::string>)> done;
    };
    std::vector<Pending> pending_;
};

}  // namespace engine::services
