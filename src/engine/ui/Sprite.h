#pragma once
// A picture for an Image, described rather than loaded: a procedural shape with optional
// outline, drop shadow, darker bottom edge and vertical gradient, or a texture (a unit's
// rendered portrait). Swapping an Image's sprite swaps its whole look, the way a toggle
// shows its selected and not-selected backgrounds. Lengths are in canvas units.
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace eng {

class RenderTexture;

enum class ImageShape {
    Rectangle,
    RoundedRectangle,
    // The circle inscribed in the rect, centred.
    Circle,
    // A five-pointed star, point up, inscribed in the rect's largest centred square.
    Star,
};

struct Sprite {
    ImageShape shape = ImageShape::Rectangle;
    // Corner radius of RoundedRectangle (clamped to half the shorter side).
    float cornerRadius = 24.0f;

    // Whether the inside is painted; false draws only the outline (a ring, a frame), in the
    // outline colour at the image colour's alpha.
    bool fill = true;

    // An outline drawn along the edge, inside it; 0 for none.
    float outlineWidth = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

    // A soft shadow under the shape, `shadowSoftness` wide, moved by `shadowOffset`;
    // transparent (alpha 0) for none.
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 shadowOffset{0.0f, -10.0f};
    float shadowSoftness = 18.0f;

    // A darker band along the bottom edge, `bottomEdge` high, so a button looks pressable;
    // its colour is the image colour times `bottomEdgeShade`.
    float bottomEdge = 0.0f;
    float bottomEdgeShade = 0.68f;

    // A vertical gradient from the image colour at the top to this colour at the bottom
    // (its alpha is not used: the image's alpha applies); off while `gradient` is false.
    bool gradient = false;
    glm::vec4 gradientBottom{1.0f, 1.0f, 1.0f, 1.0f};

    // A texture drawn in the shape's rect, tinted by the image colour, when the interface
    // renderer can resolve it (see CanvasPainter::textureResolver); else the shape is drawn.
    std::shared_ptr<RenderTexture> texture;
    // The part of the texture shown: min and max in [0, 1].
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    static Sprite Rounded(float radius) {
        Sprite s;
        s.shape = ImageShape::RoundedRectangle;
        s.cornerRadius = radius;
        return s;
    }
    static Sprite CircleShape() {
        Sprite s;
        s.shape = ImageShape::Circle;
        return s;
    }
};

} // namespace eng
