/*
 * Picks the part lists that match the current skin number, takes each part from the pool and
 * starts its flight.
 */
#include "combat/PartBodyCharacterController.h"

#include "combat/PartBodyController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

void PartBodyCharacterController::ForcePart() {
    if (!partBodyPool) partBodyPool = std::make_shared<PartBodyPool>();
    // The zombie's position: this component sits on the zombie or a child of it.
    const engine::Vec3 at = transform().position();
    for (const PartBodyInfo& entry : listPartBodyInfo) {
        // The search does not stop at a match, so several entries with the same id all throw their
        // parts.
        if (entry.id != id) continue;
        for (const std::string& path : entry.listPartBody) {
            // A zombie at (2, -1) gets its parts at (2, 0), with z set to 0.
            engine::GameObject* part = partBodyPool->Take(gameObject().world(), path, engine::Vec3{at.x, at.y + 1, 0});
            if (!part) continue;
            if (auto* controller = part->GetComponent<PartBodyController>()) {
                controller->ForcePart();
            } else {
                engine::Log::Warning("Body part '" + path + "' has no PartBodyController; removed");
                gameObject().world().Destroy(part);
            }
        }
    }
}
