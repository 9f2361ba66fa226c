// Cross promotion end to end over the headless services: the remote list,
// the installed-game filter, the featured game, the picture download, the
// once-per-run panel and its links, and the link rule every opened address
// passes.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/net/LocalHttpsServer.h"
#include "engine/net/Net.h"
#include "engine/net/RealNetwork.h"
#include "engine/net/SimulatedNetwork.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "framework/core/AndroidBridge.h"
#include "services/MoreGameFullManager.h"
#include "services/MoreGameFullManagerTemplate.h"
#include "services/MoregameItemUi.h"
#include "services/MoregameItemUiTemplate.h"
#include "services/MoregameManager.h"
#include "services/PromoDownloads.h"
#include "services/StoreLinks.h"
#include "tests/services/ServicesFixture.h"

namespace servicestest {

using engine::LogLevel;
using engine::services::AnalyticsParam;

// A PNG of w x h pixels, made with libpng.
inline std::string MakePng(int w, int h) {
    png_image image{};
    // The simplified libpng interface needs a zeroed struct with this version set, or it rejects
    // the call.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    // Four bytes per pixel, all 200, so 8 x 4 pixels take 128 bytes. The row stride of 0 passed
    // below tells libpng that the rows are packed without gaps.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 200);
    png_alloc_size_t size = 0;
    // With no buffer, this call only reports how many bytes are needed. The second call writes
    // into a string of that size and sets size to what it really used, which the final resize
    // follows.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

inline nlohmann::json PromotionSettings() {
    nlohmann::json s = TestSettings();
    s["allowedLinkHosts"] = {"play.google.com", "app.adjust.com"};
    return s;
}

class CrossPromotionTest : public ServicesTest {
protected:
    void Prepare() override {
        ServicesTest::Prepare();
        eng().assets().Put("BrelvoSettings", PromotionSettings());
        RegisterMoreGameFullManagerTemplate(eng());
        RegisterMoregameItemUiTemplate(eng());
    }

    // By default a game is not featured, is landscape, has both full pictures and has no
    // attribution link. Without withFull both full links stay empty, which stands for a game that
    // has no picture to show.
    static MoregameInfor Game(std::string name, bool feature = false, bool withFull = true, bool portrait = false,
                              std::string adjust = "") {
        MoregameInfor g;
        g.GameName = name;
        // The package id, such as com.studio.farm for "farm", has to match the one that the
        // installed-game test installs, or the filter would find nothing to drop.
        g.GameLink = std::string(StoreLinks::kStorePagePrefix) + "com.studio." + name;
        g.IconLink = "https://cdn.example.com/" + name + "/icon.png";
        if (withFull) {
            g.FullLink = "https://cdn.example.com/" + name + "/full.png";
            g.FullPortraitLink = "https://cdn.example.com/" + name + "/portrait.png";
        }
        g.Feature = feature;
        g.Portrait = portrait;
        g.AdjustLink = std::move(adjust);
        return g;
    }
    // The list as the remote service answers it, every picture served.
    void Serve(const std::vector<MoregameInfor>& games) {
        // Call this before the services start, because the list is fetched during the start. Games
        // may leave links empty, and those get no scripted answer. The 8 x 4 picture size is
        // checked again where the panel shows it.
        Remote().SetServerValue("moregameInfor", MoregameInfors{games}.ToText());
        for (const MoregameInfor& g : games)
            for (const std::string& link : {g.FullLink, g.FullPortraitLink, g.IconLink})
                if (!link.empty()) engine::net::Net::Sim().AnswerBody(link, MakePng(8, 4));
    }
    // The presence of the key marks an earlier launch, so a first launch is made by deleting it.
    // The tests set this before the manager exists.
    void SetLaunched(bool before) {
        if (before) eng().preferences().SetInt("FirstOpenMoreGame", 1);
        else eng().preferences().DeleteKey("FirstOpenMoreGame");
    }
    // The services of a start with the manager listed after them, run until
    // the list is in and any picture download has answered.
    MoregameManager& Start() {
        StartServices(false);
        manager = eng().world().CreateObject("MoregameManager")->AddComponent<MoregameManager>();
        // Remote data arrives some frames after the start, so frames run until the flag is set.
        // The fixed half second afterwards is for the picture, whose download can only begin once
        // the list is known.
        EXPECT_TRUE(RunUntil([] { return bool(FirebaseRemote::IsFirebaseGetDataCompleted); }));
        RunFor(0.5);
        return *manager;
    }
    // The panel is looked up beneath the manager, so null means either that there is no manager or
    // that no panel was opened.
    MoreGameFullManager* Panel() {
        return manager ? manager->gameObject().GetComponentInChildren<MoreGameFullManager>(true) : nullptr;
    }
    // Returns the GameName of each matching event in the order recorded. An event without that
    // parameter adds nothing, and a value that is not a string makes std::get throw.
    std::vector<std::string> EventNames(const std::string& event) {
        std::vector<std::string> names;
        for (const auto& e : Recorder().Events("analytics"))
            if (e.name == event)
                for (const AnalyticsParam& p : e.params)
                    if (p.name == "GameName") names.push_back(std::get<std::string>(p.value));
        return names;
    }
    engine::services::RecordingUrlOpener& Links() { return Platform::LinksSim(); }
    // A list's content filled by the manager's list loader, icons answered.
    engine::GameObject* ListContent() {
        // Each call builds a new content object, so items of an earlier list are not counted. It
        // needs a manager, so Start comes first.
        engine::RectTransform* content = engine::RectTransform::Create(eng().world(), "Content");
        manager->LoadMoreGameItem(content->transform());
        RunFor(0.3);
        return &content->gameObject();
    }

    // Set by Start or StartAndWait and empty until then, which Panel checks for.
    engine::Ref<MoregameManager> manager;
};

TEST_F(CrossPromotionTest, TheFirstLaunchShowsNothingTheNextShowsOnceWithAnImpression) {
    SetLaunched(false);
    Serve({Game("farm", true)});
    Start();
    ASSERT_TRUE(manager->featureImage);  // downloaded, yet withheld on the first launch
    std::vector<bool> answers;
    // On the first launch the request is swallowed: no panel, no impression and no call of the
    // callback, not even with false.
    manager->ShowMoregameFull([&](bool v) { answers.push_back(v); }, false);
    eng().step(kDt);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(EventNames("Moregame_Impression").empty());

    // SetLaunched is not called again. The first run itself must have stored the key, and the
    // preferences must outlive the restart, for this run to count as a later launch.
    Restart();
    Serve({Game("farm", true)});
    Start();
    EXPECT_FALSE(manager->openFirstTime);
    // The vector is shared with the first launch, so the single true expected at the end also
    // shows that the swallowed request is not answered late.
    manager->ShowMoregameFull([&](bool v) { answers.push_back(v); }, false);
    MoreGameFullManager* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Infor.GameName, "farm");
    EXPECT_EQ(EventNames("Moregame_Impression"), std::vector<std::string>{"farm"});
    // A later request of the same run: nothing, and no answer.
    manager->ShowMoregameFull([&](bool v) { answers.push_back(v); }, false);
    EXPECT_EQ(EventNames("Moregame_Impression").size(), 1u);

    // The close button waits 3 s of game time, then answers true once.
    eng().step(kDt);
    EXPECT_FALSE(panel->closeBtn->activeSelf());
    // One frame plus 2.8 s is still short of 3 s; the 0.3 s that follow bring it to just over 3.1
    // s.
    RunFor(2.8);
    EXPECT_FALSE(panel->closeBtn->activeSelf());
    RunFor(0.3);
    EXPECT_TRUE(panel->closeBtn->activeSelf());
    // The panel is gone after the next step, so the raw pointer must not be used by then. The Ref
    // turns empty instead and can be tested.
    engine::Ref<MoreGameFullManager> ref(panel);
    panel->ButtonCloseClick();
    // The second click comes before any frame has run, while the panel still exists, so the panel
    // itself has to ignore it. Otherwise the callback would answer twice.
    panel->ButtonCloseClick();
    eng().step(kDt);
    EXPECT_FALSE(ref);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(CrossPromotionTest, TheListDropsInstalledGamesAndFeaturesOne) {
    struct Case {
        const char* name;
        std::vector<MoregameInfor> games;
        std::set<std::string> installed;
        std::string featured;  // empty: none
        std::set<std::string> promoted;
        // Empty means that a panel opened, which answers only when it is closed. A single false
        // means that there was nothing to show.
        std::vector<bool> answers;  // of a request on a later launch
    };
    // The filter runs before the choice of the featured game: with b installed, a is left, becomes
    // featured and leaves nothing to promote. If the filter would remove everything, the full list
    // is kept. A Feature flag wins over having a picture, so a is featured in the last row even
    // though it cannot be shown; without a flag, the first game with a full picture is taken.
    const std::vector<Case> cases = {
        {"the featured game", {Game("a"), Game("b", true), Game("c")}, {}, "b", {"a", "c"}, {}},
        {"installed games are dropped", {Game("a"), Game("b", true), Game("c")}, {"c"}, "b", {"a"}, {}},
        {"an installed featured game is not featured", {Game("a"), Game("b", true)}, {"b"}, "a", {}, {}},
        {"all installed: all still promoted", {Game("a"), Game("b", true)}, {"a", "b"}, "b", {"a"}, {}},
        {"no Feature: the first with a full picture", {Game("a", false, false), Game("b"), Game("c")}, {}, "b",
         {"a", "c"}, {}},
        {"no full picture anywhere: nothing featured", {Game("a", false, false), Game("b", false, false)}, {}, "",
         {"a", "b"}, {false}},
        {"a featured game without a picture answers false", {Game("a", true, false), Game("b")}, {}, "a", {"b"},
         {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SetLaunched(true);
        // Installed before Start, since the list is filtered when it arrives.
        for (const std::string& id : c.installed) Brelvo::AndroidBridge::Current().Sim().Install("com.studio." + id);
        Serve(c.games);
        Start();
        EXPECT_TRUE(MoregameManager::IsMoregameLoaded);
        EXPECT_EQ(manager->featureItem ? manager->featureItem->GameName : "", c.featured);
        std::set<std::string> promoted;
        // The featured game is left out of _moregameCanUse, so it is not offered a second time in
        // the list. Collecting into a set makes the order irrelevant.
        for (const MoregameInfor& g : manager->_moregameCanUse) promoted.insert(g.GameName);
        EXPECT_EQ(promoted, c.promoted);
        std::vector<bool> answers;
        manager->ShowMoregameFull([&](bool v) { answers.push_back(v); }, false);
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(Panel() != nullptr, c.answers.empty());
    }
}

TEST_F(CrossPromotionTest, AMissingOrBrokenListPromotesNothing) {
    struct Case {
        const char* name;
        // Three inputs are told apart: no value makes the key unreadable, an empty string leaves
        // the server without a value so that the default list applies, and other text is served as
        // it is.
        std::optional<std::string> text;  // none: the service cannot read the key
        const char* error;
    };
    const std::vector<Case> cases = {
        {"unreadable", std::nullopt, "is missing or empty"},
        {"not JSON", "{Moregames", "does not parse"},
        {"a field of the wrong type", R"({"Moregames":[{"GameName":3}]})", "does not parse"},
        {"an empty list", R"({"Moregames":[]})", nullptr},
        {"the default list (empty)", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SetLaunched(true);
        if (c.text && !c.text->empty()) Remote().SetServerValue("moregameInfor", *c.text);
        else if (!c.text) Remote().SetUnreadable("moregameInfor");
        engine::LogCapture log;
        Start();
        EXPECT_FALSE(MoregameManager::IsMoregameLoaded);
        EXPECT_FALSE(manager->featureItem);
        if (c.error) {
            EXPECT_EQ(log.CountContaining(LogLevel::Error, c.error), 1);
        }
        // The line is expected once in every row, even when the key cannot be read. The line break
        // in the pattern makes the key name end there, so a longer key with the same beginning
        // does not match.
        EXPECT_EQ(log.CountContaining(LogLevel::Info, "FirebaseRemote - key moregameInfor\n"), 1);
        std::vector<bool> answers;
        manager->ShowMoregameFull([&](bool v) { answers.push_back(v); }, false);
        // No frame runs between the request and this check, so the false has to come from within
        // the call.
        EXPECT_EQ(answers, std::vector<bool>{false});
    }
}

TEST_F(CrossPromotionTest, APortraitPictureShowsInThePortraitViewOnlyOnATallScreen) {
    struct Case {
        const char* name;
        bool portrait;
        int width, height;
        const char* downloaded;  // the picture fetched
        bool portraitView;
    };
    // The game's Portrait flag alone picks the file to download. The view also depends on the
    // screen: height must be at least the width, so 1000 x 1000 still counts as tall, while at
    // 1920 x 1080 the portrait picture appears in the landscape view.
    const std::vector<Case> cases = {
        {"portrait game, tall screen", true, 1080, 1920, "portrait.png", true},
        {"portrait game, square screen", true, 1000, 1000, "portrait.png", true},
        {"portrait game, wide screen", true, 1920, 1080, "portrait.png", false},
        {"landscape game, tall screen", false, 1080, 1920, "full.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SetLaunched(true);
        eng().device().SetScreenSize(c.width, c.height);
        Serve({Game("farm", true, true, c.portrait)});
        Start();
        std::vector<std::string> fetched;
        // The filter would also catch the icon and the other full picture. The exact one-entry
        // list therefore shows that the start fetches nothing for this game but the picture it
        // needs.
        for (const auto& seen : engine::net::Net::Sim().requests())
            if (seen.url.find("/farm/") != std::string::npos) fetched.push_back(seen.url);
        EXPECT_EQ(fetched, std::vector<std::string>{std::string("https://cdn.example.com/farm/") + c.downloaded});
        // The callback is optional, so a caller that does not need the answer may pass null.
        manager->ShowMoregameFull(nullptr, false);
        MoreGameFullManager* panel = Panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->portraitContent->activeSelf(), c.portraitView);
        EXPECT_EQ(panel->landscapeContent->activeSelf(), !c.portraitView);
        engine::Image& shown = c.portraitView ? *panel->ImgPortrait : *panel->ImgLandscape;
        EXPECT_EQ(shown.sprite(), manager->featureImageSprite);
        EXPECT_EQ(engine::Sprites::Size(shown.sprite()), (engine::Vec2{8, 4}));
    }
}

TEST_F(CrossPromotionTest, ThePanelOpensTheAttributionLinkWhenThereIsOneListItemsTheStorePage) {
    struct Case {
        const char* name;
        std::string adjust;
        std::string opened;
    };
    const std::vector<Case> cases = {
        {"an attribution link", "https://app.adjust.com/abc123", "https://app.adjust.com/abc123"},
        {"none", "", "https://play.google.com/store/apps/details?id=com.studio.farm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SetLaunched(true);
        // The farm game is featured and goes to the panel, so zoo is the only game left for the
        // list and the item found below must be zoo.
        Serve({Game("farm", true, true, false, c.adjust), Game("zoo")});
        Start();
        manager->ShowMoregameFull(nullptr, false);
        MoreGameFullManager* panel = Panel();
        ASSERT_NE(panel, nullptr);
        panel->ButtonDownloadClick();
        EXPECT_EQ(Links().opened(), std::vector<std::string>{c.opened});
        EXPECT_EQ(EventNames("Moregame_Click"), std::vector<std::string>{"farm"});
        EXPECT_TRUE(panel->gameObject().activeSelf());  // the panel stays open

        // A list item always opens the store page, attribution link or not.
        engine::GameObject* content = ListContent();
        MoregameItemUi* item = content->GetComponentInChildren<MoregameItemUi>();
        ASSERT_NE(item, nullptr);
        // The link is put on the item itself after loading, so OnClick has an attribution link at
        // hand and must still choose the store page.
        item->Infor.AdjustLink = "https://app.adjust.com/xyz";
        item->OnClick();
        EXPECT_EQ(Links().opened().back(), "https://play.google.com/store/apps/details?id=com.studio.zoo");
        EXPECT_EQ(EventNames("Moregame_Click"), (std::vector<std::string>{"farm", "zoo"}));
    }
}

TEST_F(CrossPromotionTest, TheListLoaderMakesOneItemPerPromotedGameWithItsIcon) {
    SetLaunched(true);
    std::vector<MoregameInfor> games = {Game("a", true), Game("b"), Game("c"), Game("d")};
    // Changed before Serve, which reads the links. Serve scripts a good picture for this address
    // too, so the 404 has to be set after it to take its place.
    games[3].IconLink = "https://cdn.example.com/d/missing.png";
    Serve(games);
    engine::net::ScriptedAnswer refused;
    refused.status = 404;
    engine::net::Net::Sim().Answer(games[3].IconLink, refused);
    Start();
    engine::GameObject* content = ListContent();
    std::vector<MoregameItemUi*> items = content->GetComponentsInChildren<MoregameItemUi>();
    // Four games are served, but a is featured and left out, so three items remain.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(content->GetComponent<engine::RectTransform>()->sizeDelta(), (engine::Vec2{405, 150}));
    for (MoregameItemUi* item : items) {
        SCOPED_TRACE(item->Infor.GameName);
        // The name is filled in together with the icon. An item whose icon was refused stays in
        // the list with its image disabled and its text empty.
        const bool iconServed = item->Infor.GameName != "d";
        EXPECT_EQ(item->IconView->enabled(), iconServed);
        EXPECT_EQ(item->gameNameText->text(), iconServed ? item->Infor.GameName : "");
    }
}

TEST_F(CrossPromotionTest, OnlyHttpLinksToListedHostsAndWellFormedPackageIdsOpen) {
    struct Case {
        const char* link;
        bool opens;
    };
    // Scheme and host are compared without regard to case, and both must pass: a listed host under
    // another scheme is refused. The host must match as a whole. A listed name followed by further
    // labels, or standing before an @ as user info, belongs to a different host.
    const std::vector<Case> links = {
        {"https://play.google.com/store/apps/details?id=com.a.b", true},
        {"http://play.google.com/store/apps/details?id=com.a.b", true},
        {"HTTPS://PLAY.GOOGLE.COM/store", true},
        {"https://app.adjust.com/abc", true},
        {"market://details?id=com.a.b", false},
        {"ftp://play.google.com/store", false},
        {"market://play.google.com/details?id=com.a.b", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://evil.example.com/store", false},
        {"https://play.google.com.evil.example.com/", false},
        {"https://play.google.com@evil.example.com/", false},
        {"play.google.com/store", false},
        {"", false},
    };
    for (const Case& c : links) {
        SCOPED_TRACE(c.link);
        Restart();
        engine::LogCapture log;
        EXPECT_EQ(StoreLinks::Open(c.link), c.opens);
        EXPECT_EQ(Links().opened().size(), c.opens ? 1u : 0u);
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Links: refused"), c.opens ? 0 : 1);
    }
    // The same struct is reused, with link holding a package id. An id needs at least two
    // non-empty parts joined by dots, made of letters, digits or underscores here. Other
    // characters are refused, since they could add parameters or a path to the store address.
    const std::vector<Case> packages = {
        {"com.studio.farm", true},
        {"com.studio_2.Farm3", true},
        {"farm", false},
        {"com..farm", false},
        {".com.farm", false},
        {"com.farm.", false},
        {"com.farm&referrer=x", false},
        {"com.farm/../x", false},
        {"com.farm; rm -rf", false},
        {"", false},
    };
    for (const Case& c : packages) {
        SCOPED_TRACE(c.link);
        Restart();
        engine::LogCapture log;
        EXPECT_EQ(StoreLinks::OpenStorePage(c.link), c.opens);
        EXPECT_EQ(Links().opened(), c.opens ? std::vector<std::string>{StoreLinks::StorePage(c.link)}
                                            : std::vector<std::string>{});
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Links: refused"), c.opens ? 0 : 1);
    }
    // Without listed hosts nothing opens, not even the store.
    Restart();
    // The package id is the one accepted in the table above, so it can only be the absent host
    // list that refuses it.
    nlohmann::json bare = TestSettings();
    eng().assets().Put("BrelvoSettings", bare);
    EXPECT_FALSE(StoreLinks::OpenStorePage("com.studio.farm"));
    EXPECT_TRUE(Links().opened().empty());
}

// The featured picture over real HTTPS from a loopback server with its own
// certificate: every failing download leaves the picture absent.
class CrossPromotionDownloadTest : public CrossPromotionTest {
protected:
    void UseRealNetwork() {
        // The server's certificate is its own, so the client is given that file to trust;
        // otherwise the TLS handshake would fail in every row and hide the case being tested.
        engine::net::Net::Use(std::make_shared<engine::net::RealNetwork>(eng().mainThread(), server->certificateFile()));
    }
    // Runs frames in real time until the download has answered.
    void StartAndWait(const std::string& fullLink) {
        // Only the remote value is set here. Serve would script pictures on the simulated network,
        // which these tests replace with the real one.
        MoregameInfor game = Game("farm", true);
        game.FullLink = fullLink;
        Remote().SetServerValue("moregameInfor", MoregameInfors{{game}}.ToText());
        StartServices(false);
        manager = eng().world().CreateObject("MoregameManager")->AddComponent<MoregameManager>();
        // Real sockets answer in wall time, so the loop sleeps briefly between frames instead of
        // running simulated seconds at full speed. It ends on the picture, on a logged failure or
        // after 20 s, and in the last case the row's expectations fail.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end &&
               !(manager->featureImage || answered_ > 0)) {
            eng().step(kDt);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::unique_ptr<engine::net::LocalHttpsServer> server = std::make_unique<engine::net::LocalHttpsServer>();
    // Counts log lines that begin with "Moregame: " in the current row, which is how the wait
    // learns of a failed download.
    int answered_ = 0;
};

TEST_F(CrossPromotionDownloadTest, AFailedOrBadPictureCountsAsAbsent) {
    struct Case {
        const char* name;
        std::string path;
        engine::net::LocalHttpsServer::Answer answer;
        bool plainHttp;
        const char* why;  // nullptr: the picture arrives
    };
    std::string oversized = MakePng(8, 8);
    // One byte over the limit, on top of a valid picture, so the size is the reason for the
    // failure.
    oversized.resize(PromoDownloads::kMaxPictureBytes + 1, 'x');
    // The slow answer is delayed by 3 s against a limit of 1 s. The cut picture keeps its first 60
    // bytes, enough for the PNG signature and header but not for the whole file. The 5000 x 1
    // picture is small in bytes and fails on its dimensions.
    const std::vector<Case> cases = {
        {"a good picture", "/good.png", {MakePng(16, 9)}, false, nullptr},
        {"an oversized body", "/big.png", {oversized}, false, "failed: too large"},
        {"a slow server", "/slow.png", {MakePng(16, 9), 200, 3.0}, false, "failed: timed out"},
        {"plain http", "/good.png", {MakePng(16, 9)}, true, "failed: scheme refused"},
        {"a refusal", "/missing.png", {"", 404}, false, "HTTP status 404"},
        {"not a picture", "/text.png", {"<html>hello</html>"}, false, "does not decode"},
        {"a truncated picture", "/cut.png", {MakePng(64, 64).substr(0, 60)}, false, "does not decode"},
        {"a picture past the size caps", "/huge.png", {MakePng(5000, 1)}, false, "does not decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SetLaunched(true);
        PromoDownloads::timeLimitSeconds = 1.0;
        UseRealNetwork();
        server->SetAnswer(c.path, c.answer);
        std::string link = server->Url(c.path);
        // Replaces the five letters of "https" and keeps host, port and path, so the scheme is all
        // that differs from the good picture.
        if (c.plainHttp) link.replace(0, 5, "http");
        engine::LogCapture log;
        // The success message has no colon after "Moregame" and is not counted; that case ends the
        // wait through featureImage. The sink captures the fixture and is removed right after the
        // wait, before the next row adds its own.
        const int sinkId = engine::Log::AddSink([this](const engine::LogLine& line) {
            if (line.text.starts_with("Moregame: ")) ++answered_;
        });
        answered_ = 0;
        StartAndWait(link);
        engine::Log::RemoveSink(sinkId);
        std::vector<bool> answers;
        manager->ShowMoregameFull([&](bool v) { answers.push_back(v); }, false);
        if (!c.why) {
            ASSERT_TRUE(manager->featureImage);
            EXPECT_EQ(manager->featureImage->width, 16);
            EXPECT_EQ(log.Count(LogLevel::Info, "Moregame full loaded"), 1);
            // The panel is open and has not been closed, so no answer is due yet.
            EXPECT_TRUE(answers.empty());
            EXPECT_NE(Panel(), nullptr);
        } else {
            EXPECT_FALSE(manager->featureImage);
            EXPECT_EQ(log.CountContaining(LogLevel::Warning, c.why), 1);
            EXPECT_EQ(log.Count(LogLevel::Info, "Moregame full loaded"), 0);
            EXPECT_EQ(answers, std::vector<bool>{false});
            EXPECT_EQ(Panel(), nullptr);
        }
    }
}

}  // namespace servicestest
