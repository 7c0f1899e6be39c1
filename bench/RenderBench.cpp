// Frame time of the real renderer: N posed stand-in humanoids (15 primitives each, in a
// bone hierarchy) on a ground plane with the sun's shadows, drawn at 1280x720 into an
// off-screen target of the real window's GL context (the window itself keeps the phone's
// portrait shape). Each frame is the whole World frame plus waiting for the GPU to finish.
// Run: battle-bench --benchmark_filter=Render --benchmark_repetitions=5
// Reports, as counters, the median and 99th percentile of single frames, the draw calls
// (which must not grow with N), batches, instances and triangles per humanoid.
// Skipped when no window can open (no display or video driver).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Window.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

using namespace eng;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kPrimitivesPerHumanoid = 15;

// The window and renderer live for the whole run: opening a GL context per benchmark
// would dominate the small cases.
struct Gpu {
    Window window;
    Renderer renderer;
    std::string error;
    bool ok = false;
};

Gpu& SharedGpu() {
    static Gpu gpu; // destroyed at exit: the renderer's GPU objects before the window's context
    static bool tried = false;
    if (!tried) {
        tried = true;
        gpu.ok = gpu.window.Open(gpu.error) && gpu.renderer.Initialise(gpu.error);
    }
    return gpu;
}

struct Look {
    // Low-poly, a few hundred triangles per figure, as the fighters will be.
    std::shared_ptr<Mesh> limb = MeshBuilder::Capsule(0.09f, 0.42f, 6, 2);
    std::shared_ptr<Mesh> torso = MeshBuilder::Capsule(0.22f, 0.62f, 10, 3);
    std::shared_ptr<Mesh> hips = MeshBuilder::Box({0.4f, 0.2f, 0.24f});
    std::shared_ptr<Mesh> head = MeshBuilder::Sphere(0.2f, 10, 6);
    std::shared_ptr<Mesh> fist = MeshBuilder::Sphere(0.08f, 6, 4);
    std::shared_ptr<Mesh> eye = MeshBuilder::Sphere(0.03f, 5, 3);
    std::shared_ptr<Material> team = std::make_shared<Material>("Team");
    std::shared_ptr<Material> skin = std::make_shared<Material>("Skin", glm::vec4(1.0f, 0.8f, 0.62f, 1));
    std::shared_ptr<Material> dark = std::make_shared<Material>("Eye", glm::vec4(0.08f, 0.08f, 0.1f, 1));
};

// Swings the arms and legs a little every frame, so every bone moves as if animated.
class StandInPose : public Behaviour {
public:
    std::vector<Transform*> swinging;
    float phase = 0;
    void Update() override {
        const float t = Time::GetTime() * 6.0f + phase;
        for (size_t i = 0; i < swinging.size(); ++i)
            swinging[i]->SetLocalEulerAngles({std::sin(t + static_cast<float>(i)) * 35.0f, 0, 0});
    }
};

Transform& Part(Transform& parent, const char* name, const glm::vec3& at, const std::shared_ptr<Mesh>& mesh,
                const std::shared_ptr<Material>& material, const glm::vec4& tint = glm::vec4(1.0f)) {
    GameObject& g = GameObject::Create(name, &parent);
    g.GetTransform().SetLocalPosition(at);
    g.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = mesh;
        r.material = material;
        r.color = tint;
    });
    return g.GetTransform();
}

void BuildHumanoid(const Look& look, const glm::vec3& position, float yaw, const glm::vec4& teamColour) {
    GameObject& root = GameObject::Create("Humanoid");
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetEulerAngles({0, yaw, 0});
    Transform& hips = Part(root.GetTransform(), "Hips", {0, 0.95f, 0}, look.hips, look.team, teamColour);
    Transform& chest = Part(hips, "Chest", {0, 0.4f, 0}, look.torso, look.team, teamColour);
    Transform& head = Part(chest, "Head", {0, 0.5f, 0}, look.head, look.skin);
    Part(head, "Eye.L", {-0.07f, 0.03f, 0.17f}, look.eye, look.dark);
    Part(head, "Eye.R", {0.07f, 0.03f, 0.17f}, look.eye, look.dark);
    std::vector<Transform*> swinging;
    for (float side : {-1.0f, 1.0f}) {
        Transform& upper = Part(chest, "UpperArm", {side * 0.3f, 0.15f, 0}, look.limb, look.team, teamColour);
        Transform& lower = Part(upper, "LowerArm", {0, -0.4f, 0}, look.limb, look.team, teamColour);
        Part(lower, "Fist", {0, -0.28f, 0}, look.fist, look.skin);
        Transform& thigh = Part(hips, "UpperLeg", {side * 0.12f, -0.3f, 0}, look.limb, look.team, teamColour);
        Part(thigh, "LowerLeg", {0, -0.42f, 0}, look.limb, look.team, teamColour);
        swinging.push_back(&upper);
        swinging.push_back(&thigh);
    }
    root.AddComponent<StandInPose>([&](StandInPose& p) {
        p.swinging = swinging;
        p.phase = yaw;
    });
}

void BuildField(int humanoids) {
    static const Look look;
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag(Camera::mainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 14, -22});
    cameraObject.GetTransform().SetEulerAngles({32, 0, 0});
    cameraObject.AddComponent<Camera>(
        [](Camera& c) { c.targetTexture = std::make_shared<RenderTexture>(kWidth, kHeight); });
    GameObject::Create("Sun").AddComponent<Light>().GetTransform().SetEulerAngles({50, 30, 0});
    GameObject::Create("Ground").AddComponent<MeshRenderer>([](MeshRenderer& r) {
        r.mesh = MeshBuilder::Plane({80, 80}, 8, 8);
        r.material = std::make_shared<Material>("Grass", glm::vec4(0.36f, 0.7f, 0.3f, 1));
    });
    const int columns = 20;
    for (int i = 0; i < humanoids; ++i) {
        const bool blue = i % 2 == 0;
        const glm::vec3 at((i % columns) * 1.4f - 13.3f, 0, (i / columns) * 1.6f - 6.0f);
        BuildHumanoid(look, at, blue ? 20.0f : 200.0f,
                      blue ? glm::vec4(0.18f, 0.49f, 1, 1) : glm::vec4(1, 0.25f, 0.25f, 1));
    }
}

void BM_RenderFrame(benchmark::State& state) {
    Gpu& gpu = SharedGpu();
    if (!gpu.ok) {
        state.SkipWithError(("no window for the renderer: " + gpu.error).c_str());
        return;
    }
    const int humanoids = static_cast<int>(state.range(0));
    World world;
    world.AddSystem(gpu.renderer);
    BuildField(humanoids);
    for (int i = 0; i < 10; ++i) { // warm-up: uploads, shader compilation in the driver
        world.Frame(1.0 / 60);
        gpu.renderer.Finish();
    }

    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        world.Frame(1.0 / 60);
        gpu.renderer.Finish();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    world.RemoveSystem(gpu.renderer);

    std::sort(frames.begin(), frames.end());
    const RenderStats& stats = gpu.renderer.Stats();
    state.counters["frame_p50_ms"] = frames[frames.size() / 2];
    state.counters["frame_p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_calls"] = stats.shadowDrawCalls;
    state.counters["batches"] = stats.batches;
    state.counters["instances"] = stats.instances;
    // The ground's two triangles per cell are not a humanoid's.
    state.counters["tris_per_humanoid"] =
        static_cast<double>(stats.triangles - 8 * 8 * 2) / std::max(humanoids, 1);
    state.counters["prims_per_humanoid"] = kPrimitivesPerHumanoid;
}

BENCHMARK(BM_RenderFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
