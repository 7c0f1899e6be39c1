#pragma once
// The loading view shown while a scene loads: a text line and a progress bar on the loading
// layer. The layer (root) is shown when a load starts and hidden when it ends.
//
// NOTE: until the interface toolkit draws it, the bar is a plain value and the text a string.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class UILoading : public eng::Component {
public:
    // The loading bar: value from 0 to 1.
    struct ProgressBar {
        float value = 0;
    };

    // Text line of the loading view.
    std::string loadingLb;
    ProgressBar progressBar;
    // The loading layer, activated while a scene loads.
    eng::Ref<eng::GameObject> root;

    // Sets the text line.
    void Write(std::string text);
    // Stops any running animation of this view, then moves the bar from its value to `p` at
    // `speed` units per second (linear), on real time so it also runs at time scale 0.
    void Progress(float p, float speed);

public: // engine hooks
    void OnDestroy() override;
};
