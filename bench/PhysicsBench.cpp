// Cost of one physics step with N living units built like the battle's, against a naive
// reference in the same run.
//
// Each unit: a dynamic capsule for its root on its side's unit layer, steered every step
// as the AI does; ten kinematic ragdoll bones under it on its side's ragdoll layer, moved
// every step as an animation would; plus four armed fists per side (kinematic, on the
// weapon layers) sweeping along the front line through enemy bones. The ground is one
// static box. The layer matrix is the project's. In the "armed" runs every unit also
// carries its two fists (kinematic, on its side's weapon layer), punching forward in turn,
// as an army of melee units does.
//
//   ours   the engine: a World frame with one fixed step (transforms to bodies, the Bullet
//          step, bodies to transforms, contact notifications)
//   naive  bare Bullet on the same scene: every bone a kinematic body in the broadphase,
//          moved every step through its motion state
// The animation and the AI (setting the bones' local poses and the capsules' velocities)
// run before each step and are not timed: they are the same work in both and not physics.
//
// Run (Release build; interleaving the repetitions evens out a busy machine):
//   battle-bench --benchmark_filter=PhysicsStep --benchmark_repetitions=5
//                --benchmark_enable_random_interleaving=true
// Each run reports the mean step, and as counters the fastest, median and 99th percentile
// single step (ms); at exit a table of all samples per scene and N with the ratio
// ours / naive is printed, and written as CSV to $PHYSICS_BENCH_CSV when that is set.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "content/PhysicsLayers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include "NaiveScene.h"

using namespace eng;

namespace {

using namespace bench;

// ---------------------------------------------------------------- ours

struct UnitMotion {
    int index = 0;
    int side = 0;
    float phase = 0;
    Rigidbody* body = nullptr;
    std::vector<Transform*> bones;
    std::vector<Transform*> hands;
    void Animate(float t) {
        for (size_t b = 0; b < bones.size(); ++b) {
            bones[b]->SetLocalPosition(kBones[b].rest + BoneOffset(static_cast<int>(b), t, phase));
            bones[b]->SetLocalRotation(BoneTurn(static_cast<int>(b), t, phase));
        }
        for (size_t h = 0; h < hands.size(); ++h)
            hands[h]->SetLocalPosition(CarriedFist(static_cast<int>(h), side, t, phase));
        const glm::vec3 v = Steer(index, t);
        body->velocity = {v.x, body->velocity.y, v.z};
    }
};

struct FistMotion {
    Transform* fist = nullptr;
    int side = 0;
    int index = 0;
    float depth = 1;
    void Animate(float t) { fist->SetPosition(FistPosition(side, index, t, depth)); }
};

struct OursScene {
    OursScene(int n, bool armed) {
        ApplyProjectPhysicsSettings();
        Time::SetFixedDeltaTime(kStep);
        const Layout layout = MakeLayout(n);
        GameObject& ground = GameObject::Create("ground");
        ground.SetLayer(PhysicsLayers::Ground);
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {1000, 1, 1000}; });
        for (int i = 0; i < n; ++i) {
            const bool red = layout.sides[static_cast<size_t>(i)] == 1;
            GameObject& root = GameObject::Create("unit");
            root.SetLayer(red ? PhysicsLayers::RedUnit : PhysicsLayers::BlueUnit);
            root.GetTransform().SetPosition(layout.units[static_cast<size_t>(i)]);
            root.AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
                c.radius = 0.35f;
                c.height = 1.8f;
            });
            auto& rb = root.AddComponent<Rigidbody>([](Rigidbody& r) {
                r.mass = 70;
                r.constraints = RigidbodyConstraints::FreezeRotation;
            });
            GameObject& container = GameObject::Create("ragdoll", &root.GetTransform());
            container.SetLayer(red ? PhysicsLayers::RedRagdoll : PhysicsLayers::BlueRagdoll);
            UnitMotion& motion = units.emplace_back();
            motion.index = i;
            motion.side = red ? 1 : 0;
            motion.phase = static_cast<float>(i) * 0.37f;
            motion.body = &rb;
            for (const BoneShape& shape : kBones) {
                GameObject& bone = GameObject::Create("bone", &container.GetTransform());
                bone.SetLayer(container.GetLayer());
                bone.GetTransform().SetLocalPosition(shape.rest);
                bone.AddComponent<BoxCollider>([&](BoxCollider& b) { b.size = shape.size; });
                bone.AddComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
                motion.bones.push_back(&bone.GetTransform());
            }
            for (int hand = 0; armed && hand < 2; ++hand) {
                GameObject& fist = GameObject::Create("fist", &root.GetTransform());
                fist.SetLayer(red ? PhysicsLayers::RedWeapon : PhysicsLayers::BlueWeapon);
                fist.GetTransform().SetLocalPosition(CarriedFist(hand, motion.side, 0, motion.phase));
                fist.AddComponent<SphereCollider>([](SphereCollider& c) { c.radius = 0.13f; });
                fist.AddComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
                motion.hands.push_back(&fist.GetTransform());
            }
        }
        const float depth = static_cast<float>(std::ceil(std::sqrt(n / 2.0))) * kSpacing / 2;
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < kFistsPerSide; ++k) {
                GameObject& fist = GameObject::Create("fist");
                fist.SetLayer(side == 0 ? PhysicsLayers::BlueWeapon : PhysicsLayers::RedWeapon);
                fist.GetTransform().SetPosition(FistPosition(side, k, 0, depth));
                fist.AddComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.12f, 0.12f, 0.12f}; });
                fist.AddComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
                fists.push_back(FistMotion{&fist.GetTransform(), side, k, depth});
            }
        for (int i = 0; i < kWarmupSteps; ++i) {
            Animate();
            Step();
        }
    }
    void Animate() {
        _time += kStep;
        for (UnitMotion& u : units) u.Animate(_time);
        for (FistMotion& f : fists) f.Animate(_time);
    }
    void Step() { world.Frame(kStep); }

    World world;
    std::vector<UnitMotion> units;
    std::vector<FistMotion> fists;

