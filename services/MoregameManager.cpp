/*
 * Turns the remote promotion record into a list of games plus one featured game, and shows the
 * featured one on a full-screen panel. OnCreate starts a wait for the remote configuration, after
 * which LoadMoregame filters, picks and shuffles, and a second sequence fetches the large picture.
 * ShowMoregameFull depends on the featureItem and featureImage left by these steps and answers
 * false until both exist. Clicks from the panel and from list items end in StoreLinks.
 */
#include "services/MoregameManager.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/util/BrelvoUtility.h"
#include "services/API.h"
#include "services/GameTool/FirebaseServices/FirebaseRemote.h"
#include "services/MoreGameFullManager.h"
#include "services/MoregameItemUi.h"
#include "services/PromoDownloads.h"
#include "services/StoreLinks.h"
#include "services/TrackingManager.h"

using Brelvo::FirebaseService::FirebaseRemote;

// ---- The record ---------------------------------------------------------------

std::optional<MoregameInfors> MoregameInfors::Parse(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value, which the next line turns into
    // nullopt.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    MoregameInfors out;
    auto it = j.find("Moregames");
    // A record without the list is valid and promotes nothing; a list of the wrong type is a
    // failure.
    if (it == j.end()) return out;
    if (!it->is_array()) return std::nullopt;
    for (const nlohmann::json& entry : *it) {
        // ParseRecord takes text, so each entry is written out again. One bad entry rejects the
        // whole record instead of being skipped.
        std::optional<MoregameInfor> game = Brelvo::FirebaseService::ParseRecord<MoregameInfor>(entry.dump());
        if (!game) return std::nullopt;
        out.Moregames.push_back(std::move(*game));
    }
    return out;
}

std::string MoregameInfors::ToText() const {
    // The ordered type writes keys in the order they were added, not sorted by name.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const MoregameInfor& game : Moregames) list.push_back(Brelvo::FirebaseService::RecordToJson(game));
    return nlohmann::ordered_json{{"Moregames", list}}.dump();
}

// ---- Start-up -----------------------------------------------------------------

void MoregameManager::OnCreate() {
    auto& prefs = engine::Engine::Current().preferences();
    if (prefs.GetInt("FirstOpenMoreGame", 0) == 0) {
        prefs.SetInt("FirstOpenMoreGame", 1);
        // Saved right away, so a first launch that ends abruptly is still remembered and the next
        // one reads 1.
        prefs.Save();
        openFirstTime = true;
    } else {
        openFirstTime = false;
    }
    if (Instance) {
        // A duplicate leaves before the hook and the wait below, so it neither supplies defaults
        // nor loads the list.
        gameObject().world().Destroy(&gameObject());
        return;
    }
    Instance = this;
    // The hook may run after this manager is gone, hence the tested reference instead of a plain
    // pointer.
    FirebaseRemote::AddOnSetDefault(this, [self = engine::Ref<MoregameManager>(this)](FirebaseRemote::DefaultsMap& d) {
        if (self) self->InitDefaultMoregame(d);
    });
    StartSequence("FirebaseData", FirebaseData());
}

void MoregameManager::InitDefaultMoregame(FirebaseRemote::DefaultsMap& defaults) {
    defaults[GetKey()] = AndroidMoregameInfors.ToText();
}

engine::Sequence MoregameManager::FirebaseData() {
    co_await engine::Wait::Until([] { return bool(FirebaseRemote::IsFirebaseGetDataCompleted); });
    LoadMoregame();
}

// ---- Loading ------------------------------------------------------------------

