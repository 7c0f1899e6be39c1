// Sources, listener and voices on OpenAL Soft's loopback device: what the tests hear is the
// real mix, rendered in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60;

// Builds a mono 440 Hz sine whose peak is the amplitude, so a silent result cannot come from the
// clip. The sample count is cut to a whole number: 0.25 s gives 5512 samples.
AudioClipPtr Tone(float seconds, float amplitude = 0.5f) {
    const int rate = 22050;
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / rate);
    return AudioClip::FromFloats("tone", 1, rate, samples);
}

struct Levels {
    float left = 0, right = 0;
    float Peak() const { return std::max(left, right); }
};

// Takes the largest absolute sample of each ear from interleaved left and right values. An empty
// buffer gives 0 for both, and an unpaired last value is ignored.
Levels Measure(const std::vector<float>& stereo) {
    Levels l;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        l.left = std::max(l.left, std::fabs(stereo[i]));
        l.right = std::max(l.right, std::fabs(stereo[i + 1]));
    }
    return l;
}

class AudioSystemTest : public ::testing::Test {
protected:
    // Must stay declared before the audio system, which is built on it. Members are destroyed in
    // reverse order, so the world also outlives the audio.
    World world;
    AudioSystem audio{world, AudioOutput::Loopback};

    // Runs `frames` frames with capture on and returns the levels heard in the last one
    // (the device glides between volumes and positions over a few milliseconds).
    Levels Listen(int frames) {
        audio.SetCapture(true);
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
        // This refers to the audio system's own buffer, so the levels are measured before capture
        // is switched off.
        const std::vector<float>& all = audio.Captured();
        // One frame is 735 sample pairs, or 1470 values in stereo. The smaller of this and the
        // captured size is used below, so a short capture never reaches back before its beginning.
        const size_t lastFrame = static_cast<size_t>(AudioSystem::loopbackFrequency * kFrame) * 2;
        Levels l = Measure(
            std::vector<float>(all.end() - static_cast<long>(std::min(lastFrame, all.size())), all.end()));
        audio.SetCapture(false);
        return l;
    }

    // A blend of 0 makes a flat source that ignores position, and 1 makes a fully positional one.
    // The position is set before the source has played anything.
    AudioSource& MakeSource(const glm::vec3& at, float blend) {
        auto& s = GameObject::Create("source").AddComponent<AudioSource>();
        s.GetTransform().SetPosition(at);
        s.spatialBlend = blend;
        return s;
    }
};

TEST_F(AudioSystemTest, APlayedClipIsHeardAndEndsOnTime) {
    ASSERT_EQ(audio.Output(), AudioOutput::Loopback);
    AudioSource& source = MakeSource({0, 0, 0}, 0);
    source.SetClip(Tone(0.25f));
    audio.SetCapture(true);
    // These silent frames still have to produce output: 3 frames of 735 pairs are expected in the
    // buffer.
    for (int i = 0; i < 3; ++i) world.Frame(kFrame);
    EXPECT_EQ(Measure(audio.Captured()).Peak(), 0.0f) << "nothing plays before Play";
    EXPECT_EQ(audio.Captured().size(), 3u * 735 * 2) << "each frame renders its real time of mix";

    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(Listen(3).Peak(), 0.1f);
    // 0.25 s of clip: 15 frames in all; a few frames more and it is over.
    Listen(15);
    // By now 18 frames, or 0.3 s, have passed since Play, more than the clip's 0.25 s.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.PlayingVoiceCount(), 0);
    EXPECT_EQ(Listen(2).Peak(), 0.0f);
}

TEST_F(AudioSystemTest, LoopPlaysUntilStoppedAndStopSilences) {
    AudioSource& source = MakeSource({0, 0, 0}, 0);
    source.SetClip(Tone(0.1f));
    source.loop = true;
    source.Play();
    Listen(30); // half a second: five times the clip
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // Only the second frame is measured, which leaves the first for the sound to fade out after
    // the stop.
    EXPECT_EQ(Listen(2).Peak(), 0.0f);
}

TEST_F(AudioSystemTest, PositionalSoundsFollowTheListenerAndFadeWithDistance) {
    auto& ears = GameObject::Create("ears").AddComponent<AudioListener>();
    // The listener stands away from the origin, so the test fails if the mix uses world positions
    // instead of positions relative to the listener.
    ears.GetTransform().SetPosition({10, 0, 10});
    AudioSource& source = MakeSource({15, 0, 10}, 1); // 5 units to the listener's right (+X)
    source.SetClip(Tone(1));
    source.loop = true;
    source.Play();
    Levels right = Listen(4);
    // The ratio of 1.5 asks for a clear difference and does not depend on the exact panning of the
    // device.
    EXPECT_GT(right.right, right.left * 1.5f) << "a source on +X is heard in the right ear";

    // Turning the listener around (facing -Z) puts the source on its left.
    ears.GetTransform().SetEulerAngles({0, 180, 0});
    Levels left = Listen(4);
    EXPECT_GT(left.left, left.right * 1.5f);

    // Facing forward again restores the first setup, so only the distance, 30 units instead of 5,
    // differs from the level it is compared with.
    ears.GetTransform().SetEulerAngles({0, 0, 0});
    source.GetTransform().SetPosition({40, 0, 10}); // 30 units away
    EXPECT_LT(Listen(4).Peak(), right.Peak() * 0.5f);
}

