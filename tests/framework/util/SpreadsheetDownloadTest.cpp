// The spreadsheet CSV download against the scripted network (the service's
// address is a setting, so a test may point it anywhere): the export address
// and its encoded ids, what gives the body and what gives empty text, and
// the limits it is held to - https only, a size cap, an overall time limit,
// no redirect to another host.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/net/Net.h"
#include "engine/net/SimulatedNetwork.h"
#include "framework/util/Utility.h"
#include "support/EngineFixture.h"

using AFramework::Utility;
using engine::net::ScriptedAnswer;

namespace {

// The .test ending is reserved for testing, so these addresses name no real host.
const char* kBase = "https://sheets.test";
const char* kCsv = "id,name\n1,Tank\n";

// Builds the expected address by hand, apart from the code under test. It does no encoding, so a
// test passes the ids in the form they should have in the request.
std::string Export(const std::string& id, const std::string& gid, const std::string& base = kBase) {
    return base + "/spreadsheets/d/" + id + "/export?format=csv&gid=" + gid;
}

// The base address is static state of Utility, so it is set before each test and cleared after it;
// the scripted network belongs to the test object and starts empty each time.
class SpreadsheetDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Utility::SetSpreadsheetBaseUrl(kBase);
        net_.AnswerBody(Export("good", "7"), kCsv);
        net_.AnswerBody(Export("good", "3", "https://sheets.test/prefix"), kCsv);
        ScriptedAnswer missing;
        missing.status = 404;
        missing.body = "not here";
        net_.Answer(Export("missing", "0"), missing);
        ScriptedAnswer broken;
        broken.status = 500;
        // The body looks like a sheet on purpose: the status alone has to make the result empty.
        broken.body = "id,name\n";
        net_.Answer(Export("broken", "0"), broken);
        // The target is given without a host, so it has to be resolved against the address that
        // was asked. It leads to the sheet scripted first.
        net_.AnswerRedirect(Export("moved", "1"), "/spreadsheets/d/good/export?format=csv&gid=7");
    }
    void TearDown() override { Utility::SetSpreadsheetBaseUrl(""); }

    std::string Download(const std::string& id, const std::string& gid, std::string* why = nullptr) {
        return Utility::GetGoogleSheetCSVData(net_, id, gid, why);
    }

    engine::net::SimulatedNetwork net_;
};

