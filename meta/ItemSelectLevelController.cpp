/*
 * Draws a level cell against the player's progress and starts its level on a press. CheckMode must
 * run before Init, because it takes the progress value that Init compares with the cell's level;
 * OnShow keeps that order. A press goes to LoadPlayMixLevel, which checks the save again, stores
 * the chosen level and then asks for the scene load. The listener lives from show to hide.
 */
#include "meta/ItemSelectLevelController.h"

#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/Log.h"
#include "engine/Operations.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/flow/SceneLoadManager.h"

namespace {

const bool kRegistered = [] {
    using C = ItemSelectLevelController;
    engine::Operations::Register<C>("LoadPlayMixLevel", &C::LoadPlayMixLevel);
    engine::Operations::Register<C>("SortLevelIndex", &C::SortLevelIndex);
    engine::Operations::Register<C>("CheckMode", &C::CheckMode);
    engine::Operations::Register<C>("Init", &C::Init);
    return true;
}();

}  // namespace

void ItemSelectLevelController::OnShow() {
    (void)kRegistered;
    CheckMode();
    Init();
}

void ItemSelectLevelController::OnFirstFrame() { Init(); }

void ItemSelectLevelController::OnHide() { RemoveListener(); }

// Shared by OnHide and CheckMode. Resetting the id makes repeated calls harmless, including a hide
// with no listener bound.
void ItemSelectLevelController::RemoveListener() {
    if (engine::Button* button = playBtn.get(); button && listener_ >= 0) button->onClick.RemoveListener(listener_);
    listener_ = -1;
}

void ItemSelectLevelController::CheckMode() {
    const GameData* data = GameData::I();
    // Turns the saved value into a 1-based level: a saved 4 gives 5, so levels 1 to 4 get the blue
    // frame, 5 the green one, and 6 upwards are locked.
    currLevelMode = data ? data->LevelUnlocked() + 1 : 0;
    // CheckMode can also be called by name while the cell is shown; without this removal one click
    // would then run the handler twice.
    RemoveListener();
    engine::Button* button = playBtn.get();
    if (!button) return;
    // A press whose scene load never came (no such scene) must not leave
    // the cell dead for good.
    button->SetInteractable(true);
    engine::Ref<ItemSelectLevelController> self(this);
    listener_ = button->onClick.AddListener([self] {
        if (ItemSelectLevelController* cell = self.get()) cell->LoadPlayMixLevel();
    });
}

void ItemSelectLevelController::Init() {
    if (engine::Text* text = levelText.get()) text->SetText(std::to_string(level));
    const bool locked = level > currLevelMode;
    if (engine::Image* frame = frameAvatarImage.get()) {
        frame->SetSprite(level < currLevelMode ? frameBlueSprite : level == currLevelMode ? frameGreenSprite
                                                                                         : frameGraySprite);
    }
    if (engine::GameObject* lock = iconLock.get()) lock->SetActive(locked);
}

void ItemSelectLevelController::LoadPlayMixLevel() {
    GameData* data = GameData::I();
    if (!data) {
        engine::Log::Warning("ItemSelectLevelController: no GameData, level " + std::to_string(level) +
                             " not started");
        return;
    }
    // Tested against the save itself, not currLevelMode, which dates from the last CheckMode.
    if (data->LevelUnlocked() + 1 < level) return;  // locked
    // A second press (another cell, or this one by a bound call) while the
    // scene changes would save another level and load the scene twice.
    if (SceneLoadManager::Exists() && SceneLoadManager::Instance()->isLoading) return;
    if (engine::Button* button = playBtn.get()) button->SetInteractable(false);
    // Stored 0-based and before the load is requested, so level 5 is saved as 4 by the time the
    // scene change begins.
    data->SetCurrentLevel(level - 1);
    SceneLoadManager::Instance()->LoadSceneGamePlay();
}

void ItemSelectLevelController::SortLevelIndex() {
    engine::Transform* parent = transform().parent();
    if (!parent) return;
    std::vector<ItemSelectLevelController*> cells;
    std::vector<int> positions;
    int position = 0;
    for (engine::Transform* child : parent->children()) {
        if (auto* cell = child->gameObject().GetComponent<ItemSelectLevelController>()) {
            cells.push_back(cell);
            positions.push_back(position);
        }
        ++position;
    }
    if (cells.empty()) return;
    const int first = cells.front()->level;
    // Siblings that are not cells still take up a number: cells at child positions 1, 2 and 4, the
    // first with level 11, become 11, 12 and 14. Only the numbers change here; the text and frame
    // follow at the next Init.
    for (size_t i = 0; i < cells.size(); ++i) cells[i]->level = first + positions[i] - positions.front();
}
