#pragma once
// The battlefield of the gameplay scene, built in code: a ground with a flat play area,
// gentle and steep slopes around it, the blue and red spawn zones, the unit container, the
// battle controller, the main camera with its virtual-camera rig, and the sun.
#include <glm/glm.hpp>

namespace eng {
class BoxCollider;
class GameObject;
class Transform;
class VirtualCamera;
} // namespace eng
class UnitController;

// NOTE: the pointers are for whoever built the field and owns its scene (the gameplay scene's
// builder, the simulator, a test): valid until that scene unloads. Keep an eng::Ref for longer.
struct Battlefield {
    UnitController* controller = nullptr;
    eng::GameObject* ground = nullptr;
    eng::Transform* unitContainer = nullptr;
    eng::BoxCollider* blueZone = nullptr;
    eng::BoxCollider* redZone = nullptr;
    eng::Transform* cameraPivot = nullptr;
    eng::VirtualCamera* freeCamera = nullptr;
    eng::GameObject* mainCamera = nullptr;

    // Half extent of the flat play area (x and z), and the zones' centres.
    static constexpr float kFlatHalfSize = 22.0f;
    static constexpr glm::vec3 kBlueZoneCenter{0, 0, -9};
    static constexpr glm::vec3 kRedZoneCenter{0, 0, 9};
    static constexpr glm::vec3 kZoneSize{16, 6, 8};
    // A gentle (about 30°) and a steep (about 55°) slope, for placement and physics tests.
    static constexpr float kGentleSlopeDegrees = 30.0f;
    static constexpr float kSteepSlopeDegrees = 55.0f;

    // The height at (x, z) of the ground's surface, the triangles bodies rest on.
    static float GroundHeight(float x, float z);
};

// Builds the battlefield into the active scene. maxUnits: the placement cap.
Battlefield BuildBattlefield(int maxUnits = 100);
