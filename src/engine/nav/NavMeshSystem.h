#pragma once
// The navigation facility of one World: its navmesh and the agents walking on it.
//
// A World gets its system on first use (NavMesh::Current(), or the first NavMeshAgent
// enabled in it); the system is added to the World and moves every enabled agent once a
// frame in the systems' Update phase — after the Update hooks, routines and tweens,
// before LateUpdate — by that frame's game time, in the order the agents were enabled.
// It dies with its World: the next World starts without a navmesh.
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

namespace eng {

class NavMeshAgent;

class NavMeshSystem final : public IWorldSystem {
public:
    // Runs after the systems that only read the frame (order 0) and before rendering.
    static constexpr int kOrder = 100;

    // The current World's system, attached to the World on first use. Asserts when there
    // is no World.
    static NavMeshSystem& Current();
    // The current World's system if it has one and is not being torn down; null otherwise.
    static NavMeshSystem* Find();

    ~NavMeshSystem() override;

    NavMesh& GetNavMesh() { return _navMesh; }
    // The enabled agents, in the order they are moved.
    const std::vector<NavMeshAgent*>& Agents() const { return _agents; }

    int Order() const override { return kOrder; }
    void Update() override;
    void Shutdown() override;

    // Called by NavMeshAgent when it is enabled / disabled.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

private:
    explicit NavMeshSystem(uint64_t worldSerial) : _worldSerial(worldSerial) {}

    uint64_t _worldSerial;
    bool _shutDown = false;
    NavMesh _navMesh;
    std::vector<NavMeshAgent*> _agents;
};

} // namespace eng
