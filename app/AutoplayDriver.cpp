/*
 * Plays the battle scene by itself, one look per frame from the engine's input hook. Frame filters
 * out other scenes, loading and the trial offer, then goes from pressing Play through fighting to
 * the closing popups, with LevelState remembering what this scene load has already done. Menu
 * buttons are worked by invoking their onClick directly, while movement goes through Hold, which
 * injects a touch on the on-screen joystick. LevelState is renewed when the scene load count
 * changes; the win and loss counts, the last reward and the milestone list run on across loads.
 */
#include "AutoplayDriver.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>

#include "battle/GateCompletedController.h"
#include "battle/LevelZombieManager.h"
#include "battle/PhaseManager.h"
#include "battle/RoomController.h"
#include "battle/ZombieModeManager.h"
#include "battle/MissionInLevelController.h"
#include "battle/MissionIngameManager.h"
#include "battle_ui/GamePlayUI.h"
#include "battle_ui/MissionIngamePopup.h"
#include "battle_ui/GameplayMenu.h"
#include "battle_ui/TryCharacterPopup.h"
#include "battle_ui/LosePopup.h"
#include "battle_ui/NewUnlockItemPopup.h"
#include "battle_ui/RevivePopup.h"
#include "battle_ui/WinPopup.h"
#include "battle_ui/UseItemIngameSlotController.h"
#include "combat/ZombieBase.h"
#include "data/GameData.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "framework/flow/SceneLoadManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"
#include "framework/util/TranformExtensions.h"

namespace {

// The finger on the joystick: a touch id of its own, apart from the mouse.
constexpr int kFinger = 5;

engine::Vec2 Xy(const engine::GameObject& go) { return go.transform().position().xy(); }

bool Live(const ZombieBase& z) { return z.gameObject().activeInHierarchy() && !z.isDead; }

// The nearest live zombie to `from`, if any.
const ZombieBase* NearestZombie(engine::World& world, engine::Vec2 from) {
    const ZombieBase* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const ZombieBase* z : world.FindObjectsOfType<ZombieBase>()) {
        if (!Live(*z)) continue;
        // Squared distances order the same as real ones and spare a square root; on a tie the
        // first one found stays.
        const float d = (Xy(z->gameObject()) - from).SqrLength();
        if (d < bestDistance) {
            bestDistance = d;
            best = z;
        }
    }
    return best;
}

// Live zombies within `radius` of `from`.
int ZombiesNear(engine::World& world, engine::Vec2 from, float radius) {
    int count = 0;
    for (const ZombieBase* z : world.FindObjectsOfType<ZombieBase>())
        if (Live(*z) && (Xy(z->gameObject()) - from).SqrLength() <= radius * radius) ++count;
    return count;
}

std::string Seconds(double t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%7.2f s", t);
    return buffer;
}

}  // namespace

AutoplayDriver::AutoplayDriver(engine::Engine& engine) : engine_(engine) {
    // The hook holds this, so the object has to stay at one address (copying is deleted) and the
    // destructor takes the hook off. The engine must outlive the driver.
    hook_ = engine_.AddHook(engine::FrameHook::Input, [this] { Frame(); });
}

AutoplayDriver::~AutoplayDriver() {
    if (hook_ >= 0) engine_.RemoveHook(hook_);
}

void AutoplayDriver::Milestone(const std::string& text) {
    std::string line = Seconds(engine_.clock().time()) + "  " + text;
    engine::Log::Info("Autoplay: " + line);
    milestones_.push_back(std::move(line));
}

