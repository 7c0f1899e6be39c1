/*
 * Surrounds the ground with a ring of hills and stands rocks, trees and a fence on it. Places
 * decides where the props go, using a private number sequence with a fixed seed, and Build turns
 * that layout into objects, drawing sizes and turns from a second sequence. Prop heights come from
 * the same two functions that shape the surfaces, Battlefield::GroundHeight inside the ground's
 * edge and HillHeight beyond it, so props follow the terrain. The meshes and materials are
 * function-local statics, made on first use and shared by later builds. The fence depends on
 * order: Build works out each length's direction from its index in the list.
 */
#include "content/Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "content/Battlefield.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace {
// The ground mesh's half size (Battlefield.cpp): the hills start under its edge.
constexpr float kGroundEdge = 60.0f;
// Has to divide the ground's edge and the hills' half size evenly, so that a row of vertices falls
// exactly on the edge at 60.
constexpr float kHillStep = 10.0f;

// A fixed sequence of numbers in [0, 1) for the props' places and sizes.
struct Hash {
    // The seed, and after that the last value drawn; every draw moves it on, so adding or removing
    // one changes all that follow.
    uint32_t state;
    float Next() {
        // A linear congruential step that relies on unsigned arithmetic wrapping at 32 bits.
        state = state * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, so the result stays below 1. From
        // state 0 the step gives 1013904223, shifted to 3960563, which returns about 0.236.
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// Outside the ground: the ground's height at its nearest edge point, rolling up into low
// hills with the distance from that edge.
float HillHeight(float x, float z) {
    // For a point inside the ground the clamp changes nothing, so edge is then the ground's height
    // at the point itself.
    const float cx = std::clamp(x, -kGroundEdge, kGroundEdge), cz = std::clamp(z, -kGroundEdge, kGroundEdge);
    const float edge = Battlefield::GroundHeight(cx, cz);
    const float out = std::max(std::abs(x) - kGroundEdge, std::abs(z) - kGroundEdge);
    if (out <= 0) return edge - 0.6f; // tucked under the ground's own edge
    // The hills reach full height 40 units out and start from zero, so there is no jump at the
    // edge. At x 80, z 0 the ramp is 0.5 and adds between 2 and 9.5; from 40 units on it adds
    // between 4 and 19.
    const float ramp = std::min(out / 40.0f, 1.0f);
    const float roll = 0.5f + 0.5f * std::sin(x * 0.045f + 1.3f) * std::cos(z * 0.052f - 0.4f);
    const float ripple = 0.5f + 0.5f * std::sin((x + z) * 0.11f);
    return edge - 0.6f + ramp * (4.0f + 12.0f * roll + 3.0f * ripple);
}

std::shared_ptr<eng::Mesh> HillsMesh() {
    // A square ring of cells from just inside the ground's edge out to kHillsHalfSize.
    const float half = Scenery::kHillsHalfSize;
    // Rounded rather than truncated, so float error can't lose a cell: 340 / 10 gives 34 cells and
    // 35 vertices a side.
    const int cells = static_cast<int>(std::lround(2 * half / kHillStep));
    const int n = cells + 1;
    const float inner = kGroundEdge - kHillStep; // one cell under the ground's edge
    std::vector<glm::vec3> positions;
    std::vector<glm::vec4> colors;
    positions.reserve(static_cast<size_t>(n) * n);
    const glm::vec3 grass(0.42f, 0.62f, 0.33f), far(0.50f, 0.64f, 0.45f);
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) {
            const float x = -half + ix * kHillStep, z = -half + iz * kHillStep;
            const float y = HillHeight(x, z);
            positions.emplace_back(x, y, z);
            // Blends from the near green to the paler far one over the 100 units past the ground's
            // edge: a vertex at x 110, z 0 is halfway.
            const float out =
                std::clamp((std::max(std::abs(x), std::abs(z)) - kGroundEdge) / 100.0f, 0.0f, 1.0f);
            const float shade = 0.93f + 0.07f * std::sin(x * 0.3f + z * 0.17f);
            colors.emplace_back(glm::mix(grass, far, out) * shade, 1.0f);
        }
    std::vector<uint32_t> indices;
    for (int iz = 0; iz < cells; ++iz)
        for (int ix = 0; ix < cells; ++ix) {
            const float x0 = -half + ix * kHillStep, z0 = -half + iz * kHillStep;
            const bool inside =
                x0 >= -inner && x0 + kHillStep <= inner && z0 >= -inner && z0 + kHillStep <= inner;
            // Leaves out the 10 by 10 cells under the ground. Their vertices stay in the list,
            // which keeps the index formula below a plain row and column sum.
            if (inside) continue;
            const uint32_t a = iz * n + ix, b = a + 1, c = a + n, d = c + 1;
            // Both triangles wind the same way, with (c - a) x (b - a) pointing up. Swapping two
            // indices would turn a face downwards.
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    auto mesh = std::make_shared<eng::Mesh>("Hills");
    mesh->SetVertices(positions, {}, std::move(colors));
    mesh->SetIndices(indices);
    // Needs the positions and the triangles, so it follows both setters.
    mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<eng::Mesh> RockMesh() {
    // The builder's colour applies to the shapes added after it is set, so it changes before each
    // part.
    eng::MeshBuilder b;
    b.color = glm::vec4(0.56f, 0.55f, 0.53f, 1);
    b.AddSphere(0.5f, eng::MeshBuilder::Pose({0, 0.2f, 0}, glm::quat(1, 0, 0, 0), {1.2f, 0.7f, 0.9f}), 6, 4);
    b.color = glm::vec4(0.48f, 0.47f, 0.46f, 1);
    b.AddSphere(0.32f, eng::MeshBuilder::Pose({0.45f, 0.1f, 0.2f}, glm::quat(1, 0, 0, 0), {1, 0.7f, 1}), 5,
                3);
    return b.Build("Rock");
}

std::shared_ptr<eng::Mesh> TreeMesh() {
    eng::MeshBuilder b;
    b.color = glm::vec4(0.45f, 0.31f, 0.2f, 1);
    b.AddCylinder(0.16f, 1.4f, eng::MeshBuilder::Pose({0, 0.7f, 0}), 6);
    b.color = glm::vec4(0.24f, 0.50f, 0.27f, 1);
    b.AddCone(1.1f, 1.8f, eng::MeshBuilder::Pose({0, 2.0f, 0}), 7);
    b.color = glm::vec4(0.28f, 0.57f, 0.30f, 1);
    b.AddCone(0.8f, 1.4f, eng::MeshBuilder::Pose({0, 2.9f, 0}), 7);
    return b.Build("Tree");
}

// One length of fence between two posts, 2.5 apart along local X.
constexpr float kFenceSpan = 2.5f;
std::shared_ptr<eng::Mesh> FenceMesh() {
    eng::MeshBuilder b;
    b.color = glm::vec4(0.62f, 0.47f, 0.32f, 1);
    // Just the post at the start; the far one belongs to the next length, so neighbours don't
    // double up. The rails run along +X from this post, which makes the origin the point Places
    // has to give.
    b.AddBox({0.14f, 0.9f, 0.14f}, eng::MeshBuilder::Pose({0, 0.45f, 0}));
    b.color = glm::vec4(0.70f, 0.55f, 0.38f, 1);
    b.AddBox({kFenceSpan, 0.08f, 0.05f}, eng::MeshBuilder::Pose({kFenceSpan / 2, 0.72f, 0}));
    b.AddBox({kFenceSpan, 0.08f, 0.05f}, eng::MeshBuilder::Pose({kFenceSpan / 2, 0.38f, 0}));
    return b.Build("Fence");
}

std::shared_ptr<eng::Material> SceneryMaterial() {
    static auto material = std::make_shared<eng::Material>("Scenery", glm::vec4(1.0f));
    return material;
}

// The hills' own: drawn after everything in front of them (fighters, props, the ground's
// fence and trees), which hides much of them.
std::shared_ptr<eng::Material> HillsMaterial() {
    static auto material = [] {
        auto m = std::make_shared<eng::Material>("Hills", glm::vec4(1.0f));
        m->drawOrder = 1;
        return m;
    }();
    return material;
}

void Place(eng::Transform& parent, const char* name, const std::shared_ptr<eng::Mesh>& mesh,
           const glm::vec3& position, float yawDegrees, const glm::vec3& scale, bool castShadows,
           const std::shared_ptr<eng::Material>& material = SceneryMaterial()) {
    eng::GameObject& object = eng::GameObject::Create(name, &parent);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles({0, yawDegrees, 0});
    object.GetTransform().SetLocalScale(scale);
    object.AddComponent<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        r.mesh = mesh;
        r.material = material;
        r.castShadows = castShadows;
    });
}

float PropHeight(float x, float z) {
    return std::max(std::abs(x), std::abs(z)) < kGroundEdge ? Battlefield::GroundHeight(x, z)
                                                            : HillHeight(x, z);
}
} // namespace

