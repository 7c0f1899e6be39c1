/*
 * Draws the interface by turning every visible graphic into vertices of one ImGui background draw
 * list, inside an ImGui context that belongs to the painter. Paint takes the canvases in drawing
 * order, collects the items of each, reduces each item's world matrix to a Frame and hands the
 * item to DrawImage or DrawLabel. The shape helpers work in pixels with y up; Frame::Im flips y
 * only when points are passed to ImGui. Shapes are emitted unturned and RotateVertices then turns
 * what was added, so the start of an element's vertices must be noted before anything is drawn for
 * it. Each public operation puts the previously current ImGui context back.
 */
#include "engine/ui/CanvasPainter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/core/GameObject.h"
#include "engine/core/Profile.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTraversal.h"
#include "engine/ui/ImGuiFonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Turns a render texture into the integer that is passed to ImGui as its texture id. While it is
// empty, or when it returns 0, a textured image is drawn as if it had no texture.
std::function<std::uintptr_t(const RenderTexture&)> CanvasPainter::textureResolver;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
// Layers of the soft drop shadow: more is smoother and costs more vertices.
constexpr int kShadowLayers = 6;

using Poly = std::vector<glm::vec2>;

ImU32 Col(const glm::vec4& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                                 std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

// How an element's own space maps to the screen: scaled about `origin` (the pivot's screen
// point), then turned by `angle`. Drawing happens unturned; the vertices are turned after.
struct Frame {
    // Screen pixels with y up, like everything else here until Im is applied.
    glm::vec2 origin{0.0f};
    // Pixels per local unit along each axis. sx is positive; sy is negative when the matrix
    // mirrors, so code that needs a length takes the absolute value.
    float sx = 1, sy = 1;
    float angle = 0;
    bool rotated = false;
    float screenHeight = 0;

    glm::vec2 Px(glm::vec2 local) const { return origin + glm::vec2(local.x * sx, local.y * sy); }
    // Flips to ImGui's y-down coordinates: on a screen 1080 pixels high, y 100 becomes 980.
    ImVec2 Im(glm::vec2 px) const { return ImVec2(px.x, screenHeight - px.y); }
    // The smaller axis scale, for lengths that have no axis of their own (corner radii, outline
    // widths, shadow softness), so that they do not outgrow a squashed element.
    float Scale() const { return std::min(std::abs(sx), std::abs(sy)); }
};

// Splits the matrix into scale, turn and origin; shear is not kept. Returns false when an axis has
// collapsed to almost nothing, and the caller then skips the element. A negative determinant means
// mirroring, which is put on sy alone: a matrix mirrored in x, with axes (-2, 0) and (0, 2),
// becomes sx 2, sy -2 and an angle of 180 degrees, which gives the same mapping.
bool MakeFrame(const glm::mat4& m, float screenHeight, Frame& f) {
    const glm::vec2 ax(m[0][0], m[0][1]), ay(m[1][0], m[1][1]);
    f.sx = glm::length(ax);
    f.sy = glm::length(ay);
    if (f.sx < 1e-6f || f.sy < 1e-6f) return false;
    if (ax.x * ay.y - ax.y * ay.x < 0) f.sy = -f.sy;
    f.angle = std::atan2(ax.y, ax.x);
    f.rotated = std::abs(f.angle) > 1e-4f;
    f.origin = glm::vec2(m[3][0], m[3][1]);
    f.screenHeight = screenHeight;
    return true;
}

// Turns all vertices from index start to the end of the buffer about the pivot, so it has to run
// right after the element's last draw call and before the next element adds any. With a turn of 90
// degrees, a vertex 10 pixels to the right of the pivot ends up 10 pixels above it on screen.
void RotateVertices(ImDrawList* dl, int start, const Frame& f) {
    if (!f.rotated) return;
    const ImVec2 c = f.Im(f.origin);
    // Screen y points down here, so the turn goes the other way.
    const float cs = std::cos(f.angle), sn = std::sin(f.angle);
    for (int i = start; i < dl->VtxBuffer.Size; ++i) {
        ImVec2& p = dl->VtxBuffer[i].pos;
        const float dx = p.x - c.x, dy = p.y - c.y;
        p = ImVec2(c.x + dx * cs + dy * sn, c.y - dx * sn + dy * cs);
    }
}

// The pixel box (y up) of a local rect in the unturned frame.
void PxBox(const Rect& r, const Frame& f, glm::vec2& lo, glm::vec2& hi) {
    // With a negative sy the rect's minimum corner lands above its maximum one, so the two are
    // sorted again here.
    const glm::vec2 a = f.Px(r.Min()), b = f.Px(r.Max());
    lo = glm::min(a, b);
    hi = glm::max(a, b);
}

// ---- polygons (pixel space, y up, counter-clockwise; clockwise once y is flipped) ----

// The ten corners of a five-pointed star, point up, in the largest square centred in the
// box, its inner corners at half the outer radius (grown by `grow` pixels outward).
Poly StarPoints(glm::vec2 lo, glm::vec2 hi, float grow = 0.0f) {
    const glm::vec2 c = (lo + hi) * 0.5f;
    // A box of 100 by 60 gives an outer radius of 30 and an inner one of 15. A negative grow
    // shrinks the star, which the outline uses to stay inside the shape.
    const float outer = std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f + grow;
    const float inner = outer * 0.5f;
    Poly poly;
    for (int i = 0; i < 10; ++i) {
        const float a = kPi * 0.5f + kPi * i / 5.0f;
        poly.push_back(c + (i % 2 == 0 ? outer : inner) * glm::vec2(std::cos(a), std::sin(a)));
    }
    return poly;
}

// Fills a polygon that every ray from its centre crosses once (a star): a fan from the centre,
// with an anti-aliased rim drawn over its edge.
void FillFan(ImDrawList* dl, const Poly& poly, const Frame& f, ImU32 col) {
    if (poly.size() < 3) return;
    glm::vec2 centre(0.0f);
    for (const glm::vec2& p : poly) centre += p;
    centre /= static_cast<float>(poly.size());
    const ImDrawListFlags flags = dl->Flags;
    // Neighbouring triangles share edges, and anti-aliasing each of them would leave faint seams
    // along the spokes. The flag is cleared for the fan only and restored before the rim is drawn.
    dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    std::vector<ImVec2> points;
    for (size_t i = 0; i < poly.size(); ++i) {
        dl->AddTriangleFilled(f.Im(centre), f.Im(poly[i]), f.Im(poly[(i + 1) % poly.size()]), col);
        points.push_back(f.Im(poly[i]));
    }
    dl->Flags = flags;
    dl->AddPolyline(points.data(), static_cast<int>(points.size()), col, ImDrawFlags_Closed, 1.0f);
}

// The shape as a list of points, for partial fills, which have to cut it. Points run
// counter-clockwise, an order the clipping keeps.
Poly Outline(ImageShape shape, glm::vec2 lo, glm::vec2 hi, float rounding) {
    if (shape == ImageShape::Star) return StarPoints(lo, hi);
    Poly poly;
    if (shape == ImageShape::Circle) {
        const glm::vec2 c = (lo + hi) * 0.5f;
        const float radius = std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f;
        // Segments grow with size: a radius of 50 pixels gives 30 points, with no fewer than 24
        // for small circles and no more than 96 for large ones.
        const int n = std::clamp(static_cast<int>(radius * 0.6f), 24, 96);
        for (int i = 0; i < n; ++i) {
            const float a = 2 * kPi * i / n;
            poly.push_back(c + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
        return poly;
    }
    if (shape == ImageShape::Rectangle || rounding <= 0.5f)
        return {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    // Segments per corner: a rounding of 20 pixels gives 6, so 7 points a corner and 28 in all.
    // The centres below start at the lower right, matching the first arc from -90 to 0 degrees, so
    // the four arcs join up in counter-clockwise order.
    const int n = std::clamp(static_cast<int>(rounding * 0.3f), 3, 16);
    const glm::vec2 centres[4] = {{hi.x - rounding, lo.y + rounding},
                                  {hi.x - rounding, hi.y - rounding},
                                  {lo.x + rounding, hi.y - rounding},
                                  {lo.x + rounding, lo.y + rounding}};
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -90.0f + 90.0f * corner;
        for (int i = 0; i <= n; ++i) {
            const float a = (start + 90.0f * i / n) * kDegToRad;
            poly.push_back(centres[corner] + rounding * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return poly;
}

// Keeps the part of `poly` where dot(n, p) <= d.
Poly ClipHalfPlane(const Poly& poly, glm::vec2 n, float d) {
    Poly out;
    if (poly.empty()) return out;
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        // Signed distances from the cutting line, negative on the kept side. An edge with da = -3
        // and db = 1 is cut at 3 / 4 of its length.
        const float da = glm::dot(n, a) - d, db = glm::dot(n, b) - d;
        if (da <= 0) out.push_back(a);
        // The comparisons are strict so that a vertex exactly on the line is added once, by the
        // test above, and not a second time as a crossing. If nothing is kept the result is empty,
        // and FillPoly ignores it.
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// Keeps the part of `poly` inside the wedge at `apex` from angle a to angle b (degrees,
// counter-clockwise, b - a at most 180).
Poly ClipWedge(const Poly& poly, glm::vec2 apex, float a, float b) {
    const glm::vec2 da(std::cos(a * kDegToRad), std::sin(a * kDegToRad));
    const glm::vec2 db(std::cos(b * kDegToRad), std::sin(b * kDegToRad));
    // Normals pointing out of the wedge: n1 to the right of the ray at a, n2 to the left of the
    // ray at b. Keeping what is behind both leaves the area between the rays; two half planes can
    // only meet in a convex area, hence the limit of 180 degrees.
    const glm::vec2 n1(da.y, -da.x), n2(-db.y, db.x);
    return ClipHalfPlane(ClipHalfPlane(poly, n1, glm::dot(n1, apex)), n2, glm::dot(n2, apex));
}

// Where the ray from `apex` at `degrees` leaves the convex polygon (the farthest crossing,
// so an apex on the boundary finds the far side).
glm::vec2 RayExit(const Poly& poly, glm::vec2 apex, float degrees) {
    const glm::vec2 d(std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad));
    float best = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 a = poly[i], e = poly[(i + 1) % poly.size()] - a;
        // Solves apex + t * d = a + u * e with cross products. Since d has unit length, t is a
        // distance in pixels, and u is the position along the edge from 0 to 1. An edge parallel
        // to the ray has no single crossing and is skipped.
        const float denom = d.x * e.y - d.y * e.x;
        if (std::abs(denom) < 1e-9f) continue;
        const glm::vec2 w = a - apex;
        const float t = (w.x * e.y - w.y * e.x) / denom;
        const float u = (w.x * d.y - w.y * d.x) / denom;
        // The small tolerance on u keeps a ray through a vertex from slipping between the two
        // edges that meet there. If no edge is hit, best stays 0 and the apex itself is returned.
        if (t > best && u >= -1e-4f && u <= 1.0001f) best = t;
    }
    return apex + d * best;
}

// The part of a convex polygon seen from `apex`, a point inside it, between angles `from`
// and `to` (degrees, counter-clockwise, up to a full turn): the apex, then the boundary from
// `from` to `to`. The result is star-shaped about the apex, not always convex.
Poly Wedge(const Poly& poly, glm::vec2 apex, float from, float to) {
    Poly out{apex, RayExit(poly, apex, from)};
    std::vector<std::pair<float, glm::vec2>> inside;
    for (const glm::vec2& v : poly) {
        const glm::vec2 d = v - apex;
        // A vertex that coincides with the apex has no direction, so it cannot be sorted by angle.
        if (glm::dot(d, d) < 1e-6f) continue;
        float angle = std::atan2(d.y, d.x) / kDegToRad;
        while (angle <= from) angle += 360.0f;
        while (angle > from + 360.0f) angle -= 360.0f;
        // Angles now lie in (from, from + 360], so sorting them walks the boundary
        // counter-clockwise. With from = -270 and to = 0, a vertex at 135 degrees becomes -225 and
        // is kept, while one at 45 stays 45 and is dropped. Vertices on the two end rays are left
        // out because RayExit supplies those points.
        if (angle < to) inside.emplace_back(angle, v);
    }
    std::sort(inside.begin(), inside.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : inside) out.push_back(entry.second);
    out.push_back(RayExit(poly, apex, to));
    return out;
}

// Fills a polygon that is star-shaped about its first point (screen coordinates, clockwise):
// a fan without anti-aliasing, which leaves no seams, then an anti-aliased outline over it
// for smooth edges.
void FillStar(ImDrawList* dl, const std::vector<ImVec2>& points, ImU32 col) {
    if (points.size() < 3) return;
    const ImDrawListFlags flags = dl->Flags;
    dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    // Without anti-aliasing ImGui builds every triangle from the first point, which is why callers
    // put the apex first.
    dl->AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), col);
    dl->Flags = flags;
    dl->AddPolyline(points.data(), static_cast<int>(points.size()), col, ImDrawFlags_Closed, 1.0f);
}

void FillPoly(ImDrawList* dl, const Poly& poly, const Frame& f, ImU32 col) {
    // Clipping can leave nothing or a mere sliver, and fewer than three points enclose no area.
    if (poly.size() < 3) return;
    std::vector<ImVec2> points;
    points.reserve(poly.size());
    for (const glm::vec2& p : poly) points.push_back(f.Im(p));
    dl->AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), col);
}

void FillShape(ImDrawList* dl, ImageShape shape, glm::vec2 lo, glm::vec2 hi, float rounding, const Frame& f,
               ImU32 col) {
    if (shape == ImageShape::Star) {
        FillFan(dl, StarPoints(lo, hi), f, col);
        return;
    }
    if (shape == ImageShape::Circle) {
        const glm::vec2 c = (lo + hi) * 0.5f;
        dl->AddCircleFilled(f.Im(c), std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f, col);
        return;
    }
    dl->AddRectFilled(f.Im({lo.x, hi.y}), f.Im({hi.x, lo.y}), col,
                      shape == ImageShape::Rectangle ? 0.0f : rounding);
}

void DrawShadow(ImDrawList* dl, ImageShape shape, glm::vec2 lo, glm::vec2 hi, float rounding, float softness,
                const glm::vec4& color, const Frame& f) {
    // Stacked, shrinking copies whose alphas add up to the shadow's alpha at the core.
    const float layerAlpha = 1.0f - std::pow(1.0f - std::clamp(color.a, 0.0f, 1.0f), 1.0f / kShadowLayers);
    // Layers blend over each other, so their alphas combine by multiplying what each lets through.
    // For a shadow alpha of 0.5 each of the six gets about 0.109, since 1 - 0.891^6 is about 0.5.
    const ImU32 col = Col({color.r, color.g, color.b, layerAlpha});
    for (int i = 0; i < kShadowLayers; ++i) {
        // The spread of this layer beyond the shape: a softness of 12 gives 12, 10, 8, 6, 4 and 2
        // pixels. Fewer layers overlap further out, which makes the fade.
        const float e = softness * (1.0f - static_cast<float>(i) / kShadowLayers);
        const glm::vec2 l = lo - glm::vec2(e), h = hi + glm::vec2(e);
        if (shape == ImageShape::Star) {
            FillFan(dl, StarPoints(lo, hi, e), f, col);
        } else if (shape == ImageShape::Circle) {
            const glm::vec2 c = (lo + hi) * 0.5f;
            dl->AddCircleFilled(f.Im(c), std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f + e, col);
        } else {
            dl->AddRectFilled(f.Im({l.x, h.y}), f.Im({h.x, l.y}), col,
                              shape == ImageShape::Rectangle ? e : rounding + e);
        }
    }
}

void FillPartial(ImDrawList* dl, const Image& image, glm::vec2 lo, glm::vec2 hi, float rounding,
                 const Frame& f, ImU32 col) {
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    const glm::vec2 size = hi - lo;
    const Poly outline = Outline(image.sprite.shape, lo, hi, rounding);
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            // Origin 1 fills from the right, any other value from the left. For a box from x = 100
            // to 300 filled to 0.25, the right-hand case keeps x >= 250 and the left-hand one x <=
            // 150. The negated normal and distance turn "at most" into "at least"; the vertical
            // case works the same way with y.
            if (image.fillOrigin == 1)
                FillPoly(dl, ClipHalfPlane(outline, {-1, 0}, -(hi.x - fill * size.x)), f, col);
            else
                FillPoly(dl, ClipHalfPlane(outline, {1, 0}, lo.x + fill * size.x), f, col);
            return;
        case Image::FillMethod::Vertical:
            if (image.fillOrigin == 1)
                FillPoly(dl, ClipHalfPlane(outline, {0, -1}, -(hi.y - fill * size.y)), f, col);
            else
                FillPoly(dl, ClipHalfPlane(outline, {0, 1}, lo.y + fill * size.y), f, col);
            return;
        default:
            break;
    }
    // Wraps any integer into 0 to 3, negative ones included (-1 becomes 3), because it indexes the
    // arrays below.
    const int origin = ((image.fillOrigin % 4) + 4) % 4;
    glm::vec2 apex = (lo + hi) * 0.5f;
    float start = 0, sweep = 360;
    if (image.fillMethod == Image::FillMethod::Radial90) {
        // Corners go clockwise from the lower left. The start angle drops by 90 degrees with each,
        // so the quarter turn below it always points into the box: 90 down to 0 at the lower left,
        // 0 down to -90 at the upper left.
        const glm::vec2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
        apex = corners[origin];
        start = 90.0f - 90.0f * origin;
        sweep = 90;
    } else if (image.fillMethod == Image::FillMethod::Radial180) {
        const glm::vec2 c = (lo + hi) * 0.5f;
        // Bottom, left, top, right. From the bottom edge the half turn runs from 180 down to 0
        // degrees, which is the side facing the box.
        const glm::vec2 edges[4] = {{c.x, lo.y}, {lo.x, c.y}, {c.x, hi.y}, {hi.x, c.y}};
        apex = edges[origin];
        start = 180.0f - 90.0f * origin;
        sweep = 180;
    } else {
        // A full turn starts at the bottom for origin 0, then right, top and left.
        start = -90.0f + 90.0f * origin;
    }
    // Clockwise fills run down from the start angle; counter-clockwise ones up from the far edge.
    const float from = image.fillClockwise ? start - sweep * fill : start - sweep;
    // A full turn from the top (start 90) filled to 0.25 covers 0 to 90 degrees clockwise, the
    // upper right quarter, and -270 to -180 counter-clockwise, which is the upper left one.
    const float to = image.fillClockwise ? start : start - sweep + sweep * fill;
    if (image.sprite.shape == ImageShape::Circle && image.fillMethod == Image::FillMethod::Radial360) {
        // The screen's y points down, so angles change sign.
        const ImVec2 c = f.Im(apex);
        dl->PathLineTo(c);
        dl->PathArcTo(c, std::min(size.x, size.y) * 0.5f, -to * kDegToRad, -from * kDegToRad);
        // The points are copied out and the path emptied by hand, since none of ImGui's own
        // path-finishing calls, which would clear it, is used. Left in place, the points would
        // become part of the next path drawn on this list.
        const std::vector<ImVec2> path(dl->_Path.Data, dl->_Path.Data + dl->_Path.Size);
        dl->_Path.Size = 0;
        FillStar(dl, path, col);
        return;
    }
    if (to - from <= 180.0f) {
        // Radial90 and Radial180 turn about a corner or an edge, which may lie outside the shape.
        FillPoly(dl, ClipWedge(outline, apex, from, to), f, col);
        return;
    }
    std::vector<ImVec2> star;
    for (const glm::vec2& p : Wedge(outline, apex, from, to)) star.push_back(f.Im(p));
    FillStar(dl, star, col);
}