void AutoplayDriver::Frame() {
    if (engine_.scenes().activeSceneName() != "GamePlay") return;
    if (SceneLoadManager::Exists() && SceneLoadManager::Instance()->isLoading) return;
    // A replay loads the same scene again, so the name cannot show a new level; the load count
    // can. fingerDown_ lives outside LevelState and is reset separately.
    if (level_.loadCount != engine_.scenes().loadCount()) {
        level_ = LevelState{};
        level_.loadCount = engine_.scenes().loadCount();
        fingerDown_ = false;
    }
    if (!PhaseManager::Exists() || !ZombieModeManager::Exists()) return;
    // The character trial offer: declined with its close button once it shows.
    if (auto* trial = dynamic_cast<TryCharacterPopup*>(CanvasManager::GetCurrentMenu())) {
        if (trial->closeButton && trial->closeButton->gameObject().activeInHierarchy() &&
            trial->closeButton->IsInteractable()) {
            Milestone("declined the character trial");
            trial->closeButton->onClick.Invoke();
        }
        return;
    }
    PhaseManager* director = PhaseManager::Instance();
    ZombieModeManager* battle = ZombieModeManager::Instance();
    const GameData* data = GameData::I();
    // Index 0 is reported as level 1, and so is a missing GameData.
    const int levelNumber = (data ? data->CurrentLevel() : 0) + 1;

    if (!level_.reportedLoad) {
        level_.reportedLoad = true;
        std::string path = LevelZombieManager::Exists() ? LevelZombieManager::Instance()->linkLevel : "";
        Milestone("level " + std::to_string(levelNumber) + " loaded (" + path + ")");
    }
    // The home content: press Play once the hero slots stand.
    if (!GameplayMenu::isGamePlay) {
        if (level_.pressedPlay || !director->spawnedAllSlot || !GameplayMenu::IsInstanceValid()) return;
        GameplayMenu* menu = GameplayMenu::I();
        if (!menu->menuContent || !menu->menuContent->activeInHierarchy()) return;
        engine::Transform* play = TranformExtensions::FindDeepChild(menu->menuContent->transform(), "PlayButton");
        engine::Button* button = play ? play->gameObject().GetComponent<engine::Button>() : nullptr;
        if (!button) return;
        // Set only once the button is found, so a frame in which the menu is not ready is tried
        // again; set before the click, so one load gets at most one press.
        level_.pressedPlay = true;
        button->onClick.Invoke();
        return;
    }
    if (!level_.reportedPlay && director->phaseStarted) {
        level_.reportedPlay = true;
        Milestone("play started, " + std::to_string(battle->listPlayerAlive.size()) + " in the squad");
    }
    // Runs before the win or lose test, so a wave, boss or gate event of the deciding frame is
    // logged ahead of the result.
    ReportProgress();
    if (level_.ended) {
        // Lets the stick go first, so the squad is not steered behind the popups. Once leaving is
        // set, no popup button is pressed again until a new load renews LevelState.
        Hold(battle->joystick.get(), {});
        if (!level_.leaving) PressPopups();
        return;
    }
    if (battle->isWin || battle->isLose) {
        // This flag makes the count go up once per load, however long isWin or isLose stays true.
        // If both are set, the win counts.
        level_.ended = true;
        level_.won = battle->isWin;
        Milestone(level_.won ? "win" : "lose");
        (level_.won ? won_ : lost_) += 1;
        return;
    }
    if (!battle->isPlayGame) return;
    // An open mission popup ends the frame here: no items and no steering, and the joystick finger
    // stays as it was.
    if (PressMissionContinue()) return;
    if (!level_.shooting && GamePlayUI::Exists()) {
        level_.shooting = true;
        GamePlayUI::Instance()->ShootButton(true);
    }
    UseItems();
    Steer();
}

bool AutoplayDriver::PressMissionContinue() {
    auto* popup = dynamic_cast<MissionIngamePopup*>(CanvasManager::IsSpecificUIShown("Popup/MissionIngamePopup"));
    if (!popup) return false;
    // There is no flag for this press; closing() is what keeps a popup on its way out from being
    // pressed again.
    if (popup->continueShown() && !popup->closing()) {
        Milestone("mission done");
        popup->continuesButton->onClick.Invoke();
    }
    return true;
}

const MissionInLevelController* AutoplayDriver::ActiveMission() const {
    if (!MissionIngameManager::Exists()) return nullptr;
    for (const auto& ref : MissionIngameManager::Instance()->listRestMissionInLevelControl)
        if (const MissionInLevelController* m = ref.get(); m && m->isMissionActivate && !m->isMissionCompeted)
            return m;
    return nullptr;
}

void AutoplayDriver::UseItems() {
    // A crowd close by: tap the first item button that can fire now, as a
    // player would, never one that would open the shop.
    if (!GamePlayUI::Exists() || engine_.clock().time() - level_.lastItemAt < kItemPauseSeconds) return;
    const GameData* data = GameData::I();
    ZombieModeManager* battle = ZombieModeManager::Instance();
    if (!data || ZombiesNear(engine_.world(), battle->PosCentralCharacter(), kCrowdRadius) < kCrowd) return;
    for (const auto& slot : GamePlayUI::Instance()->listUseItemIngameSlot) {
        if (!slot || !slot->info || !slot->isItemCanUse || !slot->useButton) continue;
        if (!slot->gameObject().activeInHierarchy()) continue;
        const ItemIngameType type = slot->info->type;
        // Stock is checked only for the types IsStocked picks out; the others have passed with
        // isItemCanUse.
        if (UseItemIngameSlotController::IsStocked(type) && data->AmountItemIngame(type) <= 0) continue;
        // A tap at 20 s blocks the next one until 26 s. lastItemAt starts at -1e9, so the first
        // tap of a level has no pause to wait out.
        level_.lastItemAt = engine_.clock().time();
        Milestone("used " + slot->info->nameItem);
        slot->useButton->onClick.Invoke();
        return;
    }
}

