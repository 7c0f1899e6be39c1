// Whole headless battles of 100, 250, 500 and 1000 units in all (every unit type of
// assets/config/units.json in turn, half a side each): the cost of one whole game step (AI, hits, physics,
// ragdolls, animation) as median and p99 ms, beside the naive physics reference measured in the same process
// (NaiveScene.h: bare Bullet, a capsule and every bone in the broadphase, moved every step; timed right after
// the battle), game seconds simulated per wall second, the peak memory of the game (taken before the
// reference is built), and heap allocations per step. One frame per physics step, 1/50 s each. Each size runs
// twice: on one thread, and with the engine's worker pool at its default size (BS_THREADS, else up to 4)
// taking the passes it runs in parallel (contact tests, bounding boxes, animation poses). The reference is
// always one thread.
//
// The mass death: 500 units fight; once the battle runs, half of them are killed over one
// second through the unit's own damage and death path (ragdoll hand-over, models, events),
// and the steps are timed while they die, in the seconds after, and once the pile settled.
//
// Run (Release build): battle-bench --benchmark_filter='Battle|MassDeath'
// A table of all figures is printed at exit.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "app/BattleSimulator.h"
#include "battle/TimeManager.h"
#include "battle/Unit.h"
#include "battle/UnitController.h"
#include "content/Battlefield.h"
#include "content/UnitTemplates.h"
#include "engine/anim/RagdollMixer.h"
#include "engine/core/Profile.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerPool.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/ConfigManager.h"
#include "game/UnitConfig.h"

#include "AllocationCounter.h"
#include "NaiveScene.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmupSteps = 25;    // first contacts, caches
constexpr int kMeasuredSteps = 500; // 10 game seconds
constexpr int kNaiveSteps = 200;

