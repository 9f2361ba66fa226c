#pragma once
// A battle over the squad arena: the real battle state, a level director, a
// canvas with probe popups for every popup the battle opens, a display
// stand-in with two joysticks, a sound list with the battle's sounds, and
// counters of the battle's events.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleDisplay.h"
#include "battle/PhaseManager.h"
#include "battle/ZombieModeManager.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Sound.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/CanvasManager.h"
#include "support/SquadArena.h"

namespace battletest {

// A popup that keeps what it was opened with.
class ProbePopup : public BaseUIMenu {
public:
    InitParams params;
    void Init(const InitParams& p) override {
        // The base runs first, so the popup still opens as a normal menu; the copy in params
        // outlives the caller's list.
        BaseUIMenu::Init(p);
        params = p;
    }
};

// The display as the battle state sees it.
class FakeDisplay : public engine::Component, public IBattleDisplay {
public:
    engine::Ref<engine::Joystick> fixed, floating;
    std::vector<ItemIngameType> slot3;
    std::vector<std::pair<int, int>> powTimes;

    // The same object is passed twice, once as the owner and once as the interface. OnRemove
    // withdraws it, so the registration does not outlast the component.
    void OnCreate() override { IBattleDisplay::Register(this, this); }
    void OnRemove() override { IBattleDisplay::Withdraw(this); }
    engine::Joystick* fixedJoystick() const override { return fixed.get(); }
    engine::Joystick* floatingJoystick() const override { return floating.get(); }
    void SetItemUseSlot3(ItemIngameType type) override { slot3.push_back(type); }
    void CheckPowTime(int count, int total) override { powTimes.emplace_back(count, total); }

    // The room's and the level's calls, as they came.
    std::vector<std::pair<int, int>> zombieProgress;  // (current, total)
    std::vector<bool> zombieProgressActive;
    std::vector<std::vector<BossInfor>> bossProgress;
    struct BossNotice {
        bool active;
        bool hadBoss;
        BossType type;
    };
    std::vector<BossNotice> bossNotices;
    // The last notice's callback (the room's SpawBoss); run it to spawn.
    std::function<void()> bossCallback;
    std::vector<std::string> killTexts;
    int bonusTimerShown = 0;
    std::vector<std::string> timeTexts;
    std::vector<engine::Color> timeColors;
    int timeupEffects = 0;
    std::vector<LevelType> levelTitles;

    void CheckZombieProgress(int current, int total) override { zombieProgress.emplace_back(current, total); }
    void ActiveZombieProgress(bool active) override { zombieProgressActive.push_back(active); }
    void SetUpBossProgress(const std::vector<BossInfor>& bosses) override { bossProgress.push_back(bosses); }
    void ActiveBossNotifi(bool active, const BossInfor* boss, std::function<void()> callBack) override {
        // The boss pointer may be null. Then hadBoss is false and Boss_1 is mere filler, so check
        // hadBoss before trusting type.
        bossNotices.push_back({active, boss != nullptr, boss ? boss->bossType : BossType::Boss_1});
        // A notice without a callback leaves the earlier one in place, so a later hide notice does
        // not lose the spawn callback a test still wants to run.
        if (callBack) bossCallback = std::move(callBack);
    }
    void ActiveKillTextEffect(const std::string& text) override { killTexts.push_back(text); }
    void ActiveUILevelBonus() override { ++bonusTimerShown; }
    void SetTimeText(const std::string& text) override { timeTexts.push_back(text); }
    void SetColorTimeText(engine::Color color) override { timeColors.push_back(color); }
    void EffectTimeTextTimeup() override { ++timeupEffects; }
    void SetLevelText(LevelType type) override { levelTitles.push_back(type); }
    int missionsDisabled = 0;
    int missionsCompleted = 0;
    void DisableMissionIngame() override { ++missionsDisabled; }
    void CompletedMissionIngame() override { ++missionsCompleted; }
};

// Counts the posts of a few event ids, with the scaled time of each.
class EventLog : public engine::Component {
public:
    struct Entry {
        EventID id;
        double time;
    };
    std::vector<Entry> entries;
    // Posts of ids outside this list are not recorded: Count gives 0 and TimeOf gives -1 for them
    // however often they are posted. Add an id here before asserting on it.
    static constexpr EventID kIds[] = {EventID::Win,          EventID::Lose,
                                       EventID::PlayerRevive, EventID::ChangeAudioFollowPopup,
                                       EventID::LevelBonusTimeup, EventID::UpdateBoom};
    void OnCreate() override {
        // The id's number is part of the callback name, so the six registrations of this one
        // component stay distinct.
        for (EventID id : kIds)
            EventDispatcher::RegisterListener(id, EventCallback(this, "log" + std::to_string(static_cast<int>(id)),
                                                                [this, id](engine::Component*, const std::any&) {
                                                                    entries.push_back({id, Now()});
                                                                }));
    }
    int Count(EventID id) const {
        int n = 0;
        for (const Entry& e : entries) n += e.id == id;
        return n;
    }
    // Gives the time of the first post of the id, even if more followed, or -1 when there was
    // none.
    double TimeOf(EventID id) const {
        for (const Entry& e : entries)
            if (e.id == id) return e.time;
        return -1;
    }
    double Now() const { return gameObject().world().engine().clock().time(); }
};

// The clip name must match the one CheerStarts counts, and the track name is the one the menu
// music test expects.
inline const char* kBattleSounds = R"({
  "sounds": [{"name": "Cheer", "clips": ["cheer.wav"]}],
  "tracks": [{"name": "BGMenu", "track": "menu.ogg"}]
})";

