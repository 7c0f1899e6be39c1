#include "content/Battlefield.h"

#include <algorithm>
#include <cmath>

#include "battle/UnitController.h"
#include "content/Scenery.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/LayerName.h"

namespace {
constexpr float kGroundHalfSize = 60.0f;
constexpr int kCells = 60; // 2-unit cells over 120 units

// Rises away from the flat area: gently to the west (-x) and north (+z), steeply to the east
// (+x) and south (-z), each slope ending in a plateau.
float Rise(float d, float degrees, float maxHeight) {
    if (d <= 0) return 0;
    return std::min(d * std::tan(glm::radians(degrees)), maxHeight);
}

std::shared_ptr<eng::Material> GroundMaterial() {
    static auto m = [] {
        auto mat = std::make_shared<eng::Material>("Ground", glm::vec4(1.0f));
        // After the fighters and props standing on it: their pixels hide its own.
        mat->drawOrder = 1;
        return mat;
    }();
    return m;
}

// The zone's fill: translucent and unlit, in a plain team colour strong enough to read as
// blue or red over the grass rather than mixing with it into teal or khaki.
std::shared_ptr<eng::Material> ZoneMaterial(bool red) {
    auto make = [](const char* name, glm::vec4 color) {
        auto m = std::make_shared<eng::Material>(name, color);
        m->blendMode = eng::BlendMode::Transparent;
        m->lit = false;
        m->castShadows = false;
        return m;
    };
    static auto blue = make("Blue Zone", glm::vec4(0.1f, 0.34f, 1.0f, 0.5f));
    static auto redM = make("Red Zone", glm::vec4(1.0f, 0.1f, 0.12f, 0.58f));
    return red ? redM : blue;
}

// The zone's outline: an opaque, brighter rim in the team colour.
std::shared_ptr<eng::Material> ZoneOutlineMaterial(bool red) {
    auto make = [](const char* name, glm::vec4 color) {
        auto m = std::make_shared<eng::Material>(name, color);
        m->lit = false;
        m->castShadows = false;
        m->receiveShadows = false;
        return m;
    };
    static auto blue = make("Blue Zone Outline", glm::vec4(0.55f, 0.78f, 1.0f, 1));
    static auto redM = make("Red Zone Outline", glm::vec4(1.0f, 0.55f, 0.52f, 1));
    return red ? redM : blue;
}

eng::BoxCollider* BuildZone(const char* name, const glm::vec3& center, bool red, eng::Transform* parent) {
    eng::GameObject& zone = eng::GameObject::Create(name, parent);
    zone.SetLayer(eng::Layers::NameToLayer("Ignore Raycast"));
    zone.GetTransform().SetPosition(center);
    auto& box = zone.AddComponent<eng::BoxCollider>([](eng::BoxCollider& b) {
        b.size = Battlefield::kZoneSize;
        b.center = glm::vec3(0, Battlefield::kZoneSize.y / 2 - 1.0f, 0);
        b.isTrigger = true;
    });
    // The visual: a flat translucent pad with a low rim, so the zone reads from above.
    eng::MeshBuilder mb;
    mb.AddBox({Battlefield::kZoneSize.x, 0.06f, Battlefield::kZoneSize.z},
              eng::MeshBuilder::Pose({0, 0.04f, 0}));
    zone.AddComponent<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        r.mesh = mb.Build(name);
        r.material = ZoneMaterial(red);
        r.castShadows = false;
    });
    static const std::shared_ptr<eng::Mesh> outline = [] {
        eng::MeshBuilder rim;
        constexpr float kWidth = 0.22f, kHeight = 0.1f;
        const glm::vec3 size = Battlefield::kZoneSize;
        for (float side : {-1.0f, 1.0f}) {
            rim.AddBox({size.x + kWidth, kHeight, kWidth},
                       eng::MeshBuilder::Pose({0, kHeight / 2, side * size.z / 2}));
            rim.AddBox({kWidth, kHeight, size.z - kWidth},
                       eng::MeshBuilder::Pose({side * size.x / 2, kHeight / 2, 0}));
        }
        return rim.Build("Zone Outline");
    }();
    eng::GameObject& rim = eng::GameObject::Create("Outline", &zone.GetTransform());
    rim.AddComponent<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        r.mesh = outline;
        r.material = ZoneOutlineMaterial(red);
        r.castShadows = false;
    });
    return &box;
}
} // namespace