// Paints from back to front: shadow, darker bottom edge, face, gradient, outline. All of it is
// laid out unturned and turned together at the end.
void DrawImage(ImDrawList* dl, const Image& image, const Rect& r, const Frame& f, const glm::vec4& color) {
    if (image.type == Image::Type::Filled && image.fillAmount <= 0.0f) return;
    glm::vec2 lo, hi;
    PxBox(r, f, lo, hi);
    const glm::vec2 size = hi - lo;
    if (size.x <= 0 || size.y <= 0) return;
    const Sprite& s = image.sprite;
    const float scale = f.Scale();
    const float rounding = s.shape == ImageShape::RoundedRectangle
                               ? std::clamp(s.cornerRadius * scale, 0.0f, std::min(size.x, size.y) * 0.5f)
                               : 0.0f;
    // A filled image at 1 or above counts as whole and takes the ordinary path, with its bottom
    // edge and texture.
    const bool partial = image.type == Image::Type::Filled && image.fillAmount < 1.0f;
    const int start = dl->VtxBuffer.Size;

    if (s.shadowColor.a > 0.0f) {
        // The absolute sy keeps a mirrored scale from flipping the offset. The offset is applied
        // before the turn, so the shadow's direction rotates with the element.
        const glm::vec2 offset(s.shadowOffset.x * f.sx, s.shadowOffset.y * std::abs(f.sy));
        glm::vec4 shadow = s.shadowColor;
        shadow.a *= color.a;
        DrawShadow(dl, s.shape, lo + offset, hi + offset, rounding, std::max(0.0f, s.shadowSoftness * scale),
                   shadow, f);
    }

    glm::vec2 faceLo = lo;
    if (s.bottomEdge > 0.0f && s.shape != ImageShape::Circle && s.shape != ImageShape::Star && !partial &&
        s.fill) {
        // The whole shape is drawn dark first and the face then covers all but a strip at the
        // bottom. An edge of 6 units at scale 2 is 12 pixels, but on a box 16 pixels high it is
        // held to 8 so that half remains for the face.
        const float edge = std::min(s.bottomEdge * scale, size.y * 0.5f);
        const glm::vec4 dark(glm::vec3(color) * s.bottomEdgeShade, color.a);
        FillShape(dl, s.shape, lo, hi, rounding, f, Col(dark));
        faceLo.y += edge;
    }

    // Marks where the face begins, so that the gradient recolours neither the shadow nor the dark
    // edge already in the buffer.
    const int faceStart = dl->VtxBuffer.Size;
    const ImU32 col = Col(color);
    std::uintptr_t texture = 0;
    if (s.texture && CanvasPainter::textureResolver) texture = CanvasPainter::textureResolver(*s.texture);
    if (partial) {
        FillPartial(dl, image, faceLo, hi, rounding, f, col);
    } else if (texture) {
        dl->AddImageRounded(reinterpret_cast<ImTextureID>(texture), f.Im({faceLo.x, hi.y}),
                            f.Im({hi.x, faceLo.y}), ImVec2(s.uvRect.x, s.uvRect.w),
                            ImVec2(s.uvRect.z, s.uvRect.y), col, rounding);
    } else if (s.fill) {
        FillShape(dl, s.shape, faceLo, hi, rounding, f, col);
    }
    // Only colour is replaced and alpha kept, because the transparent outer vertices are what
    // smooths the edges. It must happen before the turn, as the gradient line is given in unturned
    // coordinates, and before the outline, which would otherwise be tinted too.
    if (s.gradient) {
        const glm::vec4 bottom(glm::vec3(s.gradientBottom), color.a);
        ImGui::ShadeVertsLinearColorGradientKeepAlpha(dl, faceStart, dl->VtxBuffer.Size, f.Im({lo.x, hi.y}),
                                                      f.Im({lo.x, faceLo.y}), col, Col(bottom));
    }

    if (s.outlineWidth > 0.0f) {
        // ImGui centres a stroke on its line, so every branch below moves the line inwards by half
        // the width to keep the outline within the shape.
        const float t = s.outlineWidth * scale;
        glm::vec4 outline = s.outlineColor;
        outline.a *= color.a;
        if (s.shape == ImageShape::Star) {
            std::vector<ImVec2> points;
            for (const glm::vec2& p : StarPoints(lo, hi, -t * 0.5f)) points.push_back(f.Im(p));
            dl->AddPolyline(points.data(), static_cast<int>(points.size()), Col(outline), ImDrawFlags_Closed,
                            t);
        } else if (s.shape == ImageShape::Circle) {
            const float radius = std::min(size.x, size.y) * 0.5f - t * 0.5f;
            if (radius > 0) dl->AddCircle(f.Im((lo + hi) * 0.5f), radius, Col(outline), 0, t);
        } else {
            const glm::vec2 inset(t * 0.5f);
            dl->AddRect(f.Im({lo.x + inset.x, hi.y - inset.y}), f.Im({hi.x - inset.x, lo.y + inset.y}),
                        Col(outline), std::max(0.0f, rounding - t * 0.5f), 0, t);
        }
    }
    RotateVertices(dl, start, f);
}

