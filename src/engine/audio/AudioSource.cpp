/*
 * Forwards a source's calls to whichever AudioSystem is current at that moment, storing no
 * playback state besides the clip. Starting a sound needs an active, enabled component; stopping
 * does not, so OnDisable and OnDestroy can silence the source at any stage.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

namespace eng {

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == _clip) return;
    // Stops the main voice before the swap, so PlaybackTime does not go on reporting the old clip.
    // Setting the same clip again returns earlier and leaves it playing.
    if (AudioSystem* system = AudioSystem::Current()) system->Stop(*this, true);
    _clip = std::move(clip);
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) return;
    if (AudioSystem* system = AudioSystem::Current()) system->Play(*this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!IsActiveAndEnabled()) return;
    if (AudioSystem* system = AudioSystem::Current()) system->PlayOneShot(*this, clip, volumeScale);
}

void AudioSource::Stop() {
    if (AudioSystem* system = AudioSystem::Current()) system->Stop(*this, false);
}

void AudioSource::Pause() {
    if (AudioSystem* system = AudioSystem::Current()) system->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* system = AudioSystem::Current()) system->SetPaused(*this, false);
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* system = AudioSystem::Current();
    return system && system->IsPlaying(*this);
}

float AudioSource::PlaybackTime() const {
    const AudioSystem* system = AudioSystem::Current();
    return system ? system->PlaybackTime(*this) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

} // namespace eng
