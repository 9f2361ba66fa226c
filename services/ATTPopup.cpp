/*
 * Gates a panel on ATT::IsOSReady and a stored flag, chains the callbacks of successive requests
 * into one function, and runs that chain from NextClick. Showing the panel does not set the flag;
 * SetShowedATT writes it separately.
 */
#include "services/ATTPopup.h"

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "services/ATT.h"

namespace {
constexpr const char* kShowedATTKey = "ShowedATT";
}  // namespace

bool ATTPopup::CheckATTReadly(std::function<void()> callBack) {
    if (!ATT::IsOSReady() || ShowedATT()) return false;
    if (callBack) {
        if (nextAction) {
            // Both parts are moved into a new function, so callbacks run in request order: A, B,
            // then C becomes ((A, B), C).
            nextAction = [first = std::move(nextAction), second = std::move(callBack)] {
                first();
                second();
            };
        } else {
            nextAction = std::move(callBack);
        }
    }
    if (attPreObject) attPreObject->SetActive(true);
    return true;
}

void ATTPopup::NextClick() {
    if (attPreObject) attPreObject->SetActive(false);
    if (nextAction) nextAction();
}

bool ATTPopup::ShowedATT() { return engine::Engine::Current().preferences().GetInt(kShowedATTKey, 0) == 1; }

void ATTPopup::SetShowedATT(bool showed) {
    engine::Engine::Current().preferences().SetInt(kShowedATTKey, showed ? 1 : 0);
}
