/*
 * Each test here runs against real menu, save and shop code, with only the outer edges faked.
 * SetUp first empties the process-wide state (listeners, save records, store openings), then
 * registers assets and templates, and only then builds the world that uses them. A test opens the
 * shop through the canvas manager, acts on it with Tap and Run, and checks the outcome in three
 * places: the event counters, the save file read back from disk, and the recorded analytics.
 * TearDown empties the shared state again so nothing leaks into the next test.
 */
#pragma once
// The home view's side of the item shop: a canvas with the menu stack, the
// progress record (its save file read back as written), the services the
// shop talks to (ads answered by hand, analytics recorded), the item shop's
// template and a stand-in for the store that remembers how it was opened.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventDispatcher.h"
#include "framework/save/SaveFileFormat.h"
#include "framework/save/SaveGameManager.h"
#include "framework/ui/BaseUIPopup.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/FrameworkTemplates.h"
#include "meta/ShopItemIngamePopup.h"
#include "meta/ShopItemIngamePopupTemplate.h"
#include "meta/ShopItemPurchase.h"
#include "services/API.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/ToastMgr.h"
#include "services/TrackingManager.h"
#include "support/EngineFixture.h"
#include "support/HandAnsweredAds.h"
#include "support/SavedProgress.h"
#include "support/ScreenServices.h"
#include "support/ItemStockTest.h"
#include "support/RecordingAnalytics.h"
#include "support/StoreProbe.h"

namespace shopitem {

// Diamond prices of the shipped-defaults record the fixture puts in place.
constexpr int64_t kHealPrice = 5;
constexpr int64_t kShockwarePrice = 7;
constexpr int64_t kRocketPrice = 1500;
constexpr int64_t kShieldPrice = 6;
inline nlohmann::json Prices() {
    return {{"ShopItemIngame",
             {{"HealthPackDiamond", kHealPrice},
              {"RocketDiamond", kRocketPrice},
              {"ShieldDiamond", kShieldPrice},
              {"ShockwareDiamond", kShockwarePrice}}}};
}

using testsupport::StoreProbe;

// What the save file holds of the items and the diamonds.
struct SavedItems {
    // Starts at -1, which no real balance reaches, so Saved can tell an unread record from a
    // balance of 0.
    int64_t diamond = -1;
    std::vector<std::pair<int, int64_t>> stock;   // (kind, amount)
    std::vector<std::pair<int, int>> slots;       // (slot id, kind)
    // Gives the first entry of the kind. A kind missing from the file reads as 0, the same as one
    // saved with amount 0.
    int64_t Stock(ItemIngameType type) const {
        for (const auto& [kind, amount] : stock)
            if (kind == static_cast<int>(type)) return amount;
        return 0;
    }
};

using Slots = std::vector<std::pair<int, int>>;
// Builds a pair in the layout of SavedItems::slots, so expected lists compare directly; that
// comparison depends on order.
inline std::pair<int, int> Slot(int id, ItemIngameType type) { return {id, static_cast<int>(type)}; }

class ShopItemTest : public testsupport::ItemStockTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventDispatcher::ClearAllListener();
        SaveGameManager::I().mMandatory.clear();
        StoreProbe::openings.clear();
        eng().device().SetScreenSize(1920, 1080);
        eng().assets().Put("BrelvoSettings", nlohmann::json::object());
        eng().assets().Put("RemoteDefaults", Prices());
        Brelvo::FirebaseService::FirebaseRemote::IsFirebaseInitCompleted = true;
        RegisterFrameworkTemplates(eng());
        RegisterShopItemIngamePopupTemplate(eng());
        // Both listeners capture this fixture, so TearDown must clear them before it is destroyed.
        // They are live while the world is built below, so events raised during setup count too;
        // compare against a value taken just before the action.
        EventDispatcher::RegisterListener(
            EventID::UpdateItem, EventCallback(nullptr, "shop.updateItem",
                                               [this](engine::Component*, const std::any&) { ++updateItems; }));
        EventDispatcher::RegisterListener(
            EventID::UpdateData, EventCallback(nullptr, "shop.updateData",
                                               [this](engine::Component*, const std::any&) { ++updateDatas; }));

