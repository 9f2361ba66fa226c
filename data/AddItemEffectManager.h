#pragma once
// The reward fly-in: coin and diamond rewards are granted with a visible
// flight. A panel with the reward's icon and amount pops up, a handful of
// coin or diamond icons fly from it to the coin or diamond counter, and each
// icon that lands adds its share to GameData's coins or diamonds, with the
// sound "CollectCoin" / "CollectDiamond", a MediumImpact haptic and an
// `UpdateData` post (sender: the manager) that refreshes the counters. The
// reward screens call it and rely on it to credit what they show; other
// reward kinds only fly and are credited by their callers.
//
// Shares: n = min(icons, value); each icon carries value / n, the icon sent
// last also the remainder (105 coins in 10 icons: nine of 10, the last 15),
// so the shares always add up to the value.
//
// Everything runs on real time: every tween has SetUpdate(true) and every
// wait is a real-time wait, so rewards fly while a popup holds the game at
// time scale 0.
//
// A reward that is shown is credited. A fly-in can be cut short before all
// its icons have landed; the shares not paid yet are then credited at once,
// and each share is paid exactly once whatever happens to its icon:
// - the manager's object is switched off or destroyed (its timed sequences
//   end with it): every running fly-in is settled in `OnHide`, its panel
//   goes back to the pool and its callback is not run (the screen that
//   asked for it is going away with the scene);
// - an icon's flight is killed before it lands (its object recycled or its
//   tweens killed): its share is paid when the tween dies;
// - an icon's object is destroyed in flight (its tween then dies silently):
//   its share is paid when its fly-in ends, just before the panel closes;
// - `CompleteAll` settles every running fly-in on demand.
// Icons already in the air when their fly-in was settled still land and
// fade, without crediting, sound or post.
//
// When no progress owner is reachable at the moment of crediting (a scene
// being torn down has already destroyed its GameData), the amount is kept by
// the engine (`UnpaidRewards`) and paid to the next GameData as soon as a
// manager is created or a fly-in starts, with an `UpdateData` post.
//
// Pools (PoolingManager, keys of NamePrefabPool): ItemRewardUIShow, the
// panel (an Image, its first child a Text for the amount); CoinPrefab and
// DiamondPrefabs, UI icons (an Image); CoinIngame, a world coin. A missing
// pool never loses a reward: without an icon the share is paid at once, and
// without a panel the icons start from `posRewardUI`.
//
// Positions: icons live under `canvasUI`. The panel, the counters and the
// start object of `ShowItemsUIWithPos` may sit under another root canvas
// with another world space (overlay versus camera); their positions are then
// carried over through the screen point, so icons fly to where the counter
// is seen. Under one canvas the world position is used as it is.
//
// Main thread only; crediting happens in tween completions, in landing order.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/GameTypes.h"
#include "data/ItemResourceData.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "framework/pool/NamePrefabPool.h"
#include "framework/core/SingletonBehaviour.h"

namespace engine {
class Canvas;
class Engine;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

// Coins and diamonds owed to the player: shares of cut-short fly-ins that
// found no progress owner to credit. One per engine (`Engine::Extension`),
// so it outlives scene loads; paid by the next manager (see above).
struct UnpaidRewards {
    explicit UnpaidRewards(engine::Engine&) {}
    int64_t coin = 0;
    int64_t diamond = 0;
    bool Empty() const { return coin == 0 && diamond == 0; }
};

class AddItemEffectManager : public SingletonBehaviour<AddItemEffectManager> {
public:
    using Callback = std::function<void()>;

    // Real seconds of the flight.
    static constexpr float kPanelOpenTime = 0.2f;   // panel scales 0 -> 1, out-quad
    static constexpr float kFlightTime = 1.0f;      // icon path and shrink
    static constexpr float kIconGap = 0.1f;         // between two icons (after the last too)
    static constexpr float kHoldTime = 1.0f;        // after the last icon, before the end
    static constexpr float kPanelCloseTime = 0.2f;  // panel scales 1 -> 0, in-out-back
    static constexpr float kLandFadeTime = 0.2f;    // landed icon: scale back to 1, fade out
    static constexpr float kIconEndScale = 0.7f;
    static constexpr float kPathSpread = 3.0f;      // middle waypoint: start + 3 x inside unit circle
    static constexpr float kHopHeight = 0.5f;       // world coins of ShowItemsSprite
    static constexpr float kHopTime = 0.3f;
    static constexpr float kHopSideways = 0.3f;
    static constexpr float kHopDown = 0.1f;

    // The item-resource catalogue: the panel's icon. Left unset, GameData's
    // catalogue is taken at creation (or the "ItemResourceData" asset).
    std::shared_ptr<const ItemResourceData> itemResourceData;
    engine::Ref<engine::Canvas> canvasUI;           // parent of the flying icons
    engine::Ref<engine::RectTransform> posRewardUI;   // the panel opens as its last child
    engine::Ref<engine::RectTransform> posCoinUI;     // target of coin icons
    engine::Ref<engine::RectTransform> posDiamondUI;  // target of diamond icons
    int countShowUI = 0;             // fly-ins in progress (+1 at the call, -1 at the end)
    float minAnimDuration = 0.5f;    // world coins: shortest flight
    float maxAnimDuration = 0.9f;    // world coins: longest flight
    float minAnimDurationUI = 0.5f;  // kept; not read
    float maxAnimDurationUI = 0.9f;  // kept; not read

