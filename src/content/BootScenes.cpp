/*
 * Registers the three scenes and fills each of them in code when it loads. Boot registers sounds
 * and interface templates first, because BuildSplash looks up the interface template by key; then
 * it registers the scenes and requests the first one. The logo scene gives its controller a pair
 * of colour functions, through which one cover colour drives the backdrop and the fighters
 * together. The splash scene creates the app-wide managers, interface before game manager. The
 * gameplay scene goes through a replaceable builder in a function-local static.
 */
#include "content/BootScenes.h"

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "content/GameStartup.h"
#include "content/PanelTemplates.h"
#include "content/SynthSounds.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/EventGlobalManager.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "game/LogoSceneController.h"
#include "game/SceneIndex.h"
#include "screens/LoadingManager.h"
#include "ui/AudioAssistant.h"
#include "ui/GUIManager.h"
#include "ui/UILoading.h"

namespace {

// The logo's backdrop, the interface's deep navy.
constexpr glm::vec4 kLogoColor{0x1E / 255.0f, 0x2A / 255.0f, 0x4A / 255.0f, 1.0f};

constexpr glm::vec4 kBlue{0x2F / 255.0f, 0x7D / 255.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0x40 / 255.0f, 0x40 / 255.0f, 1.0f};
constexpr glm::vec4 kSkin{0.96f, 0.78f, 0.62f, 1.0f};

// Created on first use, so it is ready whatever order other statics start in. It stays empty until
// SetGameplaySceneBuilder runs, and it belongs to the process rather than to a world, so Register
// does not reset it.
eng::SceneManager::Builder& GameplayBuilder() {
    static eng::SceneManager::Builder builder;
    return builder;
}

// The position is set before LookAt, which works out the rotation from where the object stands.
eng::Camera& AddMainCamera(const glm::vec3& position, const glm::vec3& lookAt) {
    eng::GameObject& object = eng::GameObject::Create("Main Camera");
    object.SetTag(eng::Camera::mainCameraTag);
    object.GetTransform().SetPosition(position);
    object.GetTransform().LookAt(lookAt);
    return object.AddComponent<eng::Camera>();
}

// Every part of the logo's picture with its own colour, so the fade can darken it.
struct LogoPart {
    // A Ref, because the fade closure keeps copies of these parts and checks that the renderer
    // still exists at each step.
    eng::Ref<eng::MeshRenderer> renderer;
    // The undimmed colour. It is kept apart because the fade overwrites the renderer's own colour,
    // and mixing from that would darken it further with each step.
    glm::vec4 color;
};

void AddPart(std::vector<LogoPart>& parts, eng::Transform& parent, std::shared_ptr<eng::Mesh> mesh,
             const glm::vec3& at, const glm::vec4& color) {
    eng::GameObject& object = eng::GameObject::Create("Part", &parent);
    object.GetTransform().SetLocalPosition(at);
    // The callback captures this function's arguments by reference and moves the mesh out, so it
    // has to run once and before AddPart returns.
    auto& renderer = object.AddComponent<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        r.mesh = std::move(mesh);
        r.material = eng::Material::DefaultLit();
        r.color = color;
    });
    parts.push_back({&renderer, color});
}

// A chunky toy fighter squaring up along +Z of `root`: torso, head, two raised fists.
void AddFighter(std::vector<LogoPart>& parts, eng::Transform& root, const glm::vec4& team) {
    AddPart(parts, root, eng::MeshBuilder::Capsule(0.42f, 1.5f), {0, 1.05f, 0}, team);
    AddPart(parts, root, eng::MeshBuilder::Sphere(0.36f), {0, 2.2f, 0}, kSkin);
    AddPart(parts, root, eng::MeshBuilder::Sphere(0.08f), {-0.13f, 2.28f, 0.31f}, {0.1f, 0.1f, 0.12f, 1});
    AddPart(parts, root, eng::MeshBuilder::Sphere(0.08f), {0.13f, 2.28f, 0.31f}, {0.1f, 0.1f, 0.12f, 1});
    // The fists differ in height and reach (1.6 up and 0.45 forward against 1.45 and 0.55), which
    // gives the fighter its guard.
    AddPart(parts, root, eng::MeshBuilder::Sphere(0.22f), {-0.38f, 1.6f, 0.45f}, kSkin);
    AddPart(parts, root, eng::MeshBuilder::Sphere(0.22f), {0.38f, 1.45f, 0.55f}, kSkin);
}

} // namespace

void BootScenes::Boot(bool skipLogo) {
    SynthSounds::RegisterAll();
    PanelTemplates::RegisterAll();
    Register();
    eng::SceneManager::LoadScene(static_cast<int>(skipLogo ? SceneIndex::Splash : SceneIndex::Logo));
}

void BootScenes::Register() {
    eng::SceneManager::RegisterScene(static_cast<int>(SceneIndex::Logo), "Logo", BuildLogo);
    eng::SceneManager::RegisterScene(static_cast<int>(SceneIndex::Splash), "Splash", BuildSplash);
    eng::SceneManager::RegisterScene(static_cast<int>(SceneIndex::Gameplay), "Gameplay",
                                     [](eng::Scene& scene) {
                                         // The builder is looked up at load time, so it may be set
                                         // before or after Register. An empty one tests false and
                                         // falls through to the default field.
                                         if (const eng::SceneManager::Builder& builder = GameplayBuilder())
                                             builder(scene);
                                         else
                                             BuildDefaultGameplay(scene);
                                     });
}

