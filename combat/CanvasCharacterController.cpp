#include "combat/CanvasCharacterController.h"

CanvasCharacterController* CanvasCharacterController::Build(engine::GameObject& parent, bool /*isBoss*/) {  // PENDING
    engine::GameObject* obj = parent.world().CreateObject("CanvasCharacter", &parent.transform());
    return obj->AddComponent<CanvasCharacterController>();
}
void CanvasCharacterController::UpdateDisplayHealth(float /*current*/, float /*maximum*/) {}  // PENDING
void CanvasCharacterController::ActiveBuffAndDebuff(BuffDebuffType /*type*/, float /*seconds*/) {}  // PENDING
void CanvasCharacterController::ActiveItem(ItemIngameType /*itemType*/, float /*seconds*/) {}  // PENDING
void CanvasCharacterController::DeactiveAll() {}  // PENDING