Scenery::Layout Scenery::Places() {
    Layout layout;
    Hash hash{0x5CE7E};
    // Rocks scattered on the slopes and plateaus, clear of the fence by a few metres.
    while (layout.rocks.size() < 36) {
        // Draws again until a point lies outside the 23.5 square. About five in six do, so the
        // loop ends quickly.
        const glm::vec2 p(hash.Range(-58, 58), hash.Range(-58, 58));
        if (std::max(std::abs(p.x), std::abs(p.y)) > kFenceHalfSize + 3) layout.rocks.push_back(p);
    }
    // Trees in loose groves on the plateaus and the hills beyond.
    while (layout.trees.size() < 48) {
        const glm::vec2 p(hash.Range(-110, 110), hash.Range(-110, 110));
        const float out = std::max(std::abs(p.x), std::abs(p.y));
        // Trees keep out of the band from 58 to 64, where the ground gives way to the hills. The
        // points beyond 64 are about two thirds of the draws, so the loop ends even if few plateau
        // points qualify.
        const bool onPlateau = out < kGroundEdge - 2 && Battlefield::GroundHeight(p.x, p.y) >= 7.5f;
        if (onPlateau || out > kGroundEdge + 4) layout.trees.push_back(p);
    }
    // The fence: posts every span around the square, each the start of one length.
    const int spans = static_cast<int>(std::lround(2 * kFenceHalfSize / kFenceSpan));
    const float start = -spans * kFenceSpan / 2;
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < spans; ++i) {
            const float along = start + i * kFenceSpan;
            // The sides follow one another around the square, the last two with along negated so
            // that they run backwards. Build's yaw relies on this order and on equal counts per
            // side.
            switch (side) {
                case 0:
                    layout.fencePosts.emplace_back(along, -kFenceHalfSize);
                    break;
                case 1:
                    layout.fencePosts.emplace_back(kFenceHalfSize, along);
                    break;
                case 2:
                    layout.fencePosts.emplace_back(-along, kFenceHalfSize);
                    break;
                default:
                    layout.fencePosts.emplace_back(-kFenceHalfSize, -along);
                    break;
            }
        }
    return layout;
}

