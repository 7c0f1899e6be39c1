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

#include <btBulletDynamicsCommon.h>

#include "content/PhysicsLayers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace eng;

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmupSteps = 50;
constexpr int kStepsPerRun = 200;
constexpr int kFistsPerSide = 4;
constexpr float kSpacing = 1.6f;

// ---------------------------------------------------------------- shared scene description

struct BoneShape {
    glm::vec3 rest;  // local position under the unit's root
    glm::vec3 size;  // box
};

// A humanoid's ten ragdoll bodies, local to the unit's root: the capsule's centre, 0.9
// above the ground.
const BoneShape kBones[10] = {
    {{0, 0.0f, 0}, {0.3f, 0.2f, 0.2f}},      // pelvis
    {{0, 0.35f, 0}, {0.35f, 0.35f, 0.2f}},   // chest
    {{0, 0.7f, 0}, {0.2f, 0.2f, 0.2f}},      // head
    {{-0.3f, 0.4f, 0}, {0.25f, 0.1f, 0.1f}}, // upper arms
    {{0.3f, 0.4f, 0}, {0.25f, 0.1f, 0.1f}},
    {{-0.55f, 0.4f, 0}, {0.25f, 0.08f, 0.08f}}, // fore arms
    {{0.55f, 0.4f, 0}, {0.25f, 0.08f, 0.08f}},
    {{-0.12f, -0.4f, 0}, {0.12f, 0.4f, 0.12f}}, // thighs
    {{0.12f, -0.4f, 0}, {0.12f, 0.4f, 0.12f}},
    {{0, 0.2f, 0.12f}, {0.2f, 0.2f, 0.05f}},    // a weapon sheath on the back
};

// The animated-looking motion, like a run cycle: every bone swings (up to 12 cm, about 1.5 m/s)
// and turns (up to 0.6 rad), each on its own phase.
glm::vec3 BoneOffset(int bone, float t, float phase) {
    const float a = t * 8.0f + phase + static_cast<float>(bone) * 0.7f;
    return {0.12f * std::sin(a), 0.05f * std::sin(2 * a), 0.12f * std::cos(a)};
}
glm::quat BoneTurn(int bone, float t, float phase) {
    const float a = t * 8.0f + phase + static_cast<float>(bone);
    return glm::angleAxis(0.6f * std::sin(a), glm::normalize(glm::vec3(1, 0.3f, 0.2f)));
}

// The AI's steering: every unit runs at 2 m/s on a wide circle, so capsules stay awake and
// jostle their neighbours.
glm::vec3 Steer(int unit, float t) {
    const float a = t * 0.8f + static_cast<float>(unit) * 1.3f;
    return {2.0f * std::cos(a), 0.0f, 2.0f * std::sin(a)};
}

struct Layout {
    std::vector<glm::vec3> units; // root positions (capsule centre)
    std::vector<int> sides;
};

Layout MakeLayout(int n) {
    Layout l;
    const int perSide = (n + 1) / 2;
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(perSide)))));
    for (int i = 0; i < n; ++i) {
        const int side = i % 2;
        const int k = i / 2;
        const float x = (0.8f + static_cast<float>(k % columns) * kSpacing) * (side == 0 ? -1.0f : 1.0f);
        const float z = (static_cast<float>(k / columns) - static_cast<float>(columns) / 2) * kSpacing;
        l.units.push_back({x, 0.9f, z});
        l.sides.push_back(side);
    }
    return l;
}

// A carried fist, local to its unit's root: at the shoulder, punching forward (towards the
// enemy side) and back.
glm::vec3 CarriedFist(int hand, int side, float t, float phase) {
    const float a = t * 6.0f + phase + static_cast<float>(hand) * 3.14159f;
    const float reach = 0.25f + 0.35f * std::max(0.0f, std::sin(a));
    return {(side == 0 ? 1.0f : -1.0f) * reach, 0.45f, hand == 0 ? -0.2f : 0.2f};
}

// A fist's path: back and forth along the front line, at chest height, across enemy bones.
glm::vec3 FistPosition(int side, int index, float t, float depth) {
    const float a = t * 2.0f + static_cast<float>(index) * 1.7f;
    const float x = (side == 0 ? 0.8f : -0.8f) + 0.3f * std::sin(a * 3.0f);
    return {x, 1.3f, depth * std::sin(a)};
}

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

// ---------------------------------------------------------------- naive

