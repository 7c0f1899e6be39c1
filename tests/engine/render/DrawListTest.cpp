// Batching without a GPU: what a camera sees, grouped into one instanced batch per
// mesh + material, in drawing order.
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

namespace eng {
namespace {

// Sets up a world with one camera, and shares two meshes and two materials between tests. Sharing
// matters: objects fall into the same batch only if they point to the same mesh and material.
class DrawListTest : public testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(Screen::headlessWidth, Screen::headlessHeight);
        GameObject& c = GameObject::Create("Main Camera");
        c.GetTransform().SetPosition({0, 20, -30});
        // Looking 35 degrees down from 20 up and 30 back, the view axis drops 30 · tan 35° ≈ 21 by
        // z = 0, so it passes just below the origin, where the tests place their objects.
        c.GetTransform().SetEulerAngles({35, 0, 0});
        camera = &c.AddComponent<Camera>();
    }

    // Mesh and material may be null, which some tests use on purpose. The setup function refers to
    // the parameters, so it must have run before Place returns.
    MeshRenderer& Place(const glm::vec3& position, std::shared_ptr<Mesh> mesh,
                        std::shared_ptr<Material> material, const glm::vec4& tint = glm::vec4(1.0f)) {
        GameObject& g = GameObject::Create("Thing");
        g.GetTransform().SetPosition(position);
        return g.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
            r.mesh = std::move(mesh);
            r.material = std::move(material);
            r.color = tint;
        });
    }

    // Declared first, so it exists before SetUp creates the camera and is destroyed after the
    // other members.
    World world;
    Camera* camera = nullptr;
    // Used for several builds in one test; each build replaces the previous contents.
    DrawList list;
    std::shared_ptr<Mesh> box = MeshBuilder::Box();
    std::shared_ptr<Mesh> ball = MeshBuilder::Sphere(0.5f);
    std::shared_ptr<Material> blue = std::make_shared<Material>("Blue", glm::vec4(0.2f, 0.5f, 1, 1));
    std::shared_ptr<Material> red = std::make_shared<Material>("Red", glm::vec4(1, 0.25f, 0.25f, 1));
};

TEST_F(DrawListTest, TwoHundredObjectsOfThreeKindsMakeThreeBatches) {
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 200; ++i) {
        // A grid of 20 by 10, with x from -10 to 9 and z from -5 to 4, all inside the view.
        const glm::vec3 p(static_cast<float>(i % 20) - 10.0f, 0.0f, static_cast<float>(i / 20) - 5.0f);
        // For 0 to 199 the remainders 0 and 1 occur 67 times each and 2 occurs 66 times. These are
        // the counts expected below.
        switch (i % 3) {
            case 0:
                renderers.push_back(&Place(p, box, blue, glm::vec4(0.5f)));
                break;
            case 1:
                renderers.push_back(&Place(p, ball, blue));
                break;
            case 2:
                renderers.push_back(&Place(p, box, red));
                break;
        }
    }
    list.Build(camera->GetView(), camera->cullingMask);
    ASSERT_EQ(list.BatchCount(), 3u);
    EXPECT_EQ(list.InstanceCount(), 200);
    EXPECT_EQ(list.CulledCount(), 0);
    // A box has 12 triangles, two for each of its six faces.
    EXPECT_EQ(list.TriangleCount(), 67 * 12 + 67 * static_cast<int64_t>(ball->TriangleCount()) + 66 * 12);
    int boxesInBlue = 0;
    for (const DrawBatch& b : list.Batches()) {
        if (b.mesh == box && b.material == blue) {
            boxesInBlue = static_cast<int>(b.instances.size());
            // Each instance carries its own model matrix and tint.
            EXPECT_EQ(b.instances.front().color, glm::vec4(0.5f));
            // 198 is the last index divisible by 3, so the instances of an opaque batch keep the
            // order in which the objects were made.
            EXPECT_EQ(b.instances.back().model, renderers[198]->GetTransform().LocalToWorldMatrix());
        }
    }
    // Also fails if no batch of blue boxes was found, since the count then stays 0.
    EXPECT_EQ(boxesInBlue, 67);

    // Twice the objects, the same batches.
    for (int i = 0; i < 200; ++i) Place({static_cast<float>(i % 10), 1.0f, 0.0f}, i % 2 ? box : ball, blue);
    list.Build(camera->GetView(), camera->cullingMask);
    EXPECT_EQ(list.BatchCount(), 3u);
    // The first 200 objects are collected again along with the new ones, and nothing is left over
    // from the earlier build.
    EXPECT_EQ(list.InstanceCount(), 400);
}

