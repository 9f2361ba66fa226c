// Searches below a node: depth-first order, case rules, not descending below
// a prefix match, sibling lists, child counts by own active state, and
// destroyed objects left out.
#include "framework/util/TranformExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"
#include "support/EngineFixture.h"

namespace {

class Marker : public engine::Component {};
// Derived from Marker so that a search for the base type can be shown to find it as well.
class SpecialMarker : public Marker {};

class TranformExtensionsTest : public testsupport::EngineTest {
protected:
    // Without a parent the object is created at the top level; with one it becomes a child of the
    // parent's transform. Children are made in the order in which the tests expect them to be
    // searched.
    engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr) {
        return eng().world().CreateObject(name, parent ? &parent->transform() : nullptr);
    }
    static std::vector<std::string> Names(const std::vector<engine::GameObject*>& objects) {
        std::vector<std::string> out;
        for (auto* o : objects) out.push_back(o->name());
        return out;
    }
};

// GUN lies three levels down under A, while gun is a direct child that comes after A. The deep one
// must win, because the whole of A's subtree is searched first; a search level by level would
// return gun.
TEST_F(TranformExtensionsTest, FindDeepChildSearchesEachSubtreeBeforeTheNextChild) {
    engine::GameObject* root = Make("Root");
    engine::GameObject* a = Make("A", root);
    engine::GameObject* b = Make("B", a);
    engine::GameObject* deepGun = Make("GUN", b);
    engine::GameObject* gun = Make("gun", root);

    EXPECT_EQ(TranformExtensions::FindDeepChild(root->transform(), "gun"), &deepGun->transform());
    EXPECT_EQ(TranformExtensions::FindDeepChildLower(root->transform(), "Gun"), &deepGun->transform());
    EXPECT_EQ(TranformExtensions::FindDeepChild(root->transform(), "root"), nullptr);  // below only
    EXPECT_EQ(TranformExtensions::FindDeepChild(root->transform(), "gu"), nullptr);    // whole names
    EXPECT_EQ(TranformExtensions::FindDeepChildWithStartName(root->transform(), "G"), &deepGun->transform());

    // The destroyed object would still be first in search order, so the search has to skip it to
    // arrive at the direct child.
    eng().world().Destroy(deepGun);  // gone at once, though freed at the end of the frame
    EXPECT_EQ(TranformExtensions::FindDeepChild(root->transform(), "gun"), &gun->transform());
}

TEST_F(TranformExtensionsTest, PrefixSearchDoesNotGoBelowAMatch) {
    engine::GameObject* root = Make("Root");
    engine::GameObject* slot1 = Make("Slot1", root);
    // Matches the prefix too, but lies under Slot1, which is already a match, so it must be
    // missing from the result. slot3 is found because its parent Other does not match and is
    // therefore searched.
    Make("Slot1a", slot1);
    Make("Slot2", root);
    engine::GameObject* other = Make("Other", root);
    Make("slot3", other);

    EXPECT_EQ(Names(TranformExtensions::FindDeepChildsWithStartName(root->transform(), "slot")),
              (std::vector<std::string>{"Slot1", "Slot2", "slot3"}));
    EXPECT_TRUE(TranformExtensions::FindDeepChildsWithStartName(root->transform(), "none").empty());
}

// The first match is Item1, and the candidates are the children of its parent Panel. item3 drops
// out because the case differs, Other because of its name. The flag decides about Item2, which is
// inactive: true includes it, false leaves it out.
TEST_F(TranformExtensionsTest, SiblingsOfTheFirstMatchCompareWithCaseAndByOwnActiveState) {
    engine::GameObject* root = Make("Root");
    engine::GameObject* panel = Make("Panel", root);
    Make("Item1", panel);
    Make("Item2", panel)->SetActive(false);
    Make("item3", panel);
    Make("Other", panel);
    Make("Item4", root);  // not a sibling of the first match

    EXPECT_EQ(Names(TranformExtensions::FindChildsSameDeep(root->transform(), "Item", true)),
              (std::vector<std::string>{"Item1", "Item2"}));
    EXPECT_EQ(Names(TranformExtensions::FindChildsSameDeep(root->transform(), "Item", false)),
              (std::vector<std::string>{"Item1"}));
    EXPECT_TRUE(TranformExtensions::FindChildsSameDeep(root->transform(), "Nothing", true).empty());
}

// With true every child counts, with false only those whose own state is active.
TEST_F(TranformExtensionsTest, ChildCountByOwnActiveState) {
    engine::GameObject* root = Make("Root");
    Make("One", root);
    Make("Two", root)->SetActive(false);
    Make("Three", root);
    EXPECT_EQ(TranformExtensions::GetChildCount(root->transform(), true), 3);
    EXPECT_EQ(TranformExtensions::GetChildCount(root->transform(), false), 2);

    // Under an inactive root the children are not active in the scene, yet One and Three keep
    // their own state, so the count stays at 2.
    root->SetActive(false);  // whatever the state of the parents
    EXPECT_EQ(TranformExtensions::GetChildCount(root->transform(), false), 2);
}

// The result follows child order and leaves out Plain, which has no Marker, and Deep, which is a
// grandchild. Third's component is a SpecialMarker and is returned through its base type.
TEST_F(TranformExtensionsTest, ComponentsOfDirectChildrenOnly) {
    engine::GameObject* root = Make("Root");
    auto* first = Make("First", root)->AddComponent<Marker>();
    Make("Plain", root);
    engine::GameObject* third = Make("Third", root);
    auto* special = third->AddComponent<SpecialMarker>();
    Make("Deep", third)->AddComponent<Marker>();
    third->SetActive(false);  // found on inactive children too

    EXPECT_EQ(TranformExtensions::GetComponentsInChildrenFD<Marker>(root->transform()),
              (std::vector<Marker*>{first, special}));
}

}  // namespace
