#pragma once
// Returns its effect object to SimplePool when the object's particle system stops.
// When added it sets that particle system's stop action to Callback (again at Start, in
// case the particle system was added after it), so a pooled effect needs no other set-up.
#include "foundation/ZelBehaviour.h"

class FxDespawnOnStop : public ZelBehaviour {
public: // engine hooks
    void Awake() override;
    void Start() override;
    // Sent by the particle system once it has stopped: despawns the own object.
    void OnParticleSystemStopped() override;

private:
    void RequestStopCallback();
};
