#pragma once
// The ears of the scene: positional sounds are heard from this object's position and
// facing. Only the first enabled listener on an active object counts; with none, positional
// sounds are heard from the world origin facing +Z.
//
// It also holds the sound device while the application is in the background (its
// OnApplicationPause), so a phone stops playing when the game is not shown.
#include "engine/core/Component.h"

namespace eng {

class AudioListener final : public Component {
public:
    // The listener in charge, or null.
    static AudioListener* Current();

public: // engine hooks
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
};

} // namespace eng