class NaiveScene {
public:
    NaiveScene(int n, bool armed) : _layout(MakeLayout(n)) {
        ApplyProjectPhysicsSettings();
        _world = std::make_unique<btDiscreteDynamicsWorld>(&_dispatcher, &_broadphase, &_solver, &_config);
        _world->setGravity(btVector3(0, -9.81f, 0));
        _shapes.push_back(std::make_unique<btBoxShape>(btVector3(500, 0.5f, 500)));
        AddBody(0, *_shapes.back(), btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)),
                PhysicsLayers::Ground, false);
        _shapes.push_back(std::make_unique<btCapsuleShape>(0.35f, 1.1f));
        btCollisionShape& capsule = *_shapes.back();
        std::vector<btCollisionShape*> boneShapes;
        for (const BoneShape& shape : kBones) {
            _shapes.push_back(std::make_unique<btBoxShape>(btVector3(shape.size.x, shape.size.y, shape.size.z) * 0.5f));
            boneShapes.push_back(_shapes.back().get());
        }
        for (int i = 0; i < n; ++i) {
            const bool red = _layout.sides[static_cast<size_t>(i)] == 1;
            const glm::vec3 p = _layout.units[static_cast<size_t>(i)];
            Unit u;
            u.root = AddBody(70, capsule, btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)),
                             red ? PhysicsLayers::RedUnit : PhysicsLayers::BlueUnit, false);
            u.root->setAngularFactor(btVector3(0, 0, 0));
            for (int b = 0; b < 10; ++b) {
                btRigidBody* bone = AddBody(0, *boneShapes[static_cast<size_t>(b)], btTransform::getIdentity(),
                                            red ? PhysicsLayers::RedRagdoll : PhysicsLayers::BlueRagdoll, true);
                u.bones.push_back(bone);
            }
            for (int hand = 0; armed && hand < 2; ++hand)
                u.hands.push_back(AddBody(0, _fistShape, btTransform::getIdentity(),
                                          red ? PhysicsLayers::RedWeapon : PhysicsLayers::BlueWeapon, true));
            u.side = red ? 1 : 0;
            u.phase = static_cast<float>(i) * 0.37f;
            _units.push_back(u);
        }
        _shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.06f, 0.06f, 0.06f)));
        _depth = static_cast<float>(std::ceil(std::sqrt(n / 2.0))) * kSpacing / 2;
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < kFistsPerSide; ++k)
                _fists.push_back(AddBody(0, *_shapes.back(), btTransform::getIdentity(),
                                         side == 0 ? PhysicsLayers::BlueWeapon : PhysicsLayers::RedWeapon, true));
        _locals.resize(_units.size() * 10);
        _handLocals.resize(_units.size() * 2);
        for (int i = 0; i < kWarmupSteps; ++i) {
            Animate();
            Step();
        }
    }

    ~NaiveScene() {
        for (int i = _world->getNumCollisionObjects() - 1; i >= 0; --i) {
            btCollisionObject* o = _world->getCollisionObjectArray()[i];
            _world->removeCollisionObject(o);
        }
    }

    // The bones' local poses and the capsules' steering, as the animation and the AI set them.
    void Animate() {
        _time += kStep;
        for (size_t i = 0; i < _units.size(); ++i) {
            Unit& u = _units[i];
            for (int b = 0; b < 10; ++b) {
                const glm::vec3 lp = kBones[b].rest + BoneOffset(b, _time, u.phase);
                const glm::quat lq = BoneTurn(b, _time, u.phase);
                _locals[i * 10 + static_cast<size_t>(b)] =
                    btTransform(btQuaternion(lq.x, lq.y, lq.z, lq.w), btVector3(lp.x, lp.y, lp.z));
            }
            for (size_t h = 0; h < u.hands.size(); ++h) {
                const glm::vec3 lp = CarriedFist(static_cast<int>(h), u.side, _time, u.phase);
                _handLocals[i * 2 + h] = btTransform(btQuaternion::getIdentity(), btVector3(lp.x, lp.y, lp.z));
            }
            const glm::vec3 v = Steer(static_cast<int>(i), _time);
            u.root->setLinearVelocity(btVector3(v.x, u.root->getLinearVelocity().y(), v.z));
            u.root->activate(true);
        }
    }

    // Bones follow their unit's capsule, then Bullet steps.
    void Step() {
        for (size_t i = 0; i < _units.size(); ++i) {
            Unit& u = _units[i];
            const btTransform& root = u.root->getWorldTransform();
            for (int b = 0; b < 10; ++b)
                MotionOf(u.bones[static_cast<size_t>(b)]).setWorldTransform(root * _locals[i * 10 + static_cast<size_t>(b)]);
            for (size_t h = 0; h < u.hands.size(); ++h) MotionOf(u.hands[h]).setWorldTransform(root * _handLocals[i * 2 + h]);
        }
        for (size_t f = 0; f < _fists.size(); ++f) {
            const int side = f < kFistsPerSide ? 0 : 1;
            const glm::vec3 p = FistPosition(side, static_cast<int>(f % kFistsPerSide), _time, _depth);
            MotionOf(_fists[f]).setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        }
        _world->stepSimulation(kStep, 0, kStep);
    }

