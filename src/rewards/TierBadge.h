#pragma once
// A tier's badge, drawn by the interface toolkit instead of loaded from a picture: a round
// medal in the tier's metal with a rim, a gem in the middle and one pip per step up the
// ladder. The look is chosen by the tier's icon id (TierConfig::icon), so every configured
// tier gets a distinct badge; an id without a look gets a plain grey medal (logged once).
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "foundation/ZelBehaviour.h"

namespace eng {
class Image;
}

class TierBadge : public ZelBehaviour {
public:
    struct Look {
        glm::vec4 metal;
        glm::vec4 rim;
        glm::vec4 gem;
        // Pips lit under the gem (0 to the number of pip images).
        int pips = 0;
        // The gem stands on a corner (a diamond) instead of lying flat.
        bool diamondGem = false;
    };

    // Set in the template.
    eng::Ref<eng::Image> medal;
    eng::Ref<eng::Image> gem;
    std::vector<eng::Ref<eng::Image>> pipImages;

    // Shows the badge of the icon `id`.
    void SetIcon(std::string_view id);
    // The icon shown last.
    const std::string& Icon() const { return _icon; }

    // The look of an icon id; false (and the grey look) for an unknown id.
    static bool LookOf(std::string_view id, Look& look);

private:
    std::string _icon;
};
