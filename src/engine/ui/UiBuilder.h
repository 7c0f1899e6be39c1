#pragma once
// Builds the usual interface objects in code, the way a panel template would: each call
// creates the objects (active, under `parent`) with their components set up and returns
// the main component. Sizes and positions are canvas units; anchors default to the parent's
// centre, so `anchoredPosition` is an offset from it.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Sprite.h"

namespace eng {

class Button;
class Canvas;
class EventSystem;
class Image;
class Label;
class RectTransform;
class ScrollRect;
class Slider;
class Transform;

class UiBuilder {
public:
    // A root canvas drawn at `sortingOrder`, scaled from the portrait phone reference
    // (1080 x 1920, matching width and height half and half), with a ray caster.
    static Canvas& CreateCanvas(std::string name, int sortingOrder = 0, Transform* parent = nullptr);
    // A canvas below `parent` that fills it and draws as its own layer at `sortingOrder`.
    static Canvas& CreateLayerCanvas(std::string name, Transform& parent, int sortingOrder);
    // An object carrying an EventSystem, in the active scene.
    static EventSystem& CreateEventSystem();

    // An empty element.
    static RectTransform& CreateRect(std::string name, Transform& parent, glm::vec2 anchoredPosition = {0, 0},
                                     glm::vec2 size = {100, 100});
    // An element stretched over its parent.
    static RectTransform& CreateStretched(std::string name, Transform& parent);
    static Image& CreateImage(std::string name, Transform& parent, glm::vec2 anchoredPosition, glm::vec2 size,
                              const glm::vec4& color, const Sprite& sprite = {});
    // A label that does not take the pointer.
    static Label& CreateLabel(std::string name, Transform& parent, std::string text, float fontSize,
                              glm::vec2 anchoredPosition = {0, 0}, glm::vec2 size = {400, 80},
                              FontFace face = FontFace::Regular);
    // A button: an image that takes the press and a label child stretched over it.
    static Button& CreateButton(std::string name, Transform& parent, std::string text,
                                glm::vec2 anchoredPosition, glm::vec2 size, const glm::vec4& color,
                                const Sprite& sprite = Sprite::Rounded(24));
    // A horizontal slider: a background, a fill area with its fill, and a round handle.
    static Slider& CreateSlider(std::string name, Transform& parent, glm::vec2 anchoredPosition,
                                glm::vec2 size, const glm::vec4& background, const glm::vec4& fill,
                                const glm::vec4& handle);
    // A vertical scroll view: a masked viewport stretched over it and a content column
    // (vertical layout group, sized to its rows) pinned to the top; add rows under
    // ScrollRect::content.
    static ScrollRect& CreateScrollView(std::string name, Transform& parent, glm::vec2 anchoredPosition,
                                        glm::vec2 size, float rowSpacing = 0.0f);
};

} // namespace eng
