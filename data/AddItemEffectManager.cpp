/*
 * Pays out coin and diamond rewards while icons fly to their counters. Begin splits a value into
 * shares and registers the fly-in; a timed sequence then launches the icons, and each share is
 * credited by whichever comes first: the landing, the death of the flight's tween, or a settlement
 * of everything left. The inFlight set decides that race, since a share can be erased from it only
 * once. Finish then removes the fly-in, lowers the count and may run the callback. Whoever settles
 * must do so before Finish, and sequences check ended after each wait because a fly-in can be cut
 * short meanwhile.
 */
#include "data/AddItemEffectManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "data/ConfigAssets.h"
#include "data/GameData.h"
#include "engine/Easing.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/TweenSequence.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "framework/text/AbbrevationUtility.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/pool/PoolingManager.h"
#include "framework/audio/VibrationManager.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr std::string_view kSoundCoin = "CollectCoin";
constexpr std::string_view kSoundDiamond = "CollectDiamond";

// Signed addition overflows only when both operands have the same sign, so the sign of b alone
// tells which limit was passed. A balance near the maximum stays there instead of turning
// negative.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

std::string_view SoundOf(ItemResourceType type) { return type == ItemResourceType::Diamond ? kSoundDiamond : kSoundCoin; }

NamePrefabPool IconPoolOf(ItemResourceType type) {
    return type == ItemResourceType::Diamond ? NamePrefabPool::DiamondPrefabs : NamePrefabPool::CoinPrefab;
}

// The outermost canvas above (or on) `t`, or null outside any canvas.
const engine::Canvas* RootCanvasOf(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent())
        if (const auto* canvas = p->gameObject().GetComponent<engine::Canvas>()) return canvas->rootCanvas();
    return nullptr;
}

void SetDepthZero(Transform& t) {
    Vec3 local = t.localPosition();
    local.z = 0;
    t.SetLocalPosition(local);
}

// An icon's scale and path tweens are bound to its transform, but its fade is bound to the Image,
// so both targets must be cleared before a pooled object is reused or reset.
void KillTweensOn(GameObject& obj) {
    engine::Tweens().Kill(obj.transform());
    if (auto* image = obj.GetComponent<engine::Image>()) engine::Tweens().Kill(*image);
}

// A landed icon: back to scale 1 while it fades out, then back to its pool
// in its resting look (scale 1, opaque white).
void FadeAndReturn(GameObject& icon) {
    Transform& t = icon.transform();
    auto* image = icon.GetComponent<engine::Image>();
    // The fade outlasts this call, so the objects are held by Ref and looked up again at the end;
    // either may have been destroyed by then.
    const Ref<GameObject> iconRef(&icon);
    const Ref<engine::Image> imageRef(image);
    auto finish = [iconRef, imageRef] {
        GameObject* obj = iconRef.get();
        if (!obj) return;
        // Scale and fade end at about the same time, so the one still running is stopped before
        // the resting look is written. Otherwise its last step could overwrite it.
        KillTweensOn(*obj);
        obj->SetActive(false);
        obj->transform().SetLocalScale({1, 1, 1});
        if (engine::Image* img = imageRef.get()) img->SetColor({1, 1, 1, 1});
    };
    auto scale = engine::Tweens()
                     .Scale(t, 1.0f, AddItemEffectManager::kLandFadeTime)
                     ->SetEase(engine::Ease::InOutQuad)
                     ->SetUpdate(true);
    // The clean-up hangs on a single tween so that it runs once: on the fade when there is an
    // Image, otherwise on the scale.
    if (image) {
        engine::DoFade(*image, 0.0f, AddItemEffectManager::kLandFadeTime)
            ->SetEase(engine::Ease::InOutQuad)
            ->SetUpdate(true)
            ->OnComplete(finish);
    } else {
        scale->OnComplete(finish);
    }
}

}  // namespace

