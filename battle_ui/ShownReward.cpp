/*
 * Pays a shown reward by one of two routes, with state_ recording who still has to pay. Owe sets
 * the amounts, FlyFrom passes them to the fly-in manager, and Settle either credits them itself or
 * makes the manager finish, then moves to Settled so that a repeated call pays nothing.
 */
#include "battle_ui/ShownReward.h"

#include "data/AddItemEffectManager.h"
#include "engine/Log.h"
#include "framework/core/EventDispatcher.h"

namespace {

constexpr int kIcons = 10;

}  // namespace

// Overwrites the previous offer whatever its state, so one that is still owed has to be settled
// first.
void ShownReward::Owe(int64_t coin, int64_t diamond) {
    state_ = State::Owed;
    coin_ = coin;
    diamond_ = diamond;
    extraFlyIns_ = false;
}

void ShownReward::FlyFrom(engine::Engine& engine, engine::Transform* coinStart, engine::Transform* diamondStart,
                          float startScale, std::function<void()> onCoinsEnd) {
    if (state_ != State::Owed) return;
    if (!AddItemEffectManager::Exists()) {
        engine::Log::Warning("ShownReward: no reward fly-in in the scene; the reward is credited at once");
        Settle(engine);
        if (onCoinsEnd) onCoinsEnd();
        return;
    }
    // From here each share is the fly-in's to pay.
    state_ = State::Flying;
    AddItemEffectManager* flyIn = AddItemEffectManager::Instance();
    flyIn->ShowItemsUIWithPos(ItemResourceType::Coin, coinStart, coin_, kIcons, startScale, std::move(onCoinsEnd));
    // Coins are sent even at 0, since onCoinsEnd travels with them; diamonds carry no callback and
    // can be skipped.
    if (diamond_ > 0) flyIn->ShowItemsUIWithPos(ItemResourceType::Diamond, diamondStart, diamond_, kIcons, startScale);
}

void ShownReward::Settle(engine::Engine& engine) {
    switch (state_) {
    case State::None:
    case State::Settled:
        return;
    case State::Owed:
        // Non-short-circuit: both kinds are paid.
        if (CreditReward(engine, ItemResourceType::Coin, coin_) | CreditReward(engine, ItemResourceType::Diamond, diamond_))
            EventDispatcher::PostEvent(EventID::UpdateData, nullptr);  // the counters show the new balance
        // NoteExtraFlyIn does not change the state, so extra icons can be in flight while the base
        // reward is still owed.
        if (extraFlyIns_ && AddItemEffectManager::Exists()) AddItemEffectManager::Instance()->CompleteAll();
        break;
    case State::Flying:
        if (AddItemEffectManager::Exists()) AddItemEffectManager::Instance()->CompleteAll();
        break;
    }
    state_ = State::Settled;
}
