#pragma once
// Searches in the tree of scene objects below a node. Children are always
// visited in their order; a search goes depth first, testing each child
// before its own children and those before the next child. Names compare
// without case (ASCII letters) unless said otherwise. Objects already
// destroyed (waiting for the end of the frame) are never found or counted.
// Nothing found gives none or an empty list. Main thread only.
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

class TranformExtensions {
public:
    TranformExtensions() = delete;

    // The first node below aParent whose name equals aName, without case.
    static engine::Transform* FindDeepChild(const engine::Transform& aParent, std::string_view aName);
    // The same as FindDeepChild.
    static engine::Transform* FindDeepChildLower(const engine::Transform& aParent, std::string_view aName);
    // The first node below aParent whose name begins with startName, without case.
    static engine::Transform* FindDeepChildWithStartName(const engine::Transform& aParent, std::string_view startName);
    // The objects of every node below aParent whose name begins with
    // startName (without case), in the order of the walk; the walk does not
    // go below a node that matches.
    static std::vector<engine::GameObject*> FindDeepChildsWithStartName(const engine::Transform& aParent,
                                                                       std::string_view startName);
    // Finds the first node below trans as FindDeepChildWithStartName does,
    // then returns the objects of its parent's children (the node and its
    // siblings) whose names begin with startName, with case, in child order.
    // With includeInactive every such sibling counts; without it only those
    // whose own object is active (the reading GetChildCount has too).
    static std::vector<engine::GameObject*> FindChildsSameDeep(const engine::Transform& trans, std::string_view startName,
                                                              bool includeInactive);
    // The number of direct children; without includeInactive only those whose
    // own object is active, whatever the state of their parents.
    static int GetChildCount(const engine::Transform& trans, bool includeInactive);

    // The component of type T (or derived) of each direct child that has
    // one, in child order; deeper nodes are not searched.
    template <class T>
    static std::vector<T*> GetComponentsInChildrenFD(const engine::Transform& trans) {
        std::vector<T*> out;
        for (engine::Transform* child : trans.children()) {
            if (!child->gameObject().IsAlive()) continue;
            if (T* c = child->gameObject().GetComponent<T>()) out.push_back(c);
        }
        return out;
    }
};
