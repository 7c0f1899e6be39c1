/*
 * Looks up clip names by sound type in a hash table built lazily from listSfx, with Button as the
 * fallback.
 */
#include "game/SoundConfig.h"

#include "engine/core/Log.h"

const std::string* SoundConfig::GetAudio(TypeSound typeSound) {
    if (!_dictAudioClip) {
        _dictAudioClip.emplace();
        _dictAudioClip->reserve(listSfx.size());
        // The first entry of a repeated type wins because emplace leaves an existing key alone.
        for (const Sfx& sfx : listSfx) _dictAudioClip->emplace(sfx.typeSound, sfx.Audioclip());
    }
    auto found = _dictAudioClip->find(typeSound);
    if (found == _dictAudioClip->end()) found = _dictAudioClip->find(TypeSound::Button);
    if (found == _dictAudioClip->end()) {
        eng::Log::Error("sound table has no clip for '" + std::string(TypeSoundName(typeSound)) +
                        "' and no 'Button' clip to fall back on");
        return nullptr;
    }
    return &found->second;
}

// Needed after listSfx is edited, as GetAudio does not compare the table with the list.
void SoundConfig::ResetCache() { _dictAudioClip.reset(); }
