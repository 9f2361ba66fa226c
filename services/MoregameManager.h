#pragma once
// Cross promotion: other games shown in this game. What the splash needs:
// `Instance` and `ShowMoregameFull`, which shows the featured game's
// full-screen picture at most once per run and never on the very first
// launch. Loading the promoted list from the remote record "moregameInfor",
// downloading the picture and the panel's content join with the cross
// promotion; until then no picture is ever downloaded and a show answers
// false.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/services/Platform.h"

// One promoted game (part of the remote record "moregameInfor").
struct MoregameInfor {
    std::string GameName;
    std::string IconLink;
    std::string GameLink;
    std::string FullLink;
    std::string FullPortraitLink;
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

class MoregameManager : public engine::Component {
public:
    // The first manager created; a later one destroys its own object.
    static inline engine::Ref<MoregameManager> Instance;
    // The promoted list was loaded.
    static inline engine::services::RunScoped<bool> IsMoregameLoaded{false};

    // The featured game and its downloaded full-screen picture (the encoded
    // bytes; none until a download succeeded).
    std::optional<MoregameInfor> featureItem;
    std::optional<std::vector<uint8_t>> featureImage;
    // Template path of the full-screen panel, made as a child of the manager.
    std::string MoregameFullTemplate = "Moregame/MoreGameFull";
    // The panel was shown in this run.
    bool FullMoregameShowed = false;
    // This is the first launch (the preference "FirstOpenMoreGame" was not
    // set when the manager was created).
    bool openFirstTime = false;

    // Sets "FirstOpenMoreGame" to 1 on the first launch; becomes Instance or
    // destroys its own object.
    void OnCreate() override;

    // Returns at once in every case. Unless `forceFirstTime`, nothing at all
    // (no callback) when the panel was already shown in this run or this is
    // the first launch. Without a downloaded picture: `callBack(false)`.
    // Otherwise the panel is made from its template, FullMoregameShowed set
    // and "Moregame_Impression" sent with "GameName"; the panel's close
    // button answers the callback (the panel joins with the cross promotion).
    void ShowMoregameFull(std::function<void(bool)> callBack, bool forceFirstTime);
};
