#pragma once
// A body moved by the physics simulation (dynamic) or by its transform (kinematic).
//
// The Rigidbody drives its object's Transform: after each physics step a dynamic body
// writes its pose to the transform (with interpolation on, it writes a pose interpolated
// between the last two steps once per frame, after the Update hooks, instead). A kinematic
// body follows its transform at every step and pushes dynamic bodies out of its way.
// Moving the transform of a dynamic body by hand teleports it at the next step, keeping
// its velocity.
//
// Colliders on the body's object and on its descendants (down to the next Rigidbody)
// form the body's shape; its layer is the layer of the body's object.
//
// The public fields are read at every physics step, so setting one takes effect at the
// next step; after a step they hold the simulated values (velocity, angularVelocity).
// A kinematic body reads a zero velocity. A force or impulse given right after switching
// isKinematic off acts on the now dynamic body.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace eng {

// How AddForce and AddTorque read their argument.
enum class ForceMode {
    Force,          // newtons, spread over the next physics step
    Acceleration,   // m/s², spread over the next physics step, independent of mass
    Impulse,        // N·s, applied at once: the velocity changes by impulse / mass
    VelocityChange, // m/s, applied at once, independent of mass
};

// Whether the transform of a dynamic body shows the last step's pose or a pose
// interpolated between the last two steps (smooth motion at frame rates above the step rate,
// one step behind).
enum class RigidbodyInterpolation { None, Interpolate };

// Degrees of freedom locked along or about the world axes.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class Rigidbody;

// A Rigidbody setting that reads and assigns like a plain value and tells the physics world
// when it changes, so the world need not look at it every step (a ragdoll of thousands of
// parked bones costs nothing until one of them is switched).
template <class T>
class RigidbodySetting {
public:
    RigidbodySetting(Rigidbody& owner, T value) : _owner(&owner), _value(value) {}
    RigidbodySetting(const RigidbodySetting&) = delete;
    RigidbodySetting& operator=(const RigidbodySetting& other) { return *this = other._value; }
    RigidbodySetting& operator=(T value);
    operator T() const { return _value; }

private:
    Rigidbody* _owner;
    T _value;
};

template <>
RigidbodySetting<bool>& RigidbodySetting<bool>::operator=(bool value);

// How a dynamic body is kept from passing through thin colliders in one step: Discrete
// sweeps it along its motion once a step carries it further than half its thickness;
// Continuous already from a quarter (a thrown blade).
enum class CollisionDetectionMode { Discrete, Continuous };

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    // Kilograms; values <= 0 are taken as 1e-3.
    float mass = 1.0f;
    // Linear and angular damping per second (0 none); the velocity decays as exp(-drag * t).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved by its transform instead of by forces; unaffected by gravity, forces and contacts.
    RigidbodySetting<bool> isKinematic{*this, false};
    // Off: the body takes part in no contact and no query.
    RigidbodySetting<bool> detectCollisions{*this, true};
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    // World-space linear velocity (m/s) and angular velocity (radians per second about the
    // vector's direction, turning like AngleAxis with positive angles).
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};

    // The simulated pose of the body's object (which the transform may show interpolated).
    glm::vec3 GetPosition() const;
    glm::quat GetRotation() const;
    // Teleports the body and its transform now; the velocity is kept.
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    // Moves towards the pose over the next step: a kinematic body sweeps there (pushing what
    // is in the way and reporting contacts on the way); a dynamic body is placed there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    // MovePosition and MoveRotation at once.
    void Move(const glm::vec3& position, const glm::quat& rotation);
    // World-space centre of mass.
    glm::vec3 GetWorldCenterOfMass() const;

    // Adds a force, acceleration, impulse or velocity change at the centre of mass (see
    // ForceMode); Impulse and VelocityChange show in `velocity` at once. No effect on a
    // kinematic body.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // The same about the centre of mass (torque in N·m, or angular impulse / velocity change).
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A force applied at a world point, which also turns the body.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);

    // A sleeping body is not simulated until something touches it, a force or velocity is
    // applied, or WakeUp is called. Bodies fall asleep by themselves after resting ~2 s.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    // Whether this kinematic body is set aside from the simulation: nothing it could touch is
    // near (it comes back in the step something is). Queries still find it where it is.
    bool IsParked() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class RigidbodySetting<bool>;
    // The body's slot in the physics world that simulates it.
    int32_t _slot = -1;
    uint64_t _physics = 0;
};

} // namespace eng
