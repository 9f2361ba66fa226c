#pragma once
// The base of the item-shop tests: the saved stock of in-level items, real
// time run by frames of 1/60 s, and taps on a control's centre, as a player
// makes them.
#include <gtest/gtest.h>

#include <cstdint>

#include "data/GameData.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace testsupport {

class ItemStockTest : public EngineTest {
protected:
    GameData& Data() { return *GameData::I(); }
    int64_t Stock(ItemIngameType type) { return Data().AmountItemIngame(type); }
    void SetStock(ItemIngameType type, int64_t amount) { Data().SetAmountItemIngame(type, amount - Stock(type)); }
    // Frames of 1/60 s until `seconds` of real time have passed.
    void Run(double seconds) {
        const double end = eng().clock().unscaledTime() + seconds - 1e-9;
        while (eng().clock().unscaledTime() < end) eng().step(1.0f / 60);
    }
    // A tap on the centre of a control, as a player would.
    template <class T>
    void Tap(const T* control) {
        ASSERT_NE(control, nullptr);
        eng().input().InjectTap(control->gameObject().template GetComponent<engine::RectTransform>()->ScreenCenter());
        Frames(1);
    }
    template <class T>
    void Tap(const engine::Ref<T>& control) {
        ASSERT_TRUE(control);
        Tap(control.get());
    }
};

}  // namespace testsupport
