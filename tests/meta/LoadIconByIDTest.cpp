// The hero icon table: which list a character reads, the fallback to the
// list's last sprite, and that the icons filled from the real roster name
// pictures that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/CharacterConfig.h"
#include "data/ConfigAssets.h"
#include "engine/GameObject.h"
#include "meta/LoadIconByID.h"
#include "support/EngineFixture.h"

namespace loadiconbyidtest {

class LoadIconByIDTest : public testsupport::EngineTest {};

TEST_F(LoadIconByIDTest, EachCharacterReadsItsListAndFallsBackToTheLast) {
    auto* icons = eng().world().CreateObject("Icons")->AddComponent<LoadIconByID>();
    icons->listIconSkinCharacter1 = {"p0", "p1", "p2"};
    icons->listIconSkinCharacter2 = {"a0", "a1"};
    icons->listIconSkinCharacter10 = {"w0"};
    struct Case {
        int character;
        int skin;
        std::string icon;
    } cases[] = {
        {0, 1, "p1"},  {1, 0, "a0"},  {1, 1, "a1"},
        {1, 2, "a1"},   // past the end: the last
        {1, -1, "a1"},  // negative: the last
        {9, 0, "w0"},  {9, 4, "w0"},
        {42, 0, "p0"},  // any other id reads the first list
        {-3, 2, "p2"},
        {5, 0, ""},     // an empty list has nothing to give
    };
    for (const Case& c : cases)
        EXPECT_EQ(icons->GetIconByCharacter(c.character, c.skin), c.icon) << c.character << "/" << c.skin;
}

TEST_F(LoadIconByIDTest, TheRosterIconsArePicturesThatExist) {
    auto roster = ConfigAssets::LoadCharacterConfig(eng().assets());
    ASSERT_TRUE(roster);
    auto* icons = eng().world().CreateObject("Icons")->AddComponent<LoadIconByID>();
    icons->FillFrom(*roster);
    ASSERT_EQ(roster->charConfig.size(), 10u);
    for (const CharConfig& hero : roster->charConfig) {
        ASSERT_EQ(static_cast<int>(icons->ListFor(hero.id).size()), hero.skinCount) << hero.nameCharater;
        for (int skin = 0; skin < hero.skinCount; ++skin) {
            const std::string icon = icons->GetIconByCharacter(hero.id, skin);
            EXPECT_TRUE(std::filesystem::exists(testsupport::SourceAssets() / "sprites" / (icon + ".png"))) << icon;
        }
        // Past the skins: the last skin's icon.
        EXPECT_EQ(icons->GetIconByCharacter(hero.id, hero.skinCount),
                  LoadIconByID::IconName(hero.nameCharater, hero.skinCount - 1));
    }
}

}  // namespace loadiconbyidtest