void DrawLabel(ImDrawList* dl, const Label& label, const Rect& r, const Frame& f, const glm::vec4& color) {
    const TextLayoutResult& layout = label.GetTextLayout();
    if (layout.segments.empty()) return;
    const glm::vec2 origin = label.TextOrigin();
    const float h = HorizontalAlignment(label.alignment);
    const float pixelScale = std::abs(f.sy);
    const int start = dl->VtxBuffer.Size;

    // Draws the whole text once, shifted by offsetPx. When only is set it replaces the segments'
    // own colours, so shadows and outlines come out in a single colour.
    auto pass = [&](glm::vec2 offsetPx, const std::optional<glm::vec4>& only) {
        for (const TextLine& line : layout.lines) {
            // Places each line by its own spare width: in a rect 200 wide, a line of 120 with h =
            // 0.5 starts 40 units in.
            const float lineX = r.x + (r.width - line.width) * h;
            for (int i = line.firstSegment; i < line.firstSegment + line.segmentCount; ++i) {
                const TextSegment& seg = layout.segments[i];
                const glm::vec2 px = f.Px({lineX + seg.position.x, origin.y - seg.position.y}) + offsetPx;
                const float size = seg.fontSize * pixelScale;
                if (size < 1.0f) continue;
                glm::vec4 c = color;
                if (only)
                    c = *only;
                else if (seg.color)
                    c = glm::vec4(glm::vec3(*seg.color) * glm::vec3(color), seg.color->a * color.a);
                ImFont* font = imgui_fonts::Pick(seg.face, size);
                dl->AddText(font, size, f.Im(px), Col(c), seg.text.data(), seg.text.data() + seg.text.size());
            }
        }
    };
    if (label.shadowColor.a > 0.0f) {
        glm::vec4 shadow = label.shadowColor;
        shadow.a *= color.a;
        pass({label.shadowOffset.x * f.sx, label.shadowOffset.y * pixelScale}, shadow);
    }
    if (label.outlineWidth > 0.0f) {
        glm::vec4 outline = label.outlineColor;
        outline.a *= color.a;
        // At least one pixel, so that the outline does not vanish on small text. The diagonal
        // directions use 0.7 so that their copies lie about as far out as the straight ones.
        const float w = std::max(1.0f, label.outlineWidth * f.Scale());
        static const glm::vec2 kDirections[8] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                                 {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (const glm::vec2& d : kDirections) pass(d * w, outline);
    }
    pass({0, 0}, std::nullopt);
    RotateVertices(dl, start, f);
}

} // namespace