        engine::World& w = eng().world();
        const testsupport::ScreenServices services = testsupport::ScreenServices::Make(w);
        api = services.api;
        ads = services.ads;
        tracking = services.tracking;
        auto* canvas = services.canvas;
        home = services.home;
        canvas->gameObject().AddComponent<CanvasManager>();
        w.CreateObject("GameData")->AddComponent<GameData>();
        Frames(2);
        backend = std::make_shared<testsupport::RecordingAnalytics>();
        // Replaces the manager's whole backend list after two frames have run, so events tracked
        // during start-up are not in the recording.
        tracking->Analytics = {backend};
    }
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        StoreProbe::openings.clear();
        SaveGameManager::I().mMandatory.clear();
        EngineTest::TearDown();
        // Cleared a second time because ending the engine may put records back after the first
        // clear.
        SaveGameManager::I().mMandatory.clear();
    }

    // SetUp does not call this; a test that needs the store to open calls it first.
    void RegisterStore() { StoreProbe::Register(eng(), std::string(ShopItemPurchase::kStorePopup)); }


    // Pushed as the home menu's item-shop button does; its opening played.
    ShopItemIngamePopup* OpenShop() {
        // The cast yields null both when nothing was pushed and when another popup type came back.
        // The expectation does not stop the test, so the caller can receive null.
        auto* popup = dynamic_cast<ShopItemIngamePopup*>(CanvasManager::Push(ShopItemIngamePopup::kIdentifier));
        EXPECT_NE(popup, nullptr);
        Run(0.5);
        return popup;
    }
    void CloseShop(ShopItemIngamePopup* popup) {
        // Needs a non-null popup, as closeButton is read before Tap checks anything. Tap runs a
        // single frame, so the popup has to be gone by the end of it.
        Tap(popup->closeButton);
        ASSERT_FALSE(CanvasManager::IsPopupShow(ShopItemIngamePopup::kIdentifier)) << "closes at once";
    }

    // The progress as the save file holds it now.
    SavedItems Saved() {
        SavedItems out;
        const nlohmann::json j = testsupport::SavedProgressJson(eng());
        // With a null record, diamond keeps its -1 and the check below fails as well.
        if (!j.is_null()) {
            out.diamond = j.at("Diamond").get<int64_t>();
            for (const auto& e : j.at("ListItemIngameData")) out.stock.emplace_back(e.at("type"), e.at("amount"));
            for (const auto& e : j.at("ListItemIngameSlotEquiped")) out.slots.emplace_back(e.at("slotID"), e.at("type"));
        }
        EXPECT_GE(out.diamond, 0) << "no progress record in the save file";
        return out;
    }
    // The last value sent for `parameter` of `event`; -1 when none was.
    int64_t Sent(const char* event, const char* parameter) {
        // Walks from the newest event back, so amounts 3 then 5 give 5. If the newest event lacks
        // the parameter, an older one that has it answers.
        const auto events = backend->Named(event);
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            for (const auto& [name, value] : it->parameters)
                if (name == parameter) return std::get<int64_t>(value.value());
        return -1;
    }
    // Values in the order sent; screen_follow events without a UI_ShopItem parameter add nothing.
    std::vector<std::string> ShopFollows() {
        std::vector<std::string> out;
        for (const auto& e : backend->Named("screen_follow"))
            for (const auto& [name, value] : e.parameters)
                if (name == "UI_ShopItem") out.push_back(std::get<std::string>(value.value()));
        return out;
    }

    int updateItems = 0;
    int updateDatas = 0;
    engine::RectTransform* home = nullptr;
    std::shared_ptr<testsupport::RecordingAnalytics> backend;
    engine::Ref<API> api;
    engine::Ref<testsupport::HandAnsweredAds> ads;
    engine::Ref<Brelvo::Analytics::TrackingManager> tracking;
};

}  // namespace shopitem
