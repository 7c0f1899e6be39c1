#pragma once
// Every sound of the game, synthesised at start-up: interface clicks and whooshes, five
// punchy hits, five different deaths, the battle-end sting and a light looping music track.
// The clips are registered in eng::AudioClipRegistry under the names the sound table uses.
#include <string>

#include "engine/audio/AudioClip.h"
#include "foundation/TypeSound.h"

class SynthSounds {
public:
    // Mix rate of every synthesised clip.
    static constexpr int frequency = 44100;
    // Name of the clip of the background music track "Bg".
    static constexpr const char* musicClipName = "Bg";

    // The registry name of a sound type's clip: the type's name ("Hit3").
    static std::string ClipName(TypeSound type);

    // Synthesises and registers every clip that is not registered yet.
    static void RegisterAll();

    // The synthesised clip of one sound type; null for None.
    static eng::AudioClipPtr Make(TypeSound type);
    // The background music: a seamless loop of whole bars.
    static eng::AudioClipPtr MakeMusic();
};
