/*
 * Keeps a process-wide table from names to shared clips, created on first use. Clear or a
 * replacement drops only the table's own reference, so a clip that a source or a voice still holds
 * lives on.
 */
#include "engine/audio/AudioClipRegistry.h"

namespace eng {
namespace {
std::unordered_map<std::string, AudioClipPtr>& Clips() {
    static std::unordered_map<std::string, AudioClipPtr> clips;
    return clips;
}
} // namespace

void AudioClipRegistry::Register(const std::string& name, AudioClipPtr clip) {
    Clips()[name] = std::move(clip);
}

AudioClipPtr AudioClipRegistry::Find(const std::string& name) {
    auto it = Clips().find(name);
    return it == Clips().end() ? nullptr : it->second;
}

bool AudioClipRegistry::Has(const std::string& name) { return Clips().count(name) > 0; }

void AudioClipRegistry::Clear() { Clips().clear(); }

const std::unordered_map<std::string, AudioClipPtr>& AudioClipRegistry::All() { return Clips(); }

} // namespace eng
