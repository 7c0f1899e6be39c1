/*
 * Computes the game's sound effects and its music loop as samples instead of loading them.
 * RegisterAll walks the TypeSound values, and Make picks the recipe for each. A recipe fills a
 * silent mono buffer with layers of oscillators and filtered noise, then Finish sets the loudness
 * and Edges fades the ends. The music's instruments write through LoopWriter instead, which wraps
 * their tails round to the start. Noise seeds are fixed numbers, so a given sound is built from
 * the same noise on each run.
 */
#include "content/SynthSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClipRegistry.h"

namespace {

using Buffer = std::vector<float>;

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(SynthSounds::frequency);

// Never less than 1, so buffers are not empty and the fades in Edges have no zero length to divide
// by. It also means that a layer placed at 0 begins on sample 1.
int Frames(float seconds) { return std::max(1, static_cast<int>(seconds * kRate)); }

// The synthesiser's own noise, so making sounds never moves the game's seeded random source.
class Noise {
public:
    // The xorshift steps in Next() would keep a zero state at zero for good, so a seed of 0 is
    // swapped for another constant.
    explicit Noise(uint32_t seed) : _state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // Maps the 32-bit range to -1..1: a state near 0 gives about -1, and the largest value
        // gives 2 - 1 = 1.
        return static_cast<float>(_state) / 2147483647.5f - 1.0f;
    }

private:
    uint32_t _state;
};

// One-pole low-pass; High() gives the matching high-pass of the same input.
class OnePole {
public:
    explicit OnePole(float cutoffHz) { SetCutoff(cutoffHz); }
    // For a positive cutoff the coefficient lies between 0 and 1, so the output moves part of the
    // way to the input on each sample: a small part for a low cutoff, nearly all of it for a high
    // one.
    void SetCutoff(float cutoffHz) { _a = 1.0f - std::exp(-2.0f * kPi * cutoffHz / kRate); }
    float Low(float x) { return _z += _a * (x - _z); }
    // Goes through Low(), which advances the filter, so call either Low() or High() once per
    // sample, not both.
    float High(float x) { return x - Low(x); }

private:
    float _a = 0, _z = 0;
};

// Chamberlin state-variable filter; the band-pass output gives the whooshes their colour.
class StateVariable {
public:
    float Band(float x, float cutoffHz, float damping) {
        // Capping the cutoff at a sixth of the sample rate keeps f at 2 * sin(pi / 6) = 1 or less;
        // this form of filter becomes unstable when f grows too large.
        const float f = 2.0f * std::sin(kPi * std::min(cutoffHz, kRate / 6) / kRate);
        _low += f * _band;
        // Uses the low-pass value just updated and the band value from the previous sample, so
        // these three updates must stay in this order. Less damping gives a narrower, more ringing
        // band.
        const float high = x - _low - damping * _band;
        _band += f * high;
        return _band;
    }

private:
    float _low = 0, _band = 0;
};

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz and 57 gives 220 Hz.
float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Exponential glide from `from` to `to` with time constant tau.
float Glide(float t, float from, float to, float tau) { return to + (from - to) * std::exp(-t / tau); }

// Linear attack, then exponential decay.
float AttackDecay(float t, float attack, float tau) {
    // Both branches give 1 at t == attack, so there is no step where they meet. An attack of 0
    // goes straight to the decay without dividing by it.
    return t < attack ? t / attack : std::exp(-(t - attack) / tau);
}

// Scales the buffer so its loudest sample is `peak`, softening the peaks first.
void Finish(Buffer& b, float drive, float peak) {
    float loudest = 0;
    for (float& v : b) {
        // Squeezes loud samples more than quiet ones. With a drive of 1.8, samples of 1.0 and 0.5
        // become about 0.95 and 0.72, so the sound gets denser before it is scaled.
        v = std::tanh(v * drive);
        loudest = std::max(loudest, std::fabs(v));
    }
    // A silent buffer has no peak to scale by and is left as it is.
    if (loudest <= 0) return;
    const float gain = peak / loudest;
    for (float& v : b) v *= gain;
}