void MoregameManager::LoadMoregame() {
    try {
        const std::optional<std::string> text = Brelvo::Utility::CorrectString(FirebaseRemote::ReadText(GetKey()));
        API::ApiDebug("FirebaseRemote - key " + GetKey() + "\n" + text.value_or(""));
        if (!text) {
            engine::Log::Error("Moregame: the remote record " + GetKey() + " is missing or empty; no promotion");
            return;
        }
        // Parsed into a local first, so a bad record leaves the previous moregameInfors and the
        // derived list untouched.
        std::optional<MoregameInfors> parsed = MoregameInfors::Parse(*text);
        if (!parsed) {
            engine::Log::Error("Moregame: the remote record " + GetKey() + " does not parse; no promotion");
            return;
        }
        moregameInfors = std::move(*parsed);

        // Rebuilt from the full record on each load. With games A, B and C and only B installed, A
        // and C remain; with all three installed, the fallback below restores all three.
        _moregameCanUse.clear();
        for (const MoregameInfor& game : moregameInfors.Moregames)
            if (!API::IsAppInstalled(GetPackage(game.GameLink))) _moregameCanUse.push_back(game);
        // Every game installed: promote them all the same.
        if (_moregameCanUse.empty()) _moregameCanUse = moregameInfors.Moregames;
        // Reached only when the record lists no games; the loaded flag is not set on this path.
        if (_moregameCanUse.empty()) return;

        featureItem.reset();
        // The search runs on the filtered list, so an installed game is featured only when all are
        // installed. For A, B with a FullLink and C with Feature, C wins although B comes earlier;
        // without C's flag B is taken. If neither search matches, featureItem stays empty and the
        // list keeps every game.
        auto featured = std::find_if(_moregameCanUse.begin(), _moregameCanUse.end(),
                                     [](const MoregameInfor& g) { return g.Feature; });
        if (featured == _moregameCanUse.end())
            featured = std::find_if(_moregameCanUse.begin(), _moregameCanUse.end(),
                                    [](const MoregameInfor& g) { return !g.FullLink.empty(); });
        if (featured != _moregameCanUse.end()) {
            // Copied before the erase, which invalidates the iterator.
            featureItem = *featured;
            _moregameCanUse.erase(featured);
        }
        // Shuffling comes after the choice because "first" above means the order of the record.
        Brelvo::Utility::Shuffle(_moregameCanUse);

        // This tells that the list is ready; the large picture has not even been requested yet.
        IsMoregameLoaded = true;
        LoadMoregameFull();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Moregame: loading failed: ") + e.what());
    }
}

void MoregameManager::LoadMoregameFull() {
    // Each load makes the panel showable again, even if it was already shown for an earlier list.
    FullMoregameShowed = false;
    if (!featureItem || featureItem->FullLink.empty()) return;
    StartSequence("TryLoadFullMoreGame",
                  TryLoadFullMoreGame(featureItem->Portrait ? featureItem->FullPortraitLink : featureItem->FullLink));
}

// The address is taken by value so that the coroutine keeps its own copy across the wait; a
// reference into featureItem could dangle after a reload.
engine::Sequence MoregameManager::TryLoadFullMoreGame(std::string url) {
    auto result = std::make_shared<std::optional<std::shared_ptr<const engine::Picture>>>();
    PromoDownloads::GetPicture(url, [result](std::shared_ptr<const engine::Picture> picture) { *result = std::move(picture); });
    engine::Wait arrived = engine::Wait::Until([result] { return result->has_value(); });
    co_await arrived;
    // On failure the earlier picture and sprite name stay as they were; on success both are
    // replaced together.
    if (!**result) co_return;
    featureImage = **result;
    featureImageSprite = PromoDownloads::ShowAsSprite("moregame/full", featureImage);
    engine::Log::Info("Moregame full loaded");
}

// ---- Showing ------------------------------------------------------------------

