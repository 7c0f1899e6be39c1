/*
 * Builds small UI icons by stacking rounded rectangles and circles as images under a parent. Every
 * offset, length and corner radius is a fraction of `size` around the centre `at`, so an icon
 * scales as a whole. Later parts are drawn over earlier ones, so the order of the calls matters.
 * Nothing is remembered or returned: calling a function twice adds a second set of images.
 */
#include "content/IconArt.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"

namespace {

eng::Image& Part(eng::Transform& parent, glm::vec2 at, glm::vec2 size, const glm::vec4& color,
                 const eng::Sprite& sprite, float degrees = 0) {
    eng::Image& image = eng::UiBuilder::CreateImage("Icon", parent, at, size, color, sprite);
    // Keeps the icon out of raycasts, so a press on it can reach the control it decorates.
    image.raycastTarget = false;
    if (degrees != 0) image.GetTransform().SetLocalEulerAngles({0, 0, degrees});
    return image;
}

} // namespace

void IconArt::Gear(eng::Transform& parent, glm::vec2 at, float size, const glm::vec4& color) {
    // Each bar runs through the centre and sticks out at both ends, so four bars 45 degrees apart
    // make eight teeth. At size 100 the 74 wide disc leaves 13 of each tooth showing.
    for (int i = 0; i < 4; ++i)
        Part(parent, at, {size * 0.22f, size}, color, eng::Sprite::Rounded(size * 0.06f), 45.0f * i);
    Part(parent, at, glm::vec2(size * 0.74f), color, eng::Sprite::CircleShape());
    eng::Sprite hole = eng::Sprite::CircleShape();
    // The hole is a dark disc painted on top, not a real opening, so the background doesn't show
    // through.
    Part(parent, at, glm::vec2(size * 0.32f), glm::vec4(0.16f, 0.2f, 0.32f, 1.0f), hole);
}

void IconArt::House(eng::Transform& parent, glm::vec2 at, float size, const glm::vec4& color) {
    // The roof: a square turned on its corner, its lower half hidden by the walls.
    Part(parent, at + glm::vec2(0, size * 0.14f), glm::vec2(size * 0.62f), color,
         eng::Sprite::Rounded(size * 0.06f), 45.0f);
    // At size 100 the walls reach from -45 to 5, covering the roof's lower corner near -30.
    Part(parent, at + glm::vec2(0, -size * 0.2f), {size * 0.66f, size * 0.5f}, color,
         eng::Sprite::Rounded(size * 0.05f));
    // Shares its lower edge with the walls: at size 100 both end at -45.
    Part(parent, at + glm::vec2(0, -size * 0.3f), {size * 0.2f, size * 0.3f},
         glm::vec4(0.16f, 0.2f, 0.32f, 1.0f), eng::Sprite::Rounded(size * 0.04f));
}

void IconArt::Speaker(eng::Transform& parent, glm::vec2 at, float size, const glm::vec4& color) {
    // At size 100 the box starts at -44 and the last sound bar ends at 50, which keeps the icon
    // roughly centred on `at`.
    Part(parent, at + glm::vec2(-size * 0.34f, 0), {size * 0.2f, size * 0.32f}, color,
         eng::Sprite::Rounded(size * 0.04f));
    // The cone: a square turned on its corner, half of it behind the box.
    Part(parent, at + glm::vec2(-size * 0.16f, 0), glm::vec2(size * 0.42f), color,
         eng::Sprite::Rounded(size * 0.05f), 45.0f);
    // The sound: bars growing away from the cone (an outline on a clear fill is not drawn).
    for (int i = 0; i < 3; ++i)
        Part(parent, at + glm::vec2(size * (0.16f + 0.15f * i), 0),
             {size * 0.08f, size * (0.22f + 0.16f * i)}, color, eng::Sprite::Rounded(size * 0.04f));
}

void IconArt::Vibration(eng::Transform& parent, glm::vec2 at, float size, const glm::vec4& color) {
    // A phone: a solid body with a dark screen, shaking bars on both sides.
    Part(parent, at, {size * 0.42f, size * 0.72f}, color, eng::Sprite::Rounded(size * 0.1f));
    // Shifted up so the body shows more below the screen than above it: 16 against 8 at size 100.
    Part(parent, at + glm::vec2(0, size * 0.04f), {size * 0.28f, size * 0.48f},
         glm::vec4(0.16f, 0.2f, 0.32f, 1.0f), eng::Sprite::Rounded(size * 0.04f));
    // Mirrored around the body; the outer bar is the shorter one, 26 against 40 at size 100.
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 2; ++i)
            Part(parent, at + glm::vec2(side * size * (0.34f + 0.13f * i), 0),
                 {size * 0.07f, size * (0.4f - 0.14f * i)}, color, eng::Sprite::Rounded(size * 0.035f));
}

void IconArt::Cross(eng::Transform& parent, glm::vec2 at, float size, const glm::vec4& color) {
    // The corner radius is half the bar's thickness, giving fully round ends. Being diagonal, the
    // bars span only about 76 each way at size 100.
    for (float degrees : {45.0f, -45.0f})
        Part(parent, at, {size * 0.18f, size}, color, eng::Sprite::Rounded(size * 0.09f), degrees);
}

void IconArt::Finger(eng::Transform& parent, glm::vec2 at, float size) {
    Part(parent, at, glm::vec2(size), glm::vec4(1, 1, 1, 0.35f), eng::Sprite::CircleShape());
    eng::Sprite pad = eng::Sprite::CircleShape();
    // The outline is set on a local sprite, so the halo drawn before it has none.
    pad.outlineWidth = size * 0.06f;
    pad.outlineColor = glm::vec4(0.55f, 0.4f, 0.3f, 1.0f);
    Part(parent, at, glm::vec2(size * 0.56f), glm::vec4(1.0f, 0.86f, 0.72f, 1.0f), pad);
}

void IconArt::Fighter(eng::Transform& parent, glm::vec2 at, float size, const glm::vec4& color) {
    eng::Sprite body = eng::Sprite::CircleShape();
    body.outlineWidth = size * 0.1f;
    body.outlineColor = glm::vec4(0.05f, 0.07f, 0.15f, 0.8f);
    Part(parent, at, glm::vec2(size), color, body);
    // The face keeps its own tone whatever `color` is, and sits above the centre but well inside
    // the body: from -9 to 33 at size 100, where the body's radius is 50.
    Part(parent, at + glm::vec2(0, size * 0.12f), glm::vec2(size * 0.42f),
         glm::vec4(1.0f, 0.84f, 0.66f, 1.0f), eng::Sprite::CircleShape());
}