// Short fades at both ends so no clip starts or stops with a click.
void Edges(Buffer& b, float fadeInSeconds = 0.0015f, float fadeOutSeconds = 0.01f) {
    // Both fades are limited to the buffer's length, so a very short clip is not indexed out of
    // range. The first and last samples are multiplied by 0.
    const int in = std::min<int>(Frames(fadeInSeconds), static_cast<int>(b.size()));
    const int out = std::min<int>(Frames(fadeOutSeconds), static_cast<int>(b.size()));
    for (int i = 0; i < in; ++i) b[static_cast<size_t>(i)] *= static_cast<float>(i) / in;
    for (int i = 0; i < out; ++i) b[b.size() - 1 - static_cast<size_t>(i)] *= static_cast<float>(i) / out;
}

// A falling sine thump: the body of every hit and fall.
void AddThump(Buffer& b, float at, float fromHz, float toHz, float sweepTau, float bodyTau, float gain) {
    // The pitch changes on every sample, so the phase is summed step by step; computing it as
    // frequency times time would bend the pitch wrongly. Double precision keeps the sum accurate.
    double phase = 0;
    const int start = Frames(at);
    // Adds to what is already there and stops at the buffer's end: a long tail is cut off, and a
    // start beyond the end adds nothing.
    for (int i = start; i < static_cast<int>(b.size()); ++i) {
        const float t = static_cast<float>(i - start) / kRate;
        // Going from 170 to 55 Hz with a sweepTau of 0.03, the pitch is 55 + 115 * 0.37, about 97
        // Hz, after 0.03 s.
        phase += 2.0 * kPi * Glide(t, fromHz, toHz, sweepTau) / kRate;
        b[static_cast<size_t>(i)] += gain * std::exp(-t / bodyTau) * static_cast<float>(std::sin(phase));
    }
}

// A burst of filtered noise (low-passed, or high-passed when `bright`).
void AddNoiseBurst(Buffer& b, float at, float cutoffHz, float tau, float gain, bool bright, uint32_t seed) {
    // Generator and filter start fresh for each burst, so equal arguments give equal noise.
    Noise noise(seed);
    OnePole filter(cutoffHz);
    const int start = Frames(at);
    for (int i = start; i < static_cast<int>(b.size()); ++i) {
        const float t = static_cast<float>(i - start) / kRate;
        const float n = noise.Next();
        const float shaped = bright ? filter.High(n) : filter.Low(n);
        b[static_cast<size_t>(i)] += gain * std::exp(-t / tau) * shaped;
    }
}

// One hit as data for Hit(): the first row drives AddThump, the noise values drive AddNoiseBurst,
// and length is the clip's duration. Times are in seconds.
struct HitShape {
    float fromHz, toHz, sweepTau, bodyTau;
    float noiseCutoff, noiseTau, noiseGain;
    bool brightNoise;
    float length;
    float echoAt; // a second, smaller impact (0 for none)
};

// Five hits that differ in weight and texture: a jab, a slap, a heavy body blow, a snappy
// cuff and a double impact.
constexpr std::array<HitShape, 5> kHits = {{
    {170, 55, 0.030f, 0.080f, 3200, 0.020f, 0.55f, false, 0.22f, 0},
    {240, 75, 0.018f, 0.055f, 2500, 0.030f, 0.80f, true, 0.18f, 0},
    {125, 42, 0.045f, 0.120f, 1600, 0.035f, 0.50f, false, 0.30f, 0},
    {200, 65, 0.022f, 0.065f, 4000, 0.045f, 0.70f, true, 0.22f, 0},
    {150, 50, 0.035f, 0.090f, 2400, 0.025f, 0.60f, false, 0.26f, 0.045f},
}};

