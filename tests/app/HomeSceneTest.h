#pragma once
// The real game started to its home content: the splash runs, the progress
// is set by the test (the level decides between home and play), and the
// battle menu's home content shows with its first-second click blocker gone.
#include <gtest/gtest.h>

#include <functional>

#include "GameScenes.h"
#include "battle_ui/GameplayMenu.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "framework/flow/SceneLoadManager.h"
#include "framework/flow/TransitionFX.h"
#include "support/EngineFixture.h"

namespace testsupport {

class HomeSceneTest : public EngineTest {
protected:
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        for (long i = 0; i < static_cast<long>(seconds * 60); ++i) {
            if (done()) return true;
            eng().step(1.0f / 60);
        }
        return done();
    }
    static bool HomeShowing() {
        return GameplayMenu::IsInstanceValid() && GameplayMenu::I()->menuContent &&
               GameplayMenu::I()->menuContent->activeInHierarchy() && TransitionFX::fadeDone;
    }
    // `progress` sets the player's progress once it is loaded (by default a
    // player on level index 1, which opens on the home content).
    void ToHome(const std::function<void(GameData&)>& progress = [](GameData& d) { d.SetCurrentLevel(1); }) {
        RegisterGameScenes(eng());
        eng().scenes().LoadScene("Spl");
        ASSERT_TRUE(RunUntil([] { return GameData::I() && SceneLoadManager::Exists(); }, 30));
        progress(*GameData::I());
        ASSERT_TRUE(RunUntil(HomeShowing, 30));
        Frames(90);  // past the menu's first-second click blocker
    }
};

}  // namespace testsupport
