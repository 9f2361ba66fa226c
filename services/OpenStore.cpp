/*
 * Hides both store buttons at the first frame, downloads a small JSON file in a sequence, and
 * shows the buttons its flags allow.
 */
#include "services/OpenStore.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "services/PromoDownloads.h"
#include "services/StoreLinks.h"

std::optional<OpenStore::StoreData> OpenStore::StoreData::Parse(std::string_view text) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    StoreData d;
    // Reads one optional field: an absent name keeps the default and succeeds, while a wrong type
    // fails the whole file. So {"ShowAndroid": true} shows one button, but {"ShowAndroid": 1}
    // gives nullopt because a number is not a boolean.
    auto take = [&j](const char* name, auto& field) {
        auto it = j.find(name);
        if (it == j.end()) return true;
        using F = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<F, bool>) {
            if (!it->is_boolean()) return false;
        } else {
            if (!it->is_string()) return false;
        }
        field = it->template get<F>();
        return true;
    };
    if (!take("Android", d.Android) || !take("IOS", d.IOS) || !take("ShowAndroid", d.ShowAndroid) ||
        !take("ShowIOS", d.ShowIOS))
        return std::nullopt;
    return d;
}

void OpenStore::OnFirstFrame() {
    if (androidButton) androidButton->SetActive(false);
    if (iosButton) iosButton->SetActive(false);
    // An address already set on the component wins; the settings only fill an empty one.
    if (url.empty())
        if (std::optional<BrelvoSettings> settings = StoreLinks::Settings()) url = settings->openStoreUrl;
    StartSequence("GetText", GetText());
}

engine::Sequence OpenStore::GetText() {
    if (url.empty()) co_return;
    // The outer optional marks that the answer came, the inner one whether it has a body. Both
    // must be checked before the text is read.
    auto result = std::make_shared<std::optional<std::optional<std::string>>>();
    PromoDownloads::GetText(url, [result](std::optional<std::string> body) { *result = std::move(body); });
    engine::Wait arrived = engine::Wait::Until([result] { return result->has_value(); });
    co_await arrived;
    if (!**result) co_return;  // the download logged why
    std::optional<StoreData> parsed = StoreData::Parse(***result);
    if (!parsed) {
        engine::Log::Warning("OpenStore: the hosted file does not parse; the store buttons stay hidden");
        co_return;
    }
    // Stored only after a full parse, so data never holds a half-read file.
    data = std::move(*parsed);
    if (androidButton) androidButton->SetActive(data.ShowAndroid);
    if (iosButton) iosButton->SetActive(data.ShowIOS);
}