TEST_F(AudioSystemTest, AFlatSourceSoundsTheSameInBothEarsWherever) {
    GameObject::Create("ears").AddComponent<AudioListener>();
    AudioSource& source = MakeSource({30, 0, 0}, 0);
    source.SetClip(Tone(1));
    source.Play();
    Levels l = Listen(4);
    // Without this check two silent ears would pass the comparison below.
    EXPECT_GT(l.Peak(), 0.1f);
    EXPECT_NEAR(l.left, l.right, 0.01f);
}

TEST_F(AudioSystemTest, OneShotsOverlapAndSurviveAClipChange) {
    AudioSource& source = MakeSource({0, 0, 0}, 0);
    source.SetClip(Tone(1));
    source.Play();
    source.PlayOneShot(Tone(1));
    source.PlayOneShot(Tone(1));
    // One voice comes from Play and two from the one-shots, which do not replace each other.
    EXPECT_EQ(audio.PlayingVoiceCount(), 3);
    source.SetClip(Tone(1)); // a new clip stops what Play started
    EXPECT_EQ(audio.PlayingVoiceCount(), 2);
    // The source still counts as playing because its one-shots do, even though the main clip was
    // stopped.
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSystemTest, DisablingOrDestroyingASourceStopsItsSounds) {
    AudioSource& a = MakeSource({0, 0, 0}, 0);
    AudioSource& b = MakeSource({0, 0, 0}, 0);
    for (AudioSource* s : {&a, &b}) {
        s->SetClip(Tone(1));
        s->Play();
        s->PlayOneShot(Tone(1));
    }
    // Stops both the main clip and the one-shot of this source, while the other source is left for
    // Destroy.
    a.SetEnabled(false);
    EXPECT_FALSE(a.IsPlaying());
    a.Play();
    EXPECT_FALSE(a.IsPlaying()) << "a disabled source does not play";
    Destroy(b.GetGameObject());
    // A frame runs between Destroy and the count, so the voices only have to be gone by the end of
    // that frame.
    world.Frame(kFrame);
    EXPECT_EQ(audio.PlayingVoiceCount(), 0);
}

TEST_F(AudioSystemTest, WhenEveryVoiceIsTakenTheOldestOneShotMakesRoom) {
    AudioSource& music = MakeSource({0, 0, 0}, 0);
    music.SetClip(Tone(2));
    music.loop = true;
    // The music starts first and is the oldest voice, so choosing a victim by age alone would take
    // it.
    music.Play();
    AudioSource& hits = MakeSource({0, 0, 0}, 0);
    const AudioClipPtr hit = Tone(2);
    // With the music this asks for 11 voices more than there are, so 11 one-shots have to give
    // way. No frame runs in between, so no voice can end by itself.
    for (int i = 0; i < AudioSystem::maxVoices + 10; ++i) hits.PlayOneShot(hit);
    EXPECT_EQ(audio.PlayingVoiceCount(), AudioSystem::maxVoices);
    EXPECT_TRUE(music.IsPlaying()) << "the looping music is never taken";
}

TEST_F(AudioSystemTest, PausedSourcesHoldTheirPlace) {
    AudioSource& source = MakeSource({0, 0, 0}, 0);
    source.SetClip(Tone(0.2f));
    source.Play();
    Listen(3);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    // The pause lasts 0.5 s, longer than the whole clip of 0.2 s. Only 0.05 s was played before
    // it, so enough is left to be heard afterwards.
    EXPECT_EQ(Listen(30).Peak(), 0.0f);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying()) << "a paused clip is not over, however long the pause";
    EXPECT_GT(Listen(2).Peak(), 0.1f);
}

TEST(AudioOutputTest, WithoutASoundCardTheGameRunsSilentlyWithOneLogLine) {
    World world;
    std::vector<std::string> lines;
    Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
    // Libraries may write to stderr directly and bypass the log, so the stream is captured
    // separately from the sink.
    testing::internal::CaptureStderr();
    AudioOutput output;
    {
        // The inner scope destroys the system while the capture is still on, so anything printed
        // at shutdown is caught too. The chosen output is copied out before that.
        AudioSystem audio(world, AudioOutput::Speakers);
        output = audio.Output();
    }
    const std::string stderrText = testing::internal::GetCapturedStderr();
    // The sink is restored and the capture ended before the skip below, because a skip returns
    // from the test at once.
    Log::SetSink(previous);
    if (output == AudioOutput::Speakers) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(output, AudioOutput::Loopback);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no sound device"), std::string::npos);
    EXPECT_EQ(stderrText, "") << "the device probe prints nothing of its own";
}

} // namespace