// The process's peak resident memory since the last ResetPeakRss (Linux's VmHWM), in MB.
double PeakRssMb() {
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long kb = -1;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
        std::fclose(f);
        if (kb >= 0) return static_cast<double>(kb) / 1024.0;
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Lets the next benchmark's peak start from what the process holds now, after the freed
// memory of earlier ones went back to the system.
void ResetPeakRss() {
    malloc_trim(0);
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// A battle of perSide units a side, placed in rows in the two spawn zones, started and warmed up.
class BattleScene {
public:
    explicit BattleScene(int perSide) {
        PrepareSimulation();
        eng::Random::InitState(11);
        eng::Time::SetFixedDeltaTime(kStep);
        TimeManager::Instance();
        // The game's unit types; loaded here also so that the first hit sound inside the timed
        // steps does not load the configuration.
        const std::vector<UnitConfig>& types = ConfigManager::Instance()->gameCfg.unitConfigGroup.unitConfigs;
        _field = BuildBattlefield(2 * perSide);
        // The battle simulator's zones and grid, as deep and then as wide as the army needs;
        // every type of the game in turn.
        if (FitSimZones(_field, perSide) < perSide)
            std::fprintf(stderr, "battle-bench: the play area holds fewer than %d a side\n", perSide);
        _world.Frame(kStep);
        std::vector<const UnitConfig*> order;
        for (int i = 0; i < perSide; ++i) order.push_back(&types[static_cast<size_t>(i) % types.size()]);
        for (eng::BoxCollider* zone : {_field.blueZone, _field.redZone})
            if (const int placed = PlaceUnits(*_field.controller, *zone, order, false); placed < perSide) {
                std::fprintf(stderr, "battle-bench: placed %d of %d a side\n", placed, perSide);
                _complete = false;
            }
        _field.controller->StartBattle();
        for (int i = 0; i < kWarmupSteps; ++i) _world.Frame(kStep);
    }

    bool Running() const { return eng::Time::TimeScale() > 0; }
    // Whether both sides got all their units.
    bool Complete() const { return _complete; }

    // One timed frame (one physics step); its allocations on this thread are added to
    // `allocations`, and the time of it spent inside Bullet's own step to `*bulletMs`.
    double Step(uint64_t& allocations, double* bulletMs = nullptr) {
        const eng::PhysicsWorld* physics = bulletMs ? eng::PhysicsWorld::Find() : nullptr;
        const double bullet0 = physics ? physics->Stats().bulletSeconds : 0;
        const uint64_t a0 = bench::ThreadAllocations();
        const auto t0 = std::chrono::steady_clock::now();
        _world.Frame(kStep);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        allocations += bench::ThreadAllocations() - a0;
        if (bulletMs) *bulletMs = physics ? 1000.0 * (physics->Stats().bulletSeconds - bullet0) : 0;
        return ms;
    }

    // The living units, blue and red in turn.
    std::vector<Unit*> Living() const {
        std::vector<Unit*> sides[2];
        for (int s = 0; s < 2; ++s)
            for (const eng::Ref<Unit>& r :
                 s == 0 ? _field.controller->BlueUnits() : _field.controller->RedUnits())
                if (Unit* u = r.Get(); u && u->Health() > 0) sides[s].push_back(u);
        std::vector<Unit*> out;
        for (size_t i = 0; i < std::max(sides[0].size(), sides[1].size()); ++i)
            for (const auto& side : sides)
                if (i < side.size()) out.push_back(side[i]);
        return out;
    }

    // Ragdoll bodies of the dead, and how many of them are asleep.
    void Corpses(int& bodies, int& sleeping) const {
        bodies = sleeping = 0;
        for (const auto* side : {&_field.controller->BlueUnits(), &_field.controller->RedUnits()})
            for (const eng::Ref<Unit>& r : *side) {
                Unit* u = r.Get();
                eng::RagdollMixer* mixer = u ? u->Mixer() : nullptr;
                if (!u || u->Health() > 0 || !mixer) continue;
                for (const eng::RagdollMixer::Link& l : mixer->links)
                    if (eng::Rigidbody* b = l.body.Get()) {
                        ++bodies;
                        sleeping += b->IsSleeping();
                    }
            }
    }

private:
    eng::World _world;
    Battlefield _field;
    bool _complete = true;
};

struct BattleFigures {
    double median = 0, p99 = 0, naive = 0, gamePerWall = 0, rss = 0, allocations = 0;
    double bulletMedian = 0, bulletP99 = 0; // the time of the step inside Bullet's own step
};

// The pool's size for a run: 1, or 0 for the default.
int ThreadsFor(int64_t arg) { return arg == 1 ? 1 : eng::WorkerPool::DefaultThreads(); }

struct DeathFigures {
    double living = 0, dyingP99 = 0, afterP99 = 0, settled = 0, settledLiving = 0;
    int corpseBodies = 0, corpsesAsleep = 0;
};

struct Summary {
    std::map<std::pair<int, int>, BattleFigures> battles; // by threads, units in all
    std::map<int, DeathFigures> deaths;
    ~Summary() {
        if (!battles.empty()) {
            std::printf("\nWhole game step, living battle (ms per step)\n");
            std::printf("%7s %6s | %8s %8s | %9s %7s | %10s %8s | %9s %9s %11s\n", "threads", "units",
                        "median", "p99", "naive p50", "ratio", "bullet p50", "of naive", "game s/s", "rss MB",
                        "allocs/step");
            for (const auto& [key, f] : battles)
                std::printf("%7d %6d | %8.2f %8.2f | %9.2f %7.2f | %10.2f %8.2f | %9.2f %9.1f %11.1f\n",
                            key.first, key.second, f.median, f.p99, f.naive,
                            f.naive > 0 ? f.median / f.naive : 0, f.bulletMedian,
                            f.naive > 0 ? f.bulletMedian / f.naive : 0, f.gamePerWall, f.rss, f.allocations);
            for (const auto& [key, f] : battles)
                if (key.second == 1000 && battles.count({key.first, 250}) &&
                    battles[{key.first, 250}].median > 0)
                    std::printf("step(1000) / step(250) on %d thread(s) = %.2f\n", key.first,
                                f.median / battles[{key.first, 250}].median);
        }
        for (const auto& [n, f] : deaths) {
            std::printf("\nMass death, %d units, half killed within one second (ms per step)\n", n);
            std::printf(
                "  living median %.2f | p99 while dying %.2f (%.2f x) | p99 in the 2 s after %.2f (%.2f x)\n",
                f.living, f.dyingP99, f.living > 0 ? f.dyingP99 / f.living : 0, f.afterP99,
                f.living > 0 ? f.afterP99 / f.living : 0);
            std::printf("  settled median %.2f with %.0f living units | corpse bodies %d, asleep %d\n",
                        f.settled, f.settledLiving, f.corpseBodies, f.corpsesAsleep);
        }
    }
};

Summary& TheSummary() {
    static Summary summary;
    return summary;
}

#ifdef BS_PROFILE
// The profiled regions since the last ProfileReset, per step.
void PrintProfile(const char* phase, int units, size_t steps) {
    std::printf("\nProfiled regions, %s, %d units, ms per step over %zu steps\n", phase, units, steps);
    for (const eng::ProfileEntry& e : eng::ProfileEntries())
        std::printf("  %-26s %8.3f ms  (%5.1f calls)\n", e.name,
                    1000.0 * e.seconds / static_cast<double>(steps),
                    static_cast<double>(e.count) / static_cast<double>(steps));
}
#endif

// One timed step of the naive reference.
double NaiveStep(bench::NaiveScene& naive) {
    naive.Animate();
    const auto t0 = std::chrono::steady_clock::now();
    naive.Step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_Battle(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    const int threads = ThreadsFor(state.range(1));
    eng::WorkerPool::Shared().SetThreads(threads);
    std::vector<double> steps, bulletSteps;
    double gameSeconds = 0, wallSeconds = 0;
    uint64_t allocations = 0;
    // BS_BENCH_NO_NAIVE=1 leaves the reference out (for profiling the game step alone).
    const char* noNaive = std::getenv("BS_BENCH_NO_NAIVE");
    const bool withNaive = !(noNaive && *noNaive == '1');
    std::vector<double> naiveSteps;
    double rss = 0;
    for (auto _ : state) {
        ResetPeakRss();
        {
            BattleScene battle(perSide);
            if (!battle.Complete()) {
                state.SkipWithError("the battle's units did not all fit");
                break;
            }
            double wall = 0;
            const double game0 = eng::Time::TimeAsDouble();
#ifdef BS_PROFILE
            eng::ProfileReset();
#endif
            const auto wall0 = std::chrono::steady_clock::now();
            for (int i = 0; i < kMeasuredSteps && battle.Running(); ++i) {
                double bullet = 0;
                steps.push_back(battle.Step(allocations, &bullet));
                bulletSteps.push_back(bullet);
            }
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
#ifdef BS_PROFILE
            const eng::PhysicsStats& ps = eng::PhysicsWorld::Get().Stats();
            std::printf("\nPhysics after the run: %d rigidbodies, kinematic %d active / %d parked, "
                        "%d broadphase pairs, %d manifolds, %d touching\n",
                        ps.rigidbodies, ps.kinematicActive, ps.kinematicParked, ps.broadphasePairs,
                        ps.contactManifolds, ps.touchingPairs);
            PrintProfile("living battle", 2 * perSide, steps.size());
#endif
            wallSeconds += wall;
            gameSeconds += eng::Time::TimeAsDouble() - game0;
            rss = PeakRssMb(); // the game's, before the reference builds its own bodies
        }
        if (withNaive) {
            // The reference right after the battle, in the same process.
            bench::NaiveScene naive(2 * perSide, false);
            for (int i = 0; i < kNaiveSteps; ++i) naiveSteps.push_back(NaiveStep(naive));
        }
    }
    eng::WorkerPool::Shared().SetThreads(eng::WorkerPool::DefaultThreads());
    // A skipped run has no figures: nothing of it reaches the counters or the summary table.
    if (state.error_occurred()) return;
    BattleFigures f;
    f.median = Percentile(steps, 0.5);
    f.p99 = Percentile(steps, 0.99);
    f.gamePerWall = gameSeconds / std::max(1e-9, wallSeconds);
    f.rss = rss;
    f.allocations = steps.empty() ? 0 : static_cast<double>(allocations) / static_cast<double>(steps.size());
    f.naive = Percentile(naiveSteps, 0.5);
    f.bulletMedian = Percentile(bulletSteps, 0.5);
    f.bulletP99 = Percentile(bulletSteps, 0.99);
    TheSummary().battles[{threads, 2 * perSide}] = f;
    state.counters["units"] = 2 * perSide;
    state.counters["pool_threads"] = threads;
    state.counters["step_median_ms"] = f.median;
    state.counters["step_p99_ms"] = f.p99;
    state.counters["naive_median_ms"] = f.naive;
    state.counters["ratio"] = f.naive > 0 ? f.median / f.naive : 0;
    state.counters["game_s_per_wall_s"] = f.gamePerWall;
    state.counters["peak_rss_mb"] = f.rss;
    state.counters["allocs_per_step"] = f.allocations;
    // Bullet's own step alone, and what it is of the reference: no game step built on this
    // Bullet can be faster than this.
    state.counters["bullet_median_ms"] = f.bulletMedian;
    state.counters["bullet_p99_ms"] = f.bulletP99;
    state.counters["bullet_ratio"] = f.naive > 0 ? f.bulletMedian / f.naive : 0;
}

void BM_MassDeath(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    constexpr int kLivingSteps = 100, kDyingSteps = 50, kAfterSteps = 100, kSettleSteps = 250,
                  kSettledSteps = 100;
    DeathFigures f;
    for (auto _ : state) {
        BattleScene battle(perSide);
        if (!battle.Complete()) {
            state.SkipWithError("the battle's units did not all fit");
            break;
        }
        uint64_t allocations = 0;
        std::vector<double> living, dying, after, settled;
        for (int i = 0; i < kLivingSteps; ++i) living.push_back(battle.Step(allocations));
        // Half of the field, spread over the second, as many of each side.
        const int victims = perSide;
        int killed = 0;
        for (int i = 0; i < kDyingSteps; ++i) {
            const int due = victims * (i + 1) / kDyingSteps;
            for (Unit* u : battle.Living()) {
                if (killed >= due) break;
                bool dead = false;
                u->GetHit(1e6f, 0, dead);
                ++killed;
            }
            dying.push_back(battle.Step(allocations));
        }
        for (int i = 0; i < kAfterSteps; ++i) after.push_back(battle.Step(allocations));
        for (int i = 0; i < kSettleSteps; ++i) battle.Step(allocations);
#ifdef BS_PROFILE
        eng::ProfileReset();
#endif
        for (int i = 0; i < kSettledSteps; ++i) settled.push_back(battle.Step(allocations));
#ifdef BS_PROFILE
        PrintProfile("settled after the mass death", 2 * perSide, settled.size());
#endif
        f.living = Percentile(living, 0.5);
        f.dyingP99 = Percentile(dying, 0.99);
        f.afterP99 = Percentile(after, 0.99);
        f.settled = Percentile(settled, 0.5);
        f.settledLiving = static_cast<double>(battle.Living().size());
        battle.Corpses(f.corpseBodies, f.corpsesAsleep);
    }
    if (state.error_occurred()) return;
    TheSummary().deaths[2 * perSide] = f;
    state.counters["units"] = 2 * perSide;
    state.counters["living_median_ms"] = f.living;
    state.counters["dying_p99_ms"] = f.dyingP99;
    state.counters["after_p99_ms"] = f.afterP99;
    state.counters["settled_median_ms"] = f.settled;
    state.counters["corpse_bodies_asleep"] = f.corpsesAsleep;
}

} // namespace

// Second argument: 1 = one thread, 0 = the pool's default size.
BENCHMARK(BM_Battle)
    ->ArgsProduct({{50, 125, 250, 500}, {1, 0}})
    ->ArgNames({"", "threads"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MassDeath)->Arg(250)->Iterations(1)->Unit(benchmark::kMillisecond);
