/*
 * Checks the achievement list asset, then holds the player's state for each entry and turns
 * progress into unlocks, milestone toasts and sounds. The list must be in place before OnCreate,
 * which loads one state per entry, so States and AchievementList are matched by position. Progress
 * changes go through SetAchievementProgress, which either stores the value or hands over to
 * Unlock; both paths then call DisplayUnlock and save when AutoSave is on. Unlock also calls
 * itself for the final achievement once the others are done.
 */
#include "data/AchievementManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "data/AssetReading.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/World.h"

namespace {

// The key holds the list position, not the achievement's Key: index 2 gives "AchievementState_2".
// Reordering the list or inserting an entry before others would hand saved states to different
// achievements.
std::string StateKey(size_t index) { return std::string(AchievementManager::kStateKeyPrefix) + std::to_string(index); }

// Integer part of a float, saturated instead of overflowing.
int IntegerPart(float v) {
    // Casting NaN or an out-of-range float to int is undefined, so those cases leave first. The
    // largest int rounds up to 2147483648 as a float, hence >= rather than >. In range the cast
    // truncates: 2.9 gives 2.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

bool BoolOr(const nlohmann::json& j, std::string_view key, bool fallback) {
    return j.contains(key) ? AssetRead::Bool(j, key) : fallback;
}

}  // namespace

void from_json(const nlohmann::json& j, AchievementListAsset& asset) {
    using namespace AssetRead;
    RequireObject(j);
    const AchievementListAsset defaults;
    asset.DisplayTime = FloatOr(j, "DisplayTime", defaults.DisplayTime);
    if (asset.DisplayTime < 0) throw AssetFieldError("DisplayTime", "must not be negative");
    asset.NumberOnScreen = j.contains("NumberOnScreen") ? Int(j, "NumberOnScreen") : defaults.NumberOnScreen;
    if (asset.NumberOnScreen < 1) throw AssetFieldError("NumberOnScreen", "must be at least 1");
    asset.ShowExactProgress = BoolOr(j, "ShowExactProgress", defaults.ShowExactProgress);
    asset.DisplayAchievements = BoolOr(j, "DisplayAchievements", defaults.DisplayAchievements);
    asset.StackLocation = j.contains("StackLocation")
                              ? Enum(j, "StackLocation", AchievementStackLocation::TopLeft, AchievementStackLocation::BottomRight)
                              : defaults.StackLocation;
    asset.AutoSave = BoolOr(j, "AutoSave", defaults.AutoSave);
    asset.SpoilerAchievementMessage = TextOr(j, "SpoilerAchievementMessage", defaults.SpoilerAchievementMessage);
    asset.AchievedSound = TextOr(j, "AchievedSound", "");
    asset.ProgressMadeSound = TextOr(j, "ProgressMadeSound", "");
    asset.UseFinalAchievement = BoolOr(j, "UseFinalAchievement", defaults.UseFinalAchievement);
    asset.FinalAchievementKey = TextOr(j, "FinalAchievementKey", "");
    asset.AchievementList = List<AchievementInfromation>(j, "AchievementList");

    std::set<std::string> keys;
    for (size_t i = 0; i < asset.AchievementList.size(); ++i) {
        const AchievementInfromation& a = asset.AchievementList[i];
        const std::string at = "AchievementList[" + std::to_string(i) + "]";
        if (a.Key.empty()) throw AssetFieldError(at + ".Key", "must not be empty");
        if (!keys.insert(a.Key).second) throw AssetFieldError(at + ".Key", "duplicate key \"" + a.Key + "\"");
        // Written as a negated comparison so that a NaN goal is rejected too.
        if (a.Progression && !(a.ProgressGoal > 0))
            throw AssetFieldError(at + ".ProgressGoal", "must be above 0 for a progression achievement");
        if (a.rewardValue < 0) throw AssetFieldError(at + ".rewardValue", "must not be negative");
    }
    // Checked after the loop, once the set holds every key of the list.
    if (asset.UseFinalAchievement && !keys.count(asset.FinalAchievementKey))
        throw AssetFieldError("FinalAchievementKey", "\"" + asset.FinalAchievementKey + "\" is not in the list");
}

// States is not touched here. Applying a longer list after the states are loaded would leave its
// extra entries without a state, and AchievementExists would then refuse them.
void AchievementManager::ApplyAsset(const AchievementListAsset& asset) {
    engine::Audio& audio = gameObject().world().engine().audio();
    DisplayTime = asset.DisplayTime;
    NumberOnScreen = asset.NumberOnScreen;
    ShowExactProgress = asset.ShowExactProgress;
    DisplayAchievements = asset.DisplayAchievements;
    StackLocation = asset.StackLocation;
    AutoSave = asset.AutoSave;
    SpoilerAchievementMessage = asset.SpoilerAchievementMessage;
    AchievedSound = asset.AchievedSound.empty() ? nullptr : audio.Clip(asset.AchievedSound);
    ProgressMadeSound = asset.ProgressMadeSound.empty() ? nullptr : audio.Clip(asset.ProgressMadeSound);
    UseFinalAchievement = asset.UseFinalAchievement;
    FinalAchievementKey = asset.FinalAchievementKey;
    AchievementList = asset.AchievementList;
}

// ---- Lifecycle --------------------------------------------------------------

void AchievementManager::OnCreate() {
    if (instance && instance.get() != this) {
        // The scene holding the store was loaded again: the first store keeps
        // the states, this copy goes (its object is gone at the end of the frame).
        gameObject().world().Destroy(&gameObject());
        // Leaving here keeps the copy from loading any states. As it never becomes the instance,
        // its OnRemove does not write over the first store's states.
        return;
    }
    instance = this;
    gameObject().KeepAlive();
    AudioSource = GetComponent<engine::AudioSource>();
    Stack = gameObject().GetComponentInChildren<AchievementDisplay>(/*includeInactive=*/true);
    LoadAchievementState();
}

void AchievementManager::OnAppPause(bool paused) {
    if (paused) SaveAchievementState();
}

void AchievementManager::OnAppFocus(bool focused) {
    if (!focused) SaveAchievementState();
}

void AchievementManager::OnRemove() {
    // Only the store that held the states writes them; a destroyed copy never does.
    if (instance.Raw() == this) SaveAchievementState();
}

// ---- Persistence ------------------------------------------------------------

void AchievementManager::LoadAchievementState() {
    engine::Preferences& prefs = gameObject().world().engine().preferences();
    States.clear();
    States.reserve(AchievementList.size());
    for (size_t i = 0; i < AchievementList.size(); ++i) {
        const std::string key = StateKey(i);
        std::optional<AchievementState> read;
        // A text that cannot be read leaves the optional empty, so that entry starts anew while
        // the others still load.
        if (prefs.HasKey(key)) read = AchievementState::FromJsonText(prefs.GetString(key));
        States.push_back(read.value_or(AchievementState()));
    }
}

void AchievementManager::SaveAchievementState() {
    engine::Preferences& prefs = gameObject().world().engine().preferences();
    // Runs over States, not the list, so a store that has loaded no states writes no keys.
    for (size_t i = 0; i < States.size(); ++i) prefs.SetString(StateKey(i), States[i].ToJsonText());
    prefs.Save();
}

void AchievementManager::AutoSaveStates() {
    if (AutoSave) SaveAchievementState();
}

void AchievementManager::ResetAchievementState() {
    engine::Preferences& prefs = gameObject().world().engine().preferences();
    // Covers whichever is longer, so no old key survives: with 5 states and 3 entries, keys 0 to 4
    // are deleted and then 0 to 2 are written anew.
    const size_t keys = std::max(States.size(), AchievementList.size());
    for (size_t i = 0; i < keys; ++i) prefs.DeleteKey(StateKey(i));
    States.assign(AchievementList.size(), AchievementState());
    SaveAchievementState();
}

// ---- Queries ----------------------------------------------------------------

int AchievementManager::FindAchievementIndex(std::string_view key) const {
    for (size_t i = 0; i < AchievementList.size(); ++i)
        if (AchievementList[i].Key == key) return static_cast<int>(i);
    return -1;
}

bool AchievementManager::AchievementExists(int index) const {
    // FindAchievementIndex gives -1 for an unknown key, and that is turned away here. The
    // overloads taking a key can therefore pass its result on unchecked.
    return index >= 0 && static_cast<size_t>(index) < AchievementList.size() && static_cast<size_t>(index) < States.size();
}

bool AchievementManager::AchievementUnlocked(std::string_view key) const {
    const int index = FindAchievementIndex(key);
    return AchievementExists(index) && States[index].Achieved;
}

int AchievementManager::GetAchievedCount() const {
    return static_cast<int>(std::count_if(States.begin(), States.end(), [](const AchievementState& s) { return s.Achieved; }));
}

float AchievementManager::GetAchievedPercentage() const {
    // Without states the division below would be 0 / 0. With 3 of 8 achieved it gives 37.5.
    if (States.empty()) return 0;
    return static_cast<float>(GetAchievedCount()) / static_cast<float>(States.size()) * 100.0f;
}

// ---- Changes ----------------------------------------------------------------

bool AchievementManager::IsFinal(int index) const {
    return UseFinalAchievement && index == FindAchievementIndex(FinalAchievementKey);
}

bool AchievementManager::EveryOtherAchieved(int index) const {
    // With no other achievement in the list this is true, so a final achievement that stands alone
    // can be unlocked directly.
    for (size_t i = 0; i < States.size(); ++i)
        if (static_cast<int>(i) != index && !States[i].Achieved) return false;
    return true;
}

void AchievementManager::Unlock(std::string_view key) { Unlock(FindAchievementIndex(key)); }

void AchievementManager::Unlock(int index) {
    if (!AchievementExists(index) || States[index].Achieved) return;
    // The final achievement is earned by the others alone, whatever calls it.
    if (IsFinal(index) && !EveryOtherAchieved(index)) return;
    // Must come before DisplayUnlock, which takes a progression achievement below its goal for a
    // milestone. Any excess is dropped: reaching 130 of 100 stores 100.
    States[index].Progress = AchievementList[index].ProgressGoal;
    States[index].Achieved = true;
    DisplayUnlock(index);
    AutoSaveStates();
    if (UseFinalAchievement) {
        // Every achievement but the final one must be achieved, wherever the
        // final one stands in the list (looking only at the first open one
        // would unlock a final placed before other open achievements).
        const int finalIndex = FindAchievementIndex(FinalAchievementKey);
        // The nested call has the final achievement as its own index, so it goes no deeper. It
        // also shows and saves that unlock itself.
        if (finalIndex >= 0 && finalIndex != index && EveryOtherAchieved(finalIndex)) Unlock(finalIndex);
    }
}

void AchievementManager::SetAchievementProgress(std::string_view key, float progress) {
    SetAchievementProgress(FindAchievementIndex(key), progress);
}

// Values that are not finite are dropped: NaN would fail the comparison with the goal and be
// stored as progress, and infinity would unlock at once.
void AchievementManager::SetAchievementProgress(int index, float progress) {
    if (!AchievementExists(index)) return;
    const AchievementInfromation& definition = AchievementList[index];
    if (!definition.Progression) return;
    // An achieved state keeps its goal as progress: a later, lower value
    // would otherwise bring back milestone toasts for an achievement that is done.
    if (States[index].Achieved || !std::isfinite(progress)) return;
    if (progress >= definition.ProgressGoal) {
        Unlock(index);
        return;
    }
    States[index].Progress = progress;
    DisplayUnlock(index);
    AutoSaveStates();
}

void AchievementManager::AddAchievementProgress(std::string_view key, float progress) {
    AddAchievementProgress(FindAchievementIndex(key), progress);
}

void AchievementManager::AddAchievementProgress(int index, float progress) {
    // Needed before the next line reads States[index]; the check in SetAchievementProgress would
    // come too late.
    if (!AchievementExists(index)) return;
    SetAchievementProgress(index, States[index].Progress + progress);
}

void AchievementManager::DisplayUnlock(int index) {
    if (!AchievementExists(index) || !DisplayAchievements) return;
    const AchievementInfromation& definition = AchievementList[index];
    AchievementState& state = States[index];
    if (definition.Spoiler && !state.Achieved) return;

    // Separates milestones from unlocks by progress alone, which works because Unlock has already
    // raised progress to the goal.
    if (definition.Progression && state.Progress < definition.ProgressGoal) {
        // A milestone: the highest one reached, once; skipped ones stay unshown.
        // (A frequency whose integer part is 0 has no milestones; a negative
        // one has none either, since no milestone is above 0.)
        const int frequency = IntegerPart(definition.NotificationFrequency);
        if (frequency <= 0) return;
        // Milestones are counted from the top down. With goal 100, frequency 25 and progress 60, m
        // starts at 4; 100 and 75 are not reached but 50 is, so milestone 2 shows and milestone 1
        // no longer can.
        int m = IntegerPart(definition.ProgressGoal) / frequency;
        // Milestones above progress / frequency + 1 cannot be reached; starting
        // there keeps a large goal from counting down one by one.
        const float reachable = state.Progress / definition.NotificationFrequency;
        // The spare 2 leaves room for rounding. With goal 1000000, frequency 1 and progress 7, m
        // starts at 9 instead of 1000000.
        if (reachable + 2 < static_cast<float>(m)) m = IntegerPart(reachable) + 2;
        for (; m > state.LastProgressUpdate; --m) {
            // Compares with the full frequency, not its integer part: at 2.5, milestone 2 needs a
            // progress of 5, not 4.
            if (state.Progress >= definition.NotificationFrequency * static_cast<float>(m)) {
                PlaySound(ProgressMadeSound);
                // Never lowered here, so progress that falls and rises again does not repeat a
                // milestone. It is recorded even when there is no toast stack.
                state.LastProgressUpdate = m;
                if (Stack) Stack->ScheduleAchievementDisplay(index);
                return;
            }
        }
        return;
    }
    PlaySound(AchievedSound);
    if (Stack) Stack->ScheduleAchievementDisplay(index);
}

void AchievementManager::PlaySound(const engine::AudioClipRef& clip) {
    if (!AudioSource || !clip) return;
    // Unlocks and milestones share this one source, so each sound sets its own clip before
    // playing.
    AudioSource->SetClip(clip);
    AudioSource->Play();
}