TEST_F(SpreadsheetDownloadTest, OkGivesTheBodyOfTheExportAddress) {
    engine::LogCapture log;
    EXPECT_EQ(Download("good", "7"), kCsv);
    ASSERT_EQ(net_.requests().size(), 1u);
    EXPECT_EQ(net_.requests()[0].url, Export("good", "7"));
    // The whole header list is compared, so any further header sent with the request would fail
    // here.
    EXPECT_EQ(net_.requests()[0].headers, (engine::net::HttpHeaders{{"Accept", "text/csv"}}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SpreadsheetDownloadTest, TheIdsArePercentEncoded) {
    // Ids come from asset files: neither may change the path or add a parameter.
    struct Case {
        std::string id, gid, asked;
    };
    // The dots in "../../other" stay, but its slashes become %2F, so the text remains one path
    // segment. In the second case & and = become %26 and %3D and stay part of the gid. The last
    // gid is one letter in two UTF-8 bytes, each encoded on its own.
    const std::vector<Case> cases = {
        {"../../other", "0", Export("..%2F..%2Fother", "0")},
        {"doc", "0&format=html", Export("doc", "0%26format%3Dhtml")},
        {"doc?x=1#y", "5", Export("doc%3Fx%3D1%23y", "5")},
        {"a b", "\xC3\xA9", Export("a%20b", "%C3%A9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        net_.AnswerBody(c.asked, kCsv);
        EXPECT_EQ(Download(c.id, c.gid), kCsv);
        EXPECT_EQ(net_.requests().back().url, c.asked);
    }
}

// A failed download is reported through the reason text and not in the log. The reason is
// optional: the second call passes none and must still return empty text.
TEST_F(SpreadsheetDownloadTest, AnyOtherStatusGivesEmptyText) {
    engine::LogCapture log;
    std::string why;
    EXPECT_EQ(Download("missing", "0", &why), "");
    EXPECT_EQ(why, "HTTP status 404");
    EXPECT_EQ(Download("broken", "0"), "");
    EXPECT_EQ(net_.requests().size(), 2u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SpreadsheetDownloadTest, RedirectsOnTheSameHostAreFollowed) {
    EXPECT_EQ(Download("moved", "1"), kCsv);
    ASSERT_EQ(net_.requests().size(), 2u);
    EXPECT_EQ(net_.requests()[1].url, Export("good", "7"));
}

TEST_F(SpreadsheetDownloadTest, BaseAddressMayCarryAPathPrefix) {
    // The base ends in a slash and the export path begins with one. Only one may remain, or the
    // address would not match the scripted one.
    Utility::SetSpreadsheetBaseUrl(std::string(kBase) + "/prefix/");
    EXPECT_EQ(Download("good", "3"), kCsv);
    EXPECT_EQ(net_.requests().back().url, Export("good", "3", "https://sheets.test/prefix"));
}

TEST_F(SpreadsheetDownloadTest, UnsetMalformedOrPlainHttpAddressGivesEmptyTextWithoutARequest) {
    engine::LogCapture log;
    for (const std::string& address : {std::string(), std::string("not an address"), std::string("ftp://sheets.test"),
                                       std::string("http://sheets.test"), std::string("https://sheets.test/?x=1")}) {
        SCOPED_TRACE(address);
        // Even the refused address gets an answer with the sheet. The empty result can then only
        // come from the refusal, not from a network that had nothing to give.
        net_.AnswerBody(Export("good", "0", address), kCsv);
        Utility::SetSpreadsheetBaseUrl(address);
        std::string why;
        EXPECT_EQ(Download("good", "0", &why), "");
        EXPECT_FALSE(why.empty());
    }
    EXPECT_TRUE(net_.requests().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SpreadsheetDownloadTest, TheLimitsOfTheDownload) {
    struct Case {
        const char* name;
        // Each case pairs an answer with a word that must appear in the reason, so a download
        // refused by the wrong limit also fails the test.
        ScriptedAnswer first;         // the export address's answer
        std::string elsewhere;        // a redirect's target, answered with the sheet
        const char* reason;           // part of the reason given
    };
    auto body = [](std::string text, double delay) {
        ScriptedAnswer a;
        a.body = std::move(text);
        a.delay = delay;
        return a;
    };
    auto redirect = [](std::string to) {
        ScriptedAnswer a;
        a.status = 302;
        a.headers = {{"Location", std::move(to)}};
        return a;
    };
    ScriptedAnswer unreachable;
    unreachable.fails = true;
    // The cap and the time limit are exceeded by the smallest useful step, one byte and one
    // second. The last redirect stays on the same host, so it is refused for its scheme and not
    // for its host.
    const std::vector<Case> cases = {
        {"no connection", unreachable, "", "connection refused"},
        {"a body past the cap", body(std::string(Utility::kSpreadsheetMaxBytes + 1, 'x'), 0), "", "larger than"},
        {"slower than the time limit", body(kCsv, Utility::kSpreadsheetTimeLimitSeconds + 1), "", "time limit"},
        {"a redirect to another host", redirect("https://cdn.test/sheet.csv"), "https://cdn.test/sheet.csv",
         "another host"},
        {"a redirect to plain http", redirect("http://sheets.test/sheet.csv"), "http://sheets.test/sheet.csv",
         "only https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new network for each case, since all cases script the same export address and the
        // request count must start from zero.
        engine::net::SimulatedNetwork net;
        net.Answer(Export("doc", "0"), c.first);
        // The target would deliver the sheet if asked, so following the redirect would show both
        // in the result and in the request count.
        if (!c.elsewhere.empty()) net.AnswerBody(c.elsewhere, kCsv);
        std::string why;
        EXPECT_EQ(Utility::GetGoogleSheetCSVData(net, "doc", "0", &why), "");
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(net.requests().size(), 1u) << "nothing asked after the refusal";
    }
    // At the cap and just inside the time limit the sheet still comes.
    engine::net::SimulatedNetwork net;
    // Exactly the cap is still accepted, which together with the case of one byte more fixes the
    // comparison at the border.
    const std::string full(Utility::kSpreadsheetMaxBytes, 'x');
    net.Answer(Export("doc", "0"), body(full, Utility::kSpreadsheetTimeLimitSeconds - 0.5));
    EXPECT_EQ(Utility::GetGoogleSheetCSVData(net, "doc", "0"), full);
}

class SpreadsheetDownloadOnTheEngineTest : public testsupport::EngineTest {
protected:
    // This override replaces the base version, so EngineTest::TearDown has to be called by hand.
    // The address is cleared first because it is static and outlives the engine.
    void TearDown() override {
        Utility::SetSpreadsheetBaseUrl("");
        EngineTest::TearDown();
    }
};

// The form without a network argument must reach the network that Net::Sim() gives, so the answer
// is scripted there and the request is counted there.
TEST_F(SpreadsheetDownloadOnTheEngineTest, TheShortFormAsksTheEnginesNetwork) {
    Utility::SetSpreadsheetBaseUrl(kBase);
    engine::net::Net::Sim().AnswerBody(Export("good", "7"), kCsv);
    EXPECT_EQ(Utility::GetGoogleSheetCSVData("good", "7"), kCsv);
    EXPECT_EQ(engine::net::Net::Sim().requests().size(), 1u);
}

}  // namespace
