#pragma once
// The battle's sound mute while a popup of the home content is open, kept
// apart from the rest of the battle state so that character sound sources
// can read it without the battle flow.
//
// `isMuteAudioShowPopup` is class-wide and outlives every load of the play
// scene. The battle state sets it when a popup that mutes the battle opens
// and clears it when the last such popup closes, posting
// `ChangeAudioFollowPopup` each time; every CharacterAudioController then
// mirrors it as its source's mute flag. ZombieModeManager takes it over by
// deriving from this struct, so the flag reads as
// `ZombieModeManager::isMuteAudioShowPopup`.
struct ZombieModeManagerAudio {
    static inline bool isMuteAudioShowPopup = false;
};
