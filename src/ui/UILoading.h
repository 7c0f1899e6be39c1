#pragma once
// The loading view: a full-screen layer with a background picture, the game's name, a text
// line and a loading bar. The panel manager shows the layer (root) with an empty bar when a
// scene load starts and hides it when the load ends; the scene loader fills the bar with
// Progress during the last half second.
//
// The bar's value is kept in progressBar.value and shown by progressBar.slider, which
// follows the value every frame (so a value written directly is shown too). The view's
// objects are built by its template (PanelTemplates).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"

namespace eng {
class Image;
class Label;
class Slider;
} // namespace eng

class UILoading : public eng::Component {
public:
    // The loading bar: its value from 0 to 1 and the slider that shows it (may be empty).
    struct ProgressBar {
        float value = 0;
        eng::Ref<eng::Slider> slider;
    };

    // Background picture of the view.
    eng::Ref<eng::Image> loadingBg;
    // Text line of the view.
    eng::Ref<eng::Label> loadingLb;
    ProgressBar progressBar;
    // The loading layer's object (the object of its canvas), active while a scene loads.
    eng::Ref<eng::GameObject> root;

    // Shows `sprite` as the background picture.
    void ChangeLoadingBackground(const eng::Sprite& sprite);
    // Sets the text line.
    void Write(std::string text);
    // Stops any running animation of this view, then moves the bar from its value to `p` at
    // `speed` units per second (linear), on real time so it also runs at time scale 0.
    void Progress(float p, float speed);
    // Sets the bar at once (a running Progress goes on from there).
    void SetBarValue(float value);

public: // engine hooks
    // The slider follows the bar's value.
    void LateUpdate() override;
    void OnDestroy() override;
};