Buffer Hit(int variant) {
    // The index is not checked, so variant must be 0 to 4; Make derives it from the distance to
    // Hit1.
    const HitShape& s = kHits[static_cast<size_t>(variant)];
    Buffer b(static_cast<size_t>(Frames(s.length)), 0.0f);
    AddThump(b, 0, s.fromHz, s.toHz, s.sweepTau, s.bodyTau, 1.0f);
    AddNoiseBurst(b, 0, s.noiseCutoff, s.noiseTau, s.noiseGain, s.brightNoise,
                  101u + static_cast<uint32_t>(variant));
    AddNoiseBurst(b, 0, 9000, 0.002f, 0.6f, true, 7u + static_cast<uint32_t>(variant)); // the snap of contact
    // The echo starts 10 % lower, dies away sooner and has 60 % of the first thump's level, so it
    // reads as a weaker second impact.
    if (s.echoAt > 0) AddThump(b, s.echoAt, s.fromHz * 0.9f, s.toHz, s.sweepTau, s.bodyTau * 0.8f, 0.6f);
    Finish(b, 1.8f, 0.95f);
    // A fade-in of only half a millisecond, shorter than the default, keeps the attack of the blow
    // sharp.
    Edges(b, 0.0005f, 0.02f);
    return b;
}

// A falling voice-like groan.
Buffer DeathGroan() {
    Buffer b(static_cast<size_t>(Frames(0.75f)), 0.0f);
    OnePole tone(1400);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Falls from 210 Hz to 210 * 0.42, about 88 Hz, over the clip, with a 3 % vibrato six
        // times a second that makes it voice-like.
        const float hz = 210.0f * std::pow(0.42f, t / 0.75f) * (1.0f + 0.03f * std::sin(2 * kPi * 6.0f * t));
        phase += hz / kRate;
        // The phase counts cycles here, not radians: its fractional part runs from 0 to 1 and
        // becomes a ramp from -1 to 1.
        const float saw = 2.0f * static_cast<float>(phase - std::floor(phase)) - 1.0f;
        b[i] = tone.Low(saw) * AttackDecay(t, 0.03f, 0.35f);
    }
    AddThump(b, 0, 140, 50, 0.03f, 0.09f, 0.7f);
    Finish(b, 1.5f, 0.9f);
    Edges(b);
    return b;
}

// A heavy body fall that bounces once.
Buffer DeathFall() {
    Buffer b(static_cast<size_t>(Frames(0.7f)), 0.0f);
    AddThump(b, 0, 95, 38, 0.05f, 0.16f, 1.0f);
    // The bounce, 0.19 s later and at half the level. The second noise burst below uses the same
    // time, so the two must be moved together.
    AddThump(b, 0.19f, 85, 36, 0.04f, 0.10f, 0.5f);
    AddNoiseBurst(b, 0, 380, 0.22f, 1.1f, false, 211);
    AddNoiseBurst(b, 0.19f, 500, 0.08f, 0.5f, false, 223);
    Finish(b, 2.0f, 0.95f);
    Edges(b);
    return b;
}

// A cartoon "bwoop" sliding down.
Buffer DeathBwoop() {
    Buffer b(static_cast<size_t>(Frames(0.5f)), 0.0f);
    OnePole soften(2600);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Drops quickly at first: from 720 Hz it is at 95 + 625 * 0.37, about 325 Hz, after 0.16
        // s.
        phase += Glide(t, 720, 95, 0.16f) / kRate;
        const float square = (phase - std::floor(phase)) < 0.5 ? 1.0f : -1.0f;
        b[i] = soften.Low(square) * AttackDecay(t, 0.01f, 0.22f) * 0.7f;
    }
    Finish(b, 1.2f, 0.85f);
    Edges(b);
    return b;
}

// A crunch: coarse, crushed noise over a thump.
Buffer DeathCrunch() {
    Buffer b(static_cast<size_t>(Frames(0.45f)), 0.0f);
    Noise noise(331);
    OnePole tone(3500);
    float held = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Holds each noise value for 7 samples and rounds it to quarter steps, 0.4 becoming 0.5
        // for instance. That coarseness in time and level is what makes the crunch.
        if (i % 7 == 0) held = std::round(noise.Next() * 4.0f) / 4.0f;
        b[i] = tone.Low(held) * std::exp(-t / 0.10f) * 0.9f;
    }
    AddThump(b, 0, 135, 45, 0.03f, 0.12f, 0.9f);
    AddThump(b, 0.07f, 110, 40, 0.03f, 0.08f, 0.4f);
    Finish(b, 1.8f, 0.95f);
    Edges(b);
    return b;
}

