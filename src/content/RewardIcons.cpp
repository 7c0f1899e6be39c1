#include "content/RewardIcons.h"

#include "content/PanelTemplates.h"
#include "content/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"

namespace {

eng::Image& Shape(const char* name, eng::Transform& parent, glm::vec2 at, glm::vec2 size,
                  const glm::vec4& color, const eng::Sprite& sprite) {
    eng::Image& image = eng::UiBuilder::CreateImage(name, parent, at, size, color, sprite);
    image.raycastTarget = false;
    return image;
}

eng::Sprite Outlined(eng::Sprite s, float width, const glm::vec4& color) {
    s.outlineWidth = width;
    s.outlineColor = color;
    return s;
}

// A transparent holder of `size`, so an icon is one element that can move and scale.
eng::Image& Holder(const char* name, eng::Transform& parent, glm::vec2 at, float size) {
    return Shape(name, parent, at, {size, size}, glm::vec4(0.0f), {});
}

} // namespace

eng::Image& RewardIcons::CreateKey(eng::Transform& parent, glm::vec2 at, float size, const glm::vec4& color) {
    eng::Image& root = Holder("Key", parent, at, size);
    eng::Image& body = Holder("Body", root.GetTransform(), {0, 0}, size);
    body.GetTransform().SetLocalEulerAngles({0, 0, -45});
    eng::Transform& t = body.GetTransform();
    const glm::vec4 edge = ScreenParts::Hex(0x9A6410);
    Shape("Shaft", t, {size * 0.12f, 0}, {size * 0.62f, size * 0.14f}, color,
          Outlined(eng::Sprite::Rounded(size * 0.05f), size * 0.03f, edge));
    Shape("Tooth", t, {size * 0.33f, -size * 0.1f}, {size * 0.1f, size * 0.16f}, color,
          Outlined(eng::Sprite::Rounded(size * 0.03f), size * 0.03f, edge));
    Shape("Tooth", t, {size * 0.18f, -size * 0.08f}, {size * 0.08f, size * 0.12f}, color,
          Outlined(eng::Sprite::Rounded(size * 0.03f), size * 0.03f, edge));
    eng::Image& bow = Shape("Bow", t, {-size * 0.26f, 0}, {size * 0.42f, size * 0.42f}, color,
                            Outlined(eng::Sprite::CircleShape(), size * 0.04f, edge));
    Shape("Hole", bow.GetTransform(), {0, 0}, {size * 0.16f, size * 0.16f}, PanelTemplates::Palette::panel,
          eng::Sprite::CircleShape());
    return root;
}

eng::Image& RewardIcons::CreateChest(eng::Transform& parent, glm::vec2 at, float size) {
    eng::Image& root = Holder("Chest", parent, at, size);
    eng::Transform& t = root.GetTransform();
    const glm::vec4 wood = ScreenParts::Hex(0xA0602E);
    const glm::vec4 dark = ScreenParts::Hex(0x5E3415);
    const glm::vec4 gold = PanelTemplates::Palette::coin;
    Shape("Lid", t, {0, size * 0.16f}, {size * 0.86f, size * 0.36f}, ScreenParts::Hex(0xB8733A),
          Outlined(eng::Sprite::Rounded(size * 0.16f), size * 0.04f, dark));
    Shape("Box", t, {0, -size * 0.16f}, {size * 0.86f, size * 0.42f}, wood,
          Outlined(eng::Sprite::Rounded(size * 0.06f), size * 0.04f, dark));
    for (float x : {-0.28f, 0.28f})
        Shape("Band", t, {x * size, 0}, {size * 0.1f, size * 0.76f}, gold,
              eng::Sprite::Rounded(size * 0.03f));
    Shape("Seam", t, {0, size * 0.02f}, {size * 0.86f, size * 0.05f}, dark, {});
    eng::Image& lock =
        Shape("Lock", t, {0, -size * 0.02f}, {size * 0.2f, size * 0.24f}, gold,
              Outlined(eng::Sprite::Rounded(size * 0.05f), size * 0.03f, ScreenParts::Hex(0xC58A12)));
    Shape("Keyhole", lock.GetTransform(), {0, -size * 0.01f}, {size * 0.06f, size * 0.09f}, dark,
          eng::Sprite::Rounded(size * 0.03f));
    return root;
}
