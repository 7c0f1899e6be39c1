#pragma once
// The game's player of music and of every sound effect that is not positional.
//
// Two things shape what the player hears:
//   - the mix buffer drops repeats: a sound type already played in the current three-frame
//     window is not played again in that window, so a burst of identical clicks sounds once;
//   - music changes cross-fade in frame steps of a fixed 0.02 s: the old track is faded
//     down, the new one is set, and it is faded up.
// Volumes come from the sound table times the player's settings and are re-applied on
// every OnUpdateSetting. While a scene loads, the listener object is parked under this
// component's object, and it moves to the new main camera once the load has finished.
//
// The first instance wins and survives scene loads; a second one destroys its object.
// Main thread only.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "foundation/TypeSound.h"

class ConfigManager;
class EventGlobalManager;
class SoundConfig;

class AudioAssistant : public eng::Behaviour {
public:
    // Sound types played since the buffer was last cleared (capacity 32).
    static std::vector<TypeSound> MixBuffer;
    // Value the mix routine's counter must reach before it clears the buffer.
    static constexpr float MixBufferClearDelay = 0.05f;
    // The fixed step, in seconds, the audio routines count per frame (not the frame's time).
    static constexpr float TimeUnScaleDentaTime = 0.02f;

    // Name of the last music track asked for.
    std::string currentTrack;

    // The live instance, or null.
    static AudioAssistant* Instance();

    // The scene's objects: the listener's transform and the music and effects sources.
    // Set before the component is enabled (in AddComponent's initialiser).
    void Bind(eng::Transform& audioListener, eng::AudioSource& music, eng::AudioSource& sfx);

    // The music volume: the player's music volume times the table's, or the table's alone
    // without a game manager.
    float MusicVolume() const;

    // Claims Instance and makes its object persistent (a second instance destroys its
    // object instead), takes the sound table and starts the mix-buffer routine.
    void InitConstant();
    // Plays `typeSound` once on the effects source unless the mix buffer already holds it.
    // None does nothing; a type without a clip still blocks its type for the window.
    static void Shot(TypeSound typeSound);
    // Cross-fades to a random track of that name in listBgm (delay: fade length in seconds;
    // delayStartFadeOut: wait before the new track starts). An empty name changes nothing.
    void PlayMusic(const std::string& trackName, float delay, float delayStartFadeOut);
    // PlayMusic with the name of a random listBgm entry, delay 0.3, no wait.
    void PlayRandomMusic();
    // Music volume to 0.1 at once.
    void FadeOutMusic();
    // Music volume back to MusicVolume at once.
    void FadeInMusic();
    void Pause();
    void PlayAgain();

    // The clip of `typeSound` in `table` (with its Button fallback), from the clip registry;
    // null when the table or the registry has none.
    static eng::AudioClipPtr ClipOf(SoundConfig& table, TypeSound typeSound);

    eng::AudioSource* MusicSource() const { return _music.Get(); }
    eng::AudioSource* SfxSource() const { return _sfx.Get(); }
    eng::Transform* AudioListenerTransform() const { return _audioListener.Get(); }

public: // engine hooks
    void OnEnable() override;
    void OnDestroy() override;

private:
    void UpdateSoundSetting();
    void MoveAudioListenerToCamera();
    void MoveAudioListenerToChild();
    SoundConfig* Config() const;
    eng::Routine MixBufferRoutine();
    eng::Routine CrossFade(eng::AudioClipPtr to, float delay, float delayStartFadeOut);

    eng::Ref<eng::Transform> _audioListener;
    eng::Ref<eng::AudioSource> _music;
    eng::Ref<eng::AudioSource> _sfx;
    // The sound table lives in the configuration manager; read only through Config, which
    // answers null once the owner's handle does.
    SoundConfig* _soundCfg = nullptr;
    eng::Ref<ConfigManager> _soundCfgOwner;
    eng::Ref<EventGlobalManager> _hub;
    eng::RoutineHandle _mixRoutine;
};
