// The small promotion components scenes may carry: the games-service access
// with its internet test and message panel, the hosted more-games button
// and the hosted store-button switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/net/Net.h"
#include "engine/net/SimulatedNetwork.h"
#include "engine/services/Leaderboard.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/DialogMessage.h"
#include "services/LeaderBoardMgr.h"
#include "services/MoreGameButton.h"
#include "services/OpenStore.h"
#include "services/StoreLinks.h"
#include "services/UpdateGames.h"
#include "services/Utilities.h"
#include "tests/services/ServicesFixture.h"

namespace servicestest {

using engine::LogLevel;
using engine::Reachability;

// Drives small scene components against the simulated device, network, leaderboard and link
// opener, then checks what reached those simulations or the scene's widgets. The fixture supplies
// the settings that name the hosted files; each test builds its component and widgets by hand,
// scripts the simulated answers, and runs a few frames so that the component can act. World and
// simulations are shared state behind eng() and Platform, so tables that check absolute counts
// call Restart() before each case, which also runs Prepare() again.
class PromotionComponentsTest : public ServicesTest {
protected:
    // Starts from the whole of TestSettings() and adds entries on top, so the settings that the
    // base fixture relies on stay in place.
    void Prepare() override {
        ServicesTest::Prepare();
        nlohmann::json s = TestSettings();
        s["allowedLinkHosts"] = {"play.google.com"};
        s["moreGameButtonUrl"] = kButtonFile;
        s["openStoreUrl"] = kStoreFile;
        eng().assets().Put("BrelvoSettings", s);
    }
    engine::services::SimulatedLeaderboard& Games() { return Platform::LeaderboardSim(); }
    // The scene's message panel with its title and message labels.
    DialogMessage& Dialog() {
        engine::World& w = eng().world();
        auto* dialog = w.CreateObject("DialogMessage")->AddComponent<DialogMessage>();
        dialog->dialogPanel = w.CreateObject("Panel");
        // Starts hidden, so that activeSelf() later tells whether a message was really shown.
        dialog->dialogPanel->SetActive(false);
        dialog->tileText = w.CreateObject("Title")->AddComponent<engine::Text>();
        dialog->messageText = w.CreateObject("Message")->AddComponent<engine::Text>();
        dialog->yesObj = w.CreateObject("Yes");
        return *dialog;
    }
    // Creating the board does not sign in yet; that waits for its first frame. Callers can
    // therefore still change the reachability between Board() and Frames().
    LeaderBoardMgr& Board() { return *eng().world().CreateObject("LeaderBoard")->AddComponent<LeaderBoardMgr>(); }

