#pragma once
// A positional sound emitter on a unit: plays the sound table's clips from its object's
// position, fully 3D, at a chosen pitch. No mix buffer applies to positional sounds.
//
// Its volume follows the player's sound setting from the next OnUpdateSetting on (not at
// creation).
#include "engine/audio/AudioSource.h"
#include "foundation/TypeSound.h"
#include "foundation/ZelBehaviour.h"

class Sfx3D : public ZelBehaviour {
public:
    // Plays the clip of `typeSound` once at `pitch`; nothing when the table has no clip.
    void Shot(TypeSound typeSound, float pitch);

    eng::AudioSource* Source() const { return _sfx.Get(); }

public: // engine hooks
    // Takes the object's audio source (adding one if it has none), fully 3D, and listens to
    // OnUpdateSetting.
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateSoundSetting();

    eng::Ref<eng::AudioSource> _sfx;
    eng::Ref<EventGlobalManager> _hub;
};