class BattleTest : public squadarena::SquadArenaTest {
protected:
    // These are the ids that Push and OpenPopup use. RegisterMenu puts the prefab folder in front,
    // so "Popup/WinPopup" is registered as "Prefabs/UI/Popup/WinPopup".
    static constexpr const char* kPopups[] = {"Popup/WinPopup",        "Popup/RevivePopup",
                                              "Popup/NewUnlockItemPopup", "Popup/LosePopup",
                                              "Popup/CharacterPopup",  "Popup/IAPShopPopup",
                                              "Popup/SettingPopup"};

    void SetUp() override {
        SquadArenaTest::SetUp();
        // Clearing has to come before the objects below are created, since the event log and the
        // battle register their listeners on creation and would lose them to a later clear.
        EventDispatcher::ClearAllListener();
        ZombieModeManager::isMuteAudioShowPopup = false;
        AudioManager::mixBuffer.clear();
        eng().device().SetScreenSize(1080, 1920);
        eng().assets().Put("SoundList", nlohmann::json::parse(kBattleSounds));
        for (const char* id : kPopups) RegisterPopup(id);
        // Creating the battle state opens this menu, so its template must be registered before the
        // battle object is made.
        RegisterMenu("MainUI/GameplayMenu", eUILayer::Menu);
        engine::World& w = eng().world();
        data = &StartProgress();
        auto* canvas = w.CreateObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>()->SetScaleMode(engine::ScaleMode::ConstantPixelSize);
        canvas->AddComponent<CanvasManager>();
        w.CreateObject("AudioManager")->AddComponent<AudioManager>();
        display = w.CreateObject("Display")->AddComponent<FakeDisplay>();
        display->fixed = MakeJoystick("FixedJoystick", engine::JoystickKind::Fixed);
        display->floating = MakeJoystick("FloatingJoystick", engine::JoystickKind::Floating);
        // The log is created before the battle, so it is already listening while the battle state
        // starts up.
        events = w.CreateObject("Events")->AddComponent<EventLog>();
        director = w.CreateObject("Level")->AddComponent<PhaseManager>();
        battle = w.CreateObject("Battle")->AddComponent<ZombieModeManager>();
        battle->SetCentralPosCharacter(arena().followPoint);
        gate = w.CreateObject("Gate");
        Frames(1);  // the battle state's first frame
    }
    // Undoes SetUp in reverse, with the arena last. Several tests call TearDown and SetUp
    // themselves between cases, so the pair must be repeatable within one test.
    void TearDown() override {
        ZombieModeManager::isMuteAudioShowPopup = false;
        EventDispatcher::ClearAllListener();
        SquadArenaTest::TearDown();
    }

    void RegisterMenu(const std::string& id, eUILayer layer) {
        // The factory runs later, when a menu is opened, so it captures the layer by value; the
        // parameter is gone by then.
        eng().templates().Register("Prefabs/UI/" + id, [layer](engine::World& w) {
            auto* rt = engine::RectTransform::Create(w, "Menu");
            rt->Stretch();
            rt->gameObject().AddComponent<ProbePopup>()->_UILayer = layer;
            return &rt->gameObject();
        });
    }
    void RegisterPopup(const std::string& id) { RegisterMenu(id, eUILayer::Popup); }

    engine::Joystick* MakeJoystick(const std::string& name, engine::JoystickKind kind) {
        auto* go = eng().world().CreateObject(name);
        auto* stick = go->AddComponent<engine::Joystick>();
        stick->kind = kind;
        return stick;
    }

    // A member of the squad, past its first frame.
    squadarena::StandInWeapon* Join(engine::Vec2 at, CharacterNameType kind = CharacterNameType::Pistol) {
        // A null member is reported as a failure and kept out of the battle's list; otherwise the
        // member joins the battle here, after the arena has spawned it.
        squadarena::StandInWeapon* m = arena().SpawnMember(kind, at);
        EXPECT_NE(m, nullptr);
        if (m) battle->AddPlayerToList(m);
        return m;
    }
    // The level runs with the squad's members able to move and shoot.
    void Play() { director->StartGame(); }

    // Null means either that no such menu is shown or that the one shown is not a ProbePopup.
    ProbePopup* OpenPopup(const char* id) const {
        return dynamic_cast<ProbePopup*>(CanvasManager::IsSpecificUIShown(id));
    }
    double Now() const { return events->Now(); }
    int CheerStarts() { return eng().audio().headless()->CountStarts("cheer.wav"); }

    // Borrowed pointers that SetUp fills anew. After a TearDown and SetUp inside a test, read them
    // again from here; copies taken earlier point into the old world.
    GameData* data = nullptr;
    FakeDisplay* display = nullptr;
    EventLog* events = nullptr;
    PhaseManager* director = nullptr;
    ZombieModeManager* battle = nullptr;
    engine::GameObject* gate = nullptr;
};

}  // namespace battletest
