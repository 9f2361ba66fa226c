#pragma once
// The base of every full-screen menu and every popup: the component at the
// root of a menu template, opened and closed by `CanvasManager` (see
// CanvasManager.h for the stack itself).
//
// A menu instance is at any time either open (in exactly one layer list of
// the stack, active) or cached (inactive, kept for the next push of its
// identifier). Main thread only.
#include <any>
#include <string>
#include <vector>

#include "engine/Component.h"

// The four layers of the stack; higher layers draw above lower ones, and the
// value is the layer rectangle's child index under "UI".
enum class eUILayer { Background = 0, Menu = 1, Popup = 2, AlwaysOnTop = 3 };
inline constexpr int kUILayerCount = 4;

// The layer's name, which is also the name of its rectangle ("Popup").
const char* UILayerName(eUILayer layer);

// What `Push` hands to a menu's `Init`: any values, in the order the caller
// gives them (a popup reads `std::any_cast<bool>(initParams[0])`).
using InitParams = std::vector<std::any>;

// An empty base of UI components.
class BaseUIComp : public engine::Component {};

class BaseUIMenu : public BaseUIComp {
public:
    eUILayer _UILayer = eUILayer::Menu;  // the layer the menu opens on
    bool _Unique = true;                 // not consulted by the stack
    bool _canDestroy = false;            // may be destroyed by CanvasManager::DestroyAllUICanDestroy
    std::string UIIdentifier;            // the identifier it was opened with
    float MenuActiveTime = 0;            // real seconds on top of the Menu layer since last opened

    eUILayer UILayer() const { return _UILayer; }
    bool IsUnique() const { return _Unique; }
    bool CanDestroy() const { return _canDestroy; }

    // Called by Push after the menu was activated (its OnShow has run) and
    // appended to its layer. Does nothing in the base; menus that take
    // parameters override it and call the base first.
    virtual void Init(const InitParams& initParams);
    // Closes this menu at once into the cache (CanvasManager::PopSelf,
    // without destroying it). Safe inside its own callbacks and clip events.
    virtual void Pop();
    // The back-key handler, called by the canvas manager's poll for the top
    // menu of the highest non-empty layer. Does nothing in the base.
    virtual void HandleSafeChoice();

    void UpdateActiveTime(float delta) { MenuActiveTime += delta; }
    void ResetActiveTime() { MenuActiveTime = 0; }
};
