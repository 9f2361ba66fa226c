#pragma once
// The part of the player's progress that framework components and the
// services read and write: the sound and haptic settings, the first-open and
// first-play flags, the ad-free purchase and the counters labels show.
//
// The progress owner (GameData) lives in a higher layer; it registers itself
// here when it becomes the game's progress and withdraws when it goes, so the
// layers below never include it. `Current` (ProviderSlot.h) answers null while no owner is
// registered (before start-up, in tests without progress): callers then keep
// their state or use their defaults, exactly as they would without the owner.
// Writes go through the owner, which saves and notifies as it always does.
#include <cstdint>

#include "framework/core/ProviderSlot.h"

class IPlayerState : public ProviderSlot<IPlayerState> {
public:
    virtual ~IPlayerState() = default;

    virtual bool MuteAll() const = 0;
    virtual void SetMuteAll(bool v) = 0;
    virtual bool Music() const = 0;
    virtual void SetMusic(bool v) = 0;
    virtual bool SoundFX() const = 0;
    virtual void SetSoundFX(bool v) = 0;
    virtual bool Vibrate() const = 0;
    virtual float MasterVolume() const = 0;
    virtual void SetMasterVolume(float v) = 0;
    virtual float MusicVolume() const = 0;
    virtual void SetMusicVolume(float v) = 0;
    virtual float SoundFXVolume() const = 0;
    virtual void SetSoundFXVolume(float v) = 0;

    virtual bool FirstOpen() const = 0;
    virtual void SetFirstOpen(bool v) = 0;
    virtual bool FirstPlay() const = 0;
    virtual void SetFirstPlay(bool v) = 0;
    virtual bool RemoveAds() const = 0;
    virtual void SetRemoveAds(bool v) = 0;
    // The limited packs already taken (each offered once).
    virtual bool RemoveStartPack() const = 0;
    virtual void SetRemoveStartPack(bool v) = 0;
    virtual bool RemoveRamboPack() const = 0;
    virtual void SetRemoveRamboPack(bool v) = 0;
    virtual bool RemoveWeaponSupportPack() const = 0;
    virtual void SetRemoveWeaponSupportPack(bool v) = 0;
    virtual bool RemoveBillionarePack() const = 0;
    virtual void SetRemoveBillionarePack(bool v) = 0;

    virtual int64_t Coin() const = 0;
    virtual int64_t Diamond() const = 0;
    virtual int CurrentLevel() const = 0;
};