// A falling whistle ending in a splat.
Buffer DeathWhistle() {
    Buffer b(static_cast<size_t>(Frames(0.85f)), 0.0f);
    double phase = 0;
    const float whistleEnd = 0.5f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The rest of the buffer stays silent for the splat, which is added below from the same
        // moment.
        if (t >= whistleEnd) break;
        // The pitch falls by equal ratios: 1400 Hz at the start, 700 halfway and 350 at the end.
        phase += 2.0 * kPi * (1400.0f * std::pow(0.25f, t / whistleEnd)) / kRate;
        // Rises over 30 ms and falls over the last 50 ms, reaching 0 at whistleEnd, so breaking
        // out of the loop leaves no click.
        const float envelope = std::min(1.0f, t / 0.03f) * std::min(1.0f, (whistleEnd - t) / 0.05f);
        b[i] = 0.35f * envelope * static_cast<float>(std::sin(phase));
    }
    AddNoiseBurst(b, whistleEnd, 2000, 0.07f, 1.0f, false, 419);
    AddThump(b, whistleEnd, 120, 45, 0.03f, 0.11f, 0.9f);
    Finish(b, 1.6f, 0.9f);
    Edges(b);
    return b;
}

// The interface click: a short bright blip.
Buffer Click() {
    Buffer b(static_cast<size_t>(Frames(0.07f)), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        b[i] = std::exp(-t / 0.018f) *
               (0.8f * std::sin(2 * kPi * 1550.0f * t) + 0.35f * std::sin(2 * kPi * 780.0f * t));
    }
    AddNoiseBurst(b, 0, 6000, 0.0025f, 0.5f, true, 503);
    Finish(b, 1.2f, 0.8f);
    Edges(b, 0.0003f, 0.01f);
    return b;
}

// A whoosh of band-passed noise sweeping from one pitch to another, with a soft tone at the end.
Buffer Whoosh(float fromHz, float toHz, float seconds, float blipFromHz, float blipToHz, uint32_t seed) {
    Buffer b(static_cast<size_t>(Frames(seconds)), 0.0f);
    Noise noise(seed);
    StateVariable filter;
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float u = t / seconds;
        // Moves by equal ratios, so the sweep sounds even to the ear: from 450 to 3200 Hz it
        // passes 1200 halfway, not 1825.
        const float cutoff = fromHz * std::pow(toHz / fromHz, u);
        const float window = std::sin(kPi * u);
        // The squared window gathers the noise around the middle of the clip. The tone added below
        // uses the plain window and so stays audible nearer to both ends.
        b[i] = 0.9f * window * window * filter.Band(noise.Next(), cutoff, 0.6f);
        phase += 2.0 * kPi * (blipFromHz + (blipToHz - blipFromHz) * u) / kRate;
        b[i] += 0.25f * window * static_cast<float>(std::sin(phase));
    }
    Finish(b, 1.3f, 0.75f);
    Edges(b);
    return b;
}

// A bell-like note: a few decaying harmonics.
void AddBell(Buffer& b, float at, float hz, float tau, float gain) {
    const int start = Frames(at);
    // Each row holds a multiple of the base pitch, a level and a share of the decay time. The
    // higher partials fade sooner (with a tau of 0.35 the last one has 0.0875 s), and 3.01 and 4.2
    // are off the exact harmonics, which gives the metallic ring.
    constexpr std::array<std::array<float, 3>, 4> partials = {
        {{1.0f, 1.0f, 1.0f}, {2.0f, 0.45f, 0.6f}, {3.01f, 0.2f, 0.4f}, {4.2f, 0.08f, 0.25f}}};
    for (int i = start; i < static_cast<int>(b.size()); ++i) {
        const float t = static_cast<float>(i - start) / kRate;
        float v = 0;
        for (const auto& p : partials)
            v += p[1] * std::exp(-t / (tau * p[2])) * std::sin(2 * kPi * hz * p[0] * t);
        // The 4 ms ramp keeps a note from clicking when it enters over others that are still
        // sounding.
        b[static_cast<size_t>(i)] += gain * std::min(1.0f, t / 0.004f) * v;
    }
}

