#pragma once
// The home view's side of the hero cards and the two hero offers: a canvas
// with the menu stack and a bottom band where the home view puts the card
// list, the progress record (its save file read back as written), the
// hero icons, a bare battle display (for the upgrade tutorial), the
// services the cards talk to (ads answered by hand, analytics recorded),
// the real templates, and a stand-in for the store that remembers how it
// was opened. Bus posts of UpdateData, UpdatePlayerStats and ChangeSkin
// are counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle_ui/GamePlayUI.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventDispatcher.h"
#include "framework/save/SaveFileFormat.h"
#include "framework/save/SaveGameManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/FrameworkTemplates.h"
#include "meta/HeroCardList.h"
#include "meta/HeroCardListTemplate.h"
#include "meta/LoadIconByID.h"
#include "meta/NewCharacterPopupTemplate.h"
#include "meta/NewSkinPopupTemplate.h"
#include "meta/UpgradeCharacter.h"
#include "meta/UpgradeCharacterTemplate.h"
#include "services/API.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/ToastMgr.h"
#include "services/TrackingManager.h"
#include "support/HandAnsweredAds.h"
#include "support/SavedProgress.h"
#include "support/ScreenServices.h"
#include "support/ItemStockTest.h"
#include "support/RecordingAnalytics.h"
#include "support/StoreProbe.h"

namespace herocards {

using testsupport::StoreProbe;

// Heroes of the shipped roster the tests use.
constexpr int kPistol = 0;   // roster position 0, owned in a new save
constexpr int kShotgun = 7;  // position 1, free once available
constexpr int kArcher = 3;   // position 2
constexpr int kAk47 = 1;     // position 3

// What the save file holds of the heroes and the balances.
struct SavedHeroes {
    int64_t coin = -1;
    int64_t diamond = -1;
    int lastUpgrade = -2;
    bool upgradeTut = false;
    std::map<int, int> levels;                  // owned hero -> level
    std::map<int, int> selectedSkin;            // owned hero -> skin worn
    std::map<int, std::vector<int>> skins;      // owned hero -> skins owned
    std::vector<int> available;
    bool Owns(int id) const { return levels.count(id) > 0; }
};

class HeroCardTest : public testsupport::ItemStockTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAllListener();
        SaveGameManager::I().mMandatory.clear();
        StoreProbe::openings.clear();
        eng().device().SetScreenSize(1080, 1920);
        eng().assets().Put("BrelvoSettings", nlohmann::json::object());
        EditRoster();
        Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = true;
        RegisterFrameworkTemplates(eng());
        UpgradeCharacterTemplate::Register(eng());
        HeroCardListTemplate::Register(eng());
        RegisterNewCharacterPopupTemplate(eng());
        RegisterNewSkinPopupTemplate(eng());
        StoreProbe::Register(eng(), UpgradeCharacter::kStorePopup);
        for (EventID id : {EventID::UpdateData, EventID::UpdatePlayerStats, EventID::ChangeSkin})
            EventDispatcher::RegisterListener(
                id, EventCallback(nullptr, "herocards.count", [this, id](engine::Component* sender, const std::any&) {
                    // The facade's own refresh after every earned ad is not the screens'.
                    if (!api || sender != api.get()) ++posts[id];
                }));

