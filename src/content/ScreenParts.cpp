/*
 * Builds interface pieces that several screens use, each as a small tree of images and labels
 * under a parent the caller passes in. An element is created first and then moved to its edge by
 * Pin, which overrides the anchors it was made with. Taps are switched off on the images and
 * labels made here, so these pieces don't block what is under them. Where a piece has behaviour, a
 * component is added after its parts exist and is given pointers to them; the fade and the scroll
 * cue also need a component that is already on the caller's object.
 */
#include "content/ScreenParts.h"

#include "content/PanelTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiBuilder.h"
#include "screens/TeamCountLabel.h"
#include "ui/PanelAnim.h"
#include "ui/ScrollIndicator.h"
#include "ui/UIPanel.h"

namespace {
constexpr std::uint32_t kTeamBlue = 0x2F7DFF;
constexpr std::uint32_t kTeamRed = 0xFF4040;
} // namespace

// Splits the number into three bytes and scales each to 0..1, ignoring bits above the lowest 24.
// 0x2F7DFF gives 47, 125 and 255, so about (0.18, 0.49, 1.0). Alpha passes through unchanged.
glm::vec4 ScreenParts::Hex(std::uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

void ScreenParts::Pin(eng::RectTransform& rect, glm::vec2 anchor, glm::vec2 offset) {
    // With both anchors at one point the element keeps its own size instead of stretching. With
    // the pivot there too, the offset runs from the parent's corner or edge to the same one of the
    // element: anchor (0.5, 1) and offset (0, -200) put its top 200 below the parent's top.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.anchoredPosition = offset;
}

TeamCountLabel& ScreenParts::CreateScoreboard(eng::Transform& parent, glm::vec2 anchor, glm::vec2 offset,
                                              glm::vec2 size) {
    eng::Image& back =
        eng::UiBuilder::CreateImage("Scoreboard", parent, {0, 0}, size, PanelTemplates::Palette::panel,
                                    eng::Sprite::Rounded(size.y * 0.5f));
    back.raycastTarget = false;
    Pin(*back.GetRectTransform(), anchor, offset);
    eng::Transform& t = back.GetTransform();
    // Children are placed from the pill's centre, so the left half has negative x and the red side
    // mirrors the blue one.
    const float half = size.x * 0.5f;
    const float dot = size.y * 0.42f;
    auto team = [&](const char* name, std::uint32_t color, float x) {
        eng::Image& chip =
            eng::UiBuilder::CreateImage(name, t, {x, 0}, {dot, dot}, Hex(color), eng::Sprite::CircleShape());
        chip.raycastTarget = false;
        chip.sprite.outlineWidth = 4;
        chip.sprite.outlineColor = glm::vec4(1, 1, 1, 0.9f);
    };
    team("Blue Chip", kTeamBlue, -half + size.y * 0.5f);
    team("Red Chip", kTeamRed, half - size.y * 0.5f);
    // Each count fills the room between its chip and the "VS", sized for the three digits
    // the unit cap allows; it shrinks rather than wraps should a font run wider.
    const float versusHalf = size.y * 0.4f;
    // For a 400 by 100 pill the dot is 42 wide and centred at -150, so the count runs from -123 to
    // -44: a box 79 wide centred at -83.5. The width has to exceed about 2.22 times the height
    // plus 20, or no room is left for the counts.
    const float countLeft = -half + size.y * 0.5f + dot * 0.5f + 6;
    const float countRight = -versusHalf - 4;
    const glm::vec2 countBox(countRight - countLeft, size.y * 0.9f);
    const float countX = (countLeft + countRight) * 0.5f;
    eng::Label& blue =
        PanelTemplates::CreateText("Blue Count", t, "0", size.y * 0.52f, {countX, 0}, countBox, true);
    eng::Label& red =
        PanelTemplates::CreateText("Red Count", t, "0", size.y * 0.52f, {-countX, 0}, countBox, true);
    for (eng::Label* count : {&blue, &red}) {
        count->wrap = false;
        count->autoSize = true;
        // The upper limit equals the size the text was created with, so fitting can shrink a count
        // but not enlarge it.
        count->fontSizeMax = size.y * 0.52f;
        count->fontSizeMin = size.y * 0.3f;
    }
    eng::Label& vs = PanelTemplates::CreateText("Versus", t, "VS", size.y * 0.32f, {0, 0},
                                                {2 * versusHalf, size.y * 0.8f});
    vs.color = glm::vec4(1, 1, 1, 0.7f);
    for (eng::Label* label : {&blue, &red, &vs}) label->raycastTarget = false;
    // Sits on the pill's own object and is returned so that the caller can reach the counts
    // through it.
    return back.GetGameObject().AddComponent<TeamCountLabel>([&](TeamCountLabel& c) {
        c.blueCount = &blue;
        c.redCount = &red;
    });
}

// The width leaves room to grow: 660 enlarged by 12% is 739.2, just inside the 740 between the
// side columns. The returned label is the text, not the pill, so a caller can change the wording
// later; longer text shrinks from 40 down to 24.
eng::Label& ScreenParts::CreateHint(eng::Transform& parent, float top, const char* text) {
    // As wide as the centre column between the side columns of round buttons (x 170-910).
    eng::Image& pill =
        eng::UiBuilder::CreateImage("Hint", parent, {0, 0}, {kHintWidth, 92},
                                    glm::vec4(0.06f, 0.09f, 0.18f, 0.55f), eng::Sprite::Rounded(46));
    pill.raycastTarget = false;
    Pin(*pill.GetRectTransform(), {0.5f, 1}, {0, top});
    eng::Label& label =
        PanelTemplates::CreateText("Text", pill.GetTransform(), text, 40, {0, 0}, {kHintWidth - 40, 80});
    label.raycastTarget = false;
    label.autoSize = true;
    label.fontSizeMax = 40;
    label.fontSizeMin = 24;
    return label;
}

// Needs the CanvasGroup to be on `root` already, since that is what gets faded. The panel keeps a
// plain pointer to the animator, so the two should live equally long.
void ScreenParts::AddScreenFade(eng::GameObject& root, UIPanel& panel) {
    PanelAnim& anim = root.AddComponent<PanelAnim>([&](PanelAnim& a) {
        // Runs on real time, so the fade still plays while game time is slowed or stopped.
        a.unscaleTime = true;
        a.rootGraphic = root.GetComponent<eng::CanvasGroup>();
        a.animIn = PanelAnim::AnimInType::FadeAlpha;
        a.animInTime = 0.25f;
        a.animOut = PanelAnim::AnimOutType::FadeAlpha;
        a.animOutTime = 0.2f;
    });
    panel.panelAnimator = &anim;
}

namespace {

// A round dark marker at an edge of a list's window with a white chevron pointing out of it
// (`direction` -1 left, +1 right): there is more that way.
eng::GameObject& MoreMarker(eng::Transform& parent, float x, float direction) {
    eng::Image& disc =
        eng::UiBuilder::CreateImage(direction < 0 ? "More Left" : "More Right", parent, {x, 0}, {64, 64},
                                    {0.05f, 0.07f, 0.16f, 0.72f}, eng::Sprite::CircleShape());
    disc.raycastTarget = false;
    for (const float turn : {45.0f, -45.0f}) {
        // Two bars meeting at the tip, each turned away from the pointing direction.
        const glm::vec2 at{direction * -4, turn > 0 ? 9.0f : -9.0f};
        eng::Image& bar = eng::UiBuilder::CreateImage("Chevron", disc.GetTransform(), at, {28, 9},
                                                      glm::vec4(1.0f), eng::Sprite::Rounded(4.5f));
        bar.raycastTarget = false;
        // For the right marker the upper bar is centred at (-4, 9) and turned by -45 degrees, so
        // its lower end comes to about (6, -1). The other bar mirrors it and they meet there as
        // the tip. A direction of -1 flips both the offset and the turn.
        bar.GetTransform().SetLocalEulerAngles({0, 0, direction * -turn});
    }
    return disc.GetGameObject();
}

} // namespace

void ScreenParts::AddScrollCue(eng::GameObject& view, eng::RectTransform& viewport, float width,
                               float trackY) {
    // Parented to the viewport and not to the list's content, so it stays put while the list
    // scrolls. At a width of 600 the track is 560 long, 20 short of each edge.
    eng::Image& track =
        eng::UiBuilder::CreateImage("Scroll Track", viewport.GetTransform(), {0, trackY}, {width - 40, 10},
                                    glm::vec4(1, 1, 1, 0.16f), eng::Sprite::Rounded(5));
    track.raycastTarget = false;
    eng::Image& thumb = eng::UiBuilder::CreateImage("Thumb", track.GetTransform(), {0, 0}, {100, 10},
                                                    PanelTemplates::Palette::coin, eng::Sprite::Rounded(5));
    thumb.raycastTarget = false;
    // Anchored and pivoted at the track's left end, so the thumb's x is its distance from that end
    // and widening it extends it to the right.
    Pin(*thumb.GetGameObject().GetComponent<eng::RectTransform>(), {0, 0.5f}, {0, 0});
    // The centre is 38 in from the edge and the disc's radius is 32, which leaves a margin of 6.
    eng::GameObject& moreLeft = MoreMarker(viewport.GetTransform(), -width / 2 + 38, -1);
    eng::GameObject& moreRight = MoreMarker(viewport.GetTransform(), width / 2 - 38, 1);
    view.AddComponent<ScrollIndicator>([&](ScrollIndicator& s) {
        // The list's ScrollRect has to be on `view` before this call, because it is looked up here
        // once.
        s.scroll = view.GetComponent<eng::ScrollRect>();
        s.track = track.GetGameObject().GetComponent<eng::RectTransform>();
        s.thumb = thumb.GetGameObject().GetComponent<eng::RectTransform>();
        s.moreLeft = &moreLeft;
        s.moreRight = &moreRight;
    });
}
