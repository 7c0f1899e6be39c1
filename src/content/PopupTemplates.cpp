/*
 * Builds eight popups as object trees and registers each builder in the template registry under
 * its panel identifier. The builders share one order: prepare the root, lay out the window and its
 * widgets, add the popup component with pointers to the parts it drives, then bind buttons and add
 * the open and close animation. That order matters, because binding and animation both need the
 * popup component to exist. Clicks travel from a button through a guarded reference to a method of
 * the popup, so the layout code holds no behaviour of its own. Positions are offsets from the
 * parent's middle unless a helper pins them elsewhere.
 */
#include "content/PopupTemplates.h"

#include <string>
#include <utility>

#include "content/IconArt.h"
#include "content/PanelTemplates.h"
#include "content/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "popups/PopupConsent.h"
#include "popups/PopupInterAdsNotif.h"
#include "popups/PopupNoInternet.h"
#include "popups/PopupNotification.h"
#include "popups/PopupQuit.h"
#include "popups/PopupRate.h"
#include "popups/PopupSetting.h"
#include "popups/PopupTutorial.h"
#include "ui/ZelButton.h"

namespace {

using Palette = PanelTemplates::Palette;

const glm::vec4 kInset = ScreenParts::Hex(0x111A33, 0.9f);
const glm::vec4 kMuted = ScreenParts::Hex(0xC9D5F2);
const glm::vec4 kTeamBlue = ScreenParts::Hex(0x2F7DFF);
const glm::vec4 kTeamRed = ScreenParts::Hex(0xFF4040);
const glm::vec4 kUnlitStar = ScreenParts::Hex(0x3A4870);

// A button that takes a click with a panel of type P: runs `action` on it.
template <class P, class Action>
void Bind(ZelButton& button, P& panel, Action action) {
    // The listener keeps a Ref rather than the panel's address and asks it again on each click.
    // Once Get() gives null, the click does nothing instead of calling into a destroyed panel.
    eng::Ref<P> ref(&panel);
    button.onClick.AddListener([ref, action] {
        if (P* p = ref.Get()) action(*p);
    });
}

// The dimmed screen behind a popup; it takes every touch that misses the window.
eng::Image& Shade(eng::Transform& root) {
    // The size of zero is only a start value; StretchToParent below makes the image cover the
    // whole root. Builders call this before Window, so that the window is drawn over the shade and
    // gets its touches first.
    eng::Image& shade = eng::UiBuilder::CreateImage("Shade", root, {0, 0}, {0, 0}, Palette::dim);
    shade.GetRectTransform()->StretchToParent();
    return shade;
}

// Opaque: the buttons and the reward column behind a popup must not show through its text.
eng::Transform& Window(eng::Transform& root, glm::vec2 size, glm::vec2 at = {0, 0}) {
    eng::Transform& window = PanelTemplates::CreatePanelWindow("Window", root, at, size);
    if (eng::Image* back = window.GetGameObject().GetComponent<eng::Image>()) back->color.a = 1.0f;
    return window;
}

// `top` is the distance from the window's upper edge down to the middle of the title, not to its
// upper edge. In the settings window, 760 high, a top of 100 gives y = 380 - 100 = 280.
eng::Label& Title(eng::Transform& window, const std::string& text, float top, float width) {
    const glm::vec2 size = window.GetGameObject().GetComponent<eng::RectTransform>()->sizeDelta;
    eng::Label& title =
        PanelTemplates::CreateText("Title", window, text, 76, {0, size.y * 0.5f - top}, {width, 110}, true);
    // With wrapping off, a long title has to shrink to stay on one line. It may go from 76 down to
    // 40, so a text too wide for `width` at size 40 needs a wider box or a shorter wording.
    title.autoSize = true;
    title.fontSizeMax = 76;
    title.fontSizeMin = 40;
    title.wrap = false;
    return title;
}

// `fontSize` is the upper limit, and the text may shrink to 0.6 of it: 44 can fall to 26.4 and 34
// to 20.4. The outline is removed because these are smaller, muted lines in the regular face.
// Touch handling stays as CreateText set it, so a caller that wants touches to pass must turn it
// off.
eng::Label& Body(eng::Transform& parent, const std::string& text, glm::vec2 at, glm::vec2 size,
                 float fontSize = 44) {
    eng::Label& body = PanelTemplates::CreateText("Body", parent, text, fontSize, at, size);
    body.face = eng::FontFace::Regular;
    body.color = kMuted;
    body.outlineWidth = 0;
    body.autoSize = true;
    body.fontSizeMax = fontSize;
    body.fontSizeMin = fontSize * 0.6f;
    return body;
}

// A round close button with a cross, on the window's top-right corner.
ZelButton& CloseCross(eng::Transform& window) {
    // Half the size minus 30 puts the centre just inside the corner. For the 860 x 760 window that
    // is (400, 350), and since the button reaches 65 from its centre, it sticks out 35 past the
    // right and top edges.
    const glm::vec2 size = window.GetGameObject().GetComponent<eng::RectTransform>()->sizeDelta;
    ZelButton& close = PanelTemplates::CreateButton("Close", window, "", size * 0.5f - glm::vec2(30, 30),
                                                    {130, 130}, Palette::destructive);
    // Half of the button's 130, which turns the rounded square into a circle. Change it together
    // with the size.
    close.GetComponent<eng::Image>()->sprite.cornerRadius = 65;
    IconArt::Cross(close.GetTransform(), {0, 6}, 64, Palette::text);
    return close;
}

// ---- settings ----

// One switch row: the button with its icon and name, and the track whose on and off looks
// are the two returned objects.
struct SwitchRow {
    // Plain pointers to objects that live in the popup's tree; the struct owns nothing and is only
    // used to carry them to the popup component.
    ZelButton* button;
    eng::GameObject* on;
    eng::GameObject* off;
};

// Both track looks are created at the same place and neither is hidden here. The popup component
// receives both objects, so that it can show one and hide the other.
SwitchRow CreateSwitch(eng::Transform& window, const char* name, const char* text, float y,
                       void (*icon)(eng::Transform&, glm::vec2, float, const glm::vec4&)) {
    ZelButton& button =
        PanelTemplates::CreateButton(name, window, "", {0, y}, {720, 170}, Palette::secondary);
    eng::Transform& t = button.GetTransform();
    icon(t, {-270, 8}, 100, Palette::text);
    eng::Label& label = PanelTemplates::CreateText("Name", t, text, 52, {-30, 8}, {300, 90});
    label.alignment = eng::TextAnchor::MiddleLeft;
    label.raycastTarget = false;
    // The sign of `knobX` decides the whole look. With 43 the knob sits right and "ON" goes to x =
    // -38.7, in the free left part; with -43 the sides swap and the word is "OFF". The knob's 68
    // in a track of 170 x 84 leaves a rim of 8 on the end (85 - 43 - 34) as well as above and
    // below.
    auto track = [&](const char* state, const glm::vec4& color, float knobX) -> eng::GameObject& {
        eng::Image& back =
            eng::UiBuilder::CreateImage(state, t, {225, 8}, {170, 84}, color, eng::Sprite::Rounded(42));
        // The track, knob and word all lie over the row's button, so they give up touches and a
        // tap on them counts as a tap on the row.
        back.raycastTarget = false;
        eng::Sprite knob = eng::Sprite::CircleShape();
        knob.shadowColor = {0, 0, 0, 0.3f};
        knob.shadowOffset = {0, -4};
        knob.shadowSoftness = 6;
        eng::Image& dot = eng::UiBuilder::CreateImage("Knob", back.GetTransform(), {knobX, 0}, {68, 68},
                                                      Palette::text, knob);
        dot.raycastTarget = false;
        eng::Label& word = PanelTemplates::CreateText("State", back.GetTransform(), knobX > 0 ? "ON" : "OFF",
                                                      30, {-knobX * 0.9f, 0}, {80, 50});
        word.raycastTarget = false;
        return back.GetGameObject();
    };
    eng::GameObject& on = track("On", Palette::primary, 43);
    eng::GameObject& off = track("Off", ScreenParts::Hex(0x2A3555), -43);
    return {&button, &on, &off};
}

void BuildSetting(eng::GameObject& root) {
    PanelTemplates::MakePanelRoot(root);
    eng::Transform& t = root.GetTransform();
    // The background is a button: a tap on it closes the popup (no squash, no sound of its own).
    eng::Image& shade = Shade(t);
    // The shade's button and the cross get no listener in this builder; both are handed to
    // PopupSetting through its fields. Only the two switches are bound below.
    ZelButton& closeBg = shade.GetGameObject().AddComponent<ZelButton>();
    eng::Transform& window = Window(t, {860, 760});
    Title(window, "SETTINGS", 100, 600);
    const SwitchRow sound = CreateSwitch(window, "Sound", "SOUND", 60, IconArt::Speaker);
    const SwitchRow vibrate = CreateSwitch(window, "Vibrate", "VIBRATION", -170, IconArt::Vibration);
    ZelButton& close = CloseCross(window);

    // The callback captures this function's locals by reference, so it is good only for use during
    // the AddComponent call. What the popup needs later must be copied into its fields here.
    PopupSetting& popup = root.AddComponent<PopupSetting>([&](PopupSetting& p) {
        p.root = root.GetComponent<eng::Canvas>();
        p.btnSound = sound.button;
        p.btnVibrate = vibrate.button;
        p.closeBg = &closeBg;
        p.closeButton = &close;
        p.soundOn = sound.on;
        p.soundOff = sound.off;
        p.vibrateOn = vibrate.on;
        p.vibrateOff = vibrate.off;
    });
    Bind(*sound.button, popup, [](PopupSetting& p) { p.SwitchSound(); });
    Bind(*vibrate.button, popup, [](PopupSetting& p) { p.SwitchVibrate(); });
    PanelTemplates::AddPopupAnim(root, popup);
}

// ---- rate ----

eng::Sprite StarSprite(bool lit) {
    // The lit look adds a gradient and a shadow, while the unlit one stays a flat star. The colour
    // is not part of the sprite, so whoever swaps the sprite must change the colour as well.
    eng::Sprite s;
    s.shape = eng::ImageShape::Star;
    if (lit) {
        s.gradient = true;
        s.gradientBottom = ScreenParts::Hex(0xFF9F1C);
        s.shadowColor = {0, 0, 0, 0.35f};
        s.shadowOffset = {0, -6};
        s.shadowSoftness = 8;
    }
    return s;
}

void BuildRate(eng::GameObject& root) {
    PanelTemplates::MakePanelRoot(root);
    eng::Transform& t = root.GetTransform();
    Shade(t);
    eng::Transform& window = Window(t, {920, 800});
    Title(window, "ENJOYING THE GAME?", 100, 820);
    Body(window, "Tap the stars to rate it", {0, 200}, {780, 70});

    // The images and the buttons go into two arrays with the same index, so that star i and the
    // button around it stay a pair.
    std::array<eng::Ref<eng::Image>, PopupRate::kStarCount> stars;
    std::array<ZelButton*, PopupRate::kStarCount> starButtons{};
    // The 2 is the middle index of five stars: i = 0, 2 and 4 give x = -320, 0 and 320. Another
    // kStarCount would put the row off centre. With a step of 160 and targets 150 wide, neighbours
    // stay 10 apart and a tap can't hit two stars.
    for (int i = 0; i < PopupRate::kStarCount; ++i) {
        // The button is the star's tap target (a square of 150); the star is drawn inside it.
        ZelButton& button = PanelTemplates::CreateButton("Star" + std::to_string(i + 1), window, "",
                                                         {(i - 2) * 160.0f, 30}, {150, 150}, glm::vec4(0.0f));
        eng::Image& back = *button.GetComponent<eng::Image>();
        // A plain sprite replaces the one CreateButton gave, and the colour passed above has zero
        // alpha. What remains is an unseen tap area, with the star image as its only visible part.
        back.sprite = eng::Sprite{};
        eng::Image& star = eng::UiBuilder::CreateImage("Star", button.GetTransform(), {0, 0}, {136, 136},
                                                       Palette::coin, StarSprite(true));
        star.raycastTarget = false;
        stars[i] = &star;
        starButtons[i] = &button;
    }
    ZelButton& later =
        PanelTemplates::CreateButton("Later", window, "LATER", {-200, -270}, {340, 150}, Palette::secondary);
    ZelButton& rate =
        PanelTemplates::CreateButton("Rate", window, "RATE", {200, -270}, {340, 150}, Palette::primary);

    PopupRate& popup = root.AddComponent<PopupRate>([&](PopupRate& p) {
        p.root = root.GetComponent<eng::Canvas>();
        p.imgStar = stars;
        // Index 0 is lit and index 1 is unlit, in both the sprite and the colour array. Keep the
        // two in step, or a lit shape would take the unlit colour.
        p.sprStar = {StarSprite(true), StarSprite(false)};
        p.colStar = {Palette::coin, kUnlitStar};
    });
    // Each listener copies its own `i`, counted from zero: the button named Star3 calls
    // OnClickRate(2).
    for (int i = 0; i < PopupRate::kStarCount; ++i)
        Bind(*starButtons[i], popup, [i](PopupRate& p) { p.OnClickRate(i); });
    Bind(later, popup, [](PopupRate& p) { p.OnCancelRate(); });
    Bind(rate, popup, [](PopupRate& p) { p.OnConfirmRate(); });
    PanelTemplates::AddPopupAnim(root, popup);
}

// ---- consent ----

void BuildConsent(eng::GameObject& root) {
    PanelTemplates::MakePanelRoot(root);
    eng::Transform& t = root.GetTransform();
    Shade(t);
    eng::Transform& window = Window(t, {920, 860});
    // Made directly rather than through Title, because Title switches wrapping off and gives a box
    // 110 high. This text is longer and gets a box of 220, with a smaller largest size.
    eng::Label& title = PanelTemplates::CreateText("Title", window, PopupConsent::TitleText("Battle Sandbox"),
                                                   68, {0, 250}, {820, 220}, true);
    title.autoSize = true;
    title.fontSizeMax = 68;
    title.fontSizeMin = 40;
    Body(window,
         "Your progress and settings are kept on this device. The game sends nothing about you "
         "anywhere, whatever you answer.",
         {0, 10}, {800, 240});
    ZelButton& decline = PanelTemplates::CreateButton("Decline", window, "DECLINE", {-205, -300}, {360, 150},
                                                      Palette::secondary);
    ZelButton& accept =
        PanelTemplates::CreateButton("Accept", window, "ACCEPT", {205, -300}, {360, 150}, Palette::primary);
    PopupConsent& popup = root.AddComponent<PopupConsent>([&](PopupConsent& p) {
        p.root = root.GetComponent<eng::Canvas>();
        p.title = &title;
    });
    // Both answers go through the same method and differ only in the flag. The shade has no button
    // here, so a tap beside the window gives no answer.
    Bind(decline, popup, [](PopupConsent& p) { p.OnConsentUpdate(false); });
    Bind(accept, popup, [](PopupConsent& p) { p.OnConsentUpdate(true); });
    PanelTemplates::AddPopupAnim(root, popup);
}

// ---- the self-closing cards ----

// A card near the top of the screen that lets touches through to the game.
eng::Transform& Card(eng::Transform& root, float height) {
    // Window first places the card in the middle of the root; Pin then moves its anchor to the
    // middle of the top edge and sets it below the safe margin. Touches pass only if every part of
    // the card lets them through, so builders turn raycastTarget off on each image and label they
    // add, and they make no Shade.
    eng::Transform& window = Window(root, {900, height});
    ScreenParts::Pin(*window.GetGameObject().GetComponent<eng::RectTransform>(), {0.5f, 1.0f},
                     {0, -ScreenParts::kSafeMargin - 260});
    window.GetGameObject().GetComponent<eng::Image>()->raycastTarget = false;
    return window;
}

void BuildNotification(eng::GameObject& root) {
    PanelTemplates::MakePanelRoot(root);
    eng::Transform& window = Card(root.GetTransform(), 240);
    // The text starts empty and is filled through `txtMessage`. The box leaves 40 free at each
    // side and 25 above and below in the 900 x 240 card, and longer messages shrink from 52 down
    // to 30.
    eng::Label& message = PanelTemplates::CreateText("Message", window, "", 52, {0, 0}, {820, 190});
    message.autoSize = true;
    message.fontSizeMax = 52;
    message.fontSizeMin = 30;
    message.raycastTarget = false;
    PopupNotification& popup = root.AddComponent<PopupNotification>([&](PopupNotification& p) {
        p.root = root.GetComponent<eng::Canvas>();
        p.txtMessage = &message;
    });
    PanelTemplates::AddPopupAnim(root, popup);
}

void BuildNoInternet(eng::GameObject& root) {
    PanelTemplates::MakePanelRoot(root);
    eng::Transform& window = Card(root.GetTransform(), 300);
    // A signal mark struck through.
    eng::Transform& icon = eng::UiBuilder::CreateRect("Icon", window, {-330, 0}, {150, 150}).GetTransform();
    // Each bar is 40 taller than the one before, and its centre rises by half of that, so the feet
    // stay level. Heights 40, 80 and 120 at y = -40, -20 and 0 all end at -60.
    for (int i = 0; i < 3; ++i)
        eng::UiBuilder::CreateImage("Bar", icon, {-45 + 45.0f * i, -40 + 20.0f * i}, {30, 40 + 40.0f * i},
                                    Palette::text, eng::Sprite::Rounded(8))
            .raycastTarget = false;
    // Created after the bars so that it is drawn across them.
    eng::Image& strike = eng::UiBuilder::CreateImage("Strike", icon, {0, 0}, {20, 190}, Palette::destructive,
                                                     eng::Sprite::Rounded(10));
    strike.raycastTarget = false;
    strike.GetTransform().SetLocalEulerAngles({0, 0, 40});
    // Title and body share x = 90 and width 600, so their left edges line up at -210. The icon's
    // box ends at -255, which leaves a gap of 45. A change to one of these numbers needs the
    // others checked.
    eng::Label& title =
        PanelTemplates::CreateText("Title", window, "NO INTERNET", 60, {90, 55}, {600, 80}, true);
    title.alignment = eng::TextAnchor::MiddleLeft;
    title.raycastTarget = false;
    eng::Label& body = Body(window, "Connect to the internet to start a battle.", {90, -50}, {600, 110}, 38);
    body.alignment = eng::TextAnchor::MiddleLeft;
    body.raycastTarget = false;
    PopupNoInternet& popup = root.AddComponent<PopupNoInternet>(
        [&](PopupNoInternet& p) { p.root = root.GetComponent<eng::Canvas>(); });
    PanelTemplates::AddPopupAnim(root, popup);
}

// ---- countdown ----

void BuildInterAdsNotif(eng::GameObject& root) {
    PanelTemplates::MakePanelRoot(root);
    eng::Transform& t = root.GetTransform();
    Shade(t);
    eng::Transform& window = Window(t, {800, 400});
    // The 3 only gives the label a first text; the popup holds the label and can rewrite it as
    // time runs.
    eng::Label& timer = PanelTemplates::CreateText("Timer", window, PopupInterAdsNotif::TimerText(3), 80,
                                                   {0, 60}, {700, 120}, true);
    eng::Image& track =
        eng::UiBuilder::CreateImage("Track", window, {0, -90}, {640, 48}, kInset, eng::Sprite::Rounded(24));
    track.raycastTarget = false;
    eng::Image& fill = eng::UiBuilder::CreateImage("Fill", track.GetTransform(), {0, 0}, {640, 48},
                                                   Palette::coin, eng::Sprite::Rounded(24));
    // The bar has the same size as its track and is shortened by its fill, not by its width. That
    // keeps its left end in place while the darker track shows where it has drained. The popup
    // gets only `fill`, as the track itself doesn't change.
    fill.type = eng::Image::Type::Filled;
    fill.fillMethod = eng::Image::FillMethod::Horizontal;
    fill.raycastTarget = false;
    PopupInterAdsNotif& popup = root.AddComponent<PopupInterAdsNotif>([&](PopupInterAdsNotif& p) {
        p.root = root.GetComponent<eng::Canvas>();
        p.fill = &fill;
        p.timer = &timer;
    });
    PanelTemplates::AddPopupAnim(root, popup);
}

// ---- tutorial ----

// The picture of one tutorial line, in a 220 x 220 inset box.
eng::Transform& Picture(eng::Transform& row) {
    // The box stands at the left of the row and spans x from -440 to -220. Drawing functions get
    // its transform as their parent, so their coordinates start from the middle of the box.
    eng::Image& box =
        eng::UiBuilder::CreateImage("Picture", row, {-330, 0}, {220, 220}, kInset, eng::Sprite::Rounded(28));
    box.raycastTarget = false;
    return box.GetTransform();
}

// Rows step down by 250 from y = 520, so index 0 to 4 gives 520, 270, 20, -230 and -480. A row is
// 230 high, which leaves 20 between neighbours. A sixth row would land at -730, on top of the GOT
// IT button at -670.
void TutorialLine(eng::Transform& window, int index, const char* title, const char* text,
                  void (*draw)(eng::Transform&)) {
    eng::Transform& row = eng::UiBuilder::CreateRect("Line" + std::to_string(index + 1), window,
                                                     {0, 520 - 250.0f * index}, {880, 230})
                              .GetTransform();
    draw(Picture(row));
    eng::Label& heading = PanelTemplates::CreateText("Heading", row, title, 46, {110, 70}, {600, 64}, true);
    heading.alignment = eng::TextAnchor::MiddleLeft;
    heading.color = Palette::coin;
    // The body's box begins at y = 37, right under the heading's lower edge at 38. The text hangs
    // from the upper left, so a short line stays close to its heading instead of floating in the
    // middle of the box.
    eng::Label& body = Body(row, text, {110, -38}, {600, 150}, 34);
    body.alignment = eng::TextAnchor::UpperLeft;
}

void DrawPlacing(eng::Transform& box) {
    eng::Sprite zone = eng::Sprite::Rounded(18);
    zone.outlineWidth = 5;
    zone.outlineColor = kTeamBlue;
    eng::UiBuilder::CreateImage("Zone", box, {0, 0}, {180, 150}, glm::vec4(0.18f, 0.49f, 1.0f, 0.3f), zone)
        .raycastTarget = false;
    // The fighters stand at x = -55, -10 and 35. The finger comes last and at x = 50, so it lies
    // over the newest one as if placing it.
    for (int i = 0; i < 3; ++i) IconArt::Fighter(box, {-55 + 45.0f * i, -20}, 38, kTeamBlue);
    IconArt::Finger(box, {50, -10}, 80);
}

void DrawErasing(eng::Transform& box) {
    IconArt::Fighter(box, {-40, -40}, 44, kTeamRed);
    IconArt::Fighter(box, {40, -50}, 44, kTeamRed);
    eng::Image& eraser = eng::UiBuilder::CreateImage("Eraser", box, {10, 30}, {120, 64},
                                                     ScreenParts::Hex(0xFF8FA3), eng::Sprite::Rounded(16));
    eraser.raycastTarget = false;
    eraser.GetTransform().SetLocalEulerAngles({0, 0, 30});
    // A child of the eraser, so it takes over the turn of 30 degrees and its position runs along
    // the eraser's own length. At 68 it is slightly wider than the eraser's 64 and shows a rim of
    // 2 on both sides.
    eng::UiBuilder::CreateImage("Sleeve", eraser.GetTransform(), {-28, 0}, {42, 68}, kTeamBlue,
                                eng::Sprite::Rounded(10))
        .raycastTarget = false;
}

void DrawClearing(eng::Transform& box) {
    ZelButton& clear =
        PanelTemplates::CreateButton("Clear", box, "CLEAR", {0, 0}, {180, 96}, Palette::destructive);
    // A picture of the button, drawn with the same helper so that it matches in style. It has no
    // listener, and both switches are off so that it neither reacts nor catches touches.
    clear.interactable = false;
    clear.GetComponent<eng::Image>()->raycastTarget = false;
}

void DrawCamera(eng::Transform& box) {
    // Two fingers spreading apart: pinch to zoom; the arrows between them.
    for (float side : {-1.0f, 1.0f}) {
        // The two passes mirror each other through the middle: fingers at (-55, -40) and (55, 40),
        // bars at (-8, -6) and (8, 6).
        IconArt::Finger(box, {side * 55, side * 40}, 76);
        eng::Image& arrow = eng::UiBuilder::CreateImage("Arrow", box, {side * 8, side * 6}, {52, 12},
                                                        Palette::text, eng::Sprite::Rounded(6));
        arrow.raycastTarget = false;
        // 36 degrees is the slope of the line between the fingers, since 40 / 55 is the tangent of
        // about 36. The bars, 52 long with centres 20 apart, overlap into one stroke of about 72.
        // If the fingers move, the angle has to follow.
        arrow.GetTransform().SetLocalEulerAngles({0, 0, 36});
    }
}

void DrawStarting(eng::Transform& box) {
    ZelButton& start =
        PanelTemplates::CreateButton("Start", box, "START", {0, 0}, {190, 110}, Palette::primary);
    // As in DrawClearing, a lifeless copy: pressing it must not look like a way to start a battle.
    start.interactable = false;
    start.GetComponent<eng::Image>()->raycastTarget = false;
}

void BuildTutorial(eng::GameObject& root) {
    PanelTemplates::MakePanelRoot(root);
    eng::Transform& t = root.GetTransform();
    Shade(t);
    eng::Transform& window = Window(t, {980, 1600});
    Title(window, "HOW TO PLAY", 95, 700);
    // The index sets both the row's place and its name (Line1 to Line5), so it must be unique and
    // without gaps.
    TutorialLine(window, 0, "PLACE",
                 "Pick a fighter in the bar below, then tap or drag inside the blue or the red zone.",
                 DrawPlacing);
    TutorialLine(window, 1, "ERASE", "Pick the eraser and touch fighters to take them off.", DrawErasing);
    TutorialLine(window, 2, "CLEAR", "Takes every fighter off the field at once.", DrawClearing);
    TutorialLine(window, 3, "CAMERA",
                 "Drag to move, pinch to zoom, twist two fingers to turn. Mouse: drag, wheel, right-drag.",
                 DrawCamera);
    TutorialLine(window, 4, "START", "With fighters on both sides, press START and watch them fight.",
                 DrawStarting);
    ZelButton& gotIt =
        PanelTemplates::CreateButton("GotIt", window, "GOT IT", {0, -670}, {480, 160}, Palette::primary);
    PopupTutorial& popup = root.AddComponent<PopupTutorial>(
        [&](PopupTutorial& p) { p.root = root.GetComponent<eng::Canvas>(); });
    // The only click bound in this builder. The shade blocks the game behind the window but
    // doesn't close it.
    Bind(gotIt, popup, [](PopupTutorial& p) { p.Close(); });
    PanelTemplates::AddPopupAnim(root, popup);
}

// ---- quit ----

void BuildQuit(eng::GameObject& root) {
    PanelTemplates::MakePanelRoot(root);
    eng::Transform& t = root.GetTransform();
    Shade(t);
    eng::Transform& window = Window(t, {820, 480});
    Title(window, PopupQuit::kQuestion, 120, 720);
    ZelButton& no =
        PanelTemplates::CreateButton("No", window, "NO", {-190, -100}, {320, 150}, Palette::secondary);
    ZelButton& yes =
        PanelTemplates::CreateButton("Yes", window, "YES", {190, -100}, {320, 150}, Palette::destructive);
    PopupQuit& popup =
        root.AddComponent<PopupQuit>([&](PopupQuit& p) { p.root = root.GetComponent<eng::Canvas>(); });
    // NO and YES call separate methods of the popup; the one that ends the game is bound to the
    // button in the destructive colour.
    Bind(no, popup, [](PopupQuit& p) { p.Stay(); });
    Bind(yes, popup, [](PopupQuit& p) { p.QuitGame(); });
    PanelTemplates::AddPopupAnim(root, popup);
}

// The template's name is derived from the identifier, so the two can't drift apart. `build` is a
// plain function pointer and can carry no state: a builder gets everything from the root it is
// given and from constants.
void RegisterPopup(UiPanelType id, void (*build)(eng::GameObject&)) {
    eng::TemplateRegistry::Register(std::string(UiPanelTypeName(id)), build, id);
}

} // namespace

// All builders have the same signature, so a wrong pairing would still compile and open the wrong
// popup under that name. Check both columns when adding a line.
void PopupTemplates::Register() {
    RegisterPopup(UiPanelType::PopupSetting, BuildSetting);
    RegisterPopup(UiPanelType::PopupRate, BuildRate);
    RegisterPopup(UiPanelType::PopupConsent, BuildConsent);
    RegisterPopup(UiPanelType::PopupNotification, BuildNotification);
    RegisterPopup(UiPanelType::PopupNoInternet, BuildNoInternet);
    RegisterPopup(UiPanelType::PopupInterAdsNotif, BuildInterAdsNotif);
    RegisterPopup(UiPanelType::PopupTutorial, BuildTutorial);
    RegisterPopup(UiPanelType::PopupQuit, BuildQuit);
}
