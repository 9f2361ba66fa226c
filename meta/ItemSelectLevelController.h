#pragma once
// One level cell of the level select (SelectLevelPopup.h): the level number
// on a frame that tells finished levels (blue), the highest level reached
// (green) and locked levels (grey, with a lock) apart, and a button that
// starts the level.
//
// The frame compares `level` (1-based, template data) with `currLevelMode`,
// GameData::LevelUnlocked + 1 taken at each show: below is finished, equal
// is the highest reached, above is locked. A new save (LevelUnlocked -1)
// therefore shows every cell locked.
//
// Listener: each show adds the cell's click listener to `playBtn` and each
// hide removes it again, so a cell shown any number of times answers a click
// once. Only the cell's own listener is removed: the button's click sound
// (ButtonSound) listens on the same list for the button's whole life.
//
// Starting a level (LoadPlayMixLevel) saves GameData::CurrentLevel = level - 1
// and loads the play scene for battle through SceneLoadManager; the play
// scene's battle menu then starts that level or, by its own rules, shows the
// home content first. The button stops being interactable, and while a scene
// load is under way no cell starts another, so one press loads one scene.
//
// Main thread only. Operations callable by name: "LoadPlayMixLevel",
// "SortLevelIndex", "CheckMode", "Init".
#include <string>

#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class ItemSelectLevelController : public engine::Component {
public:
    // The level number shown, 1-based.
    int level = 1;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> iconLock;
    engine::Ref<engine::Image> frameAvatarImage;
    engine::Ref<engine::Button> playBtn;
    // Sprite names of the three frames.
    std::string frameBlueSprite;   // a finished level
    std::string frameGreenSprite;  // the highest level reached
    std::string frameGraySprite;   // a locked level

    // GameData::LevelUnlocked + 1, as of the last CheckMode.
    int currLevelMode = 0;

    // CheckMode, then Init.
    void OnShow() override;
    // Init again, once the whole page has been shown.
    void OnFirstFrame() override;
    // The cell's listener removed from playBtn.
    void OnHide() override;

    // currLevelMode from the save (0 without GameData); playBtn made
    // interactable, with the cell's click listener (LoadPlayMixLevel) in
    // place of any earlier one.
    void CheckMode();
    // The text, the frame and the lock from `level` and `currLevelMode`.
    void Init();
    // Starts the cell's level (see the header comment); a locked cell, a
    // missing GameData or a scene load already under way do nothing.
    void LoadPlayMixLevel();
    // Renumbers the cells under the same parent: each gets the first cell's
    // level plus its distance from that cell in the sibling order. A tool
    // for laying out pages; no game code calls it.
    void SortLevelIndex();

private:
    void RemoveListener();
    engine::ListenerId listener_ = -1;
};