namespace {
// The shape of the terrain, which the ground's triangles sample at their corners.
float Shape(float x, float z) {
    const float west = Rise(-x - Battlefield::kFlatHalfSize, Battlefield::kGentleSlopeDegrees, 8.0f);
    const float east = Rise(x - Battlefield::kFlatHalfSize, Battlefield::kSteepSlopeDegrees, 10.0f);
    const float north = Rise(z - Battlefield::kFlatHalfSize, Battlefield::kGentleSlopeDegrees, 8.0f);
    const float south = Rise(-z - Battlefield::kFlatHalfSize, Battlefield::kSteepSlopeDegrees, 10.0f);
    return std::max(std::max(west, east), std::max(north, south));
}

// The ground's colliders. The flat play area is one box whose top is the ground: a body on a
// box is a far cheaper contact than one on triangles. The triangles off it are cut into four
// strips (north and south across the whole width, east and west between them), each its own
// collider, so a body on the flat area is near none of them.
void AddGroundColliders(eng::GameObject& ground, const eng::CollisionMesh& field, int cells, float step) {
    const int flatFirst =
        static_cast<int>(std::lround((kGroundHalfSize - Battlefield::kFlatHalfSize) / step));
    const int flatEnd = cells - flatFirst;
    constexpr float kBoxDepth = 4.0f;
    ground.AddComponent<eng::BoxCollider>([&](eng::BoxCollider& b) {
        b.size = glm::vec3(2 * Battlefield::kFlatHalfSize, kBoxDepth, 2 * Battlefield::kFlatHalfSize);
        b.center = glm::vec3(0, -kBoxDepth / 2, 0);
    });
    std::shared_ptr<eng::CollisionMesh> strips[4];
    std::vector<int32_t> remap[4];
    for (int s = 0; s < 4; ++s) {
        strips[s] = std::make_shared<eng::CollisionMesh>();
        remap[s].assign(field.vertices.size(), -1);
    }
    for (int iz = 0; iz < cells; ++iz)
        for (int ix = 0; ix < cells; ++ix) {
            const bool inX = ix >= flatFirst && ix < flatEnd, inZ = iz >= flatFirst && iz < flatEnd;
            if (inX && inZ) continue;
            const int s = iz >= flatEnd ? 0 : iz < flatFirst ? 1 : ix >= flatEnd ? 2 : 3;
            const size_t cell = 6 * static_cast<size_t>(iz * cells + ix);
            for (size_t k = cell; k < cell + 6; ++k) {
                const uint32_t v = field.indices[k];
                if (remap[s][v] < 0) {
                    remap[s][v] = static_cast<int32_t>(strips[s]->vertices.size());
                    strips[s]->vertices.push_back(field.vertices[v]);
                }
                strips[s]->indices.push_back(static_cast<uint32_t>(remap[s][v]));
            }
        }
    for (const auto& strip : strips)
        ground.AddComponent<eng::MeshCollider>([&](eng::MeshCollider& m) { m.sharedMesh = strip; });
}
} // namespace

float Battlefield::GroundHeight(float x, float z) {
    // The height of the triangles themselves: where a slope meets its plateau between two grid
    // lines, the triangles cut the corner of the shape by up to 0.7 (on the steep slopes), and
    // a body lying there rests on the triangles, not on the shape.
    const float step = 2 * kGroundHalfSize / kCells;
    const float fx = (x + kGroundHalfSize) / step, fz = (z + kGroundHalfSize) / step;
    if (!(fx >= 0 && fx <= kCells && fz >= 0 && fz <= kCells)) return Shape(x, z);
    const int ix = std::min(static_cast<int>(fx), kCells - 1),
              iz = std::min(static_cast<int>(fz), kCells - 1);
    const float u = fx - ix, v = fz - iz;
    const float x0 = -kGroundHalfSize + ix * step, z0 = -kGroundHalfSize + iz * step;
    const float a = Shape(x0, z0), b = Shape(x0 + step, z0), c = Shape(x0, z0 + step),
                d = Shape(x0 + step, z0 + step);
    // Each cell is split along its b-c diagonal, as BuildBattlefield lays its triangles.
    if (u + v <= 1) return a + u * (b - a) + v * (c - a);
    return d + (1 - u) * (c - d) + (1 - v) * (b - d);
}