// One running fly-in and the shares it still owes. Shares are numbered by
// icon; those of icons not sent yet and of icons in the air are unpaid.
struct AddItemEffectManager::FlyIn {
    uint64_t id = 0;
    ItemResourceType type = ItemResourceType::None;
    int64_t value = 0;
    int64_t count = 0;      // icons: min(icons, value), 0 when that is <= 0
    int64_t share = 0;      // value / count
    int64_t remainder = 0;  // value % count, on the last icon
    int64_t lump = 0;       // the whole value when no icon flies (value > 0)
    int64_t launched = 0;   // icons sent
    std::set<int64_t> inFlight;  // sent and not landed
    bool open = true;            // shares may still be paid by landings
    bool ended = false;          // counted out of countShowUI
    Callback callBack;
    Ref<GameObject> panel;
    uint64_t panelId = 0;

    // A value of 23 in 5 icons gives share 4 and remainder 3, so icons 0 to 3 carry 4 each and
    // icon 4 carries 7.
    int64_t ShareOf(int64_t k) const { return share + (k == count - 1 ? remainder : 0); }
    // Adds the lump, the icons in the air and the icons not sent. With 23 in 5 icons, three sent
    // and only icon 2 still flying, that is 4 + (2 * 4 + 3) = 15, which matches the 8 already
    // paid. Once the last icon has been sent, the remainder is counted through ShareOf, so the
    // guard on launched keeps it from being added twice.
    int64_t Unpaid() const {
        int64_t sum = lump;
        for (int64_t k : inFlight) sum += ShareOf(k);
        if (launched < count) sum += (count - launched) * share + remainder;
        return sum;
    }
};

bool CreditReward(engine::Engine& engine, ItemResourceType type, int64_t amount) {
    if (amount <= 0) return false;
    if (type != ItemResourceType::Coin && type != ItemResourceType::Diamond) return false;
    if (GameData* data = GameData::I()) {
        if (type == ItemResourceType::Coin)
            data->SetCoin(SaturatingAdd(data->Coin(), amount));
        else
            data->SetDiamond(SaturatingAdd(data->Diamond(), amount));
        return true;
    }
    // The amount is set aside rather than lost. Returning false here tells callers that GameData
    // did not change, so they do not post a refresh for it.
    auto& owed = engine.Extension<UnpaidRewards>();
    int64_t& slot = type == ItemResourceType::Coin ? owed.coin : owed.diamond;
    slot = SaturatingAdd(slot, amount);
    return false;
}

// ---- Life -----------------------------------------------------------------------

void AddItemEffectManager::OnCreate() {
    SingletonBehaviour<AddItemEffectManager>::OnCreate();
    // A duplicate that is not the accepted singleton stops here, so it neither loads the catalogue
    // nor takes the owed amounts.
    if (instance.get() != this) return;
    if (!itemResourceData) {
        if (GameData* data = GameData::I(); data && data->itemResourceData)
            itemResourceData = data->itemResourceData;
        else
            itemResourceData = ConfigAssets::LoadItemResourceData(gameObject().world().engine().assets());
    }
    PayOwed();
}

void AddItemEffectManager::OnFirstFrame() { PayOwed(); }

void AddItemEffectManager::OnHide() {
    // Only the component was disabled: the object and its sequences run on.
    if (IsAlive() && gameObject().activeInHierarchy()) return;
    CutShort();
}

// When OnHide has already settled everything, the list is empty and this second pass does nothing.
void AddItemEffectManager::OnRemove() { CutShort(); }