void AutoplayDriver::ReportProgress() {
    PhaseManager* director = PhaseManager::Instance();
    if (RoomController* room = director->CurrentRoom()) {
        level_.wavesStarted.resize(room->listWaveSpawnerInfo.size(), false);
        for (size_t w = 0; w < room->listWaveSpawnerInfo.size(); ++w) {
            const WaveSpawnerInfo& wave = room->listWaveSpawnerInfo[w];
            if (level_.wavesStarted[w] || wave.currentZombieSpawnedOfWave == 0) continue;
            level_.wavesStarted[w] = true;
            Milestone("wave " + std::to_string(w + 1) + " of " + std::to_string(room->listWaveSpawnerInfo.size()) +
                      " spawning (" + std::to_string(wave.maxZombieSpawnOfWave) + " zombies)");
        }
        if (room->bossSpawned && !level_.bossAnnounced) {
            level_.bossAnnounced = true;
            Milestone("boss announced");
        }
        // Catches up one line per boss: if currentBossIndex goes from 0 to 2 between two frames,
        // two lines are logged.
        while (level_.bossesDefeated < room->currentBossIndex) {
            ++level_.bossesDefeated;
            Milestone("boss defeated");
        }
    }
    GateCompletedController* gate = director->gateCompletedController.get();
    if (gate && gate->isDoorOpened && !level_.gateOpen) {
        level_.gateOpen = true;
        Milestone("gate open");
    }
}

// Tries targets in a fixed order: open gate, nearest live zombie, active mission, nearest wave
// area. A zombie is answered directly with a stick push; the others only set goal, which the end
// of the method turns into a direction.
void AutoplayDriver::Steer() {
    PhaseManager* director = PhaseManager::Instance();
    ZombieModeManager* battle = ZombieModeManager::Instance();
    engine::World& world = engine_.world();
    const engine::Vec2 squad = battle->PosCentralCharacter();
    std::optional<engine::Vec2> goal;

    GateCompletedController* gate = director->gateCompletedController.get();
    if (gate && gate->isDoorOpened) {
        // Into the gate; once a member touched it the walk runs by itself.
        auto* trigger = gate->colliderWinObj ? gate->colliderWinObj->GetComponent<ColliderCompletedGate>() : nullptr;
        // No goal is set in this branch, so the finger is lifted below and the stick does not work
        // against the gate walk.
        if (trigger && trigger->isMoveGate) {
            if (!level_.atGate) {
                level_.atGate = true;
                Milestone("squad walking through the gate");
            }
        } else if (gate->colliderWinObj) {
            goal = Xy(*gate->colliderWinObj);
        }
    } else if (const ZombieBase* zombie = NearestZombie(world, squad)) {
        // Keep them at shooting distance, as a player would: back off from
        // one that comes close, circle while in range, close in on the far.
        const engine::Vec2 to = Xy(zombie->gameObject()) - squad;
        // A zombie at offset (3, 4) is 5 away, between 4.5 and 8, so the push is the perpendicular
        // (-4, 3), normalized and scaled to (-0.48, 0.36). At exactly 4.5 or 8 the squad also
        // circles.
        const float d = to.Length();
        if (d < kKeepAway) {
            Hold(battle->joystick.get(), (to * -1).Normalized());
        } else if (d <= kCloseIn) {
            Hold(battle->joystick.get(), engine::Vec2{-to.y, to.x}.Normalized() * 0.6f);
        } else {
            Hold(battle->joystick.get(), to.Normalized());
        }
        return;
    } else if (const MissionInLevelController* mission = ActiveMission()) {
        // No zombie about: the mission the level waits for, into its zone.
        goal = mission->centerPoint ? Xy(*mission->centerPoint) : Xy(mission->gameObject());
    } else {
        // No zombie about: into the nearest wave area not yet entered.
        float best = std::numeric_limits<float>::max();
        for (const RangeSpawnZombieInfo& range : director->listRangeSpawnZombie) {
            if (!range.colliderRangeSpawn || !range.colliderRangeSpawn->activeInHierarchy()) continue;
            const engine::Vec2 at = Xy(*range.colliderRangeSpawn);
            const float d = (at - squad).SqrLength();
            if (d < best) {
                best = d;
                goal = at;
            }
        }
    }
    engine::Vec2 direction;
    // Gate, mission and wave area share this stop distance of 1.0 * 0.25 = 0.25 units; within it,
    // or without a goal, direction stays zero and Hold lifts the finger.
    if (goal && (*goal - squad).Length() > kReachWave * 0.25f) direction = (*goal - squad).Normalized();
    Hold(battle->joystick.get(), direction);
}

