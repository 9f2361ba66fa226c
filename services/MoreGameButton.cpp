/*
 * Downloads a hosted list of games and fills the button's slots from it. The whole file is parsed
 * and checked before the first UpdateData, so one bad entry leaves the slots as they were. Icons,
 * names and buttons are parallel lists read with the same index; where a list is too short or a
 * Ref is empty, that part of the slot is skipped. Pictures arrive through their own callbacks, so
 * a slot's name and tap can be in place before its icon.
 */
#include "services/MoreGameButton.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/PromoDownloads.h"
#include "services/StoreLinks.h"

namespace {

// A missing key leaves its field empty, but a key with a non-string value rejects the entry:
// {"name": "A"} is accepted, {"name": 5} is not.
std::optional<MoreGameButton::MoreGameInfo> ReadInfo(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    MoreGameButton::MoreGameInfo info;
    for (auto [name, field] : {std::pair{"bundleID", &info.bundleID}, std::pair{"name", &info.name},
                               std::pair{"icon", &info.icon}, std::pair{"cover", &info.cover}}) {
        auto it = j.find(name);
        if (it == j.end()) continue;
        if (!it->is_string()) return std::nullopt;
        *field = it->get<std::string>();
    }
    return info;
}

}  // namespace

std::optional<MoreGameButton::ConfigData> MoreGameButton::ConfigData::Parse(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value, which the next line turns into
    // nullopt.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    ConfigData data;
    auto featured = j.find("featured");
    auto more = j.find("moreGames");
    // The list must not be empty because GetMoreGame draws random entries from it.
    if (featured == j.end() || more == j.end() || !more->is_array() || more->empty()) return std::nullopt;
    std::optional<MoreGameInfo> f = ReadInfo(*featured);
    if (!f) return std::nullopt;
    data.featured = std::move(*f);
    for (const nlohmann::json& entry : *more) {
        std::optional<MoreGameInfo> info = ReadInfo(entry);
        if (!info) return std::nullopt;
        data.moreGames.push_back(std::move(*info));
    }
    return data;
}

void MoreGameButton::OnFirstFrame() { StartSequence("GetMoreGame", GetMoreGame()); }

void MoreGameButton::OnRemove() {
    // Only listeners added by UpdateData have an id here; taking them off keeps a button that
    // outlives this component from holding its callbacks.
    for (int i = 0; i < kSlots; ++i)
        if (i < static_cast<int>(buttons.size()) && buttons[i] && clickIds_[i]) buttons[i]->onClick.RemoveListener(clickIds_[i]);
}

engine::Sequence MoreGameButton::GetMoreGame() {
    std::optional<BrelvoSettings> settings = StoreLinks::Settings();
    if (!settings || settings->moreGameButtonUrl.empty()) co_return;
    // The outer optional tells whether the answer has arrived, the inner one whether it holds
    // text. A failed download therefore also ends the wait, with an empty inner value. Shared
    // ownership keeps the storage valid for the callback even if this sequence has ended.
    auto result = std::make_shared<std::optional<std::optional<std::string>>>();
    PromoDownloads::GetText(settings->moreGameButtonUrl, [result](std::optional<std::string> body) { *result = std::move(body); });
    engine::Wait arrived = engine::Wait::Until([result] { return result->has_value(); });
    co_await arrived;
    if (!**result) co_return;
    std::optional<ConfigData> data = ConfigData::Parse(***result);
    if (!data) {
        engine::Log::Warning("MoreGameButton: the hosted file does not parse (a featured game and a list of at least one)");
        co_return;
    }
    const int count = static_cast<int>(data->moreGames.size());
    UpdateData(0, data->featured);
    UpdateData(1, data->moreGames[engine::Random::Range(0, count)]);
    UpdateData(2, data->moreGames[engine::Random::Range(0, count)]);
}

void MoreGameButton::UpdateData(int index, const MoreGameInfo& info) {
    // Protects clickIds_, a fixed array indexed below without a further check.
    if (index < 0 || index >= kSlots) {
        engine::Log::Warning("MoreGameButton: no slot " + std::to_string(index));
        return;
    }
    LoadImage(index, info.icon);
    if (index < static_cast<int>(buttons.size()) && buttons[index]) {
        engine::Button& button = *buttons[index];
        // Without this, a second update of the slot would leave the old listener in place, and one
        // tap would open two store pages.
        if (clickIds_[index]) button.onClick.RemoveListener(clickIds_[index]);
        // The package id is copied, as `info` refers to parsed data that is gone once GetMoreGame
        // ends.
        clickIds_[index] = button.onClick.AddListener([self = engine::Ref<MoreGameButton>(this), id = info.bundleID] {
            if (self) self->OnPressMoreGameButton(id);
        });
    }
    if (index < static_cast<int>(names.size()) && names[index]) names[index]->SetText(info.name);
}

void MoreGameButton::LoadImage(int index, const std::string& url) {
    PromoDownloads::GetPicture(url, [self = engine::Ref<MoreGameButton>(this), index](std::shared_ptr<const engine::Picture> p) {
        // Checked when the picture arrives, since the component or its icon may have gone
        // meanwhile. A failed download keeps the slot's current picture.
        if (!p || !self || index >= static_cast<int>(self->icons.size()) || !self->icons[index]) return;
        engine::Image& view = *self->icons[index];
        view.SetSprite(PromoDownloads::ShowAsSprite("moregame/button", std::move(p)));
        // Enabled after the sprite is set, so an icon left disabled in the scene first appears
        // with its picture.
        view.SetEnabled(true);
    });
}

void MoreGameButton::OnPressMoreGameButton(const std::string& androidPackage) {
    engine::Log::Info("MoreGameButton: " + androidPackage);
    StoreLinks::OpenStorePage(androidPackage);
}