// The end-of-battle sting: a rising arpeggio that lands on a bright major chord.
Buffer BattleEndSting() {
    Buffer b(static_cast<size_t>(Frames(2.2f)), 0.0f);
    const float arpeggio[] = {67, 72, 76, 79}; // G4 C5 E5 G5
    // The four notes start at 0, 0.11, 0.22 and 0.33 s and ring on into the chord at 0.5 s.
    for (int i = 0; i < 4; ++i) AddBell(b, 0.11f * i, MidiHz(arpeggio[i]), 0.35f, 0.5f);
    for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) AddBell(b, 0.5f, MidiHz(note), 0.9f, 0.42f);
    // A brassy layer under the final chord.
    OnePole brass(1800);
    std::array<double, 3> phases{};
    const float chord[] = {60, 64, 67};
    for (int i = Frames(0.5f); i < static_cast<int>(b.size()); ++i) {
        // Counted from the chord's entry, so that the brass envelope starts together with the
        // bells and the thump at 0.5 s.
        const float t = static_cast<float>(i) / kRate - 0.5f;
        float v = 0;
        for (size_t k = 0; k < 3; ++k) {
            phases[k] += MidiHz(chord[k]) / kRate;
            // Three saws are summed without scaling and can reach 3 together, hence the small gain
            // of 0.16 below.
            v += 2.0f * static_cast<float>(phases[k] - std::floor(phases[k])) - 1.0f;
        }
        b[static_cast<size_t>(i)] += 0.16f * brass.Low(v) * AttackDecay(t, 0.03f, 0.7f);
    }
    AddThump(b, 0.5f, 110, 45, 0.04f, 0.2f, 0.6f);
    Finish(b, 1.1f, 0.9f);
    Edges(b, 0.001f, 0.05f);
    return b;
}

// ---------------------------------------------------------------- music

constexpr float kBeatSeconds = 0.5f; // 120 beats per minute
constexpr int kBars = 8;
// 4 * 0.5 = 2 s a bar, so the eight bars make a loop of 16 s.
constexpr float kBarSeconds = 4 * kBeatSeconds;

// The arpeggio tones in the table stay between notes 71 and 81, so that successive chords move by
// small steps instead of leaping with the bass.
struct Chord {
    float bassRoot;             // midi note of the bass
    std::array<float, 3> tones; // midi notes of the arpeggio, close voicing
};
// I – V – vi – IV, then I – V – IV – V to turn back to the start.
constexpr std::array<Chord, kBars> kProgression = {{
    {36, {72, 76, 79}}, // C
    {43, {71, 74, 79}}, // G
    {45, {72, 76, 81}}, // Am
    {41, {72, 77, 81}}, // F
    {36, {72, 76, 79}}, // C
    {43, {71, 74, 79}}, // G
    {41, {72, 77, 81}}, // F
    {43, {71, 74, 79}}, // G
}};

// Writes into a looping buffer: what runs past the end comes back in at the start.
class LoopWriter {
public:
    explicit LoopWriter(Buffer& b) : _b(b) {}
    // The remainder carries a tail past the last frame back to the start, where it sounds under
    // the first bar when the loop repeats. The frame must not be negative and the buffer must not
    // be empty.
    void Add(int frame, float v) { _b[static_cast<size_t>(frame) % _b.size()] += v; }

private:
    // Borrowed, not owned: the buffer must outlive the writer.
    Buffer& _b;
};

void MusicKick(LoopWriter& w, float at) {
    double phase = 0;
    const int start = Frames(at);
    // The instruments run for their own full length whatever their start; LoopWriter takes care of
    // the end of the buffer.
    for (int i = 0; i < Frames(0.35f); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += 2.0 * kPi * Glide(t, 130, 48, 0.03f) / kRate;
        w.Add(start + i, 0.55f * std::exp(-t / 0.12f) * static_cast<float>(std::sin(phase)));
    }
}

void MusicClap(LoopWriter& w, float at, uint32_t seed) {
    Noise noise(seed);
    StateVariable filter;
    const int start = Frames(at);
    for (int i = 0; i < Frames(0.25f); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Two layers: band-passed noise around 1700 Hz for the slap, and a shorter 190 Hz tone
        // that gives it some body.
        const float v = filter.Band(noise.Next(), 1700, 0.9f) * std::exp(-t / 0.07f) +
                        0.3f * std::exp(-t / 0.04f) * std::sin(2 * kPi * 190.0f * t);
        w.Add(start + i, 0.22f * v);
    }
}