TEST_F(DrawListTest, OnlyEnabledActiveVisibleObjectsOnDrawnLayersAreCollected) {
    Place({0, 0, 0}, box, blue);
    Place({1, 0, 0}, box, blue).SetEnabled(false);
    Place({2, 0, 0}, box, blue).GetGameObject().SetActive(false);
    Place({3, 0, 0}, box, blue).GetGameObject().SetLayer(8);
    Place({0, 0, -60}, box, blue);   // behind the camera
    Place({0, 0, 5000}, box, blue);  // beyond the far plane
    Place({4, 0, 0}, nullptr, blue); // nothing to draw
    Place({5, 0, 0}, box, nullptr);  // drawn with the default material

    // Every layer except 8.
    list.Build(camera->GetView(), ~(1u << 8));
    // The first box and the one without a material.
    EXPECT_EQ(list.InstanceCount(), 2);
    // Only objects outside the view count as culled: the one behind the camera and the one too far
    // away. Disabled, inactive, masked or meshless ones are left out before that.
    EXPECT_EQ(list.CulledCount(), 2);
    // Same mesh, but the default material is not the blue one, so they cannot share a batch.
    EXPECT_EQ(list.BatchCount(), 2u);

    list.Build(camera->GetView(), camera->cullingMask);
    EXPECT_EQ(list.InstanceCount(), 3) << "layer 8 drawn by a camera that includes it";
}

TEST_F(DrawListTest, BlendedBatchesFollowTheOpaqueOnesFarthestFirst) {
    auto glass = std::make_shared<Material>("Glass", glm::vec4(1, 1, 1, 0.4f));
    glass->blendMode = BlendMode::Transparent;
    auto zone = std::make_shared<Material>("Zone", glm::vec4(0.2f, 0.5f, 1, 0.3f));
    zone->blendMode = BlendMode::Transparent;
    Place({0, 0, 10}, box, glass);  // far
    Place({0, 0, -10}, box, glass); // near
    Place({0, 0, 0}, ball, zone);   // between, alone
    Place({0, 0, 0}, box, blue);
    Place({0, 0, 0}, box, red);

    list.Build(camera->GetView(), camera->cullingMask);
    const auto batches = list.Batches();
    // Four batches from five objects: both glass boxes share one, although the zone stands between
    // them in depth.
    ASSERT_EQ(batches.size(), 4u);
    // The index of the first blended batch, which equals the number of opaque ones.
    EXPECT_EQ(list.FirstBlended(), 2u);
    EXPECT_FALSE(batches[0].material->IsBlended());
    EXPECT_FALSE(batches[1].material->IsBlended());
    // Along the view axis the far glass box is about 44 away and the zone about 36. The batch is
    // placed by its farthest instance, so the near glass box at about 28 does not pull it back.
    EXPECT_EQ(batches[2].material, glass) << "its farthest instance is the farthest of all";
    EXPECT_EQ(batches[3].material, zone);
    // Inside the batch, back to front.
    EXPECT_FLOAT_EQ(batches[2].instances[0].model[3].z, 10.0f);
    EXPECT_FLOAT_EQ(batches[2].instances[1].model[3].z, -10.0f);

    // Shadow casters: only the opaque ones, and only those that cast; one batch per mesh
    // whatever the materials (the blue and the red box cast in one call).
    Place({1, 0, 0}, box, blue).castShadows = false;
    // Reuses the same list, so the counts below describe shadow casters only.
    list.BuildShadowCasters(camera->GetView().viewProjection, camera->cullingMask);
    EXPECT_EQ(list.InstanceCount(), 2);
    EXPECT_EQ(list.BatchCount(), 1u);
}

