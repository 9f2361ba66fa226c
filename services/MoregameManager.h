#pragma once
// Cross promotion: other games shown in this game.
//
// Loading, once per manager, after the remote configuration completed
// (`FirebaseRemote::IsFirebaseGetDataCompleted`): the remote record
// "moregameInfor" is read and parsed; games already installed on the
// device are dropped (all stay when every one is installed); one game is
// featured (the first with `Feature`, else the first with a full-picture
// link) and taken out of the list, the rest is shuffled; then the featured
// game's full-screen picture is downloaded (HTTPS, time limit, size cap; a
// picture that fails or does not decode stays absent). A missing or
// unparsable record is an error line and no promotion this run.
//
// Showing (`ShowMoregameFull`, asked by the splash): at most once per run of
// the application and never on its very first launch, unless forced; only
// once the picture is in. The panel (MoreGameFullManager) is made from the
// template "Moregame/MoreGameFull" as a child of the manager.
//
// Links go through StoreLinks (only allowed hosts and valid package ids).
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/render/Picture.h"
#include "engine/services/Platform.h"

namespace engine {
class Transform;
}
class MoreGameFullManager;
class MoregameItemUi;

// One promoted game (an entry of the remote record "moregameInfor").
struct MoregameInfor {
    std::string GameName;
    std::string IconLink;
    // The store web page: the store page prefix followed by the package id.
    std::string GameLink;
    std::string FullLink;
    std::string FullPortraitLink;
    // An attribution link that replaces the store page when not empty.
    std::string AdjustLink;
    bool Portrait = false;
    bool Feature = false;

    template <class Self, class Visit>
    static void Fields(Self& r, Visit&& visit) {
        visit("GameName", r.GameName);
        visit("IconLink", r.IconLink);
        visit("GameLink", r.GameLink);
        visit("FullLink", r.FullLink);
        visit("FullPortraitLink", r.FullPortraitLink);
        visit("AdjustLink", r.AdjustLink);
        visit("Portrait", r.Portrait);
        visit("Feature", r.Feature);
    }
};

// The remote record "moregameInfor".
struct MoregameInfors {
    std::vector<MoregameInfor> Moregames;

    // nullopt when the text is not one JSON object whose "Moregames" (when
    // present) is a list of game records of the right field types.
    static std::optional<MoregameInfors> Parse(std::string_view text);
    std::string ToText() const;
};

class MoregameManager : public engine::Component {
public:
    // The first manager created; a later one destroys its own object.
    static inline engine::Ref<MoregameManager> Instance;
    // The promoted list was loaded.
    static inline engine::services::RunScoped<bool> IsMoregameLoaded{false};
    // Kept for scenes that listen; nothing invokes it.
    static inline engine::services::RunScoped<std::function<void()>> OnMoregameLoaded;
    static constexpr bool IsAddFeatureGameToRandomList = false;  // nothing reads it
    static constexpr std::string_view StoreLinkPrefix = "https://play.google.com/store/apps/details?id=";

    // The games to promote, shuffled, without the featured one.
    std::vector<MoregameInfor> _moregameCanUse;
    std::vector<MoregameInfor> _moregameUsed;  // nothing uses it
    // Icon cache of the list loader, by package id.
    std::map<std::string, std::shared_ptr<const engine::Picture>> MoregameLoaded;
    // The downloaded full-screen picture (null until a download succeeded)
    // and the sprite name it shows under.
    std::shared_ptr<const engine::Picture> featureImage;
    std::string featureImageSprite;
    // The featured game.
    std::optional<MoregameInfor> featureItem;
    // The list last parsed.
    MoregameInfors moregameInfors;
    // The default list handed to the remote configuration.
    MoregameInfors AndroidMoregameInfors;
    MoregameInfors IosMoregameInfors;  // nothing reads it
    // Template paths of the full-screen panel and of a list item.
    std::string MoregameFullTemplate = "Moregame/MoreGameFull";
    std::string MoregameItemTemplate = "Moregame/MoregameItem";
    // The panel was shown in this run.
    bool FullMoregameShowed = false;
    // This is the first launch (the preference "FirstOpenMoreGame" was not
    // set when the manager was created).
    bool openFirstTime = false;

    // Sets "FirstOpenMoreGame" to 1 on the first launch; becomes Instance
    // (adding its defaults hook) or destroys its own object; starts waiting
    // for the remote records.
    void OnCreate() override;

    // Adds "moregameInfor" with the JSON text of AndroidMoregameInfors.
    // (The remote configuration's defaults map, remote key to JSON text.)
    void InitDefaultMoregame(std::map<std::string, std::string>& defaults);
    static std::string GetKey() { return "moregameInfor"; }

    // Reads, filters and orders the list, then starts the picture download.
    void LoadMoregame();
    // Clears FullMoregameShowed; downloads the featured game's picture when
    // it has a full-picture link.
    void LoadMoregameFull();
    // Returns at once in every case. Unless `forceFirstTime`, nothing at all
    // (no callback) when the panel was already shown in this run or this is
    // the first launch. Without a downloaded picture (or without the panel
    // template, a warning): `callBack(false)`. Otherwise the panel shows,
    // FullMoregameShowed is set and "Moregame_Impression" sent; the panel's
    // close button answers `callBack(true)`.
    void ShowMoregameFull(std::function<void(bool)> callBack, bool forceFirstTime);

    // The panel's store button: the featured game's AdjustLink when not
    // empty, otherwise its store page; then "Moregame_Click".
    void OnClick(MoreGameFullManager& panel);
    // A list item: the store page of its game.
    void OnClick(MoregameItemUi& item);
    static std::string GetPackage(std::string_view link);

    // List loaders that no code calls yet.
    void LoadMoreGameItem(engine::Transform& content);
    void GetGame(MoregameItemUi& item);
    void TryLoadGame(MoregameItemUi& item);

private:
    engine::Sequence FirebaseData();
    engine::Sequence TryLoadFullMoreGame(std::string url);
};