// The lists are members so that their storage is reused from one Paint to the next.
struct CanvasPainter::Impl {
    ImGuiContext* context = nullptr;
    std::vector<Canvas*> layers;
    std::vector<CanvasItem> items;
};

CanvasPainter::CanvasPainter() : _impl(std::make_unique<Impl>()) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    // The fonts come from a shared atlas, which the new context uses without owning it.
    _impl->context = ImGui::CreateContext(&imgui_fonts::Atlas());
    ImGui::SetCurrentContext(_impl->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // The GPU backend draws with vertex offsets, so one list may exceed 64k vertices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    ImGuiStyle& style = ImGui::GetStyle();
    style.AntiAliasedFill = true;
    style.AntiAliasedLines = true;
    style.CircleTessellationMaxError = 0.25f;
    ImGui::SetCurrentContext(previous);
}

CanvasPainter::~CanvasPainter() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::DestroyContext(_impl->context);
    // If the painter's own context was the current one, it no longer exists, so none is made
    // current instead of a dangling pointer.
    ImGui::SetCurrentContext(previous == _impl->context ? nullptr : previous);
}

void* CanvasPainter::ImGuiContextHandle() const { return _impl->context; }

// Null until the first Paint has finished. The data belongs to the context and describes the
// latest Paint, so it should be fetched again after each one.
void* CanvasPainter::DrawDataHandle() const {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(_impl->context);
    ImDrawData* data = ImGui::GetDrawData();
    ImGui::SetCurrentContext(previous);
    return data;
}

