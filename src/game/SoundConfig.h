#pragma once
// The sound table: music tracks by name, one clip per sound effect type, and the base
// volumes. Clips are named here and resolved by the audio player (the synthesised clips
// are registered under these names at start-up).
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/TypeSound.h"

// A music track.
struct Bgm {
    // Track name that AudioAssistant::PlayMusic looks up.
    std::string name;
    // Name of the track's clip.
    std::string track;
};

// The clip of one sound effect type.
class Sfx {
public:
    Sfx() = default;
    Sfx(std::string audioClip, TypeSound type) : _audioClip(std::move(audioClip)), typeSound(type) {}

    // Name of the clip.
    const std::string& Audioclip() const { return _audioClip; }
    void Audioclip(std::string clip) { _audioClip = std::move(clip); }

private:
    std::string _audioClip;

public:
    TypeSound typeSound = TypeSound::Button;
};

class SoundConfig {
public:
    std::vector<Bgm> listBgm;
    // At most one entry per sound type; Button must be present.
    std::vector<Sfx> listSfx;
    // Base music volume, multiplied by the player's music volume.
    float volumeBgm = 0.5f;
    // Base effects volume, multiplied by the player's sound volume.
    float volumeSfx = 1.0f;

    // The clip of `typeSound`, or Button's clip when the table has none for it. Null, with
    // a logged error, when the table has no Button entry either. The lookup table is built
    // from listSfx on the first call; a repeated sound type keeps its first entry (and is
    // reported as a configuration error by the loader).
    // WARNING: the pointer stays valid until listSfx changes or ResetCache runs.
    const std::string* GetAudio(TypeSound typeSound);
    // Forgets the lookup table so that the next GetAudio rebuilds it from listSfx.
    void ResetCache();

private:
    std::optional<std::unordered_map<TypeSound, std::string>> _dictAudioClip;
};
