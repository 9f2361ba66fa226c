/*
 * Supplies the layer names and the default menu behaviour, in which only Pop acts, by handing the
 * menu to CanvasManager.
 */
#include "framework/ui/BaseUIMenu.h"

#include "framework/ui/CanvasManager.h"

const char* UILayerName(eUILayer layer) {
    switch (layer) {
        case eUILayer::Background: return "Background";
        case eUILayer::Menu: return "Menu";
        case eUILayer::Popup: return "Popup";
        case eUILayer::AlwaysOnTop: return "AlwaysOnTop";
    }
    // Reached only with a value outside the enum.
    return "Menu";
}

void BaseUIMenu::Init(const InitParams&) {}

void BaseUIMenu::Pop() { CanvasManager::PopSelf(this, false); }

void BaseUIMenu::HandleSafeChoice() {}