void AddItemEffectManager::PayOwed() {
    engine::Engine& engine = gameObject().world().engine();
    UnpaidRewards* owed = engine.FindExtension<UnpaidRewards>();
    // The debt is touched only once a GameData exists to receive it; until then the amounts stay
    // where they are for a later attempt.
    if (!owed || owed->Empty() || !GameData::I()) return;
    // Both amounts are zeroed before crediting, so code reached from the setters that comes back
    // here finds nothing left to pay a second time.
    const int64_t coin = std::exchange(owed->coin, 0);
    const int64_t diamond = std::exchange(owed->diamond, 0);
    bool credited = CreditReward(engine, ItemResourceType::Coin, coin);
    // The call stands before the || on purpose: the other way round, a successful coin credit
    // would short-circuit it and the diamonds, already zeroed above, would be lost.
    credited = CreditReward(engine, ItemResourceType::Diamond, diamond) || credited;
    if (credited) PostUpdateData();
}

void AddItemEffectManager::PostUpdateData() { EventDispatcher::PostEvent(EventID::UpdateData, this); }

// ---- Starting a fly-in -----------------------------------------------------------

AddItemEffectManager::FlyInRef AddItemEffectManager::Begin(ItemResourceType itemType, int64_t valueReward,
                                                           int64_t amountItem, Callback callBack) {
    PayOwed();
    ++countShowUI;
    auto flyIn = std::make_shared<FlyIn>();
    // Ids are not reused, so panelHolder_ can tell two fly-ins apart even when they are given the
    // same pooled panel.
    flyIn->id = nextFlyIn_++;
    flyIn->type = itemType;
    flyIn->value = valueReward;
    flyIn->callBack = std::move(callBack);
    // Icons are capped at the value so that none carries an empty share: 3 coins asked for in 10
    // icons fly as 3 icons of 1. A zero or negative value or icon count leaves n at or below 0,
    // and no icon flies.
    const int64_t n = std::min(amountItem, valueReward);
    if (n > 0) {
        flyIn->count = n;
        flyIn->share = valueReward / n;
        flyIn->remainder = valueReward % n;
    } else if (valueReward > 0) {
        // No icon to carry it, but the amount is on show: it is paid whole.
        flyIn->lump = valueReward;
    }
    flyIns_.push_back(flyIn);
    return flyIn;
}

void AddItemEffectManager::ShowItemsUI(ItemResourceType itemType, int64_t valueReward, int amountItem,
                                       Callback callBack) {
    FlyInRef flyIn = Begin(itemType, valueReward, amountItem, std::move(callBack));
    if (!IsAlive() || !gameObject().activeInHierarchy()) {
        // No sequence can run here: the reward is paid without its flight.
        if (SettleShares(*flyIn)) PostUpdateData();
        Finish(flyIn, true);
        return;
    }
    // The sequence takes its own copy of the shared pointer, which keeps the fly-in alive across
    // its waits even after Finish has dropped it from the list.
    StartSequence("ShowItemsUI", PanelFlight(flyIn));
}

void AddItemEffectManager::ShowItemsUIWithPos(ItemResourceType itemType, Transform* startPos, int64_t valueReward,
                                              int64_t amountItem, float startScale, Callback callBack) {
    FlyInRef flyIn = Begin(itemType, valueReward, amountItem, std::move(callBack));
    if (!IsAlive() || !gameObject().activeInHierarchy()) {
        // As in ShowItemsUI, the reward is paid and posted before Finish, so the callback already
        // sees the new balance.
        if (SettleShares(*flyIn)) PostUpdateData();
        Finish(flyIn, true);
        return;
    }
    // The start object is handed over as a Ref, not as the raw pointer, because it may be
    // destroyed while icons are still waiting to leave.
    StartSequence("ShowItemsUIWithPos",
                  PositionFlight(flyIn, Ref<GameObject>(startPos ? &startPos->gameObject() : nullptr), startScale));
}

// ---- The flights -------------------------------------------------------------------

