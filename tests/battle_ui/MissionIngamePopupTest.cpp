// The mission-complete popup from its real template over a battle: it
// pauses the battle, plays each kind's success scene on real time and shows
// its continue button when the scene has played; continue resumes the
// battle once, counts the kind's achievement once and then runs the
// mission's completion list once. Wrong parameters never leave the battle
// paused.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle_ui/MissionIngamePopup.h"
#include "battle_ui/MissionIngamePopupTemplate.h"
#include "data/AchievementManager.h"
#include "data/CharacterConfig.h"
#include "data/MissionIngameInfo.h"
#include "engine/EventList.h"
#include "engine/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/TimeManager.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/FrameworkTemplates.h"
#include "meta/AchievementTemplates.h"

namespace missionpopuptest {

using engine::Vec2;

// Push and IsPopupShow both need this exact path. A different spelling in one of them would make a
// popup that is still open look closed.
constexpr const char* kPopup = "Popup/MissionIngamePopup";

// Builds a skeleton with nothing but named animations of half a second each. That length is what
// the 0.4 s and 0.7 s checks of the animated repair rest on, so they have to change together.
std::shared_ptr<const engine::SkeletonData> Skeleton(std::initializer_list<const char*> animations) {
    auto data = std::make_shared<engine::SkeletonData>();
    for (const char* name : animations) {
        data->animations[name].name = name;
        data->animations[name].duration = 0.5f;
    }
    return data;
}

MissionIngameInfo Info(MissionIngameName name, std::shared_ptr<const engine::SkeletonData> skeleton = nullptr) {
    // Reading the pointer and moving it in the same list is sound because braced initializers are
    // evaluated from left to right. The flag is worked out before the move empties the pointer.
    // Without a skeleton the flag is false and the repair is shown with its pictures.
    return MissionIngameInfo{"Object", name, "broken", "active", "repaired", skeleton != nullptr, std::move(skeleton)};
}

// The members are public because case lambdas call CompletionList through a MissionPopupTest
// reference. A test class derived from this one could not reach a protected member that way.
class MissionPopupTest : public battletest::BattleTest {
public:
    void SetUp() override {
        BattleTest::SetUp();
        // Several tests run TearDown and SetUp again for each case on the same fixture object, so
        // the member initializers are not enough and the counters must be reset here.
        pauses = continues = completions = 0;
        // This and the time scale below start at values the tests do not accept, so a completion
        // list that never ran cannot pass for one that saw the right state.
        popupShownAtCompletion = true;
        timeScaleAtCompletion = -1;
        RegisterFrameworkTemplates(eng());
        RegisterMissionIngamePopupTemplate(eng());
        AchievementTemplates::Register(eng().templates());
        engine::World& w = eng().world();
        w.CreateObject("TimeManager")->AddComponent<TimeManager>();
        // The achievement list and the options are filled in while the store is staged, so they
        // are complete before EndStaging lets it go live.
        w.BeginStaging();
        store = AchievementTemplates::BuildStore(w)->GetComponent<AchievementManager>();
        // One entry for each kind of mission: "15" counts rescues, "16" electronic repairs and
        // "17" normal repairs.
        for (const char* key : {"15", "16", "17"}) {
            AchievementInfromation a;
            a.Key = key;
            a.Progression = true;
            // Far above the one or two steps a test makes, so the achievement is not completed and
            // its progress can be read as a plain count.
            a.ProgressGoal = 1000;
            store->AchievementList.push_back(a);
        }
        store->AutoSave = false;
        store->UseFinalAchievement = false;
        w.EndStaging();
        // One callback serves both events. The id is captured by value to pick the counter, and
        // its number is part of the key so that the two registrations stay distinct.
        for (EventID id : {EventID::PauseGame, EventID::ContinueGame})
            EventDispatcher::RegisterListener(id, EventCallback(nullptr, "count" + std::to_string(static_cast<int>(id)),
                                                                [this, id](engine::Component*, const std::any&) {
                                                                    (id == EventID::PauseGame ? pauses : continues)++;
                                                                }));
        Frames(1);
    }

    // The completion list the mission object hands over: it records the
    // state of the battle at the moment it runs.
    engine::EventList<> CompletionList() {
        // The listener keeps a pointer to the fixture and runs later, when the popup has closed,
        // so the fixture has to outlive the popup. Each call gives a separate list with one
        // listener.
        engine::EventList<> list;
        list.AddListener([this] {
            ++completions;
            popupShownAtCompletion = CanvasManager::IsPopupShow(kPopup);
            timeScaleAtCompletion = eng().clock().timeScale();
        });
        return list;
    }

