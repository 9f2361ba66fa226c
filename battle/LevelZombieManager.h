#pragma once
// The level loader of the play scene: on creation it instantiates the
// level template "Levels/Level_<n>" for the saved level as its child and
// sends the level-start analytics (a first start also raises
// GameData::LevelUnlocked by one). A level that is missing or fails to
// build is replaced by level 1, with an error line naming it.
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/core/SingletonBehaviour.h"

class LevelZombieManager : public SingletonBehaviour<LevelZombieManager> {
public:
    static constexpr double kEndFadeDelay = 0.2;  // s before the transition plays out

    std::string linkLevel;  // the resource path last loaded
    std::string linkResoureLevel = "Levels/Level_";
    engine::Ref<engine::GameObject> ObjLevel;

    // Registers the singleton, then Load(CurrentLevel + 1 clamped to 0..100).
    void OnCreate() override;
    void Load(int indexLevel);
    // Fade, Load, then the fade plays out after 0.2 s. No code calls it.
    void LoadLevel(int indexLevel);

    // The resource path of a level number.
    static std::string LevelPath(int indexLevel);

private:
    engine::Sequence DelayLoadScene();
    engine::Sequence DelayShowEndFade();
    // Instantiates linkLevel as a child; level 1 when that fails.
    void Instantiate();
};