    static constexpr const char* kButtonFile = "https://files.example.com/moregames.json";
    static constexpr const char* kStoreFile = "https://files.example.com/store.json";
};

TEST_F(PromotionComponentsTest, TheInternetTestFollowsTheDevicesReachability) {
    struct Case {
        Reachability reach;
        bool available;
    };
    // Carrier data counts as internet just like a local network; only NotReachable gives false.
    for (const Case& c : {Case{Reachability::ViaLocalAreaNetwork, true}, Case{Reachability::ViaCarrierDataNetwork, true},
                          Case{Reachability::NotReachable, false}}) {
        eng().device().SetReachability(c.reach);
        EXPECT_EQ(Utilities::IsInternetAvailable(), c.available);
    }
}

TEST_F(PromotionComponentsTest, TheBoardSignsInAtTheFirstFrameOnlyWithInternet) {
    struct Case {
        const char* name;
        Reachability reach;
        bool succeeds;
        int requests;
        // Info line expected exactly once; nullptr means the log is not checked for this case.
        const char* logged;
    };
    // The offline row would succeed if it asked, so its 0 requests come from the missing
    // connection and not from a refusal. A refused sign-in still counts as 1 request.
    const std::vector<Case> cases = {
        {"online", Reachability::ViaLocalAreaNetwork, true, 1, "You've successfully logged in"},
        {"online, refused", Reachability::ViaCarrierDataNetwork, false, 1, "Login failed for some reason"},
        {"offline", Reachability::NotReachable, true, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        eng().device().SetReachability(c.reach);
        Games().SetSignInSucceeds(c.succeeds);
        engine::LogCapture log;
        Board();
        // Three frames give the request time to be answered, and also show that later frames do
        // not ask again: the count stays at 1, even after a refusal.
        Frames(3, kDt);
        EXPECT_EQ(Games().signInRequests(), c.requests);
        if (c.logged) {
            EXPECT_EQ(log.Count(LogLevel::Info, c.logged), 1);
        }
    }
    // A signed-in player is not asked again.
    Restart();
    Games().SetSignedIn(true);
    // No frame has run since the board was created, so the count reflects this direct call to
    // Login() alone.
    Board().Login();
    EXPECT_EQ(Games().signInRequests(), 0);
}

TEST_F(PromotionComponentsTest, ScoresGoOutOnlySignedInAndAchievementsOnlyAtStep100) {
    LeaderBoardMgr& board = Board();
    eng().device().SetReachability(Reachability::NotReachable);  // no sign-in at the first frame
    Frames(2, kDt);
    // Sent while signed out, this pair must be dropped and not kept for later. The second call
    // below would otherwise leave more than two entries.
    board.PostHighScoreToLeaderBoard(1200, 3);
    EXPECT_TRUE(Games().scores().empty());

    Games().SetSignedIn(true);
    engine::LogCapture log;
    board.PostHighScoreToLeaderBoard(1200, 3);
    Frames(2, kDt);
    // One call makes two entries, in argument order: 1200 first, then 3. ASSERT stops here on a
    // wrong size, because the lines below index into the list.
    ASSERT_EQ(Games().scores().size(), 2u);
    EXPECT_EQ(Games().scores()[0].score, 1200);
    EXPECT_EQ(Games().scores()[1].score, 3);
    EXPECT_EQ(Games().scores()[0].boardId, "");
    EXPECT_EQ(log.Count(LogLevel::Info, "---add leader board score"), 1);
    // The success line is written for each entry, so it appears twice, while the "add" line above
    // appears once for the call.
    EXPECT_EQ(log.Count(LogLevel::Info, "post hi score sucess"), 2);

    struct Case {
        int step;
        bool reported;
    };
    // 99 and 101 sit on either side of the only reported step: the condition is equality with 100,
    // not "100 or more".
    for (const Case& c : {Case{0, false}, Case{50, false}, Case{99, false}, Case{100, true}, Case{101, false}}) {
        SCOPED_TRACE(c.step);
        // The cases share one board without a restart, so reports pile up. Each case compares with
        // the size before its own call: step 100 raises it from 0 to 1, and step 101 must leave it
        // at 1.
        const size_t before = Games().progress().size();
        board.ReportProgresstAchievement("ach_" + std::to_string(c.step), c.step);
        ASSERT_EQ(Games().progress().size(), before + (c.reported ? 1 : 0));
        if (c.reported) {
            EXPECT_EQ(Games().progress().back().achievementId, "ach_100");
            EXPECT_EQ(Games().progress().back().percent, 100.0);
        }
    }
}

TEST_F(PromotionComponentsTest, TheScreensTellWhyTheyCannotShow) {
    struct Case {
        const char* name;
        bool online;
        bool signedIn;
        bool achievements;  // else the leaderboard
        const char* message;  // nullptr: no dialog
        // Counts achievement screens only. That is why the signed-in leaderboard row expects 0
        // here although it shows no message.
        int screens;
    };
    // "achievements offline" has the player signed in and still expects "No Internet", so the
    // connection is tested before the sign-in state.
    const std::vector<Case> cases = {
        {"achievements offline", false, true, true, "No Internet", 0},
        {"achievements signed out", true, false, true, "Not available. Try again", 0},
        {"achievements signed in", true, true, true, nullptr, 1},
        {"leaderboard offline", false, false, false, "No Internet", 0},
        {"leaderboard signed out", true, false, false, "Not available. Try again", 0},
        {"leaderboard signed in", true, true, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Offline during the first frames, so that the board's own sign-in does not run. Otherwise
        // it could sign the player in or add a request before the case sets its state.
        eng().device().SetReachability(Reachability::NotReachable);
        DialogMessage& dialog = Dialog();
        LeaderBoardMgr& board = Board();
        Frames(2, kDt);
        // The case's real connection is set only now, when the first-frame sign-in is already
        // past.
        eng().device().SetReachability(c.online ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable);
        Games().SetSignedIn(c.signedIn);
        Games().SetSignInSucceeds(true);
        if (c.achievements) board.ShowAchievement();
        else board.ShowLeaderBoard();
        EXPECT_EQ(dialog.dialogPanel->activeSelf(), c.message != nullptr);
        EXPECT_EQ(Games().achievementScreens(), c.screens);
        // Without a message there is no dialog text to compare and no button to press, so the rest
        // applies to the dialog cases only.
        if (!c.message) continue;
        EXPECT_EQ(dialog.tileText->text(), "Google Play Services");
        EXPECT_EQ(dialog.messageText->text(), c.message);
        // "Try" signs in again; "No Internet" has nothing to try.
        const int before = Games().signInRequests();
        dialog.OnPressOkButton();
        EXPECT_EQ(Games().signInRequests(), before + (c.online ? 1 : 0));
    }
}

TEST_F(PromotionComponentsTest, TheMoreGamesButtonFillsItsSlotsFromTheHostedFile) {
    engine::net::SimulatedNetwork& net = engine::net::Net::Sim();
    // One featured game and one further game for three slots: the featured one takes slot 0, and
    // the single entry of the list is repeated in slots 1 and 2.
    net.AnswerBody(kButtonFile, R"({"featured":{"bundleID":"com.studio.farm","name":"Farm","icon":"https://cdn.example.com/farm.png"},
        "moreGames":[{"bundleID":"com.studio.zoo","name":"Zoo","icon":"https://cdn.example.com/zoo.png"}]})");
    engine::World& w = eng().world();
    auto* button = w.CreateObject("MoreGames")->AddComponent<MoreGameButton>();
    // The three lists run in parallel: index i in icons, names and buttons belongs to the same
    // slot, so each pass must add one to every list.
    for (int i = 0; i < MoreGameButton::kSlots; ++i) {
        auto* icon = w.CreateObject("Icon")->AddComponent<engine::Image>();
        // Disabled from the start, so that the check after the frames can tell an icon that was
        // never filled from one that was.
        icon->SetEnabled(false);
        button->icons.push_back(icon);
        button->names.push_back(w.CreateObject("Name")->AddComponent<engine::Text>());
        button->buttons.push_back(w.CreateObject("Button")->AddComponent<engine::Button>());
    }
    Frames(5, kDt);
    const std::vector<std::string> names = {"Farm", "Zoo", "Zoo"};
    for (int i = 0; i < MoreGameButton::kSlots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(button->names[i]->text(), names[i]);
        EXPECT_FALSE(button->icons[i]->enabled());  // the icons are not served: they stay hidden
    }
    button->buttons[0]->onClick.Invoke();
    // Slot 2 holds the repeated entry. Its tap must open Zoo's page, which shows that the package
    // id was repeated along with the name. The opened links are compared in the order of the taps.
    button->buttons[2]->onClick.Invoke();
    EXPECT_EQ(Platform::LinksSim().opened(),
              (std::vector<std::string>{StoreLinks::StorePage("com.studio.farm"), StoreLinks::StorePage("com.studio.zoo")}));
}

TEST_F(PromotionComponentsTest, ABadOrMissingMoreGamesFileLeavesTheSlotsAlone) {
    struct Case {
        const char* name;
        const char* address;  // nullptr: none in the settings
        const char* body;
        int requests;
    };
    // The slots are filled only when the file has both a featured game and a non-empty list. Files
    // lacking either are fetched, so they count 1 request, but change nothing. The plain http
    // address is never requested at all.
    const std::vector<Case> cases = {
        {"no address", nullptr, "", 0},
        {"an empty list", kButtonFile, R"({"featured":{"name":"Farm"},"moreGames":[]})", 1},
        {"no featured game", kButtonFile, R"({"moreGames":[{"name":"Zoo"}]})", 1},
        {"not JSON", kButtonFile, "<html>", 1},
        {"plain http", "http://files.example.com/moregames.json", R"({"featured":{"name":"Farm"},"moreGames":[{"name":"Zoo"}]})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        nlohmann::json s = TestSettings();
        s["moreGameButtonUrl"] = c.address ? c.address : "";
        eng().assets().Put("BrelvoSettings", s);
        // An answer is scripted for the plain http address too, so its 0 requests cannot be put
        // down to a missing answer.
        if (c.address) engine::net::Net::Sim().AnswerBody(c.address, c.body);
        auto* button = eng().world().CreateObject("MoreGames")->AddComponent<MoreGameButton>();
        auto* name = eng().world().CreateObject("Name")->AddComponent<engine::Text>();
        // A marker that any write to the slot would replace, even a write of an empty text.
        name->SetText("unchanged");
        button->names.push_back(name);
        Frames(5, kDt);
        EXPECT_EQ(name->text(), "unchanged");
        EXPECT_EQ(static_cast<int>(engine::net::Net::Sim().requests().size()), c.requests);
    }
}

TEST_F(PromotionComponentsTest, TheStoreButtonsShowAsTheHostedFileSays) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool android, ios;
        // Part of a Warning line that must appear exactly once; nullptr means warnings are not
        // checked.
        const char* warning;
    };
    // A flag the file leaves out counts as false, so "android only" hides the other button. A flag
    // of the wrong type is treated like a file that does not parse: neither button shows, even
    // though the text itself is valid JSON.
    const std::vector<Case> cases = {
        {"both", 200, R"({"Android":"a","IOS":"i","ShowAndroid":true,"ShowIOS":true})", true, true, nullptr},
        {"android only", 200, R"({"ShowAndroid":true})", true, false, nullptr},
        {"a refusal", 404, "", false, false, "HTTP status 404"},
        {"not JSON", 200, "oops", false, false, "does not parse"},
        {"a flag of the wrong type", 200, R"({"ShowAndroid":"yes"})", false, false, "does not parse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // AnswerBody() takes no status, so a full ScriptedAnswer is needed for the 404 row.
        engine::net::ScriptedAnswer answer;
        answer.status = c.status;
        answer.body = c.body;
        engine::net::Net::Sim().Answer(kStoreFile, answer);
        engine::World& w = eng().world();
        auto* store = w.CreateObject("OpenStore")->AddComponent<OpenStore>();
        // New objects start active. A button that is hidden after the frames was therefore
        // switched off by the component, which has to happen on a failed fetch as well.
        store->androidButton = w.CreateObject("Android");
        store->iosButton = w.CreateObject("IOS");
        engine::LogCapture log;
        Frames(5, kDt);
        EXPECT_EQ(store->androidButton->activeSelf(), c.android);
        EXPECT_EQ(store->iosButton->activeSelf(), c.ios);
        if (c.warning) {
            EXPECT_EQ(log.CountContaining(LogLevel::Warning, c.warning), 1);
        }
    }
}

TEST_F(PromotionComponentsTest, TheUpdateButtonOpensItsStorePageOnlyForAPackageId) {
    auto* update = eng().world().CreateObject("Update")->AddComponent<UpdateGames>();
    update->androidPackage = "com.studio.squad";
    update->OnPressMoreGameButton();
    // Not shaped like a package id, so this second tap must open nothing: two taps, one opened
    // page.
    update->androidPackage = "javascript:alert(1)";
    update->OnPressMoreGameButton();
    EXPECT_EQ(Platform::LinksSim().opened(), std::vector<std::string>{StoreLinks::StorePage("com.studio.squad")});
}

}  // namespace servicestest