engine::Sequence AddItemEffectManager::PanelFlight(FlyInRef flyIn) {
    PoolingManager* pools = PoolingManager::Instance();
    GameObject* panel = pools->GetObject(NamePrefabPool::ItemRewardUIShow,
                                         posRewardUI ? &posRewardUI->transform() : nullptr);
    engine::TweenRef opening;
    if (panel) {
        // A recycled panel may still have a closing tween from its previous use, which would fight
        // the opening one.
        KillTweensOn(*panel);
        flyIn->panel = panel;
        flyIn->panelId = panel->InstanceId();
        // This overwrites an earlier holder of the same panel. From here on, HoldsPanel is false
        // for that older fly-in, so it can no longer close or return the panel.
        panelHolder_[flyIn->panelId] = flyIn->id;
        Transform& t = panel->transform();
        t.SetLocalScale({0, 0, 0});
        t.SetAsLastSibling();
        SetDepthZero(t);
        if (auto* image = panel->GetComponent<engine::Image>()) image->SetSprite(SpriteItem(flyIn->type));
        if (t.childCount() > 0)
            if (auto* text = t.GetChild(0)->gameObject().GetComponent<engine::Text>())
                text->SetText(AbbrevationUtility::AbbreviateNumber(flyIn->value));
        opening = engine::Tweens().Scale(t, 1.0f, kPanelOpenTime)->SetEase(engine::Ease::OutQuad)->SetUpdate(true);
        co_await engine::WaitForTween(opening);
        // CutShort may have run during the wait. It has then paid the shares and returned the
        // panel, so the sequence must leave without touching either.
        if (flyIn->ended) co_return;
        if (GameObject* p = flyIn->panel.get()) KillTweensOn(*p);
    } else {
        // Without a panel the opening time is still waited out, so the icons leave on the same
        // schedule.
        co_await engine::Wait::RealSeconds(kPanelOpenTime);
        if (flyIn->ended) co_return;
    }

    if (flyIn->count > 0) {
        // Kept in named locals: GCC 12 destroys the temporaries of a
        // coroutine call inside a co_await expression twice, which frees a
        // captured shared pointer early.
        std::function<Vec3()> from = [this, raw = flyIn.get()] { return PanelPosition(*raw); };
        // The raw pointer captured in the lambda above stays valid because this coroutine holds
        // flyIn for as long as the icons run.
        engine::Sequence icons = Icons(flyIn, std::move(from), 1.0f);
        co_await std::move(icons);
    } else if (SettleShares(*flyIn)) {
        PostUpdateData();
    }
    if (flyIn->ended) co_return;

    // The 0.1 s gap after the last icon plus this 1 s hold exceeds the 1 s flight, so in a normal
    // run the last icon has landed before the leftovers are settled below.
    co_await engine::Wait::RealSeconds(kHoldTime);
    if (flyIn->ended) co_return;
    // Icons destroyed in the air never land: what they carried is paid now.
    if (SettleShares(*flyIn)) PostUpdateData();

    GameObject* p = flyIn->panel.get();
    // The panel may have been destroyed, or taken over by a newer fly-in; in both cases there is
    // nothing here to close.
    if (p && HoldsPanel(*flyIn)) {
        auto closing = engine::Tweens()
                           .Scale(p->transform(), 0.0f, kPanelCloseTime)
                           ->SetEase(engine::Ease::InOutBack)
                           ->SetUpdate(true);
        co_await engine::WaitForTween(closing);
        if (flyIn->ended) co_return;
    }
    // The panel goes back before the callback runs, so a callback that starts another fly-in can
    // be given it again.
    ReturnPanel(*flyIn);
    Finish(flyIn, true);
}

engine::Sequence AddItemEffectManager::PositionFlight(FlyInRef flyIn, Ref<GameObject> startPos, float startScale) {
    // The last known position lives on the heap so that copies of the lambda update the same
    // value. It is filled before the first icon, which covers a start object that disappears
    // early; with no start object the icons leave from the origin.
    auto last = std::make_shared<Vec3>(startPos ? InIconSpace(startPos->transform()) : Vec3{});
    if (flyIn->count > 0) {
        // Named locals, as in PanelFlight.
        std::function<Vec3()> from = [this, startPos, last] {
            if (GameObject* obj = startPos.get()) *last = InIconSpace(obj->transform());
            return *last;
        };
        engine::Sequence icons = Icons(flyIn, std::move(from), startScale);
        co_await std::move(icons);
    } else if (SettleShares(*flyIn)) {
        PostUpdateData();
    }
    if (flyIn->ended) co_return;
    co_await engine::Wait::RealSeconds(kHoldTime);
    if (flyIn->ended) co_return;
    if (SettleShares(*flyIn)) PostUpdateData();
    Finish(flyIn, true);
}

