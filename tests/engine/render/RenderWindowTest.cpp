// The real renderer in a real window (X11, Xvfb or SDL's offscreen driver): a lit box on a
// ground plane under the main camera, captured by --screenshot. Skipped when no video
// driver can open a window here.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Window.h"
#include "engine/app/WindowTestSupport.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int Sum() const { return r + g + b; }
};

// Projects world points through the main camera every frame, so the last frame's screen
// positions are known after the run has ended (and destroyed the scene).
class ScreenProbe : public Component {
public:
    std::vector<glm::vec3> worldPoints;
    std::vector<glm::vec3>* screenPoints = nullptr;
    void LateUpdate() override {
        screenPoints->clear();
        for (const glm::vec3& p : worldPoints) screenPoints->push_back(Camera::Main()->WorldToScreenPoint(p));
    }
};

// What the renderer reported for the previous frame, and the picture of a texture camera,
// read while the GL context exists.
struct RenderReadings {
    RenderStats stats;
    RgbaImage picture;
};

class RenderProbe : public Component {
public:
    std::shared_ptr<RenderTexture> texture;
    RenderReadings* out = nullptr;
    void LateUpdate() override {
        if (Renderer* r = Renderer::Current()) {
            out->stats = r->Stats();
            if (texture) out->picture = r->ReadPixels(*texture);
        }
    }
};

class RenderWindowTest : public testing::Test {
protected:
    void SetUp() override {
        BS_NEED_WINDOW();
        RenderSettings::Reset();
        _dir = std::filesystem::temp_directory_path() /
               ("bs-render-test-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override {
        if (!_dir.empty()) std::filesystem::remove_all(_dir);
    }

    // Runs the application on the current world for `frames` and loads the screenshot.
    bool Shoot(int frames) {
        AppOptions options;
        options.frames = frames;
        options.screenshotPath = _dir / "shot.png";
        if (Application::Run(options) != 0) return false;
        int channels = 0;
        _pixels.reset(stbi_load(options.screenshotPath.c_str(), &_width, &_height, &channels, 3));
        return _pixels != nullptr;
    }
    // The picture's pixel at screen coordinates (origin bottom-left, as cameras use).
    Rgb At(const glm::vec3& screen) const {
        const int x = std::clamp(static_cast<int>(screen.x), 0, _width - 1);
        const int y = std::clamp(_height - 1 - static_cast<int>(screen.y), 0, _height - 1);
        const unsigned char* p = _pixels.get() + (static_cast<size_t>(y) * _width + x) * 3;
        return {p[0], p[1], p[2]};
    }

    World world;
    std::filesystem::path _dir;
    std::unique_ptr<unsigned char, void (*)(void*)> _pixels{nullptr, stbi_image_free};
    int _width = 0, _height = 0;
};

TEST_F(RenderWindowTest, LitBoxOnTheGroundCastsAShadowUnderTheSky) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag(Camera::mainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 6, -9});
    cameraObject.GetTransform().SetEulerAngles({28, 0, 0});
    cameraObject.AddComponent<Camera>();

    GameObject& sun = GameObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({50, 35, 0});
    const glm::vec3 dir = sun.AddComponent<Light>().Direction();

    const auto grass = std::make_shared<Material>("Grass", glm::vec4(0.35f, 0.7f, 0.3f, 1));
    const auto blue = std::make_shared<Material>("Blue", glm::vec4(0.18f, 0.49f, 1.0f, 1));
    GameObject& ground = GameObject::Create("Ground");
    ground.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = MeshBuilder::Plane({40, 40});
        r.material = grass;
    });
    GameObject& box = GameObject::Create("Box");
    box.GetTransform().SetPosition({0, 1, 0});
    box.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = MeshBuilder::Box(glm::vec3(2.0f));
        r.material = blue;
    });

    // Probed: the box's top face; the ground in the sun; the ground right of the box where
    // its shadow falls: 1.2 units down-light from a point of its footprint, so under a
    // ray that passes the box at a height of 1.2 / tan(50 degrees) < 2.
    const glm::vec3 downLight = glm::normalize(glm::vec3(dir.x, 0.0f, dir.z));
    const glm::vec3 shadowPoint = glm::vec3(0.8f, 0.0f, -0.6f) + downLight * 1.2f;
    std::vector<glm::vec3> screen;
    GameObject::Create("Probe").AddComponent<ScreenProbe>([&](ScreenProbe& p) {
        p.worldPoints = {{0, 2, 0}, {-4, 0, -3}, shadowPoint};
        p.screenPoints = &screen;
    });

    ASSERT_TRUE(Shoot(3));
    ASSERT_EQ(_width, Screen::Width());
    ASSERT_EQ(_height, Screen::Height());
    ASSERT_EQ(screen.size(), 3u);

    const Rgb top = At(screen[0]);
    EXPECT_GT(top.b, top.r + 60) << "the box is blue";
    EXPECT_GT(top.b, top.g + 20);
    const Rgb lit = At(screen[1]);
    const Rgb shade = At(screen[2]);
    EXPECT_GT(lit.g, lit.r + 40) << "grass is green";
    EXPECT_GT(lit.g, lit.b + 40);
    EXPECT_LT(shade.Sum() + 60, lit.Sum()) << "the shadow is clearly darker";
    EXPECT_GT(shade.g, shade.r) << "and still grass";

    // The sky at the top of the picture: pale blue, brighter than the grass.
    const Rgb sky = At({_width * 0.5f, _height - 2.0f, 0});
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 200);
}

