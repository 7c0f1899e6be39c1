/*
 * Assembles interface hierarchies from small builders that call one another: an object gets its
 * RectTransform first, then its graphics and child elements, and the controlling component of a
 * compound control goes on last, when the parts it needs exist. Component fields are filled in by
 * setup lambdas passed to AddComponent. Many of these capture arguments and locals by reference,
 * so they must run before AddComponent returns. The builder keeps no state between calls and hands
 * out references it does not own.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace eng {
namespace {

// Common start of the positioned elements: only position and size are set, so anchors and pivot
// keep the RectTransform's defaults. A null parent is accepted here, which CreateCanvas relies on.
GameObject& CreateElement(std::string name, Transform* parent, glm::vec2 anchoredPosition, glm::vec2 size) {
    GameObject& object = GameObject::Create(std::move(name), parent);
    object.AddComponent<RectTransform>([&](RectTransform& r) {
        r.anchoredPosition = anchoredPosition;
        r.sizeDelta = size;
    });
    return object;
}

} // namespace

Canvas& UiBuilder::CreateCanvas(std::string name, int sortingOrder, Transform* parent) {
    GameObject& object = CreateElement(std::move(name), parent, {0, 0}, {0, 0});
    object.AddComponent<CanvasScaler>();
    Canvas& canvas = object.AddComponent<Canvas>([&](Canvas& c) { c.sortingOrder = sortingOrder; });
    object.AddComponent<GraphicRaycaster>();
    return canvas;
}

// Unlike CreateCanvas it adds no CanvasScaler, because the layer sits inside a canvas hierarchy
// and is sized by stretching over its parent.
Canvas& UiBuilder::CreateLayerCanvas(std::string name, Transform& parent, int sortingOrder) {
    RectTransform& rect = CreateStretched(std::move(name), parent);
    GameObject& object = rect.GetGameObject();
    Canvas& canvas = object.AddComponent<Canvas>([&](Canvas& c) {
        c.sortingOrder = sortingOrder;
        // Makes the nested canvas sort by its own sortingOrder rather than with the canvas above
        // it.
        c.overrideSorting = true;
    });
    object.AddComponent<GraphicRaycaster>();
    return canvas;
}

EventSystem& UiBuilder::CreateEventSystem() {
    return GameObject::Create("EventSystem").AddComponent<EventSystem>();
}

RectTransform& UiBuilder::CreateRect(std::string name, Transform& parent, glm::vec2 anchoredPosition,
                                     glm::vec2 size) {
    // The dereference relies on CreateElement giving every object a RectTransform.
    return *CreateElement(std::move(name), &parent, anchoredPosition, size).GetComponent<RectTransform>();
}

// Bypasses CreateElement because StretchToParent decides the placement, leaving no position or
// size to pass in.
RectTransform& UiBuilder::CreateStretched(std::string name, Transform& parent) {
    GameObject& object = GameObject::Create(std::move(name), &parent);
    return object.AddComponent<RectTransform>([](RectTransform& r) { r.StretchToParent(); });
}

Image& UiBuilder::CreateImage(std::string name, Transform& parent, glm::vec2 anchoredPosition, glm::vec2 size,
                              const glm::vec4& color, const Sprite& sprite) {
    GameObject& object = CreateElement(std::move(name), &parent, anchoredPosition, size);
    return object.AddComponent<Image>([&](Image& i) {
        i.color = color;
        i.sprite = sprite;
    });
}

Label& UiBuilder::CreateLabel(std::string name, Transform& parent, std::string text, float fontSize,
                              glm::vec2 anchoredPosition, glm::vec2 size, FontFace face) {
    GameObject& object = CreateElement(std::move(name), &parent, anchoredPosition, size);
    return object.AddComponent<Label>([&](Label& l) {
        l.text = std::move(text);
        l.fontSize = fontSize;
        l.face = face;
        l.raycastTarget = false;
    });
}

Button& UiBuilder::CreateButton(std::string name, Transform& parent, std::string text,
                                glm::vec2 anchoredPosition, glm::vec2 size, const glm::vec4& color,
                                const Sprite& sprite) {
    Image& image = CreateImage(std::move(name), parent, anchoredPosition, size, color, sprite);
    Transform& t = image.GetTransform();
    // An empty text gives a button with no label child, for example one that shows only its
    // sprite. The test has to come before the lambda below, which moves the text away.
    if (!text.empty()) {
        RectTransform& labelRect = CreateStretched("Label", t);
        labelRect.GetGameObject().AddComponent<Label>([&](Label& l) {
            l.text = std::move(text);
            // Text measures follow the button's height: at size.y = 100 the font is at most 42 and
            // auto-sizing can take it down to 20. With wrapping off, a long caption shrinks
            // instead of breaking into lines.
            l.fontSize = size.y * 0.42f;
            l.face = FontFace::Bold;
            l.raycastTarget = false;
            l.autoSize = true;
            l.fontSizeMin = size.y * 0.2f;
            l.fontSizeMax = size.y * 0.42f;
            l.wrap = false;
        });
        // Text centred above the darker bottom edge.
        labelRect.SetOffsetMin({size.y * 0.08f, sprite.bottomEdge});
        // The maximum offset is measured from the parent's top-right corner, so a negative x moves
        // inwards; at a height of 100 the label is inset by 8 on both sides. Both offset calls
        // must follow CreateStretched, whose placement they adjust.
        labelRect.SetOffsetMax({-size.y * 0.08f, 0.0f});
    }
    return image.GetGameObject().AddComponent<Button>();
}

Slider& UiBuilder::CreateSlider(std::string name, Transform& parent, glm::vec2 anchoredPosition,
                                glm::vec2 size, const glm::vec4& background, const glm::vec4& fill,
                                const glm::vec4& handle) {
    // Half the height rounds the ends into semicircles and is also the inset of the handle's area:
    // a 400 by 40 slider has a radius of 20.
    const float radius = size.y * 0.5f;
    Image& back =
        CreateImage(std::move(name), parent, anchoredPosition, size, background, Sprite::Rounded(radius));
    Transform& t = back.GetTransform();
    RectTransform& fillArea = CreateStretched("Fill Area", t);
    GameObject& fillObject = GameObject::Create("Fill", &fillArea.GetTransform());
    RectTransform& fillRect =
        fillObject.AddComponent<RectTransform>([](RectTransform& r) { r.StretchToParent(); });
    fillObject.AddComponent<Image>([&](Image& i) {
        i.color = fill;
        i.sprite = Sprite::Rounded(radius);
        // The fill lets the pointer through, so a press on it reaches the background, which
        // carries the Slider.
        i.raycastTarget = false;
    });
    RectTransform& handleArea = CreateStretched("Handle Slide Area", t);
    // Shortens the handle's area by one radius at each end; a 400 by 40 slider leaves it 360 units
    // wide.
    handleArea.SetOffsetMin({radius, 0});
    handleArea.SetOffsetMax({-radius, 0});
    Sprite knob = Sprite::CircleShape();
    knob.shadowColor = {0, 0, 0, 0.3f};
    knob.shadowOffset = {0, -4};
    knob.shadowSoftness = 6;
    // The knob is larger than the bar: 60 by 60 on a bar 40 high.
    Image& handleImage = CreateImage("Handle", handleArea.GetTransform(), {0, 0},
                                     {size.y * 1.5f, size.y * 1.5f}, handle, knob);
    RectTransform& handleRect = *handleImage.GetRectTransform();
    return back.GetGameObject().AddComponent<Slider>([&](Slider& s) {
        s.fillRect = &fillRect;
        s.handleRect = &handleRect;
        s.targetGraphic = &handleImage;
    });
}

ScrollRect& UiBuilder::CreateScrollView(std::string name, Transform& parent, glm::vec2 anchoredPosition,
                                        glm::vec2 size, float rowSpacing) {
    RectTransform& root = CreateRect(std::move(name), parent, anchoredPosition, size);
    // A transparent graphic so the whole view takes drags, also between rows.
    root.GetGameObject().AddComponent<Image>([](Image& i) { i.color = {1, 1, 1, 0}; });
    RectTransform& viewport = CreateStretched("Viewport", root.GetTransform());
    viewport.GetGameObject().AddComponent<RectMask>();
    GameObject& contentObject = GameObject::Create("Content", &viewport.GetTransform());
    // The anchors span the viewport's full width along its top edge, and the pivot lies on that
    // edge, so the content keeps its top in place and grows downwards. The zero sizeDelta adds
    // nothing to the width; the height comes from the fitter below.
    RectTransform& content = contentObject.AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = {0, 1};
        r.anchorMax = {1, 1};
        r.pivot = {0.5f, 1};
        r.sizeDelta = {0, 0};
    });
    contentObject.AddComponent<VerticalLayoutGroup>([&](VerticalLayoutGroup& g) {
        g.spacing = rowSpacing;
        g.childControlWidth = true;
        g.childForceExpandWidth = true;
        g.childAlignment = TextAnchor::UpperCenter;
    });
    // Takes the height the layout group prefers for its rows and spacing, so added rows lengthen
    // the column. Only the vertical fit is set, leaving the width to the anchors.
    contentObject.AddComponent<ContentSizeFitter>(
        [](ContentSizeFitter& f) { f.verticalFit = ContentSizeFitter::FitMode::PreferredSize; });
    return root.GetGameObject().AddComponent<ScrollRect>([&](ScrollRect& s) {
        s.content = &content;
        s.viewport = &viewport;
        s.vertical = true;
        s.horizontal = false;
    });
}

} // namespace eng
