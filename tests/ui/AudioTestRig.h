#pragma once
// The managers the audio player works with, on OpenAL Soft's loopback device: a sound
// table of test clips, a configuration manager holding it, the game manager with a fresh
// record (kept from moving on to the gameplay scene), and the audio player as the Splash
// scene builds it.
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClipRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "game/ManagersTestSupport.h"
#include "ui/AudioAssistant.h"

namespace audiotest {

// A registered test tone (440 Hz unless told), named `name`.
inline eng::AudioClipPtr RegisterTone(const std::string& name, float seconds, float hz = 440) {
    const int rate = 22050;
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / rate);
    eng::AudioClipPtr clip = eng::AudioClip::FromFloats(name, 1, rate, samples);
    eng::AudioClipRegistry::Register(name, clip);
    return clip;
}

// The loudest sample of a stretch of rendered stereo.
inline float Peak(const std::vector<float>& stereo) {
    float peak = 0;
    for (float v : stereo) peak = std::max(peak, std::fabs(v));
    return peak;
}

class AudioRig {
public:
    AudioRig() {
        AudioAssistant::MixBuffer.clear();
        click = RegisterTone("test-click", 0.05f, 1500);
        open = RegisterTone("test-open", 0.2f, 600);
        hit = RegisterTone("test-hit", 0.2f, 120);
        bg = RegisterTone("test-bg", 2, 330);
        bg2 = RegisterTone("test-bg2", 2, 392);
        alt = RegisterTone("test-alt", 2, 262);

        SoundConfig table;
        table.listSfx = {Sfx("test-click", TypeSound::Button), Sfx("test-open", TypeSound::OpenPopup),
                         Sfx("test-hit", TypeSound::Hit1), Sfx("test-unregistered", TypeSound::Hit3)};
        table.listBgm = {{"Bg", "test-bg"}, {"Bg", "test-bg2"}, {"Alt", "test-alt"}};
        table.volumeBgm = 0.5f;
        table.volumeSfx = 0.8f;
        config = &eng::GameObject::Create("ConfigManager").AddComponent<ConfigManager>();
        config->audioCfg = table;

        gm = &eng::GameObject::Create("GameManager").AddComponent<GameManager>([](GameManager& g) {
            g.SetEnabled(false);
        }); // no start-up scene load here

        eng::GameObject& object = eng::GameObject::Create("AudioAssistant");
        listener = &eng::GameObject::Create("AudioListener", &object.GetTransform())
                        .AddComponent<eng::AudioListener>();
        music = &eng::GameObject::Create("Music", &object.GetTransform())
                     .AddComponent<eng::AudioSource>([](eng::AudioSource& s) { s.loop = true; });
        sfx = &eng::GameObject::Create("Sfx", &object.GetTransform()).AddComponent<eng::AudioSource>();
        assistant = &object.AddComponent<AudioAssistant>(
            [this](AudioAssistant& a) { a.Bind(listener->GetTransform(), *music, *sfx); });
    }

    // Frames until the mix buffer has just been cleared (so a new window begins).
    void RunToWindowStart() {
        AudioAssistant::MixBuffer.push_back(TypeSound::None);
        managers.RunUntil([] { return AudioAssistant::MixBuffer.empty(); }, 10);
    }

    gametest::ManagersRig managers;
    eng::AudioSystem audio{managers.world, eng::AudioOutput::Loopback};
    eng::AudioClipPtr click, open, hit, bg, bg2, alt;
    ConfigManager* config = nullptr;
    GameManager* gm = nullptr;
    eng::AudioListener* listener = nullptr;
    eng::AudioSource* music = nullptr;
    eng::AudioSource* sfx = nullptr;
    AudioAssistant* assistant = nullptr;
};

} // namespace audiotest