engine::Sequence AddItemEffectManager::Icons(FlyInRef flyIn, std::function<Vec3()> from, float startScale) {
    for (int64_t k = 0; k < flyIn->count; ++k) {
        // Once the shares are settled, every one of them has been paid. Launching another icon
        // would put its share back into inFlight and credit it again.
        if (flyIn->ended || !flyIn->open) co_return;
        LaunchIcon(flyIn, k, from(), startScale);
        co_await engine::Wait::RealSeconds(kIconGap);
    }
}

void AddItemEffectManager::LaunchIcon(const FlyInRef& flyIn, int64_t k, Vec3 from, float startScale) {
    // Marking the icon as in flight and as sent together moves its share from one part of Unpaid
    // to the other without changing the total. It also comes before the pool request, because Land
    // pays only shares found in inFlight, including when no icon is available.
    flyIn->inFlight.insert(k);
    flyIn->launched = k + 1;
    const Vec3 start{from.x, from.y, 0};
    GameObject* icon = PoolingManager::Instance()->GetObject(IconPoolOf(flyIn->type), start,
                                                              canvasUI ? &canvasUI->transform() : nullptr);
    if (!icon) {
        Land(flyIn, k);  // nothing to fly: the share lands at once
        return;
    }
    // A recycled icon may still carry the tweens of an earlier flight; killing
    // them pays that flight's share (see OnKill below).
    KillTweensOn(*icon);
    // An icon whose fade was interrupted may still be partly transparent, so its colour is
    // restored before it is shown.
    if (auto* image = icon->GetComponent<engine::Image>()) image->SetColor({1, 1, 1, 1});
    Transform& t = icon->transform();
    t.SetPosition(start);
    t.SetLocalScale({startScale, startScale, startScale});
    SetDepthZero(t);
    t.SetSiblingIndex(1);
    icon->SetActive(true);

    // The position is read back after the local depth was reset, since that can shift the world
    // position; the path then begins where the icon really is.
    const Vec3 at = t.position();
    const engine::Vec2 spread = engine::Random::InsideUnitCircle() * kPathSpread;
    const Vec3 middle = at + Vec3{spread.x, spread.y, 0};
    // The target is fixed at launch, so an icon already in the air does not follow a counter that
    // moves.
    Vec3 target = TargetOf(flyIn->type);
    target.z = 0;

    engine::Tweens().Scale(t, kIconEndScale, kFlightTime)->SetEase(engine::Ease::Linear)->SetUpdate(true);
    // Tweens can outlive the manager and the icon, so the callbacks hold those by Ref, while the
    // captured flyIn keeps the share data alive. The engine is captured directly because a killed
    // flight must still credit its share when the manager is gone.
    const Ref<AddItemEffectManager> self(this);
    const Ref<GameObject> iconRef(icon);
    engine::Engine* engine = &gameObject().world().engine();
    engine::Tweens()
        .Path(t, {at, middle, target}, kFlightTime, engine::PathType::CatmullRom, 10)
        ->SetEase(engine::Ease::InOutQuad)
        ->SetUpdate(true)
        ->OnComplete([self, flyIn, k, iconRef] {
            // Landing erases the share first, so the OnKill that follows finds nothing to pay. The
            // fade comes after it and runs even when the share was settled earlier, since the icon
            // still has to return to its pool.
            if (AddItemEffectManager* manager = self.get()) manager->Land(flyIn, k);
            if (GameObject* obj = iconRef.get()) FadeAndReturn(*obj);
        })
        ->OnKill([self, flyIn, k, engine] {
            // Runs after a landing too, when the share is already paid. A
            // flight stopped short pays its share without the landing's show.
            if (!flyIn->inFlight.erase(k)) return;
            if (CreditReward(*engine, flyIn->type, flyIn->ShareOf(k)))
                if (AddItemEffectManager* manager = self.get()) manager->PostUpdateData();
        });
}