Battlefield BuildBattlefield(int maxUnits) {
    Battlefield field;
    const int groundLayer = eng::Layers::NameToLayer("Ground");

    // Ground: a height field as triangles, for the render mesh and the colliders.
    auto collision = std::make_shared<eng::CollisionMesh>();
    const int n = kCells + 1;
    const float step = 2 * kGroundHalfSize / kCells;
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix) {
            const float x = -kGroundHalfSize + ix * step, z = -kGroundHalfSize + iz * step;
            collision->vertices.emplace_back(x, Shape(x, z), z);
        }
    for (int iz = 0; iz < kCells; ++iz)
        for (int ix = 0; ix < kCells; ++ix) {
            const uint32_t a = iz * n + ix, b = a + 1, c = a + n, d = c + 1;
            collision->indices.insert(collision->indices.end(), {a, c, b, b, c, d});
        }
    eng::GameObject& ground = eng::GameObject::Create("Ground");
    if (groundLayer >= 0) ground.SetLayer(groundLayer);
    AddGroundColliders(ground, *collision, kCells, step);
    auto groundMesh = std::make_shared<eng::Mesh>("Ground");
    {
        // Vertex colours: grass on the flat, turning to earth and rock as the slopes rise, with
        // a faint checker so the eye can judge distances on the open field.
        std::vector<glm::vec4> colors;
        colors.reserve(collision->vertices.size());
        for (const glm::vec3& v : collision->vertices) {
            const float rise = std::clamp(v.y / 8.0f, 0.0f, 1.0f);
            const int cx = static_cast<int>(std::floor(v.x / 4.0f)),
                      cz = static_cast<int>(std::floor(v.z / 4.0f));
            const float checker = ((cx + cz) & 1) ? 1.0f : 0.94f;
            const glm::vec3 grass(0.45f, 0.66f, 0.34f), earth(0.55f, 0.47f, 0.36f);
            colors.emplace_back(glm::mix(grass * checker, earth, rise), 1.0f);
        }
        groundMesh->SetVertices(collision->vertices, {}, std::move(colors));
        groundMesh->SetIndices(collision->indices);
        groundMesh->RecalculateNormals();
    }
    ground.AddComponent<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        r.mesh = groundMesh;
        r.material = GroundMaterial();
    });
    field.ground = &ground;
    Scenery::Build();

    // Sun.
    eng::GameObject& sun = eng::GameObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<eng::Light>();

    // Units, zones and the controller.
    eng::GameObject& container = eng::GameObject::Create("Units");
    field.unitContainer = &container.GetTransform();
    eng::GameObject& zones = eng::GameObject::Create("Spawn Zones");
    field.blueZone = BuildZone("Blue Zone", Battlefield::kBlueZoneCenter, false, &zones.GetTransform());
    field.redZone = BuildZone("Red Zone", Battlefield::kRedZoneCenter, true, &zones.GetTransform());

    const uint32_t unitMask = eng::Layers::GetMask({LayerName::BlueUnit, LayerName::RedUnit});
    const uint32_t groundMask = eng::Layers::GetMask({"Ground"});
    eng::GameObject& controllerObject = eng::GameObject::Create("Battle Controller");
    field.controller = &controllerObject.AddComponent<UnitController>([&](UnitController& c) {
        c.maxUnitAllow = maxUnits;
        c.unitContainer = field.unitContainer;
        c.blueSpawnBox = field.blueZone;
        c.redSpawnBox = field.redZone;
        c.unitLayer = unitMask;
        c.groundLayer = groundMask;
    });

    // The free camera: a pivot on the ground followed from behind and above.
    eng::GameObject& pivot = eng::GameObject::Create("Camera Pivot");
    pivot.GetTransform().SetPosition({0, 0, -1});
    field.cameraPivot = &pivot.GetTransform();
    eng::GameObject& freeCam = eng::GameObject::Create("Free Camera");
    field.freeCamera = &freeCam.AddComponent<eng::VirtualCamera>([&](eng::VirtualCamera& v) {
        v.follow = field.cameraPivot;
        v.priority = 10;
        v.fieldOfView = 50;
        v.thirdPersonFollow.cameraDistance = 24;
        v.thirdPersonFollow.pitch = 42;
        v.thirdPersonFollow.damping = 0.12f;
    });
    eng::GameObject& camera = eng::GameObject::Create("Main Camera");
    camera.SetTag(eng::Camera::mainCameraTag);
    camera.AddComponent<eng::Camera>([](eng::Camera& c) {
        c.fieldOfView = 50;
        c.farClipPlane = 400;
    });
    camera.AddComponent<eng::CameraBrain>();
    field.mainCamera = &camera;
    return field;
}
