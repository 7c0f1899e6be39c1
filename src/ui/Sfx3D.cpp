/*
 * Awake stores the audio source and the event hub in refs that the other methods test before use,
 * so a missing source, hub or manager makes a call do nothing.
 */
#include "ui/Sfx3D.h"

#include "engine/core/GameObject.h"
#include "foundation/EventGlobalManager.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "ui/AudioAssistant.h"

void Sfx3D::Awake() {
    eng::AudioSource* source = GetComponent<eng::AudioSource>();
    if (!source) source = &GetGameObject().AddComponent<eng::AudioSource>();
    source->spatialBlend = 1.0f;
    _sfx = source;
    _hub = Evm();
    if (EventGlobalManager* hub = _hub.Get())
        hub->OnUpdateSetting.AddListener(this, &Sfx3D::UpdateSoundSetting);
}

void Sfx3D::OnDestroy() {
    // The hub kept from Awake is used, not a new lookup, so the listener leaves the same hub it
    // joined.
    if (EventGlobalManager* hub = _hub.Get())
        hub->OnUpdateSetting.RemoveListener(this, &Sfx3D::UpdateSoundSetting);
}

void Sfx3D::UpdateSoundSetting() {
    eng::AudioSource* sfx = _sfx.Get();
    ConfigManager* cfg = Cfg();
    GameManager* gm = Gm();
    if (!sfx || !cfg || !gm) return;
    // The two volumes multiply: 0.5 in the configuration and 0.8 in the settings give 0.4.
    sfx->volume = cfg->audioCfg.volumeSfx * gm->data.setting.soundVolume;
}

void Sfx3D::Shot(TypeSound typeSound, float pitch) {
    eng::AudioSource* sfx = _sfx.Get();
    ConfigManager* cfg = Cfg();
    if (!sfx || !cfg) return;
    if (eng::AudioClipPtr clip = AudioAssistant::ClipOf(cfg->audioCfg, typeSound)) {
        // Pitch is a field of the source, so it is set before playing and stays until the next
        // Shot that finds a clip.
        sfx->pitch = pitch;
        sfx->PlayOneShot(clip);
    }
}