void AddItemEffectManager::Land(const FlyInRef& flyIn, int64_t k) {
    if (!flyIn->inFlight.erase(k)) return;  // settled while in the air
    // The result is ignored on purpose: sound, haptic and post belong to the landing itself and
    // also happen for reward types that credit nothing.
    CreditReward(gameObject().world().engine(), flyIn->type, flyIn->ShareOf(k));
    AudioManager::Instance()->Shot(SoundOf(flyIn->type));
    VibrationManager::Instance()->Vibrate(HapticType::MediumImpact);
    PostUpdateData();
}

// ---- Ending ------------------------------------------------------------------------

bool AddItemEffectManager::SettleShares(FlyIn& flyIn) {
    if (!flyIn.open) return false;
    // Closing first makes settling a one-time step: a second call returns false, and Icons stops
    // sending.
    flyIn.open = false;
    // The sum must be taken before the fields below are reset. Once inFlight is empty, icons still
    // in the air find no share to erase, so neither their landing nor their tween's end pays
    // again.
    const int64_t unpaid = flyIn.Unpaid();
    flyIn.inFlight.clear();
    flyIn.launched = flyIn.count;
    flyIn.lump = 0;
    return CreditReward(gameObject().world().engine(), flyIn.type, unpaid);
}

void AddItemEffectManager::Finish(const FlyInRef& flyIn, bool runCallback) {
    if (flyIn->ended) return;
    flyIn->ended = true;
    // Erasing compares shared pointers, so only this fly-in leaves the list.
    std::erase(flyIns_, flyIn);
    --countShowUI;
    if (runCallback && flyIn->callBack) {
        // The callback is moved into a local and runs last, when the list and the count no longer
        // include this fly-in. It may therefore start a new one, and what it captured is released
        // when it returns.
        Callback callBack = std::move(flyIn->callBack);
        callBack();
    }
}

bool AddItemEffectManager::HoldsPanel(const FlyIn& flyIn) const {
    auto it = panelHolder_.find(flyIn.panelId);
    return it != panelHolder_.end() && it->second == flyIn.id;
}

void AddItemEffectManager::ReturnPanel(FlyIn& flyIn) {
    if (!HoldsPanel(flyIn)) return;  // none, or handed on to another fly-in
    // The entry is dropped even when the panel object is gone, so the map does not keep ids of
    // destroyed panels.
    panelHolder_.erase(flyIn.panelId);
    if (GameObject* panel = flyIn.panel.get()) {
        KillTweensOn(*panel);
        panel->SetActive(false);
    }
}

void AddItemEffectManager::CutShort() {
    bool credited = false;
    // Finish erases from flyIns_, so the loop walks a copy; the copied pointers also keep each
    // fly-in alive until its turn is over.
    for (const FlyInRef& flyIn : std::vector<FlyInRef>(flyIns_)) {
        // SettleShares stands before the || so that it runs for every fly-in, even after an
        // earlier one has already credited something.
        credited = SettleShares(*flyIn) || credited;
        ReturnPanel(*flyIn);
        Finish(flyIn, false);
    }
    if (credited) PostUpdateData();
}

void AddItemEffectManager::CompleteAll() { CutShort(); }

// ---- World coins ---------------------------------------------------------------------

