/*
 * Plays one-shot effects and cross-faded music through the sources handed over by Bind, with one
 * registered instance that the static Shot reaches. Enabling claims that instance, caches the
 * sound table and starts the routine that empties the mix buffer; after that come the event hub's
 * listeners, which re-apply volumes and move the listener object around scene loads. Shot checks
 * the shared buffer first, while PlayMusic picks a clip and hands it to a CrossFade routine on the
 * instance. Both read the table through Config and must cope with null.
 */
#include "ui/AudioAssistant.h"

#include <unordered_set>

#include "engine/audio/AudioClipRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "foundation/EventGlobalManager.h"
#include "foundation/Yielders.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"

// Built by a lambda called on the spot, so the room is reserved before the first Shot.
std::vector<TypeSound> AudioAssistant::MixBuffer = [] {
    std::vector<TypeSound> buffer;
    buffer.reserve(32);
    return buffer;
}();

namespace {
// A handle, not a raw pointer: once the object is gone it reads as null and a later InitConstant
// can claim the place.
eng::Ref<AudioAssistant> g_instance;
// Volume FadeOutMusic leaves the music at.
constexpr float kFadedOutVolume = 0.1f;
} // namespace

AudioAssistant* AudioAssistant::Instance() { return g_instance.Get(); }

void AudioAssistant::Bind(eng::Transform& audioListener, eng::AudioSource& music, eng::AudioSource& sfx) {
    _audioListener = &audioListener;
    _music = &music;
    _sfx = &sfx;
}

// The raw pointer leads into the configuration manager, so it is handed out only while the owner's
// handle still resolves.
SoundConfig* AudioAssistant::Config() const { return _soundCfgOwner ? _soundCfg : nullptr; }

float AudioAssistant::MusicVolume() const {
    const SoundConfig* table = Config();
    // Without a table the base is the default of a fresh SoundConfig, still scaled by the player's
    // setting: a base of 0.8 and a setting of 0.5 give 0.4.
    const float base = table ? table->volumeBgm : SoundConfig{}.volumeBgm;
    if (const GameManager* gm = GameManager::Instance()) return gm->data.setting.musicVolume * base;
    return base;
}

eng::AudioClipPtr AudioAssistant::ClipOf(SoundConfig& table, TypeSound typeSound) {
    const std::string* name = table.GetAudio(typeSound);
    if (!name) return nullptr;
    eng::AudioClipPtr clip = eng::AudioClipRegistry::Find(*name);
    if (!clip) {
        // Keeps the names already reported, so a missing clip is logged once instead of on every
        // call.
        static std::unordered_set<std::string> reported;
        if (reported.insert(*name).second)
            eng::Log::Error("sound table names clip '" + *name + "', which no one has registered");
    }
    return clip;
}

// ---------------------------------------------------------------- lifecycle

void AudioAssistant::OnEnable() {
    InitConstant();
    // If InitConstant found another instance, this object is already marked for destruction and
    // must not subscribe to the hub.
    if (GetGameObject().IsDestroying()) return;
    _hub = EventGlobalManager::Instance();
    if (EventGlobalManager* hub = _hub.Get()) {
        hub->OnUpdateSetting.AddListener(this, &AudioAssistant::UpdateSoundSetting);
        hub->OnStartLoadScene.AddListener(this, &AudioAssistant::MoveAudioListenerToChild);
        hub->OnFinishLoadScene.AddListener(this, &AudioAssistant::MoveAudioListenerToCamera);
    }
}

void AudioAssistant::OnDestroy() {
    if (EventGlobalManager* hub = _hub.Get()) {
        hub->OnUpdateSetting.RemoveListener(this, &AudioAssistant::UpdateSoundSetting);
        hub->OnStartLoadScene.RemoveListener(this, &AudioAssistant::MoveAudioListenerToChild);
        hub->OnFinishLoadScene.RemoveListener(this, &AudioAssistant::MoveAudioListenerToCamera);
    }
}

void AudioAssistant::InitConstant() {
    if (!g_instance) {
        g_instance = this;
        eng::DontDestroyOnLoad(GetGameObject()); // the one player lives for the whole run
    } else if (g_instance.Get() != this) {
        eng::Destroy(GetGameObject());
        return; // the first instance plays; this one is gone at the end of the frame
    }
    if (ConfigManager* cfg = ConfigManager::Instance()) {
        _soundCfg = &cfg->audioCfg;
        _soundCfgOwner = cfg;
    }
    // Each enabling comes through here; a second clearing routine beside the first would shorten
    // the window.
    if (!IsRoutineRunning(_mixRoutine)) _mixRoutine = StartRoutine(MixBufferRoutine());
}

eng::Routine AudioAssistant::MixBufferRoutine() {
    float t = 0;
    for (;;) {
        // The counter goes 0.02, 0.04, 0.06 and passes 0.05 on the third frame, whatever the frame
        // rate.
        if (t >= MixBufferClearDelay) {
            MixBuffer.clear();
            t = 0;
        }
        co_await eng::NextFrame{};
        t += TimeUnScaleDentaTime;
    }
}

// ---------------------------------------------------------------- settings and listener

