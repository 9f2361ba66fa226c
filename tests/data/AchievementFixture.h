#pragma once
// A fresh engine with the achievement templates, and a store built from an
// in-memory list with the settings a case states. The store's sounds are the
// clips "achieved" and "progress" (recorded by the headless audio), toasts
// are counted on the stack (shown on a panel or waiting in the backlog).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/AchievementManager.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Sound.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "framework/core/EventDispatcher.h"
#include "meta/AchievementTemplates.h"
#include "meta/AchievenmentStack.h"
#include "tests/data/RosterFixture.h"

namespace achievementfixture {

// A progression achievement.
inline AchievementInfromation Counter(std::string key, float goal, float frequency, bool spoiler = false) {
    AchievementInfromation a;
    a.Key = std::move(key);
    a.DisplayName = "Counter " + a.Key;
    a.Description = "Count to " + std::to_string(goal);
    a.AchievedIcon = "Icon_" + a.Key;
    a.Progression = true;
    a.ProgressGoal = goal;
    a.NotificationFrequency = frequency;
    a.Spoiler = spoiler;
    a.rewardValue = 100;
    return a;
}

// An achievement that is only unlocked, never counted.
inline AchievementInfromation Single(std::string key, bool spoiler = false) {
    AchievementInfromation a;
    a.Key = std::move(key);
    a.DisplayName = "Single " + a.Key;
    a.Description = "Do it once";
    a.AchievedIcon = "Icon_" + a.Key;
    a.Spoiler = spoiler;
    a.rewardValue = 50;
    return a;
}

// Keys "k0".."k<n-1>", each a goal-1 counter.
inline std::vector<AchievementInfromation> Counters(int n) {
    std::vector<AchievementInfromation> list;
    for (int i = 0; i < n; ++i) list.push_back(Counter("k" + std::to_string(i), 1, 1));
    return list;
}

class AchievementTest : public rosterfixture::RosterTest {
protected:
    using Settings = std::function<void(AchievementManager&)>;

    void SetUp() override {
        RosterTest::SetUp();
        EventDispatcher::ClearAllListener();
        AchievementTemplates::Register(eng().templates());
    }
    void TearDown() override {
        EventDispatcher::ClearAllListener();
        RosterTest::TearDown();
    }

    // The store over the current preferences: toasts and sounds on, autosave
    // and the final achievement off, room for 50 toasts, then `settings`.
    AchievementManager& Store(std::vector<AchievementInfromation> list, const Settings& settings = {}) {
        engine::World& world = eng().world();
        world.BeginStaging();
        engine::GameObject* go = AchievementTemplates::BuildStore(world);
        auto* store = go->GetComponent<AchievementManager>();
        store->AchievementList = std::move(list);
        store->DisplayAchievements = true;
        store->AutoSave = false;
        store->UseFinalAchievement = false;
        store->FinalAchievementKey.clear();
        store->NumberOnScreen = 50;
        store->DisplayTime = 3;
        store->StackLocation = AchievementStackLocation::TopLeft;
        store->AchievedSound = eng().audio().Clip("achieved");
        store->ProgressMadeSound = eng().audio().Clip("progress");
        if (settings) settings(*store);
        world.EndStaging();
        return *store;
    }
    // The process ends and starts again on the same data folder.
    void RestartEngine() {
        MakeEngine();
        SaveGameManager::I().mMandatory.clear();
        AchievementTemplates::Register(eng().templates());
    }

    // A restart on an empty preferences store (the last store's states,
    // written as it went away, are dropped).
    void FreshStart() {
        RestartEngine();
        eng().preferences().DeleteAll();
        eng().preferences().Save();
    }

    static AchievenmentStack& StackOf(AchievementManager& store) {
        EXPECT_TRUE(store.Stack) << "the store has no toast stack";
        return static_cast<AchievenmentStack&>(*store.Stack);
    }
    static int Shown(AchievementManager& store) {
        int shown = 0;
        for (const auto& panel : StackOf(store).StackPanels)
            if (panel)
                for (engine::Transform* child : panel->transform().children())
                    if (child->gameObject().IsAlive()) ++shown;
        return shown;
    }
    static int Toasts(AchievementManager& store) {
        return Shown(store) + static_cast<int>(StackOf(store).BackLog.size());
    }
    int Sounds(std::string_view clip) { return eng().audio().headless()->CountStarts(clip); }

    std::string StoredText(int index) {
        return eng().preferences().GetString(std::string(AchievementManager::kStateKeyPrefix) + std::to_string(index));
    }
    // The preferences file as it is on disk now.
    nlohmann::json PreferencesOnDisk() {
        std::ifstream in(folder_ / "data" / "preferences.json");
        if (!in) return nlohmann::json::object();
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return nlohmann::json::parse(text, nullptr, false);
    }
};

}  // namespace achievementfixture
