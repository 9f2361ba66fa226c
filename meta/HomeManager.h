#pragma once
// Makes the home menu the first menu of the scene that carries it: when
// created it sets the menu template folder to "Prefabs/UI/" and pushes
// "MainUI/HomeMenu" (CanvasManager::Init). A missing template is the
// canvas manager's error line and no menu.
//
// The game's own scenes do not carry it (the play scene's battle state
// pushes the battle menu); it serves a scene built around the home menu.
// In a scene without a canvas manager the stack makes one on its own canvas.
#include "engine/Component.h"

class HomeManager : public engine::Component {
public:
    void OnCreate() override;
};
