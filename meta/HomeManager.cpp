/*
 * Starts the canvas manager on the home menu when the component is created.
 */
#include "meta/HomeManager.h"

#include "framework/ui/CanvasManager.h"
#include "framework/ui/GlobalUIInfo.h"

void HomeManager::OnCreate() { CanvasManager::Init(GlobalUIInfo::UIDefaultPath, GlobalUIInfo::HomeMenu); }
