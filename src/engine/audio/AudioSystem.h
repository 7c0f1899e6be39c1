#pragma once
// The sound device and the voices that AudioSources play on (OpenAL Soft underneath).
//
// One AudioSystem serves one World: it adds itself to the world's frame on construction
// and, in its Render phase (after cameras have moved), applies every playing source's
// volume, pitch and position relative to the listener, frees the voices that finished, and
// (on the loopback output) renders the frame's share of the mix.
//
// Outputs:
//   Speakers  the platform's sound device. When none can be opened (no sound card), the
//             system says so in one log line and falls back to Loopback: the game runs
//             silently with every sound still playing and finishing on time.
//   Loopback  the mix is rendered in-process, driven by the frame clock (real time), and
//             thrown away unless captured; headless runs and tests use it.
//   None      nothing plays (only when even the loopback cannot be made).
//
// NOTE: main thread only. The current system is the one constructed last (like World).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace eng {

class AudioSource;

enum class AudioOutput { Speakers, Loopback, None };

class AudioSystem final : public IWorldSystem {
public:
    // Mix rate of the loopback output, frames per second.
    static constexpr int loopbackFrequency = 44100;
    // Most sounds playing at once; a new one-shot beyond this replaces the oldest one-shot.
    static constexpr int maxVoices = 96;

    AudioSystem(World& world, AudioOutput output);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The system sources play through, or null.
    static AudioSystem* Current();

    // The output actually in use (Loopback after a failed Speakers open).
    AudioOutput Output() const { return _output; }
    // Sounds audible now.
    int PlayingVoiceCount() const;
    // Sounds started since the system was made (diagnostics).
    uint64_t StartedVoiceCount() const { return _startedVoices; }

    // Loopback only: keeps every rendered frame (interleaved stereo, floats in [-1, 1])
    // from now on, until capture is switched off; switching it on clears what was kept.
    void SetCapture(bool capture);
    const std::vector<float>& Captured() const { return _captured; }
    // Loopback only: renders `frames` more of the mix at once, besides the frame clock's share.
    void RenderFrames(int frames);

    // Holds the device (the application went to the background) or lets it play again.
    void SetDevicePaused(bool paused);

    int Order() const override { return 900; }
    void Render() override;
    void Shutdown() override;

    // ---- used by AudioSource ----
    void Play(AudioSource& source);
    void PlayOneShot(AudioSource& source, const AudioClipPtr& clip, float volumeScale);
    // Stops the voice started by Play (true) or every voice of the source (false).
    void Stop(const AudioSource& source, bool mainOnly);
    void SetPaused(const AudioSource& source, bool paused);
    bool IsPlaying(const AudioSource& source) const;
    float PlaybackTime(const AudioSource& source) const;
    // A clip is gone: its device copy is freed.
    static void ForgetClip(uint64_t clipSerial);

private:
    struct Impl;
    struct Voice;

    Voice* AcquireVoice(bool oneShot);
    Voice* FindMainVoice(const AudioSource& source) const;
    void StartVoice(Voice& voice, AudioSource& source, const AudioClipPtr& clip, float volumeScale,
                    bool oneShot);
    void ApplyVoice(Voice& voice);
    void FreeVoice(Voice& voice);
    void Sync();
    void RenderLoopback(int frames);

    World* _world;
    AudioOutput _output = AudioOutput::None;
    std::unique_ptr<Impl> _impl;
    std::vector<float> _captured;
    bool _capture = false;
    double _pendingFrames = 0;
    uint64_t _startedVoices = 0;
    AudioSystem* _previous = nullptr;
};

} // namespace eng
