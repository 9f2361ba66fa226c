// The spreadsheet CSV download against a loopback server over plain http
// (the service's address is a setting, so a test may point it anywhere).
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/Log.h"
#include "framework/util/Utility.h"

using AFramework::Utility;

namespace {

class SpreadsheetDownloadTest : public ::testing::Test {
protected:
    struct Seen {
        std::string path, format, gid, accept;
        int hits = 0;
    };

    void SetUp() override {
        auto record = [this](const httplib::Request& req) {
            std::lock_guard lock(mutex_);
            seen_.path = req.path;
            seen_.format = req.get_param_value("format");
            seen_.gid = req.get_param_value("gid");
            seen_.accept = req.get_header_value("Accept");
            ++seen_.hits;
        };
        server_.Get(R"(/(prefix/)?spreadsheets/d/good/export)", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("id,name\n1,Tank\n", "text/csv");
        });
        server_.Get("/spreadsheets/d/missing/export", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_.Get("/spreadsheets/d/broken/export", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = 500;
            res.set_content("id,name\n", "text/csv");
        });
        server_.Get("/spreadsheets/d/moved/export", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_redirect("/spreadsheets/d/good/export?format=csv&gid=9");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() does nothing before the accept loop runs, so wait for it
        // (bounded) or the TearDown would join a server that never stops.
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(server_.is_running());
        Utility::SetSpreadsheetBaseUrl(base());
    }

    void TearDown() override {
        StopServer();
        Utility::SetSpreadsheetBaseUrl("");
    }

    void StopServer() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    Seen seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    Seen seen_;
};

TEST_F(SpreadsheetDownloadTest, OkGivesTheBodyOfTheExportAddress) {
    engine::LogCapture log;
    EXPECT_EQ(Utility::GetGoogleSheetCSVData("good", "7"), "id,name\n1,Tank\n");
    const Seen s = seen();
    EXPECT_EQ(s.path, "/spreadsheets/d/good/export");
    EXPECT_EQ(s.format, "csv");
    EXPECT_EQ(s.gid, "7");
    EXPECT_EQ(s.accept, "text/csv");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SpreadsheetDownloadTest, AnyOtherStatusGivesEmptyText) {
    engine::LogCapture log;
    EXPECT_EQ(Utility::GetGoogleSheetCSVData("missing", "0"), "");
    EXPECT_EQ(Utility::GetGoogleSheetCSVData("broken", "0"), "");
    EXPECT_EQ(seen().hits, 2);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SpreadsheetDownloadTest, RedirectsAreFollowed) {
    EXPECT_EQ(Utility::GetGoogleSheetCSVData("moved", "1"), "id,name\n1,Tank\n");
    EXPECT_EQ(seen().gid, "9");
}

TEST_F(SpreadsheetDownloadTest, BaseAddressMayCarryAPathPrefix) {
    Utility::SetSpreadsheetBaseUrl(base() + "/prefix/");
    EXPECT_EQ(Utility::GetGoogleSheetCSVData("good", "3"), "id,name\n1,Tank\n");
    EXPECT_EQ(seen().path, "/prefix/spreadsheets/d/good/export");
}

TEST_F(SpreadsheetDownloadTest, UnsetOrMalformedAddressGivesEmptyTextWithoutARequest) {
    engine::LogCapture log;
    for (const std::string& address :
         {std::string(), std::string("not an address"), "ftp://127.0.0.1:" + std::to_string(port_)}) {
        SCOPED_TRACE(address);
        Utility::SetSpreadsheetBaseUrl(address);
        EXPECT_EQ(Utility::GetGoogleSheetCSVData("good", "0"), "");
    }
    EXPECT_EQ(seen().hits, 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SpreadsheetDownloadTest, UnreachableServerGivesEmptyText) {
    StopServer();  // the port is closed now: the connection is refused
    engine::LogCapture log;
    EXPECT_EQ(Utility::GetGoogleSheetCSVData("good", "0"), "");
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
