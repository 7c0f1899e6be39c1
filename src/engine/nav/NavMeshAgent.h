#pragma once
// A component that walks its object over the World's navmesh (NavMesh::Current())
// towards a destination.
//
// Paths are planned at once, inside SetDestination: PathPending() never reads true, and
// RemainingDistance() and the rest are valid as soon as SetDestination returns.
// The NavMeshSystem moves agents once a frame, in the systems' Update phase, by the frame's
// game time, so nothing moves at time scale 0. Each update the velocity turns towards the
// desired velocity by at most `acceleration`; the agent keeps to the navmesh, slows down
// to stop `stoppingDistance` short of the end (autoBraking), and turns the transform about
// world up to face the way it moves at `angularSpeed`.
//
// Where the agent stands: the transform's position minus `baseOffset`, kept on the navmesh
// (with updatePosition on, an agent enabled beside or above the surface is snapped onto it).
//  - updatePosition on: the agent writes the transform. Moving the transform by other
//    means moves the agent along the surface to it, or places it afresh where no walk
//    leads, keeping its destination; Warp teleports and drops the path.
//  - updatePosition off: the agent leaves the transform alone, and every update starts
//    from wherever the transform is (moved by a rigid body, say). DesiredVelocity(),
//    SteeringTarget() and NextPosition() then tell whoever moves it where to go.
//
// An agent needs a built navmesh near its position: enabled without one it logs an error
// once, answers SetDestination with false, stands still, and places itself on the
// navmesh as soon as one is built under it. Disabling the agent drops its path.
//
// NOTE: agents do not steer around each other; the navmesh keeps them off walls and
// obstacles baked into it.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavMesh.h"

namespace eng {

class NavMeshAgent final : public Behaviour {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Top speed along the path, metres per second.
    float speed = 3.5f;
    // The most the velocity changes per second, metres per second squared.
    float acceleration = 8.0f;
    // The fastest the transform turns to face the way it moves, degrees per second.
    float angularSpeed = 120.0f;
    // The agent counts as arrived, and stops, this far from the end of its path.
    float stoppingDistance = 0.0f;
    // Brake so as to stop at the stopping distance instead of overrunning it.
    bool autoBraking = true;
    // Height of the transform's position above the navmesh surface.
    float baseOffset = 0.0f;
    // Whether the agent moves the transform's position (see the header comment).
    bool updatePosition = true;
    // Whether the agent turns the transform to face the way it moves.
    bool updateRotation = true;
    // Holds the agent where it is (it brakes at `acceleration`); the path is kept.
    bool isStopped = false;

    // Plans a path to the navmesh point nearest `target` and follows it; a destination that
    // cannot be reached gets a partial path to the nearest reachable point. False (and the
    // previous path kept) when the agent is not on a navmesh or no navmesh lies near `target`.
    bool SetDestination(const glm::vec3& target);
    // The navmesh point the agent is heading for (the last one set, or where it stands).
    glm::vec3 Destination() const;
    // Drops the path; the agent brakes to a stop.
    void ResetPath();
    // Moves the agent and its transform (whatever updatePosition says) to the navmesh point
    // nearest `position`, a transform position, dropping its path and velocity. False when
    // the agent is disabled or no navmesh lies near `position`.
    bool Warp(const glm::vec3& position);

    bool HasPath() const;
    // Always false: paths are planned inside SetDestination.
    bool PathPending() const { return false; }
    NavMeshPathStatus PathStatus() const;
    // Length of the rest of the path from where the agent stands; infinity without a path.
    float RemainingDistance() const;
    // Placed on a built navmesh.
    bool IsOnNavMesh() const;

    // The agent's velocity (world units per second; its vertical part follows the surface).
    glm::vec3 Velocity() const;
    // Replaces the velocity; steering carries on from it at the next update.
    void SetVelocity(const glm::vec3& velocity);
    // The horizontal velocity the agent wants: towards the steering target at the speed it
    // would reach, zero when stopped, arrived or without a path.
    glm::vec3 DesiredVelocity() const;
    // The next corner of the path (or its end) the agent walks towards.
    glm::vec3 SteeringTarget() const;
    // Where the agent has moved to on the navmesh, as a transform position (with
    // baseOffset). With updatePosition off this runs ahead of the transform by one update.
    glm::vec3 NextPosition() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;
    struct State;

    // One update of `dt` seconds of game time (called by the NavMeshSystem).
    void Step(float dt);
    bool EnsurePlaced();
    void Unplace();
    bool Plan(const glm::vec3& target);
    void Follow(const glm::vec3& feet);
    void Refresh();
    void Move(float dt);
    void Turn(const glm::vec3& direction, float dt);
    glm::vec3 Feet() const;
    void ReportOnce(bool& reported, const std::string& what) const;

    std::unique_ptr<State> _state;
};

} // namespace eng
