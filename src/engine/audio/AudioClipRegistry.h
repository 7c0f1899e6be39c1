#pragma once
// Clips by name, for data that names its sounds (the sound table of the configuration).
// Whoever makes the clips (the synthesiser at start-up) registers them; players look them up.
#include <string>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace eng {

class AudioClipRegistry {
public:
    // Registers `clip` under `name`, replacing an earlier clip of that name.
    static void Register(const std::string& name, AudioClipPtr clip);
    // The clip registered under `name`, or null.
    static AudioClipPtr Find(const std::string& name);
    static bool Has(const std::string& name);
    // Forgets every clip (tests).
    static void Clear();
    static const std::unordered_map<std::string, AudioClipPtr>& All();
};

} // namespace eng