TEST_F(DrawListTest, OpaqueBackgroundsOfALaterDrawOrderComeAfterWhatStandsOnThem) {
    auto ground = std::make_shared<Material>("Ground");
    // A higher value than the other materials have, so the ground goes to the end of the opaque
    // batches.
    ground->drawOrder = 1;
    // Made after the ground, so by material alone they would sort after it.
    auto stone = std::make_shared<Material>("Stone");
    auto glass = std::make_shared<Material>("Glass", glm::vec4(1, 1, 1, 0.4f));
    glass->blendMode = BlendMode::Transparent;
    Place({0, -1, 0}, box, ground);
    Place({0, 0, 0}, box, glass);
    Place({0, 0, 0}, ball, stone);
    Place({2, 0, 0}, box, stone);

    list.Build(camera->GetView(), camera->cullingMask);
    const auto batches = list.Batches();
    ASSERT_EQ(batches.size(), 4u);
    // The draw order moves a batch only within the opaque part: stone ball, stone box and ground
    // come before the glass.
    EXPECT_EQ(list.FirstBlended(), 3u);
    EXPECT_EQ(batches[2].material, ground) << "the last of the opaque batches";
    EXPECT_EQ(batches[3].material, glass) << "blended ones still after every opaque one";
}

TEST_F(DrawListTest, ParticlesBecomeCameraFacingInstancesAndTrailsOneRibbonBatch) {
    GameObject& fx = GameObject::Create("Fx");
    ParticleSystem& ps = fx.AddComponent<ParticleSystem>([](ParticleSystem& p) {
        // Keeps the system from emitting by itself, so that exactly the 30 particles requested
        // below exist.
        p.main.playOnAwake = false;
        p.main.startSize = 0.5f;
        p.main.startColor = glm::vec4(0.6f, 0, 0, 1);
    });
    ps.Emit(30);
    GameObject& blade = GameObject::Create("Blade");
    blade.AddComponent<TrailRenderer>();
    // Moved before the first frame runs, so the origin does not become a point of the trail. The
    // two frames record x = 1 and x = 3.
    blade.GetTransform().SetPosition({1, 1, 0});
    world.Frame(0.1);
    blade.GetTransform().SetPosition({3, 1, 0});
    world.Frame(0.1);

    const CameraView view = camera->GetView();
    list.Build(view, camera->cullingMask);
    ASSERT_EQ(list.BatchCount(), 2u);
    const DrawBatch* particles = nullptr;
    const DrawBatch* trails = nullptr;
    // The conditional picks which of the two pointers is assigned. Particles are recognised by the
    // name of their shared quad, and anything else is taken for the trail.
    for (const DrawBatch& b : list.Batches()) (b.mesh->name == "Quad" ? particles : trails) = &b;
    ASSERT_NE(particles, nullptr);
    ASSERT_NE(trails, nullptr);
    ASSERT_EQ(particles->instances.size(), 30u);
    const InstanceData& one = particles->instances.front();
    // The quad's -Z face turned towards the camera, scaled by the particle's size.
    EXPECT_NEAR(glm::dot(glm::vec3(one.model[2]), view.forward), 0.5f, 1e-5f);
    EXPECT_NEAR(glm::length(glm::vec3(one.model[0])), 0.5f, 1e-5f);
    EXPECT_EQ(one.color, glm::vec4(0.6f, 0, 0, 1));
    EXPECT_EQ(trails->instances.size(), 1u);
    EXPECT_EQ(trails->mesh->TriangleCount(), 2) << "two points, one segment";
}

TEST_F(DrawListTest, AHeadlessRunHasNoRendererAndTheComponentsStillWork) {
    Place({0, 0, 0}, box, blue);
    ParticleSystem& ps = GameObject::Create("Fx").AddComponent<ParticleSystem>(
        [](ParticleSystem& p) { p.emission.rateOverTime = 120.0f; });
    GameObject::Create("Blade").AddComponent<TrailRenderer>();
    AppOptions options;
    options.headless = true;
    options.frames = 5;
    int particles = 0;
    // Samples the count while the application runs and writes it to a local variable of the test,
    // which can then be checked after the run.
    struct Count : Component {
        ParticleSystem* ps = nullptr;
        int* out = nullptr;
        // Overwritten every frame, so the last frame's count remains.
        void LateUpdate() override { *out = ps->ParticleCount(); }
    };
    GameObject::Create("Counter").AddComponent<Count>([&](Count& c) {
        c.ps = &ps;
        c.out = &particles;
    });
    // Without a GL context any GL call would crash: none is made.
    EXPECT_EQ(Application::Run(options), 0);
    // Headless mode creates no renderer at all, not one that merely stays idle.
    EXPECT_EQ(Renderer::Current(), nullptr);
    EXPECT_GT(particles, 0) << "simulated all the same";
}

} // namespace
} // namespace eng
