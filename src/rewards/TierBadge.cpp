/*
 * Turns a tier's icon id into colours, a gem angle and a pip count, and puts them on images that
 * already exist in the template. SetIcon asks LookOf for the look, which searches a small
 * compile-time table and falls back to a grey look. Since the same images are recoloured on a
 * later call, SetIcon writes both states of each switch, on and off.
 */
#include "rewards/TierBadge.h"

#include <array>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace {

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0xC8834A gives 200/255, 131/255 and
// 74/255, about 0.78, 0.51 and 0.29.
constexpr glm::vec4 Rgb(unsigned rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

struct Entry {
    std::string_view id;
    TierBadge::Look look;
};

// One look per icon id of the shipped tiers, lowest first.
constexpr std::array kLooks = {
    Entry{"icon_tier_bronze", {Rgb(0xC8834A), Rgb(0x8A5227), Rgb(0xF2C29A), 1, false}},
    Entry{"icon_tier_silver", {Rgb(0xC9D2E3), Rgb(0x7D889E), Rgb(0xFFFFFF), 2, false}},
    Entry{"icon_tier_gold", {Rgb(0xFFC83D), Rgb(0xC58A12), Rgb(0xFFF1B8), 3, false}},
    Entry{"icon_tier_platinum", {Rgb(0x7FE3D2), Rgb(0x2E9C8A), Rgb(0xE9FFFB), 3, true}},
    Entry{"icon_tier_diamond", {Rgb(0x6EC6FF), Rgb(0x2768C9), Rgb(0xE3F6FF), 4, true}},
    Entry{"icon_tier_master", {Rgb(0xB57BFF), Rgb(0x6A35B8), Rgb(0xFFD6FF), 5, true}},
    Entry{"icon_tier_legend", {Rgb(0xFF5A5A), Rgb(0x9E1F2E), Rgb(0xFFE28A), 5, true}},
};

constexpr TierBadge::Look kUnknown{Rgb(0x8C94A6), Rgb(0x5A6172), Rgb(0xD5DAE4), 0, false};

} // namespace

bool TierBadge::LookOf(std::string_view id, Look& look) {
    for (const Entry& entry : kLooks) {
        if (entry.id == id) {
            look = entry.look;
            return true;
        }
    }
    // The look is written on a miss too, so a caller may draw it without testing the result first.
    look = kUnknown;
    return false;
}

void TierBadge::SetIcon(std::string_view id) {
    _icon = std::string(id);
    Look look;
    if (!LookOf(id, look)) {
        // The set is shared by all badges for the whole run, so a list that shows the same unknown
        // id many times logs it once.
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(_icon).second)
            eng::Log::Warning("TierBadge: no badge for the icon '" + _icon + "'; a plain one is shown");
    }
    if (eng::Image* image = medal.Get()) {
        image->color = look.metal;
        image->sprite.outlineColor = look.rim;
    }
    if (eng::Image* image = gem.Get()) {
        image->color = look.gem;
        image->sprite.outlineColor = look.rim;
        // The zero angle matters as well: a badge that goes from platinum to gold has to turn its
        // gem back.
        image->GetTransform().SetLocalEulerAngles({0, 0, look.diamondGem ? 45.0f : 0.0f});
    }
    // The lit pips are centred under the gem; the others are hidden.
    const int count = static_cast<int>(pipImages.size());
    // The loop runs over the images, not the look's count, so a look with 5 pips on a badge with 3
    // images lights 3 and reads nothing past the end.
    for (int i = 0; i < count; ++i) {
        eng::Image* pip = pipImages[i].Get();
        if (!pip) continue;
        pip->GetGameObject().SetActive(i < look.pips);
        pip->color = look.rim;
    }
}