void Scenery::Build(eng::Transform* parent) {
    eng::GameObject& root = eng::GameObject::Create("Scenery", parent);
    eng::Transform& t = root.GetTransform();
    // Built by the first call and kept for the rest of the run, so copies and later builds share
    // one mesh per kind.
    static const auto hills = HillsMesh();
    static const auto rock = RockMesh(), tree = TreeMesh(), fence = FenceMesh();
    // Placed at the origin unscaled, since the vertices already hold world coordinates.
    Place(t, "Hills", hills, glm::vec3(0.0f), 0, glm::vec3(1.0f), false, HillsMaterial());

    const Layout layout = Places();
    // A separate sequence, so changing how props are sized or turned leaves their places alone.
    Hash hash{0xF00D};
    for (const glm::vec2& p : layout.rocks) {
        const float s = hash.Range(0.6f, 1.8f);
        // Sunk by a tenth of its scale, so that a large rock on a slope doesn't show a gap beneath
        // it.
        Place(t, "Rock", rock, {p.x, PropHeight(p.x, p.y) - 0.1f * s, p.y}, hash.Range(0, 360),
              {s, s * hash.Range(0.7f, 1.1f), s}, true);
    }
    for (const glm::vec2& p : layout.trees) {
        const float s = hash.Range(0.9f, 1.6f);
        Place(t, "Tree", tree, {p.x, PropHeight(p.x, p.y) - 0.1f, p.y}, hash.Range(0, 360), glm::vec3(s),
              true);
    }
    const int perSide = static_cast<int>(layout.fencePosts.size() / 4);
    for (size_t i = 0; i < layout.fencePosts.size(); ++i) {
        const glm::vec2 p = layout.fencePosts[i];
        // Each side runs on from the last: +x, +z, -x, -z (a turn of -90 degrees about Y each).
        const float yaw = -90.0f * static_cast<float>(static_cast<int>(i) / std::max(perSide, 1));
        Place(t, "Fence", fence, {p.x, 0, p.y}, yaw, glm::vec3(1.0f), true);
    }
}