void MoregameManager::ShowMoregameFull(std::function<void(bool)> callBack, bool forceFirstTime) {
    // The force flag overrides both conditions at once: a forced call goes on even on a first
    // launch with the panel already shown.
    if ((FullMoregameShowed || openFirstTime) && !forceFirstTime) return;
    if (!featureImage || !featureItem) {
        if (callBack) callBack(false);
        return;
    }
    auto& templates = engine::Engine::Current().templates();
    engine::InstantiateOptions inactive;
    inactive.active = false;  // Infor is set before the panel's OnShow
    engine::GameObject* made =
        templates.Has(MoregameFullTemplate) ? templates.Instantiate(MoregameFullTemplate, &transform(), inactive) : nullptr;
    MoreGameFullManager* panel = made ? made->GetComponent<MoreGameFullManager>() : nullptr;
    if (!panel) {
        engine::Log::Warning("Moregame: no panel template '" + MoregameFullTemplate + "'; nothing shows");
        // A template without the panel component still made an object, which would otherwise stay
        // behind, inactive, under the manager.
        if (made) gameObject().world().Destroy(made);
        if (callBack) callBack(false);
        return;
    }
    panel->Infor = *featureItem;
    made->SetActive(true);
    // The callback is moved into the panel, so it must not be used here after this call.
    panel->ShowMoregame(featureImageSprite, std::move(callBack), forceFirstTime, featureItem->Portrait);
    // Set only after the panel was shown, so an attempt that failed above can be repeated in the
    // same run.
    FullMoregameShowed = true;
    Brelvo::Analytics::TrackingManager::Instance()->TrackEvent("Moregame_Impression",
                                                                {{"GameName", featureItem->GameName}});
}

// ---- Links --------------------------------------------------------------------

std::string MoregameManager::GetPackage(std::string_view link) { return StoreLinks::GetPackage(link); }

void MoregameManager::OnClick(MoreGameFullManager& panel) {
    const MoregameInfor& game = panel.Infor;
    if (!game.AdjustLink.empty()) StoreLinks::Open(game.AdjustLink);
    else StoreLinks::OpenStorePage(GetPackage(game.GameLink));
    Brelvo::Analytics::TrackingManager::Instance()->TrackEvent("Moregame_Click", {{"GameName", game.GameName}});
}

void MoregameManager::OnClick(MoregameItemUi& item) { StoreLinks::OpenStorePage(GetPackage(item.Infor.GameLink)); }

// ---- List loaders ---------------------------------------------------------------

void MoregameManager::LoadMoreGameItem(engine::Transform& content) {
    auto& templates = engine::Engine::Current().templates();
    if (!templates.Has(MoregameItemTemplate)) {
        engine::Log::Warning("Moregame: no list item template '" + MoregameItemTemplate + "'");
        return;
    }
    auto* contentRect = content.gameObject().GetComponent<engine::RectTransform>();
    engine::InstantiateOptions inactive;
    inactive.active = false;
    for (size_t i = 0; i < _moregameCanUse.size(); ++i) {
        engine::GameObject* made = templates.Instantiate(MoregameItemTemplate, &content, inactive);
        MoregameItemUi* item = made ? made->GetComponent<MoregameItemUi>() : nullptr;
        if (!item) {
            engine::Log::Warning("Moregame: the list item template has no MoregameItemUi");
            if (made) gameObject().world().Destroy(made);
            // Ends the loop instead of skipping, since the remaining items would come from the
            // same template.
            return;
        }
        made->transform().SetLocalScale({1, 1, 0});
        // Infor must be filled before LoadMoregame, which reads the icon address from it.
        item->Infor = _moregameCanUse[i];
        made->SetActive(true);
        // The content grows by one item width of 135 per entry, so after the third item it is 405
        // wide.
        if (contentRect) contentRect->SetSizeDelta({135.0f * static_cast<float>(i + 1), 150});
        item->LoadMoregame();
    }
}

void MoregameManager::GetGame(MoregameItemUi& item) {
    if (item.Infor.IconLink.empty()) return;
    item.IsLoading = true;
    // The cache is keyed by package id, so entries that lead to the same package share one
    // picture.
    if (!MoregameLoaded.contains(GetPackage(item.Infor.GameLink))) TryLoadGame(item);
}

void MoregameManager::TryLoadGame(MoregameItemUi& item) {
    const std::string package = GetPackage(item.Infor.GameLink);
    // The manager and the item can disappear independently while the download runs, so each has
    // its own reference and test.
    PromoDownloads::GetPicture(item.Infor.IconLink, [self = engine::Ref<MoregameManager>(this),
                                                     itemRef = engine::Ref<MoregameItemUi>(&item),
                                                     package](std::shared_ptr<const engine::Picture> picture) {
        if (!picture) {
            if (itemRef) itemRef->IsLoading = false;
            return;
        }
        if (self) self->MoregameLoaded[package] = std::move(picture);
    });
}