// Works as a small state machine over calls: the first push presses the stick's centre, later ones
// move the finger, and a near-zero direction or a missing stick lifts it. With the finger already
// up, a further zero injects nothing.
void AutoplayDriver::Hold(engine::Joystick* stick, engine::Vec2 direction) {
    engine::Input& input = engine_.input();
    if (!stick || direction.SqrLength() < 1e-6f) {
        if (fingerDown_) input.InjectPointerUp(fingerAt_, kFinger);
        fingerDown_ = false;
        return;
    }
    auto* zone = stick->GetComponent<engine::RectTransform>();
    if (!zone) return;
    const engine::Vec2 centre = zone->ScreenCenter();
    if (!fingerDown_) {
        input.InjectPointerDown(centre, kFinger);
        fingerDown_ = true;
        framesPressed_ = 0;
        fingerAt_ = centre;
        // The press gets this frame to itself; the move comes with the next call.
        return;
    }
    // A press that something above the stick took (the scene transition's
    // mask while it fades) is lifted and made again.
    if (++framesPressed_ > kPressSettleFrames && !stick->held()) {
        // With kPressSettleFrames at 3, the fourth call after the press is the first that can lift
        // an unheld finger, and the next push presses anew. The count runs on, so a stick lost
        // later is noticed at the next push.
        input.InjectPointerUp(fingerAt_, kFinger);
        fingerDown_ = false;
        return;
    }
    // Far enough out that the stick is fully over in that direction.
    const float reach = 0.2f * static_cast<float>(std::max(engine_.device().screenWidth(), 1));
    // On a screen 1080 wide a full push lies 216 pixels from the centre, and the 0.6 push used for
    // circling 129.6.
    const engine::Vec2 at = centre + direction * reach;
    input.InjectPointerMove(at, kFinger);
}

namespace {

// A button a player could press now: shown, interactable, and its popup
// open and not covered by its own opening or closing animation.
bool Pressable(const engine::Button* button, const BaseUIPopup& popup) {
    if (!button || !button->gameObject().activeInHierarchy() || !button->interactable()) return false;
    if (popup.closing()) return false;  // still animating
    return !popup.blockClickObj || !popup.blockClickObj->activeInHierarchy();
}

// Gives null both when the popup is not shown and when the shown one is of another type.
template <class T>
T* OpenPopup(std::string_view identifier) {
    return dynamic_cast<T*>(CanvasManager::IsSpecificUIShown(identifier));
}

}  // namespace

// Handles one popup per call, in order: new-unlock first, then the win popup for a won level, or
// else revive and then lose. An open unlock or revive popup ends the call even when its press is
// already done, so the ones after it wait until it has gone.
void AutoplayDriver::PressPopups() {
    if (auto* unlock = OpenPopup<NewUnlockItemPopup>(GlobalUIInfo::NewUnlockItemPopup)) {
        if (!level_.claimed && Pressable(unlock->claimButton.get(), *unlock)) {
            level_.claimed = true;
            Milestone("new-unlock popup: claim");
            unlock->claimButton->onClick.Invoke();
        }
        return;
    }
    if (level_.won) {
        auto* win = OpenPopup<WinPopup>(GlobalUIInfo::WinPopup);
        if (!win) return;
        if (!level_.sawWinPopup) {
            // Seen in the frame after it opened, long before its fly-in pays.
            level_.sawWinPopup = true;
            const GameData* data = GameData::I();
            // The values follow the member order of WinReward, coins before diamonds, and the
            // balances are read now because the popup pays later. Without GameData they are 0.
            winReward_ = {true, win->coinWin, win->diamondWin, data ? data->Coin() : 0, data ? data->Diamond() : 0};
            Milestone("win popup: " + std::to_string(win->coinWin) + " coins, " + std::to_string(win->diamondWin) +
                      " diamonds");
        }
        if (!Pressable(win->loseItBtn.get(), *win)) return;
        level_.leaving = true;
        Milestone("win popup: continue");
        win->loseItBtn->onClick.Invoke();
        return;
    }
    if (auto* revive = OpenPopup<RevivePopup>(GlobalUIInfo::RevivePopup)) {
        if (!level_.declined && Pressable(revive->closeBtn.get(), *revive)) {
            level_.declined = true;
            Milestone("revive popup: no thanks");
            revive->closeBtn->onClick.Invoke();
        }
        return;
    }
    if (auto* lose = OpenPopup<LosePopup>(GlobalUIInfo::LosePopup)) {
        // Needs no flag of its own: until the button is ready each frame tries again, and after
        // the press leaving stops further calls.
        if (!Pressable(lose->replayButton.get(), *lose)) return;
        level_.leaving = true;
        Milestone("lose popup: replay");
        lose->replayButton->onClick.Invoke();
    }
}
