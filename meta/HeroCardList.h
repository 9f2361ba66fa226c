#pragma once
// The quick-upgrade list under the home view: one hero card per position of
// the roster order, in a row that scrolls sideways (HeroCardListTemplate.h
// builds it). When it shows, it lends the battle display its scroll view,
// its first card and its tutorial hint, so the display's upgrade tutorial
// (GamePlayUI::SetTutUpgradeItem) acts on this list; it shows the hint
// while the upgrade tutorial is pending on its level (the first coin
// upgrade there ends it, see UpgradeCharacter).
//
// Main thread only.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

class UpgradeCharacter;

class HeroCardList : public engine::Component {
public:
    // GameData::CurrentLevel on which the upgrade tutorial runs.
    static constexpr int kTutorialLevel = 1;

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> content;
    // In roster order.
    std::vector<engine::Ref<UpgradeCharacter>> cards;
    // The pointing hint over the first card.
    engine::Ref<engine::GameObject> tutorialHint;

    // The hint, then LendToBattleDisplay.
    void OnShow() override;
    // Points the battle display's upgrade-tutorial fields at this list;
    // nothing when there is no display.
    void LendToBattleDisplay();
    // The upgrade tutorial is not done and this is its level.
    static bool TutorialPending();
};