private:
    float _time = 0;
};

// ---------------------------------------------------------------- measuring and the summary

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

double P99(const std::vector<double>& v) { return Percentile(v, 0.99); }

// Samples of one scene (armed or not) at one N.
using SceneKey = std::pair<int, int>; // armed, units

struct Summary {
    std::map<SceneKey, std::vector<double>> ours, naive; // step samples in ms
    std::map<SceneKey, double> parked;                   // share of kinematic bodies parked (ours)
    ~Summary() {
        if (ours.empty() && naive.empty()) return;
        FILE* csv = nullptr;
        if (const char* path = std::getenv("PHYSICS_BENCH_CSV")) csv = std::fopen(path, "w");
        if (csv)
            std::fprintf(csv,
                         "scene,units,ours_p50_ms,ours_p99_ms,naive_p50_ms,naive_p99_ms,ratio_p50,ratio_p99,"
                         "ours_us_per_unit,parked\n");
        for (int armed = 0; armed < 2; ++armed) {
            bool header = false;
            for (const auto& [key, samples] : ours) {
                if (key.first != armed) continue;
                if (!header) {
                    std::printf("\nPhysics step, living units%s (ms per step over all repetitions)\n",
                                armed ? ", every unit carrying two fists" : "");
                    std::printf("%6s | %9s %9s | %9s %9s | %7s %7s | %9s %8s\n", "units", "ours p50",
                                "ours p99", "naive p50", "naive p99", "p50 x", "p99 x", "us/unit", "parked");
                    header = true;
                }
                const int n = key.second;
                const double o50 = Percentile(samples, 0.5), o99 = Percentile(samples, 0.99);
                const auto it = naive.find(key);
                const double n50 = it != naive.end() ? Percentile(it->second, 0.5) : 0;
                const double n99 = it != naive.end() ? Percentile(it->second, 0.99) : 0;
                const double r50 = n50 > 0 ? o50 / n50 : 0, r99 = n99 > 0 ? o99 / n99 : 0;
                std::printf("%6d | %9.3f %9.3f | %9.3f %9.3f | %7.2f %7.2f | %9.2f %7.1f%%\n", n, o50, o99,
                            n50, n99, r50, r99, 1000.0 * o50 / n, 100.0 * parked[key]);
                if (csv)
                    std::fprintf(csv, "%s,%d,%.4f,%.4f,%.4f,%.4f,%.3f,%.3f,%.3f,%.3f\n",
                                 armed ? "armed" : "living", n, o50, o99, n50, n99, r50, r99,
                                 1000.0 * o50 / n, parked[key]);
            }
        }
        if (csv) std::fclose(csv);
    }
};

Summary& TheSummary() {
    static Summary summary;
    return summary;
}

template <class Scene>
void Measure(benchmark::State& state, Scene& scene, std::vector<double>& all) {
    std::vector<double> steps;
    steps.reserve(kStepsPerRun);
    for (auto _ : state) {
        scene.Animate();
        const auto t0 = std::chrono::steady_clock::now();
        scene.Step();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        steps.push_back(seconds * 1000.0);
    }
    all.insert(all.end(), steps.begin(), steps.end());
    state.counters["step_min_ms"] = Percentile(steps, 0.0);
    state.counters["step_p50_ms"] = Percentile(steps, 0.5);
    state.counters["step_p99_ms"] = Percentile(steps, 0.99);
    state.counters["units"] = static_cast<double>(state.range(0));
}

// Arguments: units, armed (0 or 1).
void BM_PhysicsStepOurs(benchmark::State& state) {
    const SceneKey key{static_cast<int>(state.range(1)), static_cast<int>(state.range(0))};
    OursScene scene(key.second, key.first != 0);
    Measure(state, scene, TheSummary().ours[key]);
    const PhysicsStats& s = PhysicsWorld::Get().Stats();
    const int kinematic = s.kinematicActive + s.kinematicParked;
    TheSummary().parked[key] = kinematic > 0 ? static_cast<double>(s.kinematicParked) / kinematic : 0;
    state.counters["parked"] = s.kinematicParked;
}

void BM_PhysicsStepNaive(benchmark::State& state) {
    const SceneKey key{static_cast<int>(state.range(1)), static_cast<int>(state.range(0))};
    NaiveScene scene(key.second, key.first != 0);
    Measure(state, scene, TheSummary().naive[key]);
}

void Scenes(benchmark::internal::Benchmark* b) {
    for (int armed : {0, 1})
        for (int units : {100, 250, 500, 1000}) b->Args({units, armed});
    b->ArgNames({"units", "armed"});
    b->Iterations(kStepsPerRun)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("p99", P99);
}

} // namespace

BENCHMARK(BM_PhysicsStepOurs)->Apply(Scenes);
BENCHMARK(BM_PhysicsStepNaive)->Apply(Scenes);
