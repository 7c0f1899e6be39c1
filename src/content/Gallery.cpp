/*
 * Fills one canvas with samples of the interface toolkit: buttons, rich text, sliders, radial
 * fills, a scrolling list and a toggle bar. Build creates the event system and the canvas, then
 * calls one builder per section; the sections do not depend on one another and sit at fixed
 * distances from the canvas edges. Small helpers supply the common look and the pinning. Listeners
 * and tweens outlive the builders that create them, so counters and lists they share are held by
 * shared pointers. Run puts all this in a world, can open one popup, and enters the application
 * loop.
 */
#include "content/Gallery.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "content/GalleryPopups.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiTweens.h"

namespace {

using eng::UiBuilder;

// The game's colour roles.
glm::vec4 Hex(unsigned rgb, float alpha = 1.0f) {
    // Takes the bytes from high to low as red, green and blue. 0x3CCB5A gives 60, 203 and 90, that
    // is about 0.24, 0.80 and 0.35. Alpha is not part of the number and comes separately.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}
const glm::vec4 kPanel = Hex(0x1E2A4A, 0.9f);
const glm::vec4 kPanelInset = Hex(0x111A33, 0.85f);
const glm::vec4 kGreen = Hex(0x3CCB5A);
const glm::vec4 kRed = Hex(0xE5484D);
const glm::vec4 kGold = Hex(0xFFC83D);
const glm::vec4 kSecondary = Hex(0x5B6C8F);
const glm::vec4 kTeamBlue = Hex(0x2F7DFF);
const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kMuted = Hex(0xAFC0E6);

eng::Sprite PanelSprite() {
    eng::Sprite s = eng::Sprite::Rounded(28);
    s.shadowColor = {0, 0, 0, 0.35f};
    // y runs upwards, so a negative offset drops the shadow below the panel.
    s.shadowOffset = {0, -10};
    s.shadowSoftness = 22;
    return s;
}

// The radius is a parameter so that a square button can be made round: the settings button passes
// 52, half of its 104 units.
eng::Sprite ButtonSprite(float radius = 26) {
    eng::Sprite s = eng::Sprite::Rounded(radius);
    s.bottomEdge = 12;
    s.shadowColor = {0, 0, 0, 0.25f};
    s.shadowOffset = {0, -6};
    s.shadowSoftness = 10;
    return s;
}

// White bold text with a soft dark shadow, as every label of the game.
eng::Label& Text(eng::Transform& parent, std::string text, float size, glm::vec2 at, glm::vec2 box,
                 eng::FontFace face = eng::FontFace::Bold,
                 eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
    eng::Label& label = UiBuilder::CreateLabel("Label", parent, std::move(text), size, at, box, face);
    label.alignment = align;
    label.shadowColor = {0, 0, 0, 0.45f};
    label.shadowOffset = {0, -3};
    return label;
}

// Pins `rect` to the parent's top edge: `top` below it, centred at `x` from the centre.
void PinTop(eng::RectTransform& rect, float x, float top) {
    // Anchor and pivot are both top centre, so the offset runs from the parent's top edge to the
    // rectangle's own top edge, and `top` is negated because y runs upwards. A `top` of 22 becomes
    // y = -22. This replaces the position given at creation, which is why callers pass {0, 0}
    // there.
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.anchoredPosition = {x, -top};
}

// The title serves both as the object's name and as the header text. The header takes the strip
// from 22 to 72 below the panel's top, so the sections place their content from 74 downwards.
eng::Image& Panel(eng::Transform& parent, const char* title, float x, float top, glm::vec2 size) {
    eng::Image& panel = UiBuilder::CreateImage(title, parent, {0, 0}, size, kPanel, PanelSprite());
    PinTop(*panel.GetRectTransform(), x, top);
    eng::Label& header = Text(panel.GetTransform(), title, 34, {0, 0}, {size.x - 60, 50},
                              eng::FontFace::Title, eng::TextAnchor::MiddleLeft);
    header.color = kGold;
    PinTop(*header.GetRectTransform(), 0, 22);
    return panel;
}

// A short squash on press and back on release, on real time.
void Squash(eng::Button& button) {
    // The listeners below outlive this call, so they capture the transform pointer by value
    // through scaleTo, not the `button` parameter.
    eng::Transform* t = &button.GetTransform();
    auto scaleTo = [t](float s, float duration) {
        // The transform is the tween's key. Ending the running tween first keeps a quick release
        // from leaving two tweens that write the same scale, but it also ends other tweens that
        // use this transform as target.
        eng::TweenManager::Kill(t);
        // The start value is read from the current scale, so a release halfway through the press,
        // say at 0.96, grows from there without a jump.
        eng::TweenManager::To([t] { return t->GetLocalScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); },
                              glm::vec3(s, s, 1), duration)
            .SetTarget(t)
            .SetUnscaledTime();
    };
    button.onPointerDown.AddListener([scaleTo](const eng::PointerEventData&) { scaleTo(0.93f, 0.08f); });
    button.onPointerUp.AddListener([scaleTo](const eng::PointerEventData&) { scaleTo(1.0f, 0.12f); });
}

eng::Button& ChunkyButton(eng::Transform& parent, std::string text, const glm::vec4& color, glm::vec2 size) {
    // `text` is used twice, as object name and as caption, so it is copied and not moved.
    eng::Button& button = UiBuilder::CreateButton(text, parent, text, {0, 0}, size, color, ButtonSprite());
    if (eng::Label* label = button.GetComponentInChildren<eng::Label>()) {
        label->shadowColor = {0, 0, 0, 0.35f};
        label->shadowOffset = {0, -3};
    }
    Squash(button);
    return button;
}

void BuildBackground(eng::Transform& root) {
    // Stretched over the canvas and built before the other sections, so they are drawn on top of
    // it.
    eng::RectTransform& rect = UiBuilder::CreateStretched("Background", root);
    rect.GetGameObject().AddComponent<eng::Image>([](eng::Image& i) {
        i.color = Hex(0x3F7BE0);
        i.sprite.gradient = true;
        i.sprite.gradientBottom = Hex(0x16224A);
        i.raycastTarget = false;
    });
}

void BuildTopBar(eng::Transform& root) {
    // Coin counter, top-left.
    eng::Image& pill =
        UiBuilder::CreateImage("Coins", root, {0, 0}, {330, 96}, kPanelInset, eng::Sprite::Rounded(48));
    eng::RectTransform& pillRect = *pill.GetRectTransform();
    // Anchor and pivot share the top-left corner, so the offset is simply the margin between the
    // two corners: 48 to the right and 70 down. The settings button does the same with the
    // top-right corner.
    pillRect.anchorMin = pillRect.anchorMax = pillRect.pivot = {0, 1};
    pillRect.anchoredPosition = {48, -70};
    eng::Sprite coin = eng::Sprite::CircleShape();
    coin.outlineWidth = 6;
    coin.outlineColor = Hex(0xD99A1E);
    eng::Image& coinImage =
        UiBuilder::CreateImage("Coin", pill.GetTransform(), {0, 0}, {76, 76}, kGold, coin);
    eng::RectTransform& coinRect = *coinImage.GetRectTransform();
    coinRect.anchorMin = coinRect.anchorMax = {0, 0.5f};
    coinRect.anchoredPosition = {52, 0};
    Text(coinImage.GetTransform(), "$", 44, {0, 2}, {76, 76}, eng::FontFace::Title).color = Hex(0xB7741A);
    eng::Label& amount = Text(pill.GetTransform(), "12,450", 46, {36, 0}, {200, 80}, eng::FontFace::Title,
                              eng::TextAnchor::MiddleLeft);
    amount.GetRectTransform()->anchoredPosition = {40, 2};

    // Settings, top-right: a round secondary button.
    eng::Button& settings =
        UiBuilder::CreateButton("Settings", root, "", {0, 0}, {104, 104}, kSecondary, ButtonSprite(52));
    eng::RectTransform& settingsRect = *settings.GetComponent<eng::RectTransform>();
    settingsRect.anchorMin = settingsRect.anchorMax = settingsRect.pivot = {1, 1};
    settingsRect.anchoredPosition = {-48, -66};
    // Bars 8 thick at a pitch of 14 leave gaps of 6. They are centred on y = 4 rather than 0,
    // which lifts them away from the button's 12-unit bottom edge.
    for (float y : {18.0f, 4.0f, -10.0f})
        UiBuilder::CreateImage("Bar", settings.GetTransform(), {0, y}, {46, 8}, kWhite,
                               eng::Sprite::Rounded(4))
            .raycastTarget = false;
    Squash(settings);

    eng::Label& title = Text(root, "BATTLE SANDBOX", 92, {0, 0}, {900, 110}, eng::FontFace::Title);
    PinTop(*title.GetRectTransform(), 0, 196);
    title.outlineWidth = 3;
    title.outlineColor = {0.05f, 0.08f, 0.2f, 0.8f};
    eng::Label& subtitle = Text(root, "Interface gallery", 36, {0, 0}, {900, 50}, eng::FontFace::Regular);
    subtitle.color = kMuted;
    PinTop(*subtitle.GetRectTransform(), 0, 300);
}

void BuildButtons(eng::Transform& root) {
    eng::Image& panel = Panel(root, "BUTTONS", 0, 370, {1000, 300});
    eng::RectTransform& row = UiBuilder::CreateRect("Row", panel.GetTransform(), {0, 0}, {920, 140});
    PinTop(row, 0, 96);
    // The group sets the widths and leaves the heights alone, which is why the buttons pass a
    // width of 0 but a real height. Three buttons with two gaps of 24 in 920 units get about 290
    // each.
    row.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>([](eng::HorizontalLayoutGroup& g) {
        g.spacing = 24;
        g.childControlWidth = true;
        g.childForceExpandWidth = true;
        g.childAlignment = eng::TextAnchor::MiddleCenter;
    });
    eng::Button& start = ChunkyButton(row.GetTransform(), "START", kGreen, {0, 136});
    eng::Button& clear = ChunkyButton(row.GetTransform(), "CLEAR", kRed, {0, 136});
    // MORE opens the game's popups, one after another.
    ChunkyButton(row.GetTransform(), "MORE", kSecondary, {0, 136})
        .onClick.AddListener(GalleryPopups::ShowNext);

    eng::Label& counter =
        Text(panel.GetTransform(), "Tap a button", 30, {0, 0}, {900, 40}, eng::FontFace::Regular);
    counter.color = kMuted;
    PinTop(*counter.GetRectTransform(), 0, 248);
    // START and CLEAR change the same number long after this function has returned, so it lives on
    // the heap and both listeners share it.
    auto presses = std::make_shared<int>(0);
    eng::Ref<eng::Label> counterRef(&counter);
    start.onClick.AddListener([presses, counterRef] {
        ++*presses;
        // The count goes up even when the label is gone; the check guards just the text. The tags
        // colour the number alone, so after three presses a gold 3 stands in a muted sentence.
        if (counterRef)
            counterRef->text = "START pressed <color=#FFC83D>" + std::to_string(*presses) + "</color> times";
    });
    clear.onClick.AddListener([presses, counterRef] {
        *presses = 0;
        if (counterRef) counterRef->text = "Cleared";
    });
}

void BuildText(eng::Transform& root) {
    eng::Image& panel = Panel(root, "RICH TEXT", 0, 690, {1000, 250});
    // Two titles side by side: at 236 from the centre and 452 wide, each spans 10 to 462 on its
    // side, which leaves 20 units between them.
    for (const auto& [text, x] : {std::pair{"<color=#2F7DFF>BLUE TEAM</color> WIN!", -236.0f},
                                  std::pair{"<color=#FF4040>RED TEAM</color> WIN!", 236.0f}}) {
        eng::Label& title = Text(panel.GetTransform(), text, 60, {0, 0}, {452, 80}, eng::FontFace::Title);
        // Without wrapping, a title that is too wide shrinks from 60 towards 30 and stays on one
        // line.
        title.wrap = false;
        title.autoSize = true;
        title.fontSizeMin = 30;
        title.fontSizeMax = 60;
        PinTop(*title.GetRectTransform(), x, 80);
    }
    eng::Label& body =
        Text(panel.GetTransform(),
             "Drop fighters into the <b>blue</b> and <b>red</b> zones, then press "
             "<color=#3CCB5A><b>START</b></color>. Every win pays <color=#FFC83D>250 coins</color>.",
             32, {0, 0}, {920, 80}, eng::FontFace::Regular);
    body.color = Hex(0xDDE6FA);
    PinTop(*body.GetRectTransform(), 0, 160);
}

// A labelled slider whose value label follows it.
void LabelledSlider(eng::Transform& parent, const char* name, float top, float value) {
    // Name and value share one line: 250 units centred at -90 end at 35, and the value's 120 units
    // centred at 160 start at 100, so they do not meet.
    eng::Label& label =
        Text(parent, name, 30, {0, 0}, {250, 44}, eng::FontFace::Bold, eng::TextAnchor::MiddleLeft);
    PinTop(*label.GetRectTransform(), -90, top);
    eng::Label& amount =
        Text(parent, "", 30, {0, 0}, {120, 44}, eng::FontFace::Bold, eng::TextAnchor::MiddleRight);
    PinTop(*amount.GetRectTransform(), 160, top);
    amount.color = kGold;
    eng::Slider& slider =
        UiBuilder::CreateSlider(name, parent, {0, 0}, {400, 30}, kPanelInset, kTeamBlue, kWhite);
    // The name is 44 high, so an offset of 56 leaves 12 units between it and the slider.
    PinTop(*slider.GetComponent<eng::RectTransform>(), 0, top + 56);
    eng::Ref<eng::Label> amountRef(&amount);
    slider.onValueChanged.AddListener([amountRef](float v) {
        // Adding 0.5 before the cast rounds to the nearest whole percent. The cast alone cuts off
        // decimals, so a product of 34.99 would show as 34%.
        if (amountRef) amountRef->text = std::to_string(static_cast<int>(v * 100 + 0.5f)) + "%";
    });
    // Comes after the listener is added, so that the starting value also reaches the value label,
    // which was created empty.
    slider.SetValue(value);
}

void BuildSliders(eng::Transform& root) {
    // 484 wide and centred at -258, the panel spans -500 to -16. RADIAL FILLS mirrors it at 258,
    // so the pair lines up with the 1000-wide panels and has a gap of 32.
    eng::Image& panel = Panel(root, "SLIDERS", -258, 970, {484, 380});
    LabelledSlider(panel.GetTransform(), "Music", 78, 0.7f);
    LabelledSlider(panel.GetTransform(), "Effects", 180, 0.35f);

    // A loading bar filled horizontally, looping.
    eng::Image& back = UiBuilder::CreateImage("Bar", panel.GetTransform(), {0, 0}, {400, 34}, kPanelInset,
                                              eng::Sprite::Rounded(17));
    PinTop(*back.GetRectTransform(), 0, 326);
    eng::Image& fill = UiBuilder::CreateImage("Fill", back.GetTransform(), {0, 0}, {400, 34}, kGreen,
                                              eng::Sprite::Rounded(17));
    fill.type = eng::Image::Type::Filled;
    fill.fillMethod = eng::Image::FillMethod::Horizontal;
    fill.fillAmount = 0.72f;
    fill.raycastTarget = false;
    eng::Label& caption = Text(panel.GetTransform(), "Loading 72%", 26, {0, 0}, {400, 36},
                               eng::FontFace::Bold, eng::TextAnchor::MiddleLeft);
    PinTop(*caption.GetRectTransform(), 0, 284);
}

void BuildTimers(eng::Transform& root) {
    eng::Image& panel = Panel(root, "RADIAL FILLS", 258, 970, {484, 380});
    // A countdown ring: a dim track, the draining fill, and the seconds in the middle.
    eng::Image& track = UiBuilder::CreateImage("Track", panel.GetTransform(), {0, 0}, {220, 220}, kPanelInset,
                                               eng::Sprite::CircleShape());
    PinTop(*track.GetRectTransform(), -100, 110);
    // A full disc, not a ring: the smaller "Hole" disc laid over it hides the middle and leaves a
    // band (220 - 170) / 2 = 25 units wide.
    eng::Image& ring = UiBuilder::CreateImage("Ring", track.GetTransform(), {0, 0}, {220, 220}, kGold,
                                              eng::Sprite::CircleShape());
    ring.type = eng::Image::Type::Filled;
    ring.fillMethod = eng::Image::FillMethod::Radial360;
    ring.fillOrigin = 2;
    ring.fillAmount = 1.0f;
    ring.raycastTarget = false;
    // The panel's colour but fully opaque. With the panel's own alpha of 0.9 the gold disc would
    // shine through. It must be created after the ring to lie on top of it.
    eng::Image& hole = UiBuilder::CreateImage("Hole", track.GetTransform(), {0, 0}, {170, 170}, Hex(0x1E2A4A),
                                              eng::Sprite::CircleShape());
    hole.raycastTarget = false;
    eng::Label& seconds = Text(hole.GetTransform(), "1:00", 48, {0, 0}, {160, 70}, eng::FontFace::Title);

    // A unit button under a cooldown: a dark sweep that shrinks counter-clockwise.
    eng::Sprite round = eng::Sprite::CircleShape();
    round.outlineWidth = 8;
    round.outlineColor = Hex(0x1B5FD6);
    eng::Button& unit =
        UiBuilder::CreateButton("Unit", panel.GetTransform(), "", {0, 0}, {180, 180}, kTeamBlue, round);
    PinTop(*unit.GetComponent<eng::RectTransform>(), 120, 130);
    Squash(unit);
    Text(unit.GetTransform(), "P", 96, {0, 4}, {180, 180}, eng::FontFace::Title);
    // Created after the letter, so the sweep darkens that too. It covers the whole button, and
    // presses reach the button because raycastTarget is switched off below.
    eng::Image& cooldown = UiBuilder::CreateImage("Cooldown", unit.GetTransform(), {0, 0}, {180, 180},
                                                  {0.05f, 0.07f, 0.15f, 0.6f}, eng::Sprite::CircleShape());
    cooldown.type = eng::Image::Type::Filled;
    cooldown.fillMethod = eng::Image::FillMethod::Radial360;
    cooldown.fillOrigin = 2;
    cooldown.fillClockwise = false;
    cooldown.fillAmount = 0.4f;
    cooldown.raycastTarget = false;
    // The x offsets of both captions, -100 and 120, repeat those of the ring and the unit button,
    // so move them together.
    Text(panel.GetTransform(), "Gift in", 26, {0, 0}, {200, 36}).GetRectTransform()->anchoredPosition = {
        -100, -150};
    Text(panel.GetTransform(), "Cooldown", 26, {0, 0}, {200, 36}).GetRectTransform()->anchoredPosition = {
        120, -150};

    // The ring drains over a minute of real time, again and again, with its seconds shown.
    eng::Ref<eng::Image> ringRef(&ring);
    eng::Ref<eng::Label> secondsRef(&seconds);
    // The easing has to be linear, because the seconds are computed from the fill; a curve would
    // make them run unevenly. Unscaled time keeps the ring going when game time is slowed or
    // paused.
    eng::DoFillAmount(ring, 0.0f, 60.0f)
        .SetEase(eng::EasingType::Linear)
        .SetLoops(-1)
        .SetUnscaledTime()
        .OnUpdate([ringRef, secondsRef] {
            // The tween has no end of its own, so each update checks that both objects still
            // exist.
            if (!ringRef || !secondsRef) return;
            char text[16];
            // The text follows the fill itself and needs no clock: a fillAmount of 0.25 gives
            // 15.5, cut to 15, and shows "0:15".
            std::snprintf(text, sizeof text, "0:%02d", static_cast<int>(ringRef->fillAmount * 60 + 0.5f));
            secondsRef->text = text;
        });
}

void BuildLeaderboard(eng::Transform& root) {
    eng::Image& panel = Panel(root, "LEADERBOARD", 0, 1362, {1000, 268});
    eng::ScrollRect& list = UiBuilder::CreateScrollView("List", panel.GetTransform(), {0, 0}, {940, 176}, 8);
    eng::RectTransform& listRect = *list.GetComponent<eng::RectTransform>();
    PinTop(listRect, 0, 74);
    const char* names[] = {"Brawler", "Ninja Kid", "Red Fox", "Tiny Tank",
                           "Zelda",   "Punchy",    "Blade",   "Captain"};
    for (int i = 0; i < 30; ++i) {
        // Index 6 is the row of rank 7. It gets its own colour and the name "You" in place of the
        // one from the list.
        const bool me = i == 6;
        // Even and odd rows alternate between two blues so that lines are easy to follow.
        glm::vec4 color = i % 2 == 0 ? Hex(0x2A3A63) : Hex(0x243357);
        if (me) color = Hex(0x8A6A1C);
        eng::Image& row = UiBuilder::CreateImage("Row", list.content->GetTransform(), {0, 0}, {940, 66},
                                                 color, eng::Sprite::Rounded(16));
        const std::string rank = std::to_string(i + 1);
        // The columns are placed from the row's centre: rank -455 to -365, name -340 to 160, score
        // 200 to 440. All stay inside the 940-wide row, which ends at 470.
        Text(row.GetTransform(), rank, 32, {0, 0}, {90, 60}, eng::FontFace::Title)
            .GetRectTransform()
            ->anchoredPosition = {-410, 0};
        // There are more rows than names, so the index wraps: row 8 starts again with the first
        // name.
        eng::Label& name = Text(row.GetTransform(), me ? std::string("You") : std::string(names[i % 8]), 30,
                                {0, 0}, {500, 60}, eng::FontFace::Bold, eng::TextAnchor::MiddleLeft);
        name.GetRectTransform()->anchoredPosition = {-90, 0};
        // Falls by 1250 per row, from 37500 for rank 1 to 1250 for rank 30, so the scores always
        // agree with the ranks.
        eng::Label& score = Text(row.GetTransform(), std::to_string((30 - i) * 1250), 30, {0, 0}, {240, 60},
                                 eng::FontFace::Bold, eng::TextAnchor::MiddleRight);
        score.GetRectTransform()->anchoredPosition = {320, 0};
        score.color = kGold;
    }
}

// The unit bar of the arrange screen: toggles in a row, sliding up from below the screen.
void BuildBottomBar(eng::Transform& root) {
    eng::Image& bar = UiBuilder::CreateImage("Bottom Bar", root, {0, 0}, {1040, 196}, kPanel, PanelSprite());
    eng::RectTransform& barRect = *bar.GetRectTransform();
    // Anchor and pivot are at the bottom centre, so the y offset is the height of the bar's lower
    // edge above the screen's.
    barRect.anchorMin = barRect.anchorMax = {0.5f, 0};
    barRect.pivot = {0.5f, 0};
    const float rest = 64;
    // Starts out of sight: with its lower edge at -300 and a height of 196, the bar's top is 104
    // below the screen. The tween at the end of this function brings it in.
    barRect.anchoredPosition = {0, -300};
    bar.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>([](eng::HorizontalLayoutGroup& g) {
        g.padding = {24, 24, 26, 30};
        g.spacing = 20;
        // The group controls both dimensions here, so the buttons share the bar's inner space
        // equally and the size passed to ChunkyButton does not decide theirs.
        g.childControlWidth = g.childControlHeight = true;
        g.childForceExpandWidth = g.childForceExpandHeight = true;
    });
    struct Unit {
        const char* name;
        glm::vec4 color;
    };
    const Unit units[] = {
        {"PUNCHER", kTeamBlue}, {"THROWER", kTeamBlue}, {"TANK", kTeamBlue}, {"ERASER", kSecondary}};
    // Shared by the four listeners. They capture the pointer while the list is still being filled,
    // and by the time of a click it holds all the buttons; a copy of the vector would give the
    // first listener a list of one.
    auto buttons = std::make_shared<std::vector<eng::Ref<eng::Image>>>();
    for (const Unit& u : units) {
        eng::Button& b = ChunkyButton(bar.GetTransform(), u.name, u.color, {220, 130});
        // Caps the automatic font size, so that the longer names keep in proportion with the short
        // ones.
        if (eng::Label* label = b.GetComponentInChildren<eng::Label>()) label->fontSizeMax = 36;
        eng::Image* image = b.GetComponent<eng::Image>();
        // The colour is set once for all; selecting a button changes the outline's width alone,
        // and a width of 0 hides it.
        image->sprite.outlineColor = kGold;
        buttons->emplace_back(image);
        eng::Ref<eng::Image> self(image);
        // Clicking the selected button keeps it selected, as the loop gives the clicked one its
        // outline whatever it had before. So one button is always marked, starting with the first,
        // set after this loop.
        b.onClick.AddListener([buttons, self] {
            // One toggle on at a time: the selected one gets a gold outline.
            for (const eng::Ref<eng::Image>& other : *buttons)
                if (other) other->sprite.outlineWidth = other == self ? 8.0f : 0.0f;
        });
    }
    (*buttons)[0]->sprite.outlineWidth = 8;
    // OutBack shoots a little past the resting height and then settles on it.
    eng::DoAnchorPosY(barRect, rest, 0.45f).SetEase(eng::EasingType::OutBack).SetUnscaledTime();
}

} // namespace