void MusicHat(LoopWriter& w, float at, float gain, uint32_t seed) {
    Noise noise(seed);
    OnePole filter(7000);
    const int start = Frames(at);
    for (int i = 0; i < Frames(0.06f); ++i) {
        const float t = static_cast<float>(i) / kRate;
        w.Add(start + i, gain * filter.High(noise.Next()) * std::exp(-t / 0.015f));
    }
}

void MusicBass(LoopWriter& w, float at, float note, float seconds) {
    OnePole tone(600);
    double phase = 0;
    const float hz = MidiHz(note);
    const int start = Frames(at);
    // Runs 0.05 s past the note's length to make room for the release, which ramps the level to 0
    // instead of cutting it off.
    for (int i = 0; i < Frames(seconds + 0.05f); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += hz / kRate;
        const float p = static_cast<float>(phase - std::floor(phase));
        // Folds the cycle into a triangle: 1 at p = 0, -1 at p = 0.5, and back to 1 at the end.
        const float triangle = 4.0f * std::fabs(p - 0.5f) - 1.0f;
        const float release = t > seconds ? std::max(0.0f, 1.0f - (t - seconds) / 0.05f) : 1.0f;
        w.Add(start + i, 0.32f * tone.Low(triangle) * AttackDecay(t, 0.005f, 0.25f) * release);
    }
}

void MusicPluck(LoopWriter& w, float at, float note, float gain) {
    OnePole tone(3000);
    double phase = 0;
    const float hz = MidiHz(note);
    const int start = Frames(at);
    for (int i = 0; i < Frames(0.4f); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += hz / kRate;
        const float p = static_cast<float>(phase - std::floor(phase));
        // The low level balances the high one: 0.3 * 1 - 0.7 * 0.43 is almost 0, so the pulse adds
        // hardly any constant offset.
        const float pulse = p < 0.3f ? 1.0f : -0.43f; // a 30 % pulse: hollow and bright
        // The filter closes as the note rings: 4000 Hz at the start, about 1850 after 0.06 s, then
        // towards 600. SetCutoff changes only the coefficient, so the filter's state carries on
        // smoothly.
        tone.SetCutoff(600.0f + 3400.0f * std::exp(-t / 0.06f));
        w.Add(start + i, gain * tone.Low(pulse) * AttackDecay(t, 0.003f, 0.11f));
    }
}

void MusicPad(LoopWriter& w, float at, const Chord& chord) {
    OnePole tone(900);
    std::array<double, 6> phases{};
    const int start = Frames(at);
    const int length = Frames(kBarSeconds);
    for (int i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = 0;
        for (size_t k = 0; k < 6; ++k) {
            const float detune = k % 2 == 0 ? 0.997f : 1.003f; // two slightly apart saws per note
            // k / 2 gives both saws of a pair the same tone, an octave below the arpeggio. Tone 81
            // becomes 440 Hz, split into about 438.7 and 441.3, which beat slowly against each
            // other.
            phases[k] += MidiHz(chord.tones[k / 2] - 12) * detune / kRate;
            v += 2.0f * static_cast<float>(phases[k] - std::floor(phases[k])) - 1.0f;
        }
        // Fades in and out over 0.25 s and reaches 0 at the bar's end, so the chords of
        // neighbouring bars do not overlap.
        const float envelope = std::min(1.0f, t / 0.25f) * std::min(1.0f, (kBarSeconds - t) / 0.25f);
        w.Add(start + i, 0.035f * tone.Low(v) * envelope);
    }
}

} // namespace

std::string SynthSounds::ClipName(TypeSound type) { return std::string(TypeSoundName(type)); }

