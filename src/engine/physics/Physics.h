#pragma once
// The physics settings every scene shares (gravity, the layer collision matrix) and the
// scene queries (ray casts, sphere checks and overlaps).
//
// Queries run against the state of the last physics step: a transform moved since then is
// seen where the step left it (call SyncTransforms to push moved transforms first).
// Colliders that are disabled, on an inactive object, or whose rigid body has
// detectCollisions off are never hit. Trigger colliders are skipped unless the query, or
// the global setting it defers to, asks for them (the global default is to ignore them).
//
// The layer matrix and the gravity are process-wide project settings: the game sets them
// once at start-up (see content/PhysicsLayers.h); every physics world picks up changes at
// its next step. All of this runs on the main thread.
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Collider;
class Rigidbody;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// What a ray cast reports about the nearest collider it met.
struct RaycastHit {
    glm::vec3 point{0.0f};
    // Surface normal at the point, facing the ray's origin side.
    glm::vec3 normal{0.0f};
    // Distance from the ray's origin to the point along the (normalised) direction.
    float distance = 0.0f;
    // The collider hit; valid for this frame.
    Collider* collider = nullptr;
    // The rigid body the collider belongs to, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
};

class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    // Every layer but "Ignore Raycast" (2).
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Two colliders closer than this count as touching for contact notifications.
    static constexpr float kContactOffset = 0.01f;

    // World gravity in m/s², (0, -9.81, 0) unless changed.
    static glm::vec3 GetGravity();
    static void SetGravity(const glm::vec3& gravity);

    // Whether colliders on layers a and b collide and report contacts (symmetric; every
    // pair collides until told otherwise). Out-of-range layers assert and are ignored.
    static void SetLayerCollision(int a, int b, bool collide);
    static bool GetLayerCollision(int a, int b);
    // The mask of layers that collide with `layer`.
    static uint32_t GetLayerCollisionMask(int layer);
    // Every layer collides with every layer again (tests start from here).
    static void ResetLayerCollisions();
    // Bumped on every change of the matrix or the gravity, so worlds know to re-apply them.
    static uint64_t SettingsVersion();

    // The global choice for QueryTriggerInteraction::UseGlobal; false (ignore triggers)
    // unless changed.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Casts a ray from origin along direction (need not be normalised; a zero direction
    // hits nothing) up to maxDistance (unlimited by default) and reports the nearest hit.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same without hit details.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray passes, nearest first.
    static std::vector<RaycastHit>
    RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
               uint32_t layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // True when any collider on the mask's layers overlaps the sphere (touching counts).
    static bool CheckSphere(const glm::vec3& position, float radius,
                            uint32_t layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider overlapping the sphere, each once, in no particular order.
    static std::vector<Collider*>
    OverlapSphere(const glm::vec3& position, float radius, uint32_t layerMask = kAllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into a caller's list (cleared first), to avoid an allocation per call.
    static void OverlapSphere(const glm::vec3& position, float radius, std::vector<Collider*>& results,
                              uint32_t layerMask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Pushes transforms changed since the last step to the physics world now (objects moved
    // by hand before a query in the same frame).
    static void SyncTransforms();
};

} // namespace eng
