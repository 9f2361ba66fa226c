#pragma once
// A battle figure for the presentation tests: an object carrying a world
// skeleton of the small "Figure" data below and the animation wrapper that
// drives it, past its first frame (so the wrapper's event handler is on).
#include <string>

#include <nlohmann/json.hpp>

#include "combat/CharacterAnimationController.h"
#include "engine/Assets.h"
#include "engine/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/EngineFixture.h"

namespace combattest {

// "run" and "shoot" share a length so overlays line up; there is no "die".
inline const char* kFigureJson = R"({
    "slots": ["body", "head", "weapon", "hat"],
    "animations": {
        "idle":    { "duration": 1.0 },
        "run":     { "duration": 0.5 },
        "run_gun": { "duration": 0.5 },
        "shoot":   { "duration": 0.5, "events": [ { "time": 0.1, "name": "shoot" },
                                                  { "time": 0.3, "name": "footstep" } ] },
        "attack":  { "duration": 0.4, "events": [ { "time": 0.2, "name": "attack" } ] },
        "wave":    { "duration": 0.6 }
    },
    "skins": {
        "default": { "body": "plain_body", "head": "plain_head", "weapon": "none" },
        "B0":   { "body": "b0_body", "head": "b0_head", "weapon": "pistol" },
        "B1":   { "body": "b1_body", "weapon": "ak" },
        "hat":  { "hat": "cap" },
        "gold": { "weapon": "gold_gun", "hat": "crown" }
    } })";

struct Figure {
    engine::GameObject* object = nullptr;
    engine::SkeletonAnimation* skeleton = nullptr;
    CharacterAnimationController* wrapper = nullptr;
};

class PresentationTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng().assets().Put("Skeletons/Figure", nlohmann::json::parse(kFigureJson));
    }
    // A figure wired as the object templates wire it, after its first frame.
    Figure MakeFigure(const std::string& dataName = "Figure") {
        Figure f;
        f.object = eng().world().CreateObject("Figure");
        f.object->SetActive(false);
        f.skeleton = f.object->AddComponent<engine::SkeletonAnimation>();
        f.skeleton->skeletonDataName = dataName;
        f.wrapper = f.object->AddComponent<CharacterAnimationController>();
        f.wrapper->characterSkeleton = f.skeleton;
        f.wrapper->meshSkeleton = f.skeleton;
        f.object->SetActive(true);
        Frames(1);
        return f;
    }
};

}  // namespace combattest
