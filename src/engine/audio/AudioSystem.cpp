/*
 * Turns play requests from sources into OpenAL voices and keeps those voices in step with the
 * game. Play and PlayOneShot pick a voice, StartVoice attaches the clip's device buffer and starts
 * it, and Sync later reapplies the owner's settings or returns the voice to the pool. Voices and
 * buffers live in Impl and need its context; without one, play requests are dropped. Render calls
 * Sync and, on the loopback output, also pulls the mix out of OpenAL, which is what moves sounds
 * forward there.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#if defined(__unix__) || defined(__APPLE__)
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#define BS_HAS_POSIX_FDS 1
#endif

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

AudioSystem* g_current = nullptr;

// Frames rendered per call on the loopback output.
constexpr int kRenderChunk = 1024;
// The most real time one frame may render, so a long hitch does not render seconds at once.
constexpr double kMaxRenderSeconds = 0.5;
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 4.0f;

#ifdef BS_HAS_POSIX_FDS
// ALSA and OpenAL print their own diagnostics while probing for a device that is not
// there; the system reports the outcome itself in one line instead.
class StderrSilencer {
public:
    // Redirects the descriptor itself, since native libraries write there without going through
    // Log. The flush first sends text already buffered to the real stderr.
    StderrSilencer() {
        std::fflush(stderr);
        _saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~StderrSilencer() {
        if (_saved < 0) return;
        // Flushed while still redirected, so text the libraries left in the buffer does not
        // surface after the restore.
        std::fflush(stderr);
        dup2(_saved, STDERR_FILENO);
        close(_saved);
    }
    StderrSilencer(const StderrSilencer&) = delete;
    StderrSilencer& operator=(const StderrSilencer&) = delete;

private:
    int _saved = -1;
};
#else
struct StderrSilencer {};
#endif

} // namespace

// One OpenAL source, reused for many sounds. Holding the clip keeps its device buffer from being
// deleted while the source has it attached; order grows with each start, so the lowest value marks
// the oldest sound.
struct AudioSystem::Voice {
    ALuint source = 0;
    Ref<AudioSource> owner;
    AudioClipPtr clip;
    float volumeScale = 1.0f;
    bool oneShot = false;
    bool inUse = false;
    bool paused = false;
    uint64_t order = 0;
};

struct AudioSystem::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    LPALCDEVICEPAUSESOFT devicePause = nullptr;
    LPALCDEVICERESUMESOFT deviceResume = nullptr;
    bool floatRender = true;
    bool devicePaused = false;
    std::vector<Voice> voices; // reserved up front: Voice pointers stay valid
    std::unordered_map<uint64_t, ALuint> buffers;
    uint64_t nextOrder = 1;
    bool voiceLimitWarned = false;
    glm::vec3 listenerPosition{0.0f};
    glm::quat listenerInverseRotation{1, 0, 0, 0};
    std::vector<float> scratch;
    std::vector<int16_t> scratch16;

    // Uploads a clip on first use and returns the cached buffer afterwards. 0, which OpenAL never
    // gives out as a buffer name, means failure; failures are not cached, so the next play tries
    // again.
    ALuint BufferFor(const AudioClip& clip) {
        if (auto it = buffers.find(clip.Serial()); it != buffers.end()) return it->second;
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return 0;
        const auto& pcm = clip.Samples();
        alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.Frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            Log::Error("audio: clip '" + clip.GetName() + "' could not be loaded to the sound device");
            return 0;
        }
        buffers.emplace(clip.Serial(), buffer);
        return buffer;
    }
};

// ---------------------------------------------------------------- device

AudioSystem::AudioSystem(World& world, AudioOutput output) : _world(&world), _impl(std::make_unique<Impl>()) {
    Impl& im = *_impl;
    if (output == AudioOutput::Speakers) {
        {
            // Lives only in this inner scope, so stderr is back before the warning below is
            // logged.
            StderrSilencer quiet;
            im.device = alcOpenDevice(nullptr);
            if (im.device) {
                im.context = alcCreateContext(im.device, nullptr);
                if (!im.context) {
                    alcCloseDevice(im.device);
                    im.device = nullptr;
                }
            }
        }
        if (im.context) {
            _output = AudioOutput::Speakers;
            if (alcIsExtensionPresent(im.device, "ALC_SOFT_pause_device")) {
                im.devicePause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
                    alcGetProcAddress(im.device, "alcDevicePauseSOFT"));
                im.deviceResume = reinterpret_cast<LPALCDEVICERESUMESOFT>(
                    alcGetProcAddress(im.device, "alcDeviceResumeSOFT"));
            }
        } else {
            Log::Warning("audio: no sound device could be opened; the game runs silently");
            // Sends a failed speaker open on into the loopback block; _output stays None until a
            // context exists.
            output = AudioOutput::Loopback;
        }
    }
    if (output == AudioOutput::Loopback) {
        auto openLoopback = alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")
                                ? reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                                      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"))
                                : nullptr;
        im.renderSamples =
            openLoopback
                ? reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"))
                : nullptr;
        auto formatSupported = openLoopback
                                   ? reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
                                         alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"))
                                   : nullptr;
        if (openLoopback && im.renderSamples && formatSupported) im.device = openLoopback(nullptr);
        if (im.device) {
            // Prefers float output and otherwise asks for 16-bit. RenderLoopback picks its scratch
            // buffer by the same flag, so flag and context format must agree.
            im.floatRender = formatSupported(im.device, loopbackFrequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT);
            const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                         ALC_STEREO_SOFT,
                                         ALC_FORMAT_TYPE_SOFT,
                                         im.floatRender ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT,
                                         ALC_FREQUENCY,
                                         loopbackFrequency,
                                         0};
            im.context = alcCreateContext(im.device, attributes);
            if (!im.context) {
                alcCloseDevice(im.device);
                im.device = nullptr;
            }
        }
        if (im.context) {
            _output = AudioOutput::Loopback;
        } else {
            Log::Warning("audio: OpenAL Soft's loopback device is unavailable; no sound will play");
            _output = AudioOutput::None;
        }
    }
    if (im.context) {
        alcMakeContextCurrent(im.context);
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        im.voices.reserve(maxVoices);
    }
    _previous = g_current;
    g_current = this;
    world.AddSystem(*this);
}

AudioSystem::~AudioSystem() {
    // A null _world means Shutdown has already run, so neither the world nor the device is touched
    // again.
    if (_world) {
        _world->RemoveSystem(*this);
        Shutdown();
    }
    if (g_current == this) g_current = _previous;
}

AudioSystem* AudioSystem::Current() { return g_current; }

void AudioSystem::Shutdown() {
    _world = nullptr;
    Impl& im = *_impl;
    if (!im.context) return;
    // Sources go first, because OpenAL refuses to delete a buffer that a source still holds; the
    // context and then the device follow.
    for (Voice& v : im.voices) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    // Dropping these clip references can destroy clips, whose destructors call ForgetClip and may
    // erase from buffers, so it has to happen outside the loop over that map.
    im.voices.clear();
    for (auto& [serial, buffer] : im.buffers) alDeleteBuffers(1, &buffer);
    im.buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(im.context);
    alcCloseDevice(im.device);
    im.context = nullptr;
    im.device = nullptr;
    // Another system made before this one takes over the current context again.
    if (_previous && _previous->_impl->context) alcMakeContextCurrent(_previous->_impl->context);
}

void AudioSystem::SetDevicePaused(bool paused) {
    Impl& im = *_impl;
    if (!im.context || im.devicePaused == paused) return;
    im.devicePaused = paused;
    if (paused && im.devicePause) im.devicePause(im.device);
    if (!paused && im.deviceResume) im.deviceResume(im.device);
}

// Runs from clip destructors, possibly with no system or after Shutdown, and a clip that was never
// played has no entry; all of these return quietly. A voice in use holds its clip, so the buffer
// deleted here is not one that is still playing.
void AudioSystem::ForgetClip(uint64_t clipSerial) {
    AudioSystem* system = g_current;
    if (!system || !system->_impl->context) return;
    auto& buffers = system->_impl->buffers;
    auto it = buffers.find(clipSerial);
    if (it == buffers.end()) return;
    alDeleteBuffers(1, &it->second);
    buffers.erase(it);
}

// ---------------------------------------------------------------- voices

AudioSystem::Voice* AudioSystem::AcquireVoice(bool oneShot) {
    // Tries a free voice, then a new source, then the oldest one-shot. The result is not marked in
    // use; StartVoice does that, so a failed upload leaves the voice free.
    Impl& im = *_impl;
    if (!im.context) return nullptr;
    for (Voice& v : im.voices)
        if (!v.inUse) return &v;
    if (static_cast<int>(im.voices.size()) < maxVoices) {
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() == AL_NO_ERROR) {
            im.voices.push_back(Voice{});
            im.voices.back().source = source;
            return &im.voices.back();
        }
    }
    // Full: the oldest one-shot makes room, since a looping clip is usually the music.
    Voice* oldest = nullptr;
    // The smallest order wins: among one-shots numbered 12, 15 and 20, number 12 is cut off.
    // Voices started by Play are never candidates, looping or not.
    for (Voice& v : im.voices)
        if (v.oneShot && (!oldest || v.order < oldest->order)) oldest = &v;
    if (oldest) {
        FreeVoice(*oldest);
        return oldest;
    }
    if (!im.voiceLimitWarned) {
        im.voiceLimitWarned = true;
        Log::Warning("audio: every voice is taken by a looping sound; a new sound was dropped" +
                     std::string(oneShot ? "" : " (Play)"));
    }
    return nullptr;
}

AudioSystem::Voice* AudioSystem::FindMainVoice(const AudioSource& source) const {
    // One-shots are excluded, so a source has at most one main voice: Play restarts the one found
    // here instead of taking another.
    for (Voice& v : _impl->voices)
        if (v.inUse && !v.oneShot && v.owner.Get() == &source) return &v;
    return nullptr;
}

void AudioSystem::StartVoice(Voice& voice, AudioSource& source, const AudioClipPtr& clip, float volumeScale,
                             bool oneShot) {
    // The upload comes before any change to the voice, so a failure leaves it as it was.
    const ALuint buffer = _impl->BufferFor(*clip);
    if (buffer == 0) return;
    voice.owner = &source;
    voice.clip = clip;
    voice.volumeScale = volumeScale;
    voice.oneShot = oneShot;
    voice.inUse = true;
    voice.paused = false;
    voice.order = _impl->nextOrder++;
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    // Settings go in before playback, so the first samples already have the right volume and
    // place. The owner must be set by now, as ApplyVoice returns without one; the listener pose is
    // the one from the last Sync.
    ApplyVoice(voice);
    alSourcePlay(voice.source);
    ++_startedVoices;
}

void AudioSystem::FreeVoice(Voice& voice) {
    alSourceStop(voice.source);
    // Detached before clip.reset(), which may destroy the clip and so make ForgetClip delete this
    // very buffer; OpenAL would refuse that while it is attached.
    alSourcei(voice.source, AL_BUFFER, 0);
    voice.owner.Reset();
    voice.clip.reset();
    voice.inUse = false;
    voice.paused = false;
}

void AudioSystem::ApplyVoice(Voice& voice) {
    const AudioSource* source = voice.owner.Get();
    if (!source) return;
    const Impl& im = *_impl;
    const ALuint s = voice.source;
    alSourcef(s, AL_GAIN,
              source->mute ? 0.0f : std::max(0.0f, source->volume) * std::max(0.0f, voice.volumeScale));
    alSourcef(s, AL_PITCH, std::clamp(source->pitch, kMinPitch, kMaxPitch));
    alSourcei(s, AL_LOOPING, !voice.oneShot && source->loop ? AL_TRUE : AL_FALSE);
    // Every source is placed relative to the listener, which keeps the device's listener at
    // the origin; that is also how a partial blend pulls a sound towards the ears.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    const float blend = std::clamp(source->spatialBlend, 0.0f, 1.0f);
    // A flat sound sits on the listener with rolloff 0, which turns distance fading off. This also
    // overrides any position a reused source still carries.
    if (blend <= 0.0f) {
        alSource3f(s, AL_POSITION, 0, 0, 0);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        return;
    }
    // Turns the offset into the listener's frame, then shortens it by the blend: a source 10 units
    // straight ahead at blend 0.3 is placed 3 units ahead, so the distance changes but not the
    // direction.
    const glm::vec3 local =
        im.listenerInverseRotation * (source->GetTransform().GetPosition() - im.listenerPosition) * blend;
    // OpenAL is right-handed (forward is -Z); the world is left-handed (forward is +Z).
    alSource3f(s, AL_POSITION, local.x, local.y, -local.z);
    // The inverse model's gain is reference / distance, with distance clamped between reference
    // and maximum: at minDistance 1, a sound placed 4 units away plays at 0.25. Raising the
    // maximum to at least the reference keeps that range valid when maxDistance is the smaller.
    const float reference = std::max(source->minDistance, 0.001f);
    alSourcef(s, AL_REFERENCE_DISTANCE, reference);
    alSourcef(s, AL_MAX_DISTANCE, std::max(source->maxDistance, reference));
    alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
}

void AudioSystem::Play(AudioSource& source) {
    if (!source.Clip()) return;
    Voice* voice = FindMainVoice(source);
    if (!voice) voice = AcquireVoice(false);
    if (!voice) return;
    StartVoice(*voice, source, source.Clip(), 1.0f, false);
}

void AudioSystem::PlayOneShot(AudioSource& source, const AudioClipPtr& clip, float volumeScale) {
    if (!clip) return;
    if (Voice* voice = AcquireVoice(true)) StartVoice(*voice, source, clip, volumeScale, true);
}

void AudioSystem::Stop(const AudioSource& source, bool mainOnly) {
    for (Voice& v : _impl->voices)
        if (v.inUse && v.owner.Get() == &source && (!mainOnly || !v.oneShot)) FreeVoice(v);
}

void AudioSystem::SetPaused(const AudioSource& source, bool paused) {
    for (Voice& v : _impl->voices) {
        // Voices already in the wanted state are skipped: alSourcePlay resumes a paused source but
        // would restart a playing one from its beginning.
        if (!v.inUse || v.owner.Get() != &source || v.paused == paused) continue;
        v.paused = paused;
        if (paused)
            alSourcePause(v.source);
        else
            alSourcePlay(v.source);
    }
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    for (const Voice& v : _impl->voices) {
        if (!v.inUse || v.paused || v.owner.Get() != &source) continue;
        ALint state = AL_STOPPED;
        // Asks OpenAL because inUse stays set after a sound ends, until the next Sync frees the
        // voice.
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return true;
    }
    return false;
}

float AudioSystem::PlaybackTime(const AudioSource& source) const {
    const Voice* voice = FindMainVoice(source);
    if (!voice) return 0.0f;
    ALfloat seconds = 0;
    alGetSourcef(voice->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

int AudioSystem::PlayingVoiceCount() const {
    int count = 0;
    for (const Voice& v : _impl->voices) {
        if (!v.inUse || v.paused) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) ++count;
    }
    return count;
}

// ---------------------------------------------------------------- frame

void AudioSystem::Sync() {
    Impl& im = *_impl;
    // The listener pose must be refreshed before the voice loop, because ApplyVoice places each
    // voice by it.
    if (const AudioListener* listener = AudioListener::Current()) {
        const Transform& t = listener->GetTransform();
        im.listenerPosition = t.GetPosition();
        im.listenerInverseRotation = glm::inverse(t.GetRotation());
    } else {
        im.listenerPosition = glm::vec3(0.0f);
        im.listenerInverseRotation = glm::quat(1, 0, 0, 0);
    }
    for (Voice& v : im.voices) {
        if (!v.inUse) continue;
        if (!v.owner) {
            FreeVoice(v);
            continue;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // A finished sound gives its voice back here. A voice marked paused is kept whatever state
        // the device reports.
        if (state == AL_STOPPED && !v.paused) {
            FreeVoice(v);
            continue;
        }
        ApplyVoice(v);
    }
}

void AudioSystem::Render() {
    Impl& im = *_impl;
    if (!im.context) return;
    Sync();
    if (_output != AudioOutput::Loopback || im.devicePaused) return;
    // The fraction of a frame is carried over so the mix keeps up with the clock: a 1/144 s step
    // is 306.25 frames, giving 306 three times and then 307. A step longer than 0.5 s counts as
    // 0.5 s, or 22050 frames.
    _pendingFrames +=
        std::min(static_cast<double>(Time::UnscaledDeltaTime()), kMaxRenderSeconds) * loopbackFrequency;
    const int frames = static_cast<int>(_pendingFrames);
    _pendingFrames -= frames;
    RenderLoopback(frames);
}

void AudioSystem::RenderFrames(int frames) {
    // Leaves _pendingFrames alone, so these frames come on top of the clock's share, and does not
    // look at the device pause.
    if (_output == AudioOutput::Loopback && _impl->context && frames > 0) RenderLoopback(frames);
}

void AudioSystem::RenderLoopback(int frames) {
    Impl& im = *_impl;
    while (frames > 0) {
        const int chunk = std::min(frames, kRenderChunk);
        frames -= chunk;
        // Two values per frame, for stereo; 2500 frames go through as 1024, 1024 and 452. The
        // scratch buffer is resized to this exact count because capture appends all of it.
        const size_t values = static_cast<size_t>(chunk) * 2;
        if (im.floatRender) {
            im.scratch.resize(values);
            im.renderSamples(im.device, im.scratch.data(), chunk);
            if (_capture) _captured.insert(_captured.end(), im.scratch.begin(), im.scratch.end());
        } else {
            im.scratch16.resize(values);
            im.renderSamples(im.device, im.scratch16.data(), chunk);
            // Dividing by 32768 maps the lowest sample, -32768, to exactly -1.0 and the highest,
            // 32767, to just under 1.0.
            if (_capture)
                for (int16_t v : im.scratch16) _captured.push_back(static_cast<float>(v) / 32768.0f);
        }
    }
}

void AudioSystem::SetCapture(bool capture) {
    _capture = capture;
    _captured.clear();
}

} // namespace eng