// A field of two-part fighters sharing two meshes and one material, and a portrait camera
// drawing a red ball into a texture.
RenderReadings RunFighters(int fighters) {
    World world;
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag(Camera::mainCameraTag);
    cameraObject.GetTransform().SetPosition({0, 30, -40});
    cameraObject.GetTransform().SetEulerAngles({35, 0, 0});
    cameraObject.AddComponent<Camera>();
    GameObject::Create("Sun").AddComponent<Light>().GetTransform().SetEulerAngles({50, 30, 0});

    const auto body = MeshBuilder::Capsule(0.3f, 1.6f);
    const auto head = MeshBuilder::Sphere(0.25f);
    const auto team = std::make_shared<Material>("Team");
    GameObject::Create("Ground").AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = MeshBuilder::Plane({60, 60});
        r.material = std::make_shared<Material>("Grass", glm::vec4(0.3f, 0.7f, 0.3f, 1));
    });
    for (int i = 0; i < fighters; ++i) {
        GameObject& f = GameObject::Create("Fighter");
        f.GetTransform().SetPosition({(i % 20) * 1.0f - 10.0f, 0.8f, (i / 20) * 1.5f - 10.0f});
        f.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
            r.mesh = body;
            r.material = team;
            r.color = i % 2 ? glm::vec4(0.18f, 0.49f, 1, 1) : glm::vec4(1, 0.25f, 0.25f, 1);
        });
        GameObject& h = GameObject::Create("Head", &f.GetTransform());
        h.GetTransform().SetLocalPosition({0, 1.0f, 0});
        h.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
            r.mesh = head;
            r.material = team;
        });
    }

    auto portrait = std::make_shared<RenderTexture>(64, 48);
    GameObject& model = GameObject::Create("Portrait Model");
    model.GetTransform().SetPosition({500, 0, 0});
    model.AddComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = head;
        r.material = std::make_shared<Material>("Red", glm::vec4(1, 0, 0, 1));
        r.material->lit = false;
    });
    GameObject& portraitCamera = GameObject::Create("Portrait Camera");
    portraitCamera.GetTransform().SetPosition({500, 0, -2});
    portraitCamera.AddComponent<Camera>([&](Camera& c) {
        c.targetTexture = portrait;
        c.clearFlags = CameraClearFlags::SolidColor;
        c.backgroundColor = {0, 0, 1, 1};
        c.farClipPlane = 10.0f;
    });

    RenderReadings readings;
    GameObject::Create("Probe").AddComponent<RenderProbe>([&](RenderProbe& p) {
        p.texture = portrait;
        p.out = &readings;
    });
    AppOptions options;
    options.frames = 3;
    EXPECT_EQ(Application::Run(options), 0);
    return readings;
}

TEST_F(RenderWindowTest, DrawCallsGrowWithKindsNotObjectsAndTextureCamerasDrawOffscreen) {
    const RenderReadings few = RunFighters(20);
    const RenderReadings many = RunFighters(200);
    EXPECT_EQ(few.stats.cameras, 2);
    // Main camera: ground, bodies, heads; portrait: the red ball.
    EXPECT_EQ(few.stats.batches, 4);
    EXPECT_EQ(many.stats.batches, 4);
    EXPECT_EQ(many.stats.drawCalls, few.stats.drawCalls);
    EXPECT_EQ(many.stats.shadowDrawCalls, few.stats.shadowDrawCalls);
    EXPECT_GT(few.stats.shadowDrawCalls, 0);
    EXPECT_EQ(few.stats.instances, 1 + 2 * 20 + 1);
    EXPECT_EQ(many.stats.instances, 1 + 2 * 200 + 1);
    EXPECT_GT(many.stats.triangles, few.stats.triangles * 5);

    const RgbaImage& picture = many.picture;
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.height, 48);
    auto pixel = [&](int x, int y) {
        return &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
    };
    const std::uint8_t* centre = pixel(32, 24);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[2], 40) << "the ball in the middle";
    const std::uint8_t* corner = pixel(1, 1);
    EXPECT_LT(corner[0], 40);
    EXPECT_GT(corner[2], 200) << "the background colour around it";
}

} // namespace
} // namespace eng
