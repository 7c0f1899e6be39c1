#pragma once
// A component that plays clips from its object's position.
//
// Play starts the source's own clip (from the beginning; again if it was playing);
// PlayOneShot plays any clip once on top of whatever the source plays, so several can
// overlap. Volume, pitch, loop and position are applied to the sound device every frame
// (in the audio system's Render phase), so they may be changed at any time, also while
// playing. Everything is silent, and IsPlaying false, while no audio system exists.
//
// spatialBlend: 0 plays the sound flat (the same in both ears, at full volume wherever the
// source is); 1 places it in the world around the listener, fading with distance between
// minDistance and maxDistance; values in between bring the sound proportionally closer to
// the listener.
//
// Disabling the component, deactivating its object or destroying it stops its sounds.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource final : public Component {
public:
    float volume = 1.0f; // 0..1 (values above 1 play at full volume)
    float pitch = 1.0f;  // playback speed factor; kept within [0.01, 4]
    bool loop = false;   // the clip started by Play repeats until stopped
    bool mute = false;
    float spatialBlend = 0.0f;  // 0 = flat, 1 = fully positional
    float minDistance = 1.0f;   // world units within which a positional sound plays at full volume
    float maxDistance = 500.0f; // beyond this it stops getting quieter
    bool playOnAwake = false;   // play the clip when the component is enabled

    const AudioClipPtr& Clip() const { return _clip; }
    // Changing the clip stops what Play started (one-shots play on).
    void SetClip(AudioClipPtr clip);

    // Plays the clip from its start; nothing without a clip.
    void Play();
    // Plays `clip` once, scaled by volumeScale, overlapping everything else on this source.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // Stops every sound of this source.
    void Stop();
    // Holds / resumes every sound of this source where it is.
    void Pause();
    void UnPause();
    // Whether a sound of this source is audible now (paused ones are not).
    bool IsPlaying() const;
    // Seconds into the clip started by Play; 0 when it is not playing.
    float PlaybackTime() const;

public: // engine hooks
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioClipPtr _clip;
};

} // namespace eng