// The order of calls is also the drawing order, since later siblings lie over earlier ones: the
// background has to come first. The popups are built here too, so they exist before Run or the
// MORE button asks for one.
void Gallery::Build() {
    eng::UiBuilder::CreateEventSystem();
    eng::Canvas& canvas = UiBuilder::CreateCanvas("Gallery Canvas");
    eng::Transform& root = canvas.GetTransform();
    BuildBackground(root);
    BuildTopBar(root);
    BuildButtons(root);
    BuildText(root);
    BuildSliders(root);
    BuildTimers(root);
    BuildLeaderboard(root);
    BuildBottomBar(root);
    GalleryPopups::Build();
}

// Returns 1 for an unknown popup name without entering the loop, otherwise the loop's own result.
// The world is a local that must exist before Build creates objects, and it lasts until the loop
// has returned.
int Gallery::Run(const eng::AppOptions& options) {
    // The windowed loop registers the interface renderer with the 3D one.
    eng::World world;
    Build();
    // An empty name skips the call to Show, so the gallery opens without a popup and without an
    // error.
    if (!options.galleryPopup.empty() && !GalleryPopups::Show(options.galleryPopup)) {
        eng::Log::Error("gallery: no popup named '" + options.galleryPopup + "'; the gallery has " +
                        GalleryPopups::Names());
        return 1;
    }
    return eng::Application::Run(options);
}
