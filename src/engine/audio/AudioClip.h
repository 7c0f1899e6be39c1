#pragma once
// A sound held in memory as interleaved 16-bit PCM. Clips are immutable once made and shared
// through AudioClipPtr; the audio system uploads each one to the sound device the first time
// it is played there and frees that copy when the clip is destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // `samples` interleaved per channel (1 = mono, 2 = stereo) at `frequency` frames per second.
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // A clip from samples in [-1, 1] (values outside are clipped). A channel count other than
    // 1 or 2, a frequency below 1 or a sample count that is not a whole number of frames
    // asserts and gives a silent mono clip of one frame.
    static AudioClipPtr FromFloats(std::string name, int channels, int frequency,
                                   const std::vector<float>& samples);

    const std::string& GetName() const { return _name; }
    int Channels() const { return _channels; }
    int Frequency() const { return _frequency; }
    // Frames (samples per channel).
    int SampleFrames() const { return static_cast<int>(_samples.size()) / _channels; }
    // Duration in seconds.
    float Length() const { return static_cast<float>(SampleFrames()) / static_cast<float>(_frequency); }
    const std::vector<int16_t>& Samples() const { return _samples; }
    // Unique for the process; the audio system keys its device copies on it.
    uint64_t Serial() const { return _serial; }

private:
    std::string _name;
    int _channels;
    int _frequency;
    std::vector<int16_t> _samples;
    uint64_t _serial;
};

} // namespace eng
