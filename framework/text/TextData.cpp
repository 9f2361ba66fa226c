/*
 * Turns one value of the current player state, chosen by `textType`, into the label's text.
 * `OnShow` and both event listeners end in the same `UpdateText`, which reads the state afresh and
 * ignores whatever the event carried. The label has to be found before that first write, since
 * `UpdateText` returns at once without one.
 */
#include "framework/text/TextData.h"

#include "framework/core/PlayerState.h"
#include "framework/text/AbbrevationUtility.h"
#include "framework/core/EventDispatcher.h"
#include "framework/text/StringFormat.h"

void TextData::OnShow() {
    if (!txtOut) txtOut = GetComponent<engine::Text>();
    UpdateText();
    EventDispatcher::RegisterListener(EventID::UpdateData, EventCallback(this, &TextData::OnDataChanged));
    EventDispatcher::RegisterListener(EventID::UpdateCoin, EventCallback(this, &TextData::OnDataChanged));
}

void TextData::OnHide() {
    // Each removal names the same event, object and method as its registration in `OnShow`; a
    // listener added there needs its counterpart here.
    EventDispatcher::RemoveListener(EventID::UpdateData, EventCallback(this, &TextData::OnDataChanged));
    EventDispatcher::RemoveListener(EventID::UpdateCoin, EventCallback(this, &TextData::OnDataChanged));
}

void TextData::OnDataChanged(engine::Component* /*sender*/, const std::any& /*param*/) { UpdateText(); }

void TextData::UpdateText() {
    engine::Text* label = txtOut.get();
    const IPlayerState* data = IPlayerState::Current();
    if (!label || !data) return;
    const int level = data->CurrentLevel();
    switch (textType) {
        case TextType::Coin:
            label->SetText(AbbrevationUtility::AbbreviateNumber(data->Coin()));
            break;
        case TextType::Diamond:
            label->SetText(AbbrevationUtility::AbbreviateNumber(data->Diamond()));
            break;
        case TextType::Level:
            // Widened to 64 bits before adding, so the largest int level cannot overflow. Index 4
            // gives "Level: 5".
            label->SetText(StringFormat::FormatNumber("Level: {0}", {int64_t(level) + 1}));
            break;
        case TextType::NextLevel:
            label->SetText(StringFormat::FormatNumber("Level: {0}", {int64_t(level) + 2}));
            break;
        case TextType::LevelNonTitle:
            label->SetText(StringFormat::FormatNumber("{0}", {int64_t(level) + 1}));
            break;
        case TextType::NextLevelNonTitle:
            label->SetText(StringFormat::FormatNumber("{0}", {int64_t(level) + 2}));
            break;
        case TextType::LevelWin:
            label->SetText(StringFormat::FormatNumber("Level: {0}", {level}));
            break;
        case TextType::LevelLose:
            break;
        case TextType::MapTitle: {
            // No city for an index past the table: the label keeps its text.
            if (level < 0 || level / 5 >= static_cast<int>(cities.size())) break;
            // Index 7 gives 7 / 5 = 1 and 7 % 5 + 1 = 3, so "Boston: Day 3". Negative levels need
            // their own test above because -1 / 5 truncates to 0 and would pass the table check.
            label->SetText(cities[static_cast<size_t>(level / 5)] + ": Day " + std::to_string(level % 5 + 1));
            break;
        }
    }
}
