// The hosted record set, end to end over real HTTPS: a server on the
// loopback address with a certificate it made answers the record set; the
// values join the fetch. A download that is too large, too slow, over plain
// http, refused, unparsable or from an untrusted server counts as absent and
// changes nothing; the key and the address's query never reach the log.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/LocalHttpsServer.h"
#include "engine/net/Net.h"
#include "engine/net/RealNetwork.h"
#include "services/GameTool/FirebaseServices/HostedRemoteRecords.h"
#include "tests/services/ServicesFixture.h"

namespace servicestest {

using Brelvo::FirebaseService::HostedRemoteRecords;
using Brelvo::FirebaseService::RecordToText;
using engine::LogLevel;
using engine::net::LocalHttpsServer;

constexpr const char* kKey = "k3y-Secret-9731";
constexpr const char* kQueryToken = "q7TokenZZ";

class HostedRemoteRecordsTest : public ServicesTest {
protected:
    // The settings of the tests plus a hosted record set at `address`.
    void NameHostedSet(const std::string& address, double timeLimit = 5) {
        nlohmann::json settings = TestSettings();
        settings["remoteConfigUrl"] = address;
        settings["remoteConfigKey"] = kKey;
        settings["remoteConfigTimeLimitSeconds"] = timeLimit;
        eng().assets().Put("BrelvoSettings", settings);
    }
    // The real network, trusting the test server's certificate (or the
    // system's store when `trusted` is false).
    void UseRealNetwork(bool trusted = true) {
        engine::net::Net::Use(trusted ? std::make_shared<engine::net::RealNetwork>(eng().mainThread(),
                                                                                   server->certificateFile())
                                      : std::make_shared<engine::net::RealNetwork>(eng().mainThread()));
    }
    FirebaseRemote& StartRemoteAndRead() {
        remote = eng().world().CreateObject("FirebaseRemote")->AddComponent<FirebaseRemote>();
        // Real sockets: frames until the records are in, bounded in wall-clock time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!FirebaseRemote::IsFirebaseGetDataCompleted && std::chrono::steady_clock::now() < end) {
            eng().step(kDt);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(FirebaseRemote::IsFirebaseGetDataCompleted);
        return *remote;
    }
    static std::string Records() {
        return nlohmann::json{
            {"IAPShopConfig",
             {{"BagOfGoldPack", 1},          {"BoxOfGoldPack", 2},           {"BigBoxOfGoldPack", 3},
              {"LargeBoxOfGoldPack", 4},     {"HandfulOfDiamond", 5},        {"BagOfDiamond", 6},
              {"PileOfDiamond", 7},          {"BoxOfDiamond", 8},            {"FineBoxOfDiamond", 9},
              {"EpicOfDiamond", 10},         {"GunslingerRecruitGold", 11},  {"GunslingerRecruitDiamond", 12},
              {"VipMemberGold", 13},         {"VipMemberDiamond", 14},       {"PriceBoxOfGoldPack", 15},
              {"PriceBigBoxOfGoldPack", 16}, {"PriceLargeBoxOfGoldPack", 17}}},
            // A record may also come as its JSON text.
            {"SettingConfig", R"({"FixedJoystick":true})"},
        }
            .dump();
    }
    void ExpectNoSecretLogged(const engine::LogCapture& log) {
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find(kQueryToken), std::string::npos) << line.text;
        }
    }

    std::unique_ptr<LocalHttpsServer> server = std::make_unique<LocalHttpsServer>();
};

TEST_F(HostedRemoteRecordsTest, TheHostedRecordsJoinTheFetch) {
    server->SetAnswer("/records.json", {Records()});
    NameHostedSet(server->Url("/records.json?token=") + kQueryToken);
    UseRealNetwork();
    engine::LogCapture log;
    FirebaseRemote& r = StartRemoteAndRead();
    EXPECT_EQ(server->requests(), 1);
    EXPECT_EQ(r.iAPShopConfig.VipMemberGold, 13);
    EXPECT_EQ(r.iAPShopConfig.PriceLargeBoxOfGoldPack, 17);
    EXPECT_TRUE(r.settingConfig.FixedJoystick);
    // Keys the set does not hold keep their defaults.
    EXPECT_EQ(RecordToText(r.iAPConfig), RecordToText(r.iAPConfigDF));
    EXPECT_EQ(Remote().fetchesRequested(), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Hosted remote records from " + server->Url("") + ": 2 keys"), 1);
    ExpectNoSecretLogged(log);
}

TEST_F(HostedRemoteRecordsTest, AFailedDownloadCountsAsAbsentAndChangesNothing) {
    struct Case {
        const char* name;
        std::string path;
        LocalHttpsServer::Answer answer;
        bool plainHttp = false;
        bool trusted = true;
        double timeLimit = 5;
        const char* why;
    };
    const std::string oversized =
        R"({"IAPShopConfig":{"VipMemberGold":13},"pad":")" + std::string(HostedRemoteRecords::kMaxBodyBytes, 'x') + "\"}";
    const std::vector<Case> cases = {
        {"an oversized body", "/big.json", {oversized}, false, true, 5, "failed: too large"},
        {"a slow server", "/slow.json", {Records(), 200, 3.0}, false, true, 0.5, "failed: timed out"},
        {"a wrong scheme", "/records.json", {Records()}, true, true, 5, "failed: scheme refused"},
        {"a refusal", "/missing.json", {"", 404}, false, true, 5, "HTTP status 404"},
        {"not one JSON object", "/list.json", {"[1,2,3]"}, false, true, 5, "not one JSON object"},
        {"an untrusted certificate", "/records.json", {Records()}, false, false, 5, "failed: connection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        server->SetAnswer(c.path, c.answer);
        std::string address = server->Url(c.path) + "?token=" + kQueryToken;
        if (c.plainHttp) address.replace(0, 5, "http");
        NameHostedSet(address, c.timeLimit);
        UseRealNetwork(c.trusted);
        engine::LogCapture log;
        FirebaseRemote& r = StartRemoteAndRead();
        EXPECT_EQ(RecordToText(r.iAPShopConfig), RecordToText(r.iAPShopConfigDF));
        EXPECT_EQ(RecordToText(r.settingConfig), RecordToText(r.settingConfigDF));
        EXPECT_EQ(Remote().fetchesRequested(), 1);  // the fetch still follows
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Hosted remote records from"), 1);
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, c.why), 1);
        ExpectNoSecretLogged(log);
    }
}

TEST_F(HostedRemoteRecordsTest, WithoutAnAddressNothingIsDownloaded) {
    server->SetAnswer("/records.json", {Records()});
    UseRealNetwork();
    FirebaseRemote& r = StartRemoteAndRead();
    EXPECT_EQ(server->requests(), 0);
    EXPECT_EQ(RecordToText(r.iAPShopConfig), RecordToText(r.iAPShopConfigDF));
}

}  // namespace servicestest
