/*
 * Walks a game object over the navmesh by keeping a Detour corridor, the chain of polygons from
 * the agent to its goal, and steering along its corners. Step runs the cycle: EnsurePlaced ties
 * the agent to the current navmesh, Follow takes in moves made by others, Refresh derives corners,
 * remaining distance and desired velocity, and Move advances the agent and turns it. Plan fills
 * the corridor for a new goal. All of them share State, whose polygons belong to one navmesh
 * version, so planning and moving require a successful EnsurePlaced or Warp first.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <DetourPathCorridor.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/nav/NavMeshDetour.h"
#include "engine/nav/NavMeshSystem.h"

namespace eng {
namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Corners looked ahead each update; beyond them the rest of the path is measured in full.
constexpr int kLookAheadCorners = 4;
// A transform that moved less than this since the agent wrote it has not been moved by anyone else.
constexpr float kMovedEpsilon = 1e-4f;
// Shortcuts are looked for at least this far ahead.
constexpr float kMinOptimizeRange = 5.0f;
const glm::vec3 kUp(0, 1, 0);

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Steering, braking and turning work in the horizontal plane; the navmesh surface supplies the
// height.
glm::vec3 Flat(glm::vec3 v) {
    v.y = 0;
    return v;
}
} // namespace

// Holds what outlives a single step. While placed is true, position and the corridor's first
// polygon must describe the same spot, so code that moves one updates the other.
struct NavMeshAgent::State {
    State() { corridor.init(NavMesh::Detour::kMaxPathPolys); }

    NavMesh* Mesh() const { return system ? &system->GetNavMesh() : nullptr; }
    // Requires a registered system and a built navmesh; neither is checked here.
    NavMesh::Detour& Detour() const { return *system->GetNavMesh().GetDetour(); }

    // The polygons from where the agent stands to the end of its path.
    dtPathCorridor corridor;
    // The system the agent registered with while enabled.
    NavMeshSystem* system = nullptr;
    // The navmesh version the corridor's polygons belong to.
    uint32_t version = 0;
    // True once the corridor has a polygon to start from. It stays true after a rebuild until
    // EnsurePlaced notices the version change.
    bool placed = false;
    // On the navmesh surface (the corridor's position while placed).
    glm::vec3 position{0.0f};
    // The feet position read back after the agent last set the transform; Step compares it with
    // the current one to detect moves made by others. It means something only while wroteTransform
    // is true.
    glm::vec3 lastWrittenFeet{0.0f};
    bool wroteTransform = false;

    glm::vec3 velocity{0.0f};
    glm::vec3 desiredVelocity{0.0f};
    glm::vec3 steeringTarget{0.0f};
    // The corner after the steering target (or the end).
    glm::vec3 lookAhead{0.0f};
    // The goal snapped to the navmesh. For a partial path it is still the full goal, not the point
    // where the path ends, so later replans try for it again.
    glm::vec3 destination{0.0f};
    bool hasDestination = false;
    bool hasPath = false;
    // True when the steering target is the end of the path, which lets Move land on it.
    bool endIsNext = false;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    // Infinity means there is no path, so a test such as remaining <= stoppingDistance does not
    // mistake that for arrival.
    float remaining = kInfinity;

    // Each problem is logged once until the agent is placed again.
    bool reportedNoNavMesh = false;
    bool reportedOffMesh = false;
    bool reportedSetDestination = false;
};

NavMeshAgent::NavMeshAgent() : _state(std::make_unique<State>()) {}
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    // Remembered so that OnDisable unregisters from this same system.
    _state->system = &NavMeshSystem::Current();
    _state->system->AddAgent(*this);
    // Failure here is not final: Step and SetDestination try again.
    EnsurePlaced();
}

void NavMeshAgent::OnDisable() {
    if (_state->system) _state->system->RemoveAgent(*this);
    Unplace();
    _state->system = nullptr;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    State& s = *_state;
    if (!IsActiveAndEnabled()) {
        Log::Error("NavMeshAgent on '" + GetGameObject().GetName() +
                   "': SetDestination needs an enabled agent on an active object");
        return false;
    }
    if (!EnsurePlaced()) {
        ReportOnce(s.reportedSetDestination, "SetDestination needs the agent placed on a navmesh");
        return false;
    }
    if (!Finite(target)) return false;
    // If planning fails, the path the agent already had stays in force.
    return Plan(target);
}

glm::vec3 NavMeshAgent::Destination() const {
    // The destination outlives ResetPath, so this can return a goal the agent no longer has a path
    // to.
    return _state->hasDestination ? _state->destination : _state->position;
}

void NavMeshAgent::ResetPath() {
    State& s = *_state;
    s.hasPath = false;
    s.endIsNext = false;
    s.status = NavMeshPathStatus::Invalid;
    s.remaining = kInfinity;
    s.desiredVelocity = glm::vec3(0.0f);
    s.steeringTarget = s.lookAhead = s.position;
    // Shrinks the corridor to the polygon the agent stands on, keeping it placed and ready for the
    // next Plan.
    if (s.placed) s.corridor.reset(s.corridor.getFirstPoly(), &s.position.x);
}

// Places the agent at the navmesh point nearest the given transform position, dropping its path
// and velocity. On failure nothing changes. The transform is moved even when updatePosition is
// off.
bool NavMeshAgent::Warp(const glm::vec3& position) {
    State& s = *_state;
    NavMesh* mesh = s.Mesh();
    if (!IsActiveAndEnabled() || !mesh || !mesh->IsBuilt() || !Finite(position)) return false;
    NavMesh::Detour& d = s.Detour();
    glm::vec3 nearest;
    const dtPolyRef ref = d.FindNearest(position - kUp * baseOffset, d.agentExtents, nearest);
    if (!ref) return false;
    s.corridor.reset(ref, &nearest.x);
    s.position = nearest;
    s.placed = true;
    s.version = mesh->Version();
    s.reportedNoNavMesh = s.reportedOffMesh = s.reportedSetDestination = false;
    // Must come after position, placed and the corridor are set, since it reads all three.
    ResetPath();
    s.velocity = glm::vec3(0.0f);
    GetTransform().SetPosition(nearest + kUp * baseOffset);
    // Read back from the transform instead of copying nearest, so any rounding in the transform
    // does not look like an outside move at the next Step.
    s.lastWrittenFeet = Feet();
    s.wroteTransform = true;
    return true;
}

bool NavMeshAgent::HasPath() const { return _state->hasPath; }
NavMeshPathStatus NavMeshAgent::PathStatus() const { return _state->status; }
float NavMeshAgent::RemainingDistance() const { return _state->remaining; }

bool NavMeshAgent::IsOnNavMesh() const {
    const NavMesh* mesh = _state->Mesh();
    // A placement from an older version does not count, even though placed is still set until the
    // next update.
    return _state->placed && mesh && mesh->IsBuilt() && _state->version == mesh->Version();
}

glm::vec3 NavMeshAgent::Velocity() const { return _state->velocity; }

void NavMeshAgent::SetVelocity(const glm::vec3& velocity) {
    BS_ASSERT(Finite(velocity));
    // Move starts its next acceleration from this value and drops the vertical part.
    if (Finite(velocity)) _state->velocity = velocity;
}

glm::vec3 NavMeshAgent::DesiredVelocity() const { return _state->desiredVelocity; }
glm::vec3 NavMeshAgent::SteeringTarget() const { return _state->steeringTarget; }
glm::vec3 NavMeshAgent::NextPosition() const { return _state->position + kUp * baseOffset; }

void NavMeshAgent::Step(float dt) {
    State& s = *_state;
    if (!EnsurePlaced()) return;
    const glm::vec3 feet = Feet();
    // With updatePosition off the transform belongs to other code, so it is followed on each step.
    // Otherwise it is followed only when the agent has not written it yet or someone has moved it
    // since.
    if (!updatePosition || !s.wroteTransform || glm::distance(feet, s.lastWrittenFeet) > kMovedEpsilon)
        Follow(feet);
    if (s.hasPath) {
        // Cut the corridor short where the corner after next is in plain sight (a walk
        // off the path, a push, leaves detours in it).
        NavMesh::Detour& d = s.Detour();
        // An agent radius of 0.5 gives a range of 15, while 0.1 would give 3 and is raised to 5.
        const float range = std::max(kMinOptimizeRange, 30.0f * s.Mesh()->Settings().agentRadius);
        s.corridor.optimizePathVisibility(&s.lookAhead.x, range, d.query, &d.filter);
    }
    // Move needs a desired velocity for the position Follow left. The second call brings the
    // values callers read up to date with the position after the move.
    Refresh();
    Move(dt);
    Refresh();
}

// Returns true only when the corridor belongs to the current navmesh version. Otherwise it looks
// for a polygon near the feet, which covers both the first placement and a rebuild, and picks up
// the previous goal again after a rebuild.
bool NavMeshAgent::EnsurePlaced() {
    State& s = *_state;
    NavMesh* mesh = s.Mesh();
    if (!mesh || !mesh->IsBuilt()) {
        if (s.placed) Unplace();
        ReportOnce(s.reportedNoNavMesh, "no navmesh is built in this world");
        return false;
    }
    if (s.placed && s.version == mesh->Version()) return true;

    // Placed for the first time, or the navmesh was rebuilt under the agent.
    const bool replan = s.placed && s.hasPath;
    const glm::vec3 goal = s.destination;
    NavMesh::Detour& d = s.Detour();
    glm::vec3 nearest;
    const dtPolyRef ref = d.FindNearest(Feet(), d.agentExtents, nearest);
    if (!ref) {
        // Old polygon references mean nothing in the new navmesh, so the path is dropped too.
        Unplace();
        const glm::vec3 p = Feet();
        const std::string where =
            " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
        ReportOnce(s.reportedOffMesh, "stands too far from the navmesh" + where);
        return false;
    }
    s.corridor.reset(ref, &nearest.x);
    s.position = nearest;
    s.placed = true;
    s.version = mesh->Version();
    s.reportedNoNavMesh = s.reportedOffMesh = s.reportedSetDestination = false;
    if (updatePosition) {
        GetTransform().SetPosition(nearest + kUp * baseOffset);
        s.lastWrittenFeet = Feet();
        s.wroteTransform = true;
    }
    ResetPath();
    // Runs last because Plan starts from the new corridor polygon and position. If it fails, the
    // agent stays placed without a path.
    if (replan) Plan(goal);
    return true;
}

// Leaves the reported flags alone, so an agent that keeps failing to be placed does not log at
// every step.
void NavMeshAgent::Unplace() {
    State& s = *_state;
    s.placed = false;
    s.wroteTransform = false;
    s.hasPath = false;
    s.endIsNext = false;
    s.status = NavMeshPathStatus::Invalid;
    s.remaining = kInfinity;
    s.velocity = s.desiredVelocity = glm::vec3(0.0f);
    s.steeringTarget = s.position;
}

// Finds a polygon route from the agent's current polygon to the point nearest target. State is
// written only after the route is found, so a false return keeps the previous path. Follow passes
// s.destination itself as target, so target must be read before that field is assigned.
bool NavMeshAgent::Plan(const glm::vec3& target) {
    State& s = *_state;
    NavMesh::Detour& d = s.Detour();
    glm::vec3 end;
    const dtPolyRef endRef = d.FindNearest(target, d.agentExtents, end);
    if (!endRef) return false;

    dtPolyRef polys[NavMesh::Detour::kMaxPathPolys];
    int count = 0;
    const dtStatus status = d.query->findPath(s.corridor.getFirstPoly(), endRef, &s.position.x, &end.x,
                                              &d.filter, polys, &count, NavMesh::Detour::kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    glm::vec3 pathEnd = end;
    // The route stops short of the goal's polygon, so the corridor's target is pulled back to the
    // closest point on the last polygon reached.
    const bool partial = polys[count - 1] != endRef;
    if (partial) {
        float clamped[3];
        if (dtStatusSucceed(d.query->closestPointOnPoly(polys[count - 1], &end.x, clamped, nullptr)))
            pathEnd = ToVec3(clamped);
    }
    // Replaces the polygons and target but not the corridor's own position, which must already lie
    // in the first polygon.
    s.corridor.setCorridor(&pathEnd.x, polys, count);
    s.destination = end;
    s.hasDestination = true;
    s.hasPath = true;
    s.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    // Makes the remaining distance and steering target valid as soon as SetDestination returns.
    Refresh();
    return true;
}

// Brings the corridor to where the transform now stands. It first walks there along the surface,
// which stops at navmesh edges, and accepts the result if that ends near the feet; otherwise it
// searches for a polygon around the feet.
void NavMeshAgent::Follow(const glm::vec3& feet) {
    State& s = *_state;
    if (glm::distance(feet, s.position) <= kMovedEpsilon) return;
    NavMesh::Detour& d = s.Detour();
    const glm::vec3 from = s.position;
    s.corridor.movePosition(&feet.x, d.query, &d.filter);
    s.position = ToVec3(s.corridor.getPos());
    const glm::vec3 off = s.position - feet;
    // Horizontal and vertical gaps are tested separately, against the same extents used to place
    // an agent.
    if (glm::length(Flat(off)) <= d.agentExtents.x && std::abs(off.y) <= d.agentExtents.y) {
        // The corridor now leads back the way the walk came; after a long one, plan afresh.
        if (s.hasPath && glm::length(Flat(s.position - from)) > d.agentExtents.x) Plan(s.destination);
        return;
    }

    // Too far to have walked there along the surface: a teleport, or a push off the navmesh.
    glm::vec3 nearest;
    const dtPolyRef ref = d.FindNearest(feet, d.agentExtents, nearest);
    if (!ref) return; // off the navmesh: stay at the closest point the walk reached
    // The old corridor does not lead from the new polygon, so the path has to be planned again or
    // dropped.
    s.corridor.reset(ref, &nearest.x);
    s.position = nearest;
    if (s.hasPath && !Plan(s.destination)) ResetPath();
}

// Recomputes everything derived from the position and corridor: steering target, look-ahead,
// remaining distance and desired velocity. It changes neither the position nor the corridor, so it
// can be called repeatedly.
void NavMeshAgent::Refresh() {
    State& s = *_state;
    s.desiredVelocity = glm::vec3(0.0f);
    if (!s.hasPath) {
        s.steeringTarget = s.lookAhead = s.position;
        s.remaining = kInfinity;
        s.endIsNext = false;
        return;
    }
    NavMesh::Detour& d = s.Detour();
    float corners[kLookAheadCorners * 3];
    unsigned char flags[kLookAheadCorners];
    dtPolyRef refs[kLookAheadCorners];
    const int n = s.corridor.findCorners(corners, flags, refs, kLookAheadCorners, d.query, &d.filter);
    if (n == 0) {
        // Detour drops corners closer than a centimetre: the agent stands on the end.
        s.steeringTarget = ToVec3(s.corridor.getTarget());
        s.lookAhead = s.steeringTarget;
        s.remaining = glm::distance(s.position, s.steeringTarget);
        s.endIsNext = true;
    } else {
        s.steeringTarget = ToVec3(corners);
        s.lookAhead = ToVec3(&corners[std::min(1, n - 1) * 3]);
        // A single corner may also be a turn, so the end flag is checked as well.
        s.endIsNext = n == 1 && (flags[0] & DT_STRAIGHTPATH_END);
        // The corners in view reach the end, so their segments give the whole remaining length.
        // They leave out the agent's own position, hence the first distance is added separately.
        if (flags[n - 1] & DT_STRAIGHTPATH_END) {
            float length = glm::distance(s.position, s.steeringTarget);
            for (int i = 1; i < n; ++i)
                length += glm::distance(ToVec3(&corners[(i - 1) * 3]), ToVec3(&corners[i * 3]));
            s.remaining = length;
        } else {
            constexpr int kMaxCorners = NavMesh::Detour::kMaxPathPolys + 2;
            float all[kMaxCorners * 3];
            int count = 0;
            // This list begins at the agent's position, so summing the segments from index 1
            // covers the entire rest of the path.
            d.query->findStraightPath(&s.position.x, s.corridor.getTarget(), s.corridor.getPath(),
                                      s.corridor.getPathCount(), all, nullptr, nullptr, &count, kMaxCorners);
            float length = 0;
            for (int i = 1; i < count; ++i)
                length += glm::distance(ToVec3(&all[(i - 1) * 3]), ToVec3(&all[i * 3]));
            s.remaining = length;
        }
    }

    if (isStopped || s.remaining <= stoppingDistance) return;
    const glm::vec3 toward = Flat(s.steeringTarget - s.position);
    const float distance = glm::length(toward);
    if (distance < 1e-6f) return;
    float wanted = std::max(speed, 0.0f);
    if (autoBraking)
        wanted = std::min(wanted,
                          std::sqrt(2.0f * std::max(acceleration, 0.0f) * (s.remaining - stoppingDistance)));
    s.desiredVelocity = toward * (wanted / distance);
}

// Changes the velocity towards the desired one by at most acceleration * dt, so 8 over 0.02 s
// allows 0.16, and then moves along the surface. Without a path the desired velocity is zero, so
// the same limit brings the agent to rest.
void NavMeshAgent::Move(float dt) {
    State& s = *_state;
    if (dt <= 0) return;
    NavMesh::Detour& d = s.Detour();
    const glm::vec3 velocity =
        MoveTowards(Flat(s.velocity), s.desiredVelocity, std::max(acceleration, 0.0f) * dt);
    glm::vec3 step = velocity * dt;
    bool landed = false;
    if (s.hasPath && s.endIsNext) {
        // Land on the end rather than stepping past it and turning back.
        const glm::vec3 toEnd = Flat(s.steeringTarget - s.position);
        // Only a step that heads towards the end and is long enough to reach it is shortened; one
        // carrying the agent away keeps its momentum.
        if (glm::dot(step, toEnd) > 0 && glm::length(step) >= glm::length(toEnd)) {
            step = toEnd;
            landed = true;
        }
    }
    if (glm::length(step) > 1e-7f) {
        const glm::vec3 target = s.position + step;
        const glm::vec3 from = s.position;
        s.corridor.movePosition(&target.x, d.query, &d.filter);
        s.position = ToVec3(s.corridor.getPos());
        // Taken from the distance really covered, so running into an edge removes the blocked part
        // and a slope adds a vertical one.
        s.velocity = landed ? glm::vec3(0.0f) : (s.position - from) / dt;
        if (updatePosition) {
            GetTransform().SetPosition(s.position + kUp * baseOffset);
            s.lastWrittenFeet = Feet();
            s.wroteTransform = true;
        }
    } else {
        // A step too short to make still keeps its velocity; otherwise, very small time steps
        // could never build up speed from rest.
        s.velocity = landed ? glm::vec3(0.0f) : velocity;
    }
    // Uses the intended step, so an agent sliding along an edge faces where it is trying to go.
    Turn(step, dt);
}

void NavMeshAgent::Turn(const glm::vec3& direction, float dt) {
    if (!updateRotation || dt <= 0 || glm::length(Flat(direction)) < 1e-6f) return;
    Transform& t = GetTransform();
    const glm::vec3 forward = t.Forward();
    // atan2(x, z) is 0 for +Z and 90 for +X, which matches a positive turn about Y.
    const float current = std::atan2(forward.x, forward.z) * kRad2Deg;
    const float target = std::atan2(direction.x, direction.z) * kRad2Deg;
    // MoveTowardsAngle may return an unwrapped angle, so DeltaAngle converts it back to a signed
    // turn: from 170 towards -170 with 5 allowed, it yields 175 and a turn of 5.
    const float turn =
        DeltaAngle(current, MoveTowardsAngle(current, target, std::max(angularSpeed, 0.0f) * dt));
    // Multiplying on the left turns about the world's up axis, so any tilt the object has is kept.
    if (std::abs(turn) > 1e-4f) t.SetRotation(AngleAxis(turn, kUp) * t.GetRotation());
}

glm::vec3 NavMeshAgent::Feet() const { return GetTransform().GetPosition() - kUp * baseOffset; }

void NavMeshAgent::ReportOnce(bool& reported, const std::string& what) const {
    if (reported) return;
    reported = true;
    Log::Error("NavMeshAgent on '" + GetGameObject().GetName() + "': " + what);
}

} // namespace eng