        engine::World& w = eng().world();
        const testsupport::ScreenServices services = testsupport::ScreenServices::Make(w);
        api = services.api;
        ads = services.ads;
        tracking = services.tracking;
        auto* canvas = services.canvas;
        home = services.home;
        // The home view's bottom band is where it puts the card list.
        band = engine::RectTransform::Create(w, "HeroCards", *home);
        band->SetAnchors({0.5f, 0}, {0.5f, 0});
        band->SetPivot({0.5f, 0});
        band->SetSizeDelta({1040, 330});
        band->SetAnchoredPosition({0, 40});
        canvas->gameObject().AddComponent<CanvasManager>();
        w.CreateObject("GameData")->AddComponent<GameData>();
        LoadIconByID::Build(w);
        display = w.CreateObject("GamePlayUI")->AddComponent<GamePlayUI>();
        Frames(2);
        backend = std::make_shared<testsupport::RecordingAnalytics>();
        tracking->Analytics = {backend};
    }
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        StoreProbe::openings.clear();
        SaveGameManager::I().mMandatory.clear();
        EngineTest::TearDown();
        SaveGameManager::I().mMandatory.clear();
    }
    // Changes to the shipped roster, made before the progress reads it.
    virtual void EditRoster() {}

    // The card list put into the band as the home view does, past its first frame.
    HeroCardList* OpenList() {
        if (list) eng().world().Destroy(&list->gameObject());
        engine::GameObject* go = eng().templates().Instantiate(HeroCardListTemplate::kPath, &band->transform());
        EXPECT_NE(go, nullptr);
        list = go ? go->GetComponent<HeroCardList>() : nullptr;
        Frames(1);
        return list.get();
    }
    UpgradeCharacter* Card(int heroId) {
        if (list)
            for (const auto& card : list->cards)
                if (card && card->idCharacter == heroId) return card.get();
        ADD_FAILURE() << "no card for hero " << heroId;
        return nullptr;
    }
    static bool Shown(const engine::Ref<engine::Button>& button) {
        return button && button->gameObject().activeInHierarchy();
    }

    // A hero made available and not owned (roster and save).
    void MakeAvailable(int id) {
        Data().LockCharacter(id);
        Data().SetCharacterAvailable(id);
    }
    void MakeUnavailable(int id) {
        Data().LockCharacter(id);
        auto& available = Data().ListCharacterAvailableID();
        available.erase(std::remove(available.begin(), available.end(), id), available.end());
        Data().Save();
    }
    void SetLevel(int id, int level) {
        CharacterData record;
        record.id = id;
        record.level = level;
        Data().SetCharacterData(record);
    }
    int Level(int id) {
        const CharacterData* owned = Data().GetCharacterData(id);
        return owned ? owned->level : 0;
    }
    void ClearRecords() {
        StoreProbe::openings.clear();
        ads->rewards.clear();
        ads->rewardPlaces.clear();
        backend->events.clear();
        posts.clear();
    }
    // The store's openings as pages (-1 for an opening without one).
    std::vector<int> StorePages() const {
        std::vector<int> pages;
        for (const InitParams& params : StoreProbe::openings) {
            const int* page = params.empty() ? nullptr : std::any_cast<int>(&params[0]);
            pages.push_back(page ? *page : -1);
        }
        return pages;
    }
    // How many times `event` was sent with "pack_id" `pack`.
    int Sent(const char* event, const std::string& pack) const {
        int n = 0;
        for (const auto& e : backend->Named(event))
            for (const auto& [name, value] : e.parameters)
                n += name == "pack_id" && std::get<std::string>(value.value()) == pack;
        return n;
    }

    // The progress as the save file holds it now.
    SavedHeroes Saved() {
        SavedHeroes out;
        const nlohmann::json j = testsupport::SavedProgressJson(eng());
        if (!j.is_null()) {
            out.coin = j.at("Coin").get<int64_t>();
            out.diamond = j.at("Diamond").get<int64_t>();
            out.lastUpgrade = j.at("LastCharacterUpgrade").get<int>();
            out.upgradeTut = j.at("UpgradeTut").get<bool>();
            for (const auto& e : j.at("listCharacterData")) {
                const int id = e.at("id").get<int>();
                out.levels[id] = e.at("level").get<int>();
                out.selectedSkin[id] = e.at("selectedSkin").get<int>();
                out.skins[id] = e.at("UnlockedSkin").get<std::vector<int>>();
            }
            out.available = j.at("ListCharacterAvailableID").get<std::vector<int>>();
        }
        EXPECT_GE(out.coin, 0) << "no progress record in the save file";
        return out;
    }

    std::map<EventID, int> posts;
    engine::RectTransform* home = nullptr;
    engine::RectTransform* band = nullptr;
    engine::Ref<HeroCardList> list;
    GamePlayUI* display = nullptr;
    std::shared_ptr<testsupport::RecordingAnalytics> backend;
    engine::Ref<API> api;
    engine::Ref<testsupport::HandAnsweredAds> ads;
    engine::Ref<Brelvo::Analytics::TrackingManager> tracking;
};

}  // namespace herocards
