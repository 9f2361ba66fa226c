/*
 * Polls the back key in Tick and invokes the click list directly; a missing or non-interactable
 * button ignores the press.
 */
#include "framework/ui/AndroidBackButton.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Button.h"

void AndroidBackButton::OnCreate() { button = GetComponent<engine::Button>(); }

void AndroidBackButton::Tick() {
    if (!gameObject().world().engine().input().backKeyDown()) return;
    if (button && button->IsInteractable()) button->onClick.Invoke();
}