    // A failed push or a wrong type records a failure and returns null, which the callers assert
    // on before going further.
    MissionIngamePopup* Open(const InitParams& params) {
        auto* popup = dynamic_cast<MissionIngamePopup*>(CanvasManager::Push(kPopup, params));
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    MissionIngamePopup* OpenFixer(MissionType type, const MissionIngameInfo& info) {
        // Parameters are told apart by position: kind, object information, completion list. A
        // rescue adds its character as a fourth.
        return Open({type, info, CompletionList()});
    }
    MissionIngamePopup* OpenRescue(const CharConfig* config) {
        // The pointer is passed even when it is null. A null character means a generic captive and
        // is valid, while a rescue with the fourth parameter left out is a wrong call that warns.
        return Open({MissionType::Rescue, Info(MissionIngameName::GlassBathRoom), CompletionList(), config});
    }
    // The hero is made available before it is unlocked, the same two steps in the same order that
    // a hero goes through in the game menu.
    void Own(CharacterNameType type) {
        data->SetCharacterAvailable(static_cast<int>(type));
        data->UnlockCharacter(static_cast<int>(type));
    }
    const CharConfig* Config(CharacterNameType type) { return data->GetConfigCharacterByType(type); }

    // Real seconds at 60 frames a second (the battle is paused, so scaled
    // time stands still).
    void Run(double seconds) { arena().Seconds(seconds); }
    // An unknown key gives -1 and not 0, so a missing achievement fails the checks that expect no
    // progress.
    float Progress(const char* key) const {
        const int i = store->FindAchievementIndex(key);
        return i < 0 ? -1 : store->States[static_cast<size_t>(i)].Progress;
    }

    // Belongs to the current world and is set again by each SetUp. A pointer kept from an earlier
    // case would dangle.
    AchievementManager* store = nullptr;
    int pauses = 0;
    int continues = 0;
    int completions = 0;
    bool popupShownAtCompletion = true;
    float timeScaleAtCompletion = -1;
};

TEST_F(MissionPopupTest, EachSuccessScenePausesTheBattleAndShowsContinueWhenItHasPlayed) {
    struct Case {
        const char* name;
        MissionType type;
        std::shared_ptr<const engine::SkeletonData> skeleton;  // repairs: the object's skeleton, if any
        int captive;                                           // rescues: -1 none, 0 new hero, 1 owned hero
        const char* text;                                      // rescues: the caption
        double hiddenUntil;  // real s the continue button is still hidden at (0: shown at once)
        double shownBy;      // real s it is shown by
    };
    const auto animated = Skeleton({"animation", "idle"});
    const auto stillOnly = Skeleton({"idle"});
    // Each row brackets the moment the button appears. The half-second animation ends between 0.4
    // s and 0.7 s, and the picture repair between 1.7 s and 2.0 s. A skeleton without "animation"
    // has nothing to play, so its button must be there at once.
    const Case cases[] = {
        {"repair with an animated skeleton", MissionType::NormalFixer, animated, -1, "", 0.4, 0.7},
        {"repair whose skeleton lacks \"animation\"", MissionType::Electronic, stillOnly, -1, "", 0, 0.05},
        {"repair with a picture", MissionType::NormalFixer, nullptr, -1, "", 1.7, 2.0},
        {"rescue of a new hero", MissionType::Rescue, nullptr, 0, "NEW HERO AVAILABLE", 0.9, 1.1},
        {"rescue of an owned hero", MissionType::Rescue, nullptr, 1, "RESCUE", 0.9, 1.1},
        {"rescue of a generic captive", MissionType::Rescue, nullptr, -1, "RESCUE", 1.9, 2.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new engine and fresh counters. The pairs stay balanced because the
        // test framework made the first SetUp and will make the last TearDown.
        TearDown();
        SetUp();
        // Ownership has to be in place before the popup opens, since it decides the caption: a
        // hero not yet owned is announced as new, an owned one reads "RESCUE".
        if (c.captive == 1) Own(CharacterNameType::Archer);
        MissionIngamePopup* popup = nullptr;
        if (c.type == MissionType::Rescue)
            popup = OpenRescue(c.captive < 0 ? nullptr : Config(CharacterNameType::Archer));
        else
            popup = OpenFixer(c.type, Info(MissionIngameName::LaptopLabRoom, c.skeleton));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(pauses, 1);
        EXPECT_FLOAT_EQ(eng().clock().timeScale(), 0);
        if (c.hiddenUntil > 0) {
            Run(c.hiddenUntil);
            EXPECT_FALSE(popup->continueShown());
            // Runs only what is left of the window, for example 0.7 - 0.4 = 0.3 s, so both times
            // count from the opening.
            Run(c.shownBy - c.hiddenUntil);
        } else {
            Run(c.shownBy);
        }
        EXPECT_TRUE(popup->continueShown());
        EXPECT_TRUE(popup->lightObject->activeSelf());
        EXPECT_FLOAT_EQ(eng().clock().timeScale(), 0);  // still paused until continue
        if (c.type == MissionType::Rescue) {
            EXPECT_EQ(popup->infoRescueText->text(), c.text);
            EXPECT_TRUE(popup->rescueObject->activeSelf());
            EXPECT_FALSE(popup->normalFixerObject->activeSelf());
            // Long enough for any fade of the character to finish, whichever way the captive was
            // revealed. Real time is used because the battle is still paused.
            Run(3);
            EXPECT_FLOAT_EQ(popup->opacity(), 1);
        } else {
            EXPECT_TRUE(popup->normalFixerObject->activeSelf());
            EXPECT_FALSE(popup->rescueObject->activeSelf());
            if (!c.skeleton) {
                // Lets the picture change finish: the image must end on the repaired sprite, and
                // its size must be back at 1 after the effect.
                Run(2);
                EXPECT_EQ(popup->normalMissionFixerImage->sprite(), "repaired");
                EXPECT_NEAR(popup->normalMissionFixerImage->transform().localScale().x, 1, 1e-3);
            }
        }
        // Playing the scene to its end is not enough. Nothing resumes and nothing is completed
        // until the player presses continue.
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(continues, 0);
    }
}

// The order matters: the popup closes, the battle resumes, and only then does the list run. A list
// that ran earlier would act on a battle with its time scale at 0.
TEST_F(MissionPopupTest, ContinueResumesTheBattleOnceThenRunsTheCompletionListOnce) {
    struct Case {
        MissionType type;
        const char* key;
    };
    const Case cases[] = {{MissionType::Rescue, "15"}, {MissionType::Electronic, "16"}, {MissionType::NormalFixer, "17"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        MissionIngamePopup* popup = c.type == MissionType::Rescue
                                        ? OpenRescue(nullptr)
                                        : OpenFixer(c.type, Info(MissionIngameName::BookLabRoom));
        ASSERT_NE(popup, nullptr);
        // Longer than the slowest scene, the generic captive, whose button appears by 2.1 s.
        Run(2.5);
        ASSERT_TRUE(popup->continueShown());
        popup->continuesButton->onClick.Invoke();
        popup->continuesButton->onClick.Invoke();  // a second tap while it closes
        EXPECT_EQ(completions, 0);  // not before the popup is gone
        Run(2);
        EXPECT_FALSE(CanvasManager::IsPopupShow(kPopup));
        EXPECT_EQ(continues, 1);
        EXPECT_FLOAT_EQ(eng().clock().timeScale(), 1);
        EXPECT_EQ(completions, 1);
        // The listener took these two values at the moment it ran, so they show the order of
        // events and not merely the state after two more seconds.
        EXPECT_FALSE(popupShownAtCompletion);
        EXPECT_FLOAT_EQ(timeScaleAtCompletion, 1);  // the list runs in a resumed battle
        // Exactly 1 for the kind just played also proves that the second tap was not counted, and
        // 0 for the others that no wrong key was used. The std::string makes this a comparison of
        // text, not of pointers.
        for (const char* key : {"15", "16", "17"}) EXPECT_FLOAT_EQ(Progress(key), key == std::string(c.key) ? 1 : 0);
        // A reopening of the cached popup counts afresh.
        popup = OpenFixer(MissionType::NormalFixer, Info(MissionIngameName::BookLabRoom));
        Run(2.5);
        // Calls the handler directly, without the button. If the guard against a second tap were
        // not reset on reopening, this press would be ignored and both totals would stay at 1.
        popup->ContinuesButtonClick();
        Run(2);
        // Two and not three: the new list ran once and the list of the first opening was not run
        // again.
        EXPECT_EQ(completions, 2);
        EXPECT_EQ(continues, 2);
    }
}

TEST_F(MissionPopupTest, ARepairedObjectsSkeletonStandsWhereItsObjectWantsIt) {
    struct Case {
        MissionIngameName name;
        Vec2 at;
        float scale;
    };
    // The order of the rows tests more than the table. The book asks for scale 2 and the laptop
    // after it for 1, and the unknown value 40 comes after an object at -110 and must be back at
    // the origin. A value left over from the previous opening would fail.
    const Case cases[] = {
        {MissionIngameName::GlassBathRoom, {0, -140}, 1},     {MissionIngameName::TestTube1LabRoom, {0, -140}, 1},
        {MissionIngameName::BookLabRoom, {0, -90}, 2},        {MissionIngameName::LaptopLabRoom, {0, -90}, 1},
        {MissionIngameName::TreeMedRoom, {0, -140}, 1},       {MissionIngameName::MedicalBoxMedRoom, {0, -140}, 1},
        {MissionIngameName::ElectricalPanelSecurityRoom, {0, -120}, 1},
        {MissionIngameName::CameraSecurityRoom, {0, -110}, 1}, {MissionIngameName::SecuritySystemSecurityRoom, {0, -110}, 1},
        {static_cast<MissionIngameName>(40), {0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.name));
        MissionIngamePopup* popup = OpenFixer(MissionType::NormalFixer, Info(c.name, Skeleton({"animation", "idle"})));
        ASSERT_NE(popup, nullptr);
        const Vec2 at = popup->parrentNormalMissionFixerSkeleton->anchoredPosition();
        EXPECT_FLOAT_EQ(at.x, c.at.x);
        EXPECT_FLOAT_EQ(at.y, c.at.y);
        EXPECT_FLOAT_EQ(popup->parrentNormalMissionFixerSkeleton->transform().localScale().x, c.scale);
        // Closed without continue, so that the next row opens the popup again and places its own
        // skeleton.
        popup->Pop();
    }
}

TEST_F(MissionPopupTest, TheCharacterFadesInByAShareOfTheGapEachFrameAndSnapsAtTheEnd) {
    // A generic captive: no reveal of its own that would restart the fade.
    MissionIngamePopup* popup = OpenRescue(nullptr);
    ASSERT_NE(popup, nullptr);
    popup->SetOpacity(0);
    popup->SetFadeOpacity(1);
    std::vector<float> alphas;
    // The limit of 120 frames ends the loop if the fade never arrives. At this rate about 44
    // frames are needed.
    for (int i = 0; i < 120 && popup->opacity() < 1; ++i) {
        arena().Frames(1, 1.0f / 30);
        alphas.push_back(popup->opacity());
    }
    ASSERT_GE(alphas.size(), 3u);
    // Each frame of 1/30 s closes 1/15 of the remaining gap. The first step gives 0.067, and the
    // second adds 1/15 of the 0.933 left, which makes 0.129.
    EXPECT_NEAR(alphas[0], 0.067f, 1e-3);
    EXPECT_NEAR(alphas[1], 0.129f, 1e-3);
    EXPECT_FLOAT_EQ(alphas.back(), 1);
    // Closing a share of the gap would never quite reach 1, hence the snap. The size check above
    // keeps this index in range.
    EXPECT_LT(alphas[alphas.size() - 2], 0.95f);  // the step that reached 0.95 snapped to 1
    for (size_t i = 1; i < alphas.size(); ++i) EXPECT_GT(alphas[i], alphas[i - 1]);
}

TEST_F(MissionPopupTest, WrongParametersWarnShowContinueAtOnceAndNeverLeaveTheBattlePaused) {
    struct Case {
        const char* name;
        // A function and not a ready list of parameters, because CompletionList belongs to the
        // fixture and each case has to build it after its own SetUp.
        std::function<InitParams(MissionPopupTest&)> params;
        int listRuns;  // the completion list, when it was in its place
    };
    // In the first two rows there is no list in third place, so continue has nothing to run. In
    // the last two the list is valid although another parameter is not, and it must still run
    // once, or the mission would never be completed.
    const std::vector<Case> cases = {
        {"no parameters", [](MissionPopupTest&) { return InitParams{}; }, 0},
        {"wrong types", [](MissionPopupTest&) { return InitParams{1, std::string("x"), 2.0}; }, 0},
        {"a rescue without its character",
         [](MissionPopupTest& t) {
             return InitParams{MissionType::Rescue, Info(MissionIngameName::GlassBathRoom), t.CompletionList()};
         },
         1},
        {"a kind that does not exist",
         [](MissionPopupTest& t) {
             return InitParams{static_cast<MissionType>(9), Info(MissionIngameName::GlassBathRoom), t.CompletionList()};
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Started after SetUp, so that only warnings from opening the popup are counted.
        engine::LogCapture log;
        MissionIngamePopup* popup = Open(c.params(*this));
        ASSERT_NE(popup, nullptr);
        // One warning for each opening, even when all three parameters have the wrong type.
        EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, "MissionIngamePopup"), 1);
        EXPECT_TRUE(popup->continueShown());
        popup->ContinuesButtonClick();
        Run(2);
        EXPECT_FALSE(CanvasManager::IsPopupShow(kPopup));
        EXPECT_FLOAT_EQ(eng().clock().timeScale(), 1);
        // The battle is paused even for a popup that could not read its parameters, so continue
        // has to send the resume event exactly once here too.
        EXPECT_EQ(continues, 1);
        EXPECT_EQ(completions, c.listRuns);
    }
}

}  // namespace missionpopuptest
