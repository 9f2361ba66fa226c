#pragma once
// A label that shows one value of the progress (coins, diamonds, a level
// number, a map title) and writes it again whenever the event bus reports
// changed data ("UpdateData", "UpdateCoin").
//
// It listens only while enabled: `OnShow` writes once and registers the two
// listeners, `OnHide` removes them, so a label that was hidden while the
// coins changed shows the new amount as soon as it is shown again. Without a
// progress owner (`IPlayerState::Current()` null) the label keeps its text.
#include <any>
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

// What a TextData label shows (values as stored in templates).
enum class TextType {
    Coin = 0,               // the coins, abbreviated
    Diamond = 1,            // the diamonds, abbreviated
    Level = 2,              // "Level: n", n = current level index + 1
    NextLevel = 3,          // "Level: n", n = current level index + 2
    LevelNonTitle = 4,      // "n", n = current level index + 1
    NextLevelNonTitle = 5,  // "n", n = current level index + 2
    LevelWin = 6,           // "Level: n", n = the current level index (after a win: the level just won)
    LevelLose = 7,          // nothing is written
    MapTitle = 8,           // "<city>: Day d" (five days per city)
};

class TextData : public engine::Component {
public:
    TextType textType = TextType::Coin;
    // The label written to; when left empty, the label on the same object.
    engine::Ref<engine::Text> txtOut;
    // The cities of the map titles, five level days each (level indexes 0 to 29).
    std::array<std::string, 6> cities = {"Toronto", "Boston", "Milano", "Brasilia", "Yokohama", "Medellin"};

    // Fills `txtOut` when empty, writes the text, then listens to
    // "UpdateData" and "UpdateCoin".
    void OnShow() override;
    // Stops listening.
    void OnHide() override;

    // Writes the value of `textType` (see TextType). A map title past the
    // table (level index 30 and up, or below 0) leaves the text as it was.
    void UpdateText();

private:
    void OnDataChanged(engine::Component* sender, const std::any& param);
};
