#include "engine/nav/NavMeshSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

namespace eng {
namespace {
// One entry per World that used navigation, keyed by the World's serial (a new World may
// reuse a destroyed one's address). Entries of torn-down Worlds are dropped at the next
// lookup from another World, so agents being destroyed during the teardown still find theirs.
std::vector<std::unique_ptr<NavMeshSystem>>& Registry() {
    static std::vector<std::unique_ptr<NavMeshSystem>> systems;
    return systems;
}
} // namespace

NavMeshSystem::~NavMeshSystem() = default;

NavMeshSystem& NavMeshSystem::Current() {
    BS_ASSERT(World::HasCurrent());
    auto& systems = Registry();
    if (!World::HasCurrent()) {
        // Harmless stand-in for the release build: an empty navmesh nobody steps.
        static NavMeshSystem* detached = new NavMeshSystem(0);
        return *detached;
    }
    World& world = World::Current();
    const uint64_t serial = world.Serial();
    std::erase_if(systems, [serial](const auto& s) { return s->_shutDown && s->_worldSerial != serial; });
    for (const auto& s : systems)
        if (s->_worldSerial == serial) return *s;
    systems.push_back(std::unique_ptr<NavMeshSystem>(new NavMeshSystem(serial)));
    world.AddSystem(*systems.back());
    return *systems.back();
}

NavMeshSystem* NavMeshSystem::Find() {
    if (!World::HasCurrent()) return nullptr;
    const uint64_t serial = World::Current().Serial();
    for (const auto& s : Registry())
        if (s->_worldSerial == serial) return s->_shutDown ? nullptr : s.get();
    return nullptr;
}

void NavMeshSystem::Update() {
    PROFILE_SCOPE("Nav.Update");
    const float dt = Time::DeltaTime();
    // Stepping an agent runs no game code, so the list cannot change under the loop.
    for (NavMeshAgent* agent : _agents) agent->Step(dt);
}

void NavMeshSystem::Shutdown() {
    _shutDown = true;
    _agents.clear();
}

void NavMeshSystem::AddAgent(NavMeshAgent& agent) {
    if (_shutDown) return;
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end()) _agents.push_back(&agent);
}

void NavMeshSystem::RemoveAgent(NavMeshAgent& agent) { std::erase(_agents, &agent); }

} // namespace eng