void AudioAssistant::UpdateSoundSetting() {
    const GameManager* gm = GameManager::Instance();
    const SoundConfig* table = Config();
    // Until the game is initialised and the table is there, the sources keep the volumes they
    // have.
    if (!gm || !gm->gameInited || !table) return;
    if (eng::AudioSource* sfx = _sfx.Get()) sfx->volume = table->volumeSfx * gm->data.setting.soundVolume;
    if (eng::AudioSource* music = _music.Get())
        music->volume = table->volumeBgm * gm->data.setting.musicVolume;
}

void AudioAssistant::MoveAudioListenerToCamera() {
    eng::Transform* ears = _audioListener.Get();
    eng::Camera* camera = eng::Camera::Main();
    if (!ears || !camera) return;
    // Reparent first: the local position and rotation set below are then relative to the camera.
    ears->SetParent(&camera->GetTransform());
    ears->SetLocalPosition(glm::vec3(0.0f));
    // The ears face where the camera looks, so left and right on screen are left and right.
    ears->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void AudioAssistant::MoveAudioListenerToChild() {
    // Taken off the camera before the old scene goes, the listener is not destroyed along with it.
    if (eng::Transform* ears = _audioListener.Get()) ears->SetParent(&GetTransform(), true);
}

// ---------------------------------------------------------------- playing

void AudioAssistant::Shot(TypeSound typeSound) {
    if (typeSound == TypeSound::None) return;
    for (TypeSound played : MixBuffer)
        if (played == typeSound) return;
    // Recorded before the instance, source and table are checked, so a request that fails there
    // blocks its type as well.
    MixBuffer.push_back(typeSound);
    AudioAssistant* self = Instance();
    if (!self) return;
    eng::AudioSource* sfx = self->_sfx.Get();
    SoundConfig* table = self->Config();
    if (!sfx || !table) return;
    if (eng::AudioClipPtr clip = ClipOf(*table, typeSound)) sfx->PlayOneShot(clip);
}

void AudioAssistant::PlayMusic(const std::string& trackName, float delay, float delayStartFadeOut) {
    if (trackName.empty()) return;
    currentTrack = trackName;
    eng::AudioClipPtr clip;
    if (const SoundConfig* table = Config()) {
        // Holds pointers into listBgm, used before anything can change that list.
        std::vector<const Bgm*> named;
        for (const Bgm& bgm : table->listBgm)
            if (bgm.name == trackName) named.push_back(&bgm);
        if (!named.empty()) {
            const Bgm* pick =
                named[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(named.size())))];
            clip = eng::AudioClipRegistry::Find(pick->track);
        }
    }
    AudioAssistant* self = Instance();
    // A name without a registered clip starts no fade, so the music playing now goes on.
    if (self && clip) self->StartRoutine(self->CrossFade(std::move(clip), delay, delayStartFadeOut));
}

void AudioAssistant::PlayRandomMusic() {
    const SoundConfig* table = Config();
    if (!table || table->listBgm.empty()) return;
    const Bgm& pick =
        table->listBgm[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(table->listBgm.size())))];
    // Only the name is passed on, so PlayMusic draws again among the entries that share it.
    PlayMusic(pick.name, 0.3f, 0);
}

eng::Routine AudioAssistant::CrossFade(eng::AudioClipPtr to, float delay, float delayStartFadeOut) {
    constexpr float step = TimeUnScaleDentaTime;
    float c = delay;
    // With no clip set there is nothing to fade down, and the new one is set without waiting.
    if (eng::AudioSource* music = _music.Get(); music && music->Clip()) {
        while (c > 0) {
            // Fetched from the handle again after each suspension, since the source may have been
            // destroyed in between.
            if (eng::AudioSource* m = _music.Get()) m->volume = c * MusicVolume();
            c -= step;
            co_await eng::NextFrame{};
        }
    }
    eng::AudioSource* music = _music.Get();
    if (!music) co_return;
    music->SetClip(to);
    if (!to) {
        music->Stop();
        co_return;
    }
    co_await Yielders::Get(delayStartFadeOut);
    c = 0;
    if (eng::AudioSource* m = _music.Get(); m && !m->IsPlaying()) m->Play();
    while (c < delay) {
        if (eng::AudioSource* m = _music.Get()) m->volume = c * MusicVolume();
        c += step;
        co_await eng::NextFrame{};
    }
    // With a delay of 0 both loops are skipped and this line alone sets the volume.
    if (eng::AudioSource* m = _music.Get()) m->volume = MusicVolume();
}

void AudioAssistant::FadeOutMusic() {
    if (eng::AudioSource* music = _music.Get()) music->volume = kFadedOutVolume;
}

void AudioAssistant::FadeInMusic() {
    // Computed afresh, so a setting changed while the music was faded out takes effect here.
    if (eng::AudioSource* music = _music.Get()) music->volume = MusicVolume();
}

void AudioAssistant::Pause() {
    if (eng::AudioSource* music = _music.Get()) music->Pause();
}

void AudioAssistant::PlayAgain() {
    if (eng::AudioSource* music = _music.Get()) music->UnPause();
}
