/*
 * Draws the gift box and the coin from plain shape sprites, and assembles the gift-opening effect
 * around that same box. Register hands the effect's builder to the template registry and then has
 * the reward popups register theirs. The builder makes the visible parts first and adds GiftOpenFx
 * last, because that component is given pointers to them. The two halves are tied by a name: the
 * effect finds the lid as the child that the gift icon calls "Lid".
 */
#include "content/RewardTemplates.h"

#include "content/PanelTemplates.h"
#include "content/RewardPopupTemplates.h"
#include "content/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "rewards/GiftOpenFx.h"
#include "rewards/GiftReward.h"

namespace {

using Palette = PanelTemplates::Palette;

// These are computed at program start by a function from another source file. That works in any
// initialisation order, because Hex uses nothing but its arguments.
const glm::vec4 kGiftRed = ScreenParts::Hex(0xE5484D);
const glm::vec4 kGiftLid = ScreenParts::Hex(0xF0646A);
const glm::vec4 kRibbon = ScreenParts::Hex(0xFFC83D);
const glm::vec4 kCoinEdge = ScreenParts::Hex(0xC7850F);

eng::Image& Picture(const char* name, eng::Transform& parent, glm::vec2 at, glm::vec2 size, glm::vec4 color,
                    eng::Sprite sprite) {
    eng::Image& image = eng::UiBuilder::CreateImage(name, parent, at, size, color, sprite);
    image.raycastTarget = false;
    return image;
}

void BuildGiftOpen(eng::GameObject& root) {
    root.AddComponent<eng::RectTransform>([](eng::RectTransform& r) { r.StretchToParent(); });
    // Keeps the full-screen effect from catching taps meant for what lies beneath it. GiftOpenFx
    // receives the same group below.
    eng::CanvasGroup& group = root.AddComponent<eng::CanvasGroup>([](eng::CanvasGroup& g) {
        g.blocksRaycasts = false;
        g.interactable = false;
    });
    eng::Transform& t = root.GetTransform();
    eng::Sprite soft = eng::Sprite::CircleShape();
    soft.shadowColor = {1.0f, 0.85f, 0.35f, 0.45f};
    soft.shadowOffset = {0, 0};
    soft.shadowSoftness = 120;
    eng::Image& glow = Picture("Glow", t, {0, 40}, {460, 460}, {1.0f, 0.9f, 0.5f, 0.35f}, soft);
    // Rays: four long thin bars crossing, turning with the glow.
    for (int i = 0; i < 4; ++i) {
        // Each bar passes through the glow's centre, so four bars at 0, 45, 90 and 135 degrees
        // look like eight rays. Being 760 long on a 460 glow, they stick out 150 at each end.
        eng::Image& ray = Picture("Ray", glow.GetTransform(), {0, 0}, {760, 46}, {1.0f, 0.92f, 0.6f, 0.22f},
                                  eng::Sprite::Rounded(23));
        ray.GetTransform().SetLocalEulerAngles({0, 0, 45.0f * i});
    }
    eng::Transform& box = RewardTemplates::CreateGiftIcon(t, {0, 0}, 320);
    eng::Label& amount = PanelTemplates::CreateText("Amount", t, "+0", 140, {0, 150}, {800, 180}, true);
    amount.color = Palette::coin;
    amount.outlineWidth = 6;
    amount.raycastTarget = false;
    root.AddComponent<GiftOpenFx>([&](GiftOpenFx& fx) {
        fx.box = &box;
        // Looked up by name, so it must match the child made in CreateGiftIcon.
        fx.lid = box.Find("Lid");
        fx.glow = &glow.GetTransform();
        fx.amountText = &amount;
        fx.group = &group;
    });
}

} // namespace

void RewardTemplates::Register() {
    eng::TemplateRegistry::Register(GiftReward::kFxTemplate, BuildGiftOpen);
    RewardPopupTemplates::Register();
}

eng::Transform& RewardTemplates::CreateGiftIcon(eng::Transform& parent, glm::vec2 at, float size) {
    eng::RectTransform& rootRect = eng::UiBuilder::CreateRect("Gift", parent, at, {size, size});
    eng::Transform& t = rootRect.GetTransform();
    // All measures below are for a box 100 wide, scaled by s: at size 320, s is 3.2 and the body
    // is 243.2 by 198.4.
    const float s = size / 100.0f;
    eng::Sprite body = eng::Sprite::Rounded(8 * s);
    body.bottomEdge = 10 * s;
    body.shadowColor = {0, 0, 0, 0.3f};
    body.shadowOffset = {0, -4 * s};
    body.shadowSoftness = 8 * s;
    eng::Image& box = Picture("Box", t, {0, -14 * s}, {76 * s, 62 * s}, kGiftRed, body);
    Picture("Ribbon", box.GetTransform(), {0, 0}, {16 * s, 62 * s}, kRibbon, eng::Sprite());
    eng::Sprite lidSprite = eng::Sprite::Rounded(6 * s);
    lidSprite.bottomEdge = 5 * s;
    // The lid covers y 11 to 33 and the body ends at 17, so they overlap by 6 units and no gap
    // shows. Its ribbon and bow are its children and therefore move with it.
    eng::Image& lid = Picture("Lid", t, {0, 22 * s}, {88 * s, 22 * s}, kGiftLid, lidSprite);
    Picture("Ribbon", lid.GetTransform(), {0, 0}, {16 * s, 22 * s}, kRibbon, eng::Sprite());
    eng::Sprite loop = eng::Sprite::CircleShape();
    loop.outlineWidth = 5 * s;
    loop.outlineColor = ScreenParts::Hex(0xE0A21F);
    for (float x : {-13.0f, 13.0f})
        Picture("Bow", lid.GetTransform(), {x * s, 19 * s}, {24 * s, 20 * s}, kRibbon, loop);
    return t;
}

eng::Transform& RewardTemplates::CreateCoinIcon(eng::Transform& parent, glm::vec2 at, float size) {
    eng::Sprite coin = eng::Sprite::CircleShape();
    coin.outlineWidth = size * 0.08f;
    coin.outlineColor = kCoinEdge;
    eng::Image& image = Picture("Coin", parent, at, {size, size}, Palette::coin, coin);
    eng::Sprite inner = eng::Sprite::CircleShape();
    inner.outlineWidth = size * 0.05f;
    inner.outlineColor = {1.0f, 0.93f, 0.6f, 1.0f};
    // The fill is fully transparent, so just the pale outline shows, as a ring inside the coin.
    Picture("Shine", image.GetTransform(), {0, 0}, {size * 0.62f, size * 0.62f}, {0, 0, 0, 0}, inner);
    return image.GetTransform();
}
