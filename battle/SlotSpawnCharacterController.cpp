#include "battle/SlotSpawnCharacterController.h"

#include <algorithm>
#include <string>

#include "combat/CharacterSkinPath.h"
#include "combat/MixSkinManager.h"
#include "data/GameConfiguration.h"
#include "data/GameData.h"
#include "engine/Log.h"
#include "framework/ui/CanvasManager.h"

namespace {

constexpr const char* kFigureAnimation = "idle3";

// The position of `id` in the roster order, or -1 when it has none.
int RosterPosition(int id) {
    const auto& order = GameConfiguration::listIDCharacter;
    const auto it = std::find(order.begin(), order.end(), id);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

void Show(engine::Component* part, bool on) {
    if (part) part->gameObject().SetActive(on);
}

}  // namespace

void SlotSpawnCharacterController::SetIdChar(int id) {
    idChar = id;
    InitData();
}

void SlotSpawnCharacterController::InitData() {
    GameData* data = GameData::I();
    charConfig = data ? data->GetConfigCharaterById(idChar) : nullptr;
    if (!data) {
        // Without progress no ownership is known: the slot stays bare.
        engine::Log::Error("SlotSpawnCharacter '" + gameObject().name() + "': no game data; the slot is left empty");
        Show(mainSkeleton.get(), false);
        if (plusIconObj) plusIconObj->SetActive(false);
        if (myCollider) myCollider->SetEnabled(false);
        return;
    }
    if (data->IsCharacterUnlocked(idChar)) {
        // The parked hero stands here instead.
        Show(mainSkeleton.get(), false);
        if (plusIconObj) plusIconObj->SetActive(false);
        if (myCollider) myCollider->SetEnabled(false);
        return;
    }
    if (myCollider) myCollider->SetEnabled(true);
    if (plusIconObj) plusIconObj->SetActive(true);
    const int next = data->IdCharacterUnlockLess();
    const bool isNext = next >= 0 && RosterPosition(idChar) == RosterPosition(next);
    Show(mainSkeleton.get(), data->IsCharacterAvailable(idChar) && isNext);
    if (!charConfig) {
        engine::Log::Error("SlotSpawnCharacter '" + gameObject().name() + "': no roster entry for character " +
                           std::to_string(idChar) + "; no figure");
        Show(mainSkeleton.get(), false);
        return;
    }
    // The figure is readied even while hidden, so it moves at once when it
    // shows after the hero before it is bought.
    if (engine::SkeletonAnimation* figure = mainSkeleton.get()) {
        MixSkinManager::SetSkeletonDataAsset(figure, charConfig->skeletonDataAsset, CharacterSkinPath::CharacterPath + "0");
        MixSkinManager::SetAnimation(figure, kFigureAnimation, true, 1);
    }
}

void SlotSpawnCharacterController::OnPressed() {
    if (CanvasManager::IsPopupShow()) return;
    GameData* data = GameData::I();
    if (!data) {
        engine::Log::Error("SlotSpawnCharacter '" + gameObject().name() + "': no game data; the hero screen stays shut");
        return;
    }
    // Whichever slot was pressed, the screen opens on the next hero to unlock.
    data->SetCharacterType(std::max(0, RosterPosition(data->IdCharacterUnlockLess())));
    CanvasManager::Push("Popup/CharacterPopup");
}
