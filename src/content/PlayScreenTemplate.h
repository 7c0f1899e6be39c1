#pragma once
// The play screen's templates, as a designer would author them (portrait 1080 x 1920
// reference):
//
//   top        the scoreboard of living fighters
//   bottom     a deep-navy bar of spectate buttons (blue fighters' portraits), scrolling
//              sideways when they do not fit
//   behind     the camera gestures, or while spectating the orbit pad with its hint
//   end panel  off screen until its animator's bool End raises it: the screen dims, the
//              window with the result title springs up from below (on real time, since the
//              battle has frozen the game), with a big RESTART button
//
// Registered templates: "PlayScreen" (the panel, with its identifier as data) and
// "SpecUnitButton" (one spectate button, copied per blue unit).
#include <memory>

namespace eng {
class AnimatorController;
}

class PlayScreenTemplate {
public:
    static constexpr const char* kPanel = "PlayScreen";
    static constexpr const char* kSpecButton = "SpecUnitButton";

    // Registers both templates (again: replaces them).
    static void Register();
    // The end panel's controller: "Lowered" ⇄ "Raised" on the bool End, switching at once.
    static std::shared_ptr<const eng::AnimatorController> EndPanelController();
};
