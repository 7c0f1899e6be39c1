#include "content/UnitPortraits.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "battle/Unit.h"
#include "content/HumanoidLook.h"
#include "content/UnitTemplates.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "game/UnitConfig.h"
#include "ui/SpriteLibrary.h"

namespace {

// Far below the ground and every other camera's far plane.
constexpr glm::vec3 kStudio{0, -3000, 0};
// Models stand this far apart, so each camera sees only its own.
constexpr float kSpacing = 25.0f;
// Frames the studio's cameras keep drawing before it packs up.
constexpr int kFramesToShoot = 3;

// Keeps the studio until its pictures are taken, then removes it.
class PortraitStudio : public eng::Behaviour {
public:
    void LateUpdate() override {
        if (++_frames >= kFramesToShoot) eng::Destroy(GetGameObject());
    }

private:
    int _frames = 0;
};

// A model that only poses: no physics, no contacts.
void Freeze(eng::GameObject& model) {
    std::vector<eng::Rigidbody*> bodies;
    model.GetComponentsInChildren(bodies, true);
    for (eng::Rigidbody* body : bodies) {
        body->isKinematic = true;
        body->detectCollisions = false;
    }
    std::vector<eng::Collider*> colliders;
    model.GetComponentsInChildren(colliders, true);
    for (eng::Collider* collider : colliders) collider->SetEnabled(false);
}

// The World the pictures were last taken in, per icon.
std::map<std::string, uint64_t>& ShotIn() {
    static std::map<std::string, uint64_t> shots;
    return shots;
}

} // namespace

void UnitPortraits::Ensure(const std::vector<UnitConfig>& unitConfigs) {
    if (!eng::World::HasCurrent()) return;
    const uint64_t world = eng::World::Current().Serial();
    eng::GameObject* studio = nullptr;
    int index = 0;
    for (const UnitConfig& config : unitConfigs) {
        if (config.icon.empty() || ShotIn()[config.icon] == world) continue;
        const eng::Template* templ = config.GetUnitTemplate();
        if (!templ) continue;
        if (!studio) {
            studio = &eng::GameObject::Create("Portrait Studio");
            eng::DontDestroyOnLoad(*studio);
            studio->AddComponent<PortraitStudio>();
        }
        const glm::vec3 at = kStudio + glm::vec3(kSpacing * static_cast<float>(index++), 0, 0);
        // Turned to face the sun, which lights the battlefield from the blue side.
        eng::GameObject& model =
            templ->Instantiate(at, eng::QuatFromEuler({0, 180, 0}), &studio->GetTransform());
        Freeze(model);
        if (Unit* unit = model.GetComponent<Unit>()) unit->Init(config, UnitSide::Blue);

        auto texture = std::make_shared<eng::RenderTexture>(kSize, kSize);
        eng::GameObject& cameraObject = eng::GameObject::Create("Portrait Camera", &studio->GetTransform());
        // Head and shoulders whatever the build: a giant's camera stands back and up as far
        // as the giant is larger.
        const float scale = std::max(1.0f, UnitTemplates::LookOf(config.unitTemplate).bodyScale);
        cameraObject.GetTransform().SetPosition(at + glm::vec3(-0.6f, 1.75f, -1.8f) * scale);
        cameraObject.GetTransform().LookAt(at + glm::vec3(0, 1.45f, 0) * scale);
        cameraObject.AddComponent<eng::Camera>([&](eng::Camera& c) {
            c.fieldOfView = 30;
            c.nearClipPlane = 0.5f;
            c.farClipPlane = 12 * scale;
            c.clearFlags = eng::CameraClearFlags::SolidColor;
            c.backgroundColor = glm::vec4(0.0f);
            c.depth = -100;
            c.targetTexture = texture;
        });

        eng::Sprite sprite = eng::Sprite::Rounded(18);
        sprite.texture = texture;
        SpriteLibrary::Register(config.icon, sprite);
        ShotIn()[config.icon] = world;
    }
}