private:
    struct Unit {
        btRigidBody* root = nullptr;
        std::vector<btRigidBody*> bones;
        std::vector<btRigidBody*> hands;
        int side = 0;
        float phase = 0;
    };

    btDefaultMotionState& MotionOf(btRigidBody* body) {
        return *static_cast<btDefaultMotionState*>(body->getMotionState());
    }

    btRigidBody* AddBody(float mass, btCollisionShape& shape, const btTransform& at, int layer, bool kinematic) {
        _motions.push_back(std::make_unique<btDefaultMotionState>(at));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, _motions.back().get(), &shape, inertia);
        _bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = _bodies.back().get();
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        _world->addRigidBody(body, 1 << layer, static_cast<int>(Physics::GetLayerCollisionMask(layer)));
        if (kinematic) body->forceActivationState(DISABLE_DEACTIVATION);
        return body;
    }

    Layout _layout;
    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher{&_config};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> _motions;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<Unit> _units;
    std::vector<btRigidBody*> _fists;
    std::vector<btTransform> _locals;
    std::vector<btTransform> _handLocals;
    btSphereShape _fistShape{0.13f};
    float _time = 0;
    float _depth = 1;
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
    std::map<SceneKey, double> parked;                    // share of kinematic bodies parked (ours)
    ~Summary() {
        if (ours.empty() && naive.empty()) return;
        FILE* csv = nullptr;
        if (const char* path = std::getenv("PHYSICS_BENCH_CSV")) csv = std::fopen(path, "w");
        if (csv)
            std::fprintf(csv, "scene,units,ours_p50_ms,ours_p99_ms,naive_p50_ms,naive_p99_ms,ratio_p50,ratio_p99,"
                              "ours_us_per_unit,parked\n");
        for (int armed = 0; armed < 2; ++armed) {
            bool header = false;
            for (const auto& [key, samples] : ours) {
                if (key.first != armed) continue;
                if (!header) {
                    std::printf("\nPhysics step, living units%s (ms per step over all repetitions)\n",
                                armed ? ", every unit carrying two fists" : "");
                    std::printf("%6s | %9s %9s | %9s %9s | %7s %7s | %9s %8s\n", "units", "ours p50", "ours p99",
                                "naive p50", "naive p99", "p50 x", "p99 x", "us/unit", "parked");
                    header = true;
                }
                const int n = key.second;
                const double o50 = Percentile(samples, 0.5), o99 = Percentile(samples, 0.99);
                const auto it = naive.find(key);
                const double n50 = it != naive.end() ? Percentile(it->second, 0.5) : 0;
                const double n99 = it != naive.end() ? Percentile(it->second, 0.99) : 0;
                const double r50 = n50 > 0 ? o50 / n50 : 0, r99 = n99 > 0 ? o99 / n99 : 0;
                std::printf("%6d | %9.3f %9.3f | %9.3f %9.3f | %7.2f %7.2f | %9.2f %7.1f%%\n", n, o50, o99, n50, n99,
                            r50, r99, 1000.0 * o50 / n, 100.0 * parked[key]);
                if (csv)
                    std::fprintf(csv, "%s,%d,%.4f,%.4f,%.4f,%.4f,%.3f,%.3f,%.3f,%.3f\n", armed ? "armed" : "living", n,
                                 o50, o99, n50, n99, r50, r99, 1000.0 * o50 / n, parked[key]);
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
    b->Iterations(kStepsPerRun)->UseManualTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("p99", P99);
}

} // namespace

BENCHMARK(BM_PhysicsStepOurs)->Apply(Scenes);
BENCHMARK(BM_PhysicsStepNaive)->Apply(Scenes);