    // Singleton check, the catalogue fallback, then pays what is owed.
    void OnCreate() override;
    // Pays what is owed (a GameData made after the manager).
    void OnFirstFrame() override;
    // Switched off or destroyed: settles every running fly-in (see above).
    // Disabling only the component changes nothing: its sequences run on.
    void OnHide() override;
    void OnRemove() override;

    // The fly-in with the panel: counts the fly-in, opens the panel under
    // `posRewardUI` (icon `SpriteItem(itemType)`, amount
    // `AbbreviateNumber(valueReward)`) over 0.2 s; then the icons leave the
    // panel 0.1 s apart, each flying 1 s to the counter of its type and
    // crediting its share when it lands; 1 s after the last icon the panel
    // closes over 0.2 s, the count drops and `callBack` runs. Types other
    // than Coin and Diamond fly coin icons to the world point (0, 0) and
    // credit nothing. With no icon to fly (value or icons <= 0) the panel
    // opens and closes all the same (about 1.4 s); a positive value is then
    // credited whole when the panel has opened. On a manager that is not
    // active the value is credited at once and `callBack` runs at once.
    void ShowItemsUI(ItemResourceType itemType, int64_t valueReward, int amountItem, Callback callBack = {});
    // The same icons and crediting without a panel: each icon starts at the
    // position `startPos` has when the icon leaves (its last known one once
    // it is gone), at scale `startScale`, and still shrinks to 0.7 in
    // flight; `callBack` runs 1 s after the 0.1 s gap that follows the last
    // icon (1 s after the call when none flies; a positive value is then
    // credited at once).
    void ShowItemsUIWithPos(ItemResourceType itemType, engine::Transform* startPos, int64_t valueReward,
                            int64_t amountItem, float startScale, Callback callBack = {});
    // World coins that hop and fly, with a sound on each landing; credits
    // nothing. Each of `amount` coins (none when <= 0) from the pool
    // CoinIngame starts at `collectedPos`, hops once (0.5 high, 0.3 s,
    // in-out-bounce) to a point a random -0.3..0.3 sideways and 0.1 below,
    // then flies to `targetPos` in a random `minAnimDuration` ..
    // `maxAnimDuration` seconds (in-out-quint), plays "CollectDiamond" for
    // Diamond (else "CollectCoin") and goes back to its pool.
    void ShowItemsSprite(ItemResourceType itemType, engine::Vec3 collectedPos, engine::Vec3 targetPos, int amount);

    // The icon (sprite name) of the catalogue's first entry of `type`; empty
    // when there is no catalogue or no such entry.
    std::string SpriteItem(ItemResourceType type) const;

    // Credits every share not paid yet of every running fly-in at once (one
    // `UpdateData` post when anything was credited) and ends them: panels go
    // back to their pool, callbacks do not run. Icons in the air land
    // without crediting. For scene changes and for screens that close early.
    void CompleteAll();
    // Fly-ins whose shares are not all paid yet.
    int RunningFlyIns() const { return static_cast<int>(flyIns_.size()); }

private:
    struct FlyIn;
    using FlyInRef = std::shared_ptr<FlyIn>;

    FlyInRef Begin(ItemResourceType itemType, int64_t valueReward, int64_t amountItem, Callback callBack);
    engine::Sequence PanelFlight(FlyInRef flyIn);
    engine::Sequence PositionFlight(FlyInRef flyIn, engine::Ref<engine::GameObject> startPos, float startScale);
    // Steps shared by both forms: icon k leaves at `from()` with `startScale`.
    engine::Sequence Icons(FlyInRef flyIn, std::function<engine::Vec3()> from, float startScale);
    void LaunchIcon(const FlyInRef& flyIn, int64_t k, engine::Vec3 from, float startScale);
    // Icon k landed: its share (when still unpaid) with sound, haptic and post.
    void Land(const FlyInRef& flyIn, int64_t k);
    // Pays every unpaid share of the fly-in and closes it; true when
    // anything reached GameData.
    bool SettleShares(FlyIn& flyIn);
    // Removes the fly-in, drops the count, then runs its callback.
    void Finish(const FlyInRef& flyIn, bool runCallback);
    bool HoldsPanel(const FlyIn& flyIn) const;
    void ReturnPanel(FlyIn& flyIn);
    // Cut short: settle and end every running fly-in (without callbacks).
    void CutShort();
    void PayOwed();

    // Where `source` is seen, in the world space of `canvasUI`.
    engine::Vec3 InIconSpace(const engine::Transform& source) const;
    engine::Vec3 TargetOf(ItemResourceType type) const;
    engine::Vec3 PanelPosition(const FlyIn& flyIn) const;
    void PostUpdateData();

    std::vector<FlyInRef> flyIns_;
    // Pool objects held by a fly-in, by instance id: a panel switched off
    // behind a fly-in's back (every pool is emptied before a scene change)
    // may be handed to another one, and only its latest holder may close it.
    std::unordered_map<uint64_t, uint64_t> panelHolder_;
    uint64_t nextFlyIn_ = 1;
};

// Credits `amount` of a coin or diamond reward to GameData (saturating),
// or, with no GameData, to the engine's `UnpaidRewards`. Other types and
// amounts <= 0 credit nothing. True when GameData was credited.
bool CreditReward(engine::Engine& engine, ItemResourceType type, int64_t amount);
