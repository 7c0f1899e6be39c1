#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace eng {
namespace {
// Enabled listeners on active objects, in the order they were enabled.
std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}
} // namespace

AudioListener* AudioListener::Current() { return Enabled().empty() ? nullptr : Enabled().front(); }

void AudioListener::OnEnable() { Enabled().push_back(this); }

void AudioListener::OnDisable() { std::erase(Enabled(), this); }

void AudioListener::OnApplicationPause(bool paused) {
    if (this != Current()) return;
    if (AudioSystem* system = AudioSystem::Current()) system->SetDevicePaused(paused);
}

} // namespace eng