eng::AudioClipPtr SynthSounds::Make(TypeSound type) {
    Buffer b;
    switch (type) {
        case TypeSound::None:
            return nullptr;
        case TypeSound::Button:
            b = Click();
            break;
        case TypeSound::OpenPopup:
            b = Whoosh(450, 3200, 0.24f, 520, 880, 601);
            break;
        case TypeSound::ClosePopup:
            b = Whoosh(2800, 380, 0.2f, 760, 430, 607);
            break;
        case TypeSound::Hit1:
        case TypeSound::Hit2:
        case TypeSound::Hit3:
        case TypeSound::Hit4:
        case TypeSound::Hit5:
            // Relies on Hit1 to Hit5 being consecutive in the enum, so that they map to 0 to 4.
            b = Hit(static_cast<int>(type) - static_cast<int>(TypeSound::Hit1));
            break;
        case TypeSound::Dead1:
            b = DeathGroan();
            break;
        case TypeSound::Dead2:
            b = DeathFall();
            break;
        case TypeSound::Dead3:
            b = DeathBwoop();
            break;
        case TypeSound::Dead4:
            b = DeathCrunch();
            break;
        case TypeSound::Dead5:
            b = DeathWhistle();
            break;
        case TypeSound::BattleEnd:
            b = BattleEndSting();
            break;
    }
    // A value that no case handles leaves the buffer empty and yields no clip.
    if (b.empty()) return nullptr;
    return eng::AudioClip::FromFloats(ClipName(type), 1, frequency, b);
}

eng::AudioClipPtr SynthSounds::MakeMusic() {
    Buffer b(static_cast<size_t>(Frames(kBars * kBarSeconds)), 0.0f);
    LoopWriter w(b);
    // Counted up for each clap and hat, so that no two of them use the same noise, while the whole
    // loop stays repeatable.
    uint32_t seed = 1;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kProgression[static_cast<size_t>(bar)];
        const float barStart = bar * kBarSeconds;
        MusicPad(w, barStart, chord);
        for (int beat = 0; beat < 4; ++beat) {
            const float at = barStart + beat * kBeatSeconds;
            if (beat % 2 == 0)
                MusicKick(w, at);
            else
                MusicClap(w, at, seed++);
        }
        // Applies to the fourth and eighth bars. The extra kick comes 1.75 s into the bar, halfway
        // through its last beat.
        if (bar % 4 == 3) MusicKick(w, barStart + 3.5f * kBeatSeconds); // a push into the next phrase
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float at = barStart + eighth * kBeatSeconds / 2;
            // An eighth lasts 0.25 s and the hat comes 0.125 s into it, between the bass and pluck
            // notes. Every second hat is louder, which gives the pulse some swing.
            MusicHat(w, at + kBeatSeconds / 4, eighth % 2 ? 0.09f : 0.06f, seed++);
            // Bass: root, root, octave, root on the eighths.
            const float bassNote = chord.bassRoot + (eighth % 4 == 2 ? 12.0f : 0.0f);
            // 0.22 s of note plus the 0.05 s release ends just after the next eighth begins, so
            // the line sounds connected.
            MusicBass(w, at, bassNote, kBeatSeconds / 2 - 0.03f);
            constexpr int pattern[8] = {0, 1, 2, 3, 2, 1, 0, 1};
            const int step = pattern[eighth];
            // Steps 0 to 2 pick a chord tone and step 3 is the lowest tone an octave up. Over C, a
            // bar runs 72, 76, 79, 84, 79, 76, 72, 76.
            const float note = step == 3 ? chord.tones[0] + 12 : chord.tones[static_cast<size_t>(step)];
            MusicPluck(w, at, note, eighth % 2 == 0 ? 0.13f : 0.10f);
        }
    }
    // Edges is left out on purpose: fading both ends would put an audible dip at the point where
    // the loop repeats.
    Finish(b, 1.2f, 0.8f);
    return eng::AudioClip::FromFloats(musicClipName, 1, frequency, b);
}

void SynthSounds::RegisterAll() {
    for (int i = 0; i < kTypeSoundCount; ++i) {
        const auto type = static_cast<TypeSound>(i);
        const std::string name = ClipName(type);
        // A name that is already registered keeps its clip, and the costly synthesis is skipped,
        // so calling this again does not replace anything.
        if (!eng::AudioClipRegistry::Has(name)) eng::AudioClipRegistry::Register(name, Make(type));
    }
    if (!eng::AudioClipRegistry::Has(musicClipName))
        eng::AudioClipRegistry::Register(musicClipName, MakeMusic());
}