void BootScenes::SetGameplaySceneBuilder(eng::SceneManager::Builder builder) {
    GameplayBuilder() = std::move(builder);
}

void BootScenes::BuildLogo(eng::Scene&) {
    eng::Camera& camera = AddMainCamera({0, 1.7f, -6.5f}, {0, 1.4f, 0});
    // With a solid clear, backgroundColor is the whole backdrop, so the fade can darken it like
    // the fighters.
    camera.clearFlags = eng::CameraClearFlags::SolidColor;
    camera.backgroundColor = glm::vec4(0, 0, 0, 1);
    eng::GameObject& sun = eng::GameObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<eng::Light>();

    // The logo: a blue and a red fighter squaring up.
    std::vector<LogoPart> parts;
    eng::GameObject& blue = eng::GameObject::Create("Blue");
    blue.GetTransform().SetPosition({-1.1f, 0, 0});
    // A yaw of 70 degrees turns the fighter's +Z to about (0.94, 0, 0.34), mostly towards +X where
    // red stands. Red uses -70 to mirror it.
    blue.GetTransform().SetEulerAngles({0, 70, 0});
    AddFighter(parts, blue.GetTransform(), kBlue);
    eng::GameObject& red = eng::GameObject::Create("Red");
    red.GetTransform().SetPosition({1.1f, 0, 0});
    red.GetTransform().SetEulerAngles({0, -70, 0});
    AddFighter(parts, red.GetTransform(), kRed);

    // The cover over the logo: its alpha darkens the backdrop and the fighters towards black.
    auto cover = std::make_shared<glm::vec4>(0, 0, 0, 1);
    eng::Ref<eng::Camera> cameraRef(&camera);
    LogoSceneController::Fade fade;
    // Both closures hold the same shared colour, so the getter returns what the setter last
    // stored, also after BuildLogo has returned.
    fade.getColor = [cover] { return *cover; };
    fade.setColor = [cover, cameraRef, parts](const glm::vec4& color) {
        *cover = color;
        // Alpha 1 gives shown 0 and plain cover colour; alpha 0 gives the full picture. With a
        // black cover at alpha 0.25, shown is 0.75 and a channel of 1.0 is drawn at 0.75.
        const float shown = 1.0f - color.a;
        if (eng::Camera* c = cameraRef.Get())
            c->backgroundColor = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(kLogoColor), shown), 1.0f);
        for (const LogoPart& part : parts)
            if (eng::MeshRenderer* r = part.renderer.Get())
                r->color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(part.color), shown), 1.0f);
    };
    // Applies the opaque cover at once, so the fighters do not show in full colour before the
    // controller's first step. It must come before the move below, which empties `fade`.
    fade.setColor(*cover);
    eng::GameObject::Create("Logo").AddComponent<LogoSceneController>(
        [&](LogoSceneController& logo) { logo.SetFade(std::move(fade)); });
}

void BootScenes::BuildSplash(eng::Scene&) {
    eng::GameObject::Create("EventGlobalManager").AddComponent<EventGlobalManager>();
    eng::GameObject::Create("ConfigManager").AddComponent<ConfigManager>();

    // The listener and both sources are made before AudioAssistant, since Bind needs references to
    // them, and they are its children so that they stay with it.
    eng::GameObject& audioObject = eng::GameObject::Create("AudioAssistant");
    eng::GameObject& listener = eng::GameObject::Create("AudioListener", &audioObject.GetTransform());
    listener.AddComponent<eng::AudioListener>();
    auto& music = eng::GameObject::Create("Music", &audioObject.GetTransform())
                      .AddComponent<eng::AudioSource>([](eng::AudioSource& s) { s.loop = true; });
    auto& sfx = eng::GameObject::Create("Sfx", &audioObject.GetTransform()).AddComponent<eng::AudioSource>();
    audioObject.AddComponent<AudioAssistant>(
        [&](AudioAssistant& a) { a.Bind(listener.GetTransform(), music, sfx); });

    // The interface (root canvas, layers, loading view) with its panel manager, before the
    // game manager, which initialises it.
    GUIManager* gui = nullptr;
    // Without the template `gui` stays null; the scene is still built, and the loading manager
    // gets no view.
    if (const eng::Template* ui = eng::TemplateRegistry::Find(PanelTemplates::kInterface))
        gui = ui->Instantiate().GetComponent<GUIManager>();
    eng::GameObject::Create("LoadingManager").AddComponent<LoadingManager>([&](LoadingManager& l) {
        if (gui) l.loadingUi = gui->loadingUi;
    });

    eng::GameObject::Create("GameManager").AddComponent<GameManager>([](GameManager& gm) {
        gm.startup = GameStartup::Hooks();
        // If no configuration assets are available, gameSetting keeps its default.
        if (const ConfigAssets* assets = ConfigManager::Assets()) gm.gameSetting = assets->gameSetting;
    });
}

// From 12 up and 14 back, the camera looks down at the origin at about 41 degrees.
void BootScenes::BuildDefaultGameplay(eng::Scene&) { AddMainCamera({0, 12, -14}, {0, 0, 0}); }
