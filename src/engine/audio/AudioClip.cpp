/*
 * Builds clips and ties their lifetime to the sound device: each takes a process-wide serial, and
 * its destructor passes that serial to AudioSystem, which drops the matching device copy.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
std::atomic<uint64_t> g_nextSerial{1};
} // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : _name(std::move(name)), _channels(channels), _frequency(frequency), _samples(std::move(samples)),
      _serial(g_nextSerial++) {
    const bool valid = (channels == 1 || channels == 2) && frequency > 0 && !_samples.empty() &&
                       _samples.size() % static_cast<size_t>(channels) == 0;
    BS_ASSERT(valid);
    // The one-frame fallback keeps the divisors in SampleFrames and Length non-zero where the
    // assert lets execution continue.
    if (!valid) {
        _channels = 1;
        _frequency = std::max(frequency, 1);
        _samples.assign(1, 0);
    }
}

AudioClip::~AudioClip() { AudioSystem::ForgetClip(_serial); }

AudioClipPtr AudioClip::FromFloats(std::string name, int channels, int frequency,
                                   const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    // Scaling by 32767 keeps both ends inside int16_t: 1.0 gives 32767, -1.0 gives -32767, and 0.5
    // (16383.5) rounds to 16384.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return std::make_shared<const AudioClip>(std::move(name), channels, frequency, std::move(pcm));
}

} // namespace eng