// The order matters: the display size must be set before NewFrame, the draw list is valid only
// after it, and Render must come before the draw data is read. The returned reference is to a
// member that the next call overwrites.
const CanvasPainter::Stats& CanvasPainter::Paint() {
    PROFILE_SCOPE("Ui.Paint");
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(_impl->context);
    ImGuiIO& io = ImGui::GetIO();
    const float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
    io.DisplaySize = ImVec2(width, height);
    // ImGui requires a positive time step, while the first frame or a stalled clock may report
    // zero.
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();

    _stats = Stats{};
    Canvas::DrawingOrder(_impl->layers);
    const Rect screen{0, 0, width, height};
    for (Canvas* layer : _impl->layers) {
        ++_stats.layers;
        _impl->items.clear();
        CanvasTraversal::Collect(*layer, _impl->items);
        for (const CanvasItem& item : _impl->items) {
            const Graphic& graphic = *item.graphic;
            const RectTransform* rect = graphic.GetRectTransform();
            if (!rect) continue;
            const glm::vec4 tint = graphic.CurrentTint();
            glm::vec4 color = graphic.color * tint;
            color.a *= item.alpha;
            // An alpha this low is about half a step of an 8-bit channel, so the graphic would be
            // invisible but still cost vertices.
            if (color.a <= 0.002f) continue;
            Frame f;
            if (!MakeFrame(rect->GetTransform().LocalToWorldMatrix(), height, f)) continue;
            const Rect& local = rect->GetLaidOutRect();
            // Whatever lies wholly outside the screen or its mask costs nothing.
            if (!f.rotated) {
                // Only unturned elements are tested, because PxBox gives the box before the turn.
                glm::vec2 lo, hi;
                PxBox(local, f, lo, hi);
                // Shadows, outlines and overflowing text may reach outside the rect, so the box is
                // widened before the test. A label adds its own height: one 40 pixels high gets a
                // margin of 104.
                const float margin =
                    graphic.GetKind() == Graphic::Kind::Label ? (hi.y - lo.y) + 64.0f : 64.0f;
                const Rect bounds = Rect::MinMax(lo - glm::vec2(margin), hi + glm::vec2(margin));
                const Rect limit = item.clipped ? item.clip : screen;
                if (bounds.x > limit.x + limit.width || bounds.y > limit.y + limit.height ||
                    bounds.x + bounds.width < limit.x || bounds.y + bounds.height < limit.y)
                    continue;
            }
            if (item.clipped) {
                // The top edge in y-down coordinates comes from the clip's upper side: y 100 with
                // height 50 on a 1080 pixel screen becomes 930 to 980. The final true intersects
                // it with the clip rect already in force.
                dl->PushClipRect(ImVec2(item.clip.x, height - item.clip.y - item.clip.height),
                                 ImVec2(item.clip.x + item.clip.width, height - item.clip.y), true);
            }
            ++_stats.graphics;
            if (graphic.GetKind() == Graphic::Kind::Image)
                DrawImage(dl, static_cast<const Image&>(graphic), local, f, color);
            else
                DrawLabel(dl, static_cast<const Label&>(graphic), local, f, color);
            if (item.clipped) dl->PopClipRect();
        }
    }
    ImGui::Render();
    // Measures the vertices as emitted. Clip rects cut only when the list is rendered, so the box
    // can extend past a mask; with no vertices the bounds keep their reset value.
    if (dl->VtxBuffer.Size > 0) {
        ImVec2 lo = dl->VtxBuffer[0].pos, hi = lo;
        for (const ImDrawVert& v : dl->VtxBuffer) {
            lo = ImVec2(std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y));
            hi = ImVec2(std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y));
        }
        // Flipping y swaps the ends: the largest y-down value gives the lowest y-up one.
        _stats.drawnBounds = Rect::MinMax({lo.x, height - hi.y}, {hi.x, height - lo.y});
    }
    _stats.vertices = dl->VtxBuffer.Size;
    _stats.indices = dl->IdxBuffer.Size;
    _stats.commands = dl->CmdBuffer.Size;
    ImGui::SetCurrentContext(previous);
    return _stats;
}

} // namespace eng
