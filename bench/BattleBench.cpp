// Whole headless battles of 25, 50, 100, 125, 250 and 500 units per side (mixed types): the cost
// of one game step (AI, hits, physics, ragdolls) as median and p99 ms, game seconds
// simulated per wall second, and peak memory. One frame per physics step, 1/50 s each.
// Run: battle-bench --benchmark_filter=Battle
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "battle/BattleSimulator.h"
#include "battle/TimeManager.h"
#include "battle/UnitController.h"
#include "content/Battlefield.h"
#include "content/UnitTemplates.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/UnitConfig.h"

namespace {
UnitConfigGroup Types() {
    UnitConfigGroup g;
    UnitConfig m;
    m.id = "melee";
    m.unitTemplate = std::string(UnitTemplates::kMelee);
    m.maxHealth = 120;
    m.attackDamage = 18;
    m.armor = 20;
    m.magicResistance = 10;
    m.attackCooldown = 0.6f;
    m.attackRange = 1.6f;
    m.movementSpeed = 4.5f;
    m.knockBackForce = 8;
    m.impulseForce = 4;
    UnitConfig r = m;
    r.id = "ranged";
    r.unitTemplate = std::string(UnitTemplates::kRanged);
    r.maxHealth = 80;
    r.attackDamage = 10;
    r.magicDamage = 6;
    r.armor = 5;
    r.magicResistance = 25;
    r.attackCooldown = 1.0f;
    r.attackRange = 9;
    r.movementSpeed = 3.5f;
    g.unitConfigs = {m, r};
    return g;
}

double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_Battle(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    PrepareSimulation();
    static const UnitConfigGroup types = Types();
    std::vector<double> steps;
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        eng::World world;
        eng::Random::InitState(11);
        eng::Time::SetFixedDeltaTime(0.02f);
        TimeManager::Instance();
        Battlefield field = BuildBattlefield(2 * perSide);
        const float depth = std::max(8.0f, std::ceil(perSide / 13.0f) * 1.2f + 1);
        for (eng::BoxCollider* z : {field.blueZone, field.redZone}) z->size.z = depth;
        field.blueZone->GetTransform().SetPosition({0, 0, -2 - depth / 2});
        field.redZone->GetTransform().SetPosition({0, 0, 2 + depth / 2});
        world.Frame(0.02);
        auto place = [&](eng::BoxCollider& zone) {
            int placed = 0;
            for (float z = -depth / 2 + 0.6f; z < depth / 2 && placed < perSide; z += 1.2f)
                for (float x = -7.4f; x < 7.5f && placed < perSide; x += 1.2f) {
                    glm::vec3 p = zone.GetTransform().TransformPoint({x, 0, z});
                    p.y = Battlefield::GroundHeight(p.x, p.z);
                    if (field.controller->SpawnUnit(types.unitConfigs[placed % 3 == 2 ? 1 : 0], p)) ++placed;
                }
        };
        place(*field.blueZone);
        place(*field.redZone);
        field.controller->StartBattle();
        for (int i = 0; i < 25; ++i) world.Frame(0.02); // warm-up: first contacts, caches
        const auto wall0 = std::chrono::steady_clock::now();
        const double game0 = eng::Time::TimeAsDouble();
        for (int i = 0; i < 500 && eng::Time::TimeScale() > 0; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            world.Frame(0.02);
            steps.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        gameSeconds += eng::Time::TimeAsDouble() - game0;
    }
    std::sort(steps.begin(), steps.end());
    state.counters["units"] = 2 * perSide;
    state.counters["step_median_ms"] = steps[steps.size() / 2];
    state.counters["step_p99_ms"] = steps[std::min(steps.size() - 1, steps.size() * 99 / 100)];
    state.counters["game_s_per_wall_s"] = gameSeconds / std::max(1e-9, wallSeconds);
    state.counters["peak_rss_mb"] = PeakRssMb();
}
} // namespace

BENCHMARK(BM_Battle)->Arg(25)->Arg(50)->Arg(100)->Arg(125)->Arg(250)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);
