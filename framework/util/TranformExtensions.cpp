/*
 * Picks nodes below a parent by name, using two recursive walks that skip a destroyed node
 * together with everything under it. One walk stops at its first match and takes its name test as
 * a parameter, so the exact and prefix searches share it; the other collects matches.
 * FindChildsSameDeep builds on the prefix search: the node found only settles which parent's
 * children are then filtered.
 */
#include "framework/util/TranformExtensions.h"

#include <algorithm>
#include <cctype>

namespace {

// The inner cast is needed because tolower is undefined for a negative char, which a non-ASCII
// byte of a name can be.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal is given no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // An empty prefix matches every name.
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool Alive(const engine::Transform& t) { return t.gameObject().IsAlive(); }

template <class Match>
engine::Transform* FindFirst(const engine::Transform& parent, const Match& match) {
    for (engine::Transform* child : parent.children()) {
        if (!Alive(*child)) continue;
        if (match(child->gameObject().name())) return child;
        // The child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct second child.
        if (engine::Transform* found = FindFirst(*child, match)) return found;
    }
    return nullptr;
}

void CollectStartingWith(const engine::Transform& parent, std::string_view prefix, std::vector<engine::GameObject*>& out) {
    for (engine::Transform* child : parent.children()) {
        if (!Alive(*child)) continue;
        if (StartsWithNoCase(child->gameObject().name(), prefix)) {
            out.push_back(&child->gameObject());
        } else {
            // Only a node that does not match is entered: with "item", an "Item1" that holds
            // "Item1a" adds just "Item1".
            CollectStartingWith(*child, prefix, out);
        }
    }
}

}  // namespace

engine::Transform* TranformExtensions::FindDeepChild(const engine::Transform& aParent, std::string_view aName) {
    return FindFirst(aParent, [aName](std::string_view name) { return EqualsNoCase(name, aName); });
}

engine::Transform* TranformExtensions::FindDeepChildLower(const engine::Transform& aParent, std::string_view aName) {
    return FindDeepChild(aParent, aName);
}

engine::Transform* TranformExtensions::FindDeepChildWithStartName(const engine::Transform& aParent,
                                                                  std::string_view startName) {
    return FindFirst(aParent, [startName](std::string_view name) { return StartsWithNoCase(name, startName); });
}

std::vector<engine::GameObject*> TranformExtensions::FindDeepChildsWithStartName(const engine::Transform& aParent,
                                                                                std::string_view startName) {
    std::vector<engine::GameObject*> out;
    CollectStartingWith(aParent, startName, out);
    return out;
}

std::vector<engine::GameObject*> TranformExtensions::FindChildsSameDeep(const engine::Transform& trans,
                                                                       std::string_view startName, bool includeInactive) {
    std::vector<engine::GameObject*> out;
    const engine::Transform* first = FindDeepChildWithStartName(trans, startName);
    if (!first) return out;
    // The node found lies below trans, so it has a parent, which may be trans itself or a deeper
    // node.
    for (engine::Transform* sibling : first->parent()->children()) {
        engine::GameObject& go = sibling->gameObject();
        // Case counts here although the search ignored it: "item" can find "Item1", settle on its
        // level, and then leave it out of the list.
        if (!go.IsAlive() || !go.name().starts_with(startName)) continue;
        if (!includeInactive && !go.activeSelf()) continue;
        out.push_back(&go);
    }
    return out;
}

int TranformExtensions::GetChildCount(const engine::Transform& trans, bool includeInactive) {
    return static_cast<int>(std::count_if(trans.children().begin(), trans.children().end(), [&](engine::Transform* c) {
        return Alive(*c) && (includeInactive || c->gameObject().activeSelf());
    }));
}