void AddItemEffectManager::ShowItemsSprite(ItemResourceType itemType, Vec3 collectedPos, Vec3 targetPos, int amount) {
    if (amount <= 0) return;
    const std::string sound(SoundOf(itemType));
    PoolingManager* pools = PoolingManager::Instance();
    for (int i = 0; i < amount; ++i) {
        GameObject* coin = pools->GetObject(NamePrefabPool::CoinIngame, collectedPos);
        if (!coin) continue;
        Transform& t = coin->transform();
        // A reused coin may still be moving from its last flight, and that tween would pull it
        // away from the new start.
        engine::Tweens().Kill(t);
        t.SetPosition(collectedPos);
        const float sideways = engine::Random::Range(-kHopSideways, kHopSideways);
        // A pickup at (2, 5, 0) with a sideways draw of 0.2 hops to (2.2, 4.9, 0).
        const Vec3 hop = collectedPos + Vec3{sideways, -kHopDown, 0};
        // Each coin draws its own duration, so coins released together arrive spread out rather
        // than as one.
        const float duration = engine::Random::Range(minAnimDuration, maxAnimDuration);
        const Ref<GameObject> coinRef(coin);
        auto flight = engine::Tweens().CreateSequence();
        flight->Append(engine::Tweens().Jump(t, hop, kHopHeight, 1, kHopTime)->SetEase(engine::Ease::InOutBounce));
        flight->Append(engine::Tweens().Move(t, targetPos, duration)->SetEase(engine::Ease::InOutQuint));
        // The sound does not depend on the coin: it plays even when the object was destroyed on
        // the way. Switching the coin off is what makes it available to the pool again.
        flight->SetUpdate(true)->OnComplete([coinRef, sound] {
            AudioManager::Instance()->Shot(sound);
            if (GameObject* obj = coinRef.get()) obj->SetActive(false);
        });
    }
}

// ---- Look-ups ------------------------------------------------------------------------

std::string AddItemEffectManager::SpriteItem(ItemResourceType type) const {
    const ItemResourceData* catalogue = itemResourceData.get();
    // GameData is asked again on each call, so a catalogue that appeared after this manager was
    // created is still found.
    if (!catalogue)
        if (GameData* data = GameData::I()) catalogue = data->itemResourceData.get();
    if (!catalogue) return {};
    const ItemResourceInfo* info = catalogue->GetInfoByType(type);
    return info ? info->icon : std::string{};
}

Vec3 AddItemEffectManager::InIconSpace(const Transform& source) const {
    const Vec3 world = source.position();
    const engine::Canvas* mine = canvasUI ? canvasUI->rootCanvas() : nullptr;
    const engine::Canvas* theirs = RootCanvasOf(source);
    // With a shared root canvas, or when either side has none, there are no two spaces to convert
    // between and the world position is used directly.
    if (!mine || !theirs || mine == theirs) return world;
    // The point is projected with the source canvas's camera and brought back with the icon
    // canvas's own, at that canvas's depth, so both positions cover the same spot on screen.
    const engine::Vec2 screen = engine::RectTransform::WorldToScreenPoint(theirs->eventCamera(), world);
    return engine::RectTransform::ScreenToWorldPoint(mine->eventCamera(), screen, mine->transform().position().z);
}

Vec3 AddItemEffectManager::TargetOf(ItemResourceType type) const {
    // A counter that is not set gives the world origin, so its icons still fly and land, and their
    // shares are still paid.
    if (type == ItemResourceType::Diamond) return posDiamondUI ? InIconSpace(posDiamondUI->transform()) : Vec3{};
    if (type == ItemResourceType::Coin) return posCoinUI ? InIconSpace(posCoinUI->transform()) : Vec3{};
    return {};
}

Vec3 AddItemEffectManager::PanelPosition(const FlyIn& flyIn) const {
    // The panel is looked up for each icon, so icons follow it if it moves, and they fall back to
    // its parent slot if it is destroyed midway.
    if (GameObject* panel = flyIn.panel.get()) return InIconSpace(panel->transform());
    if (posRewardUI) return InIconSpace(posRewardUI->transform());
    return {};
}
