// The unit templates: what they carry, and that a humanoid stays phone-sized.
#include <gtest/gtest.h>

#include "battle/HitController.h"
#include "battle/Unit.h"
#include "battle/UnitTemplateData.h"
#include "content/HumanoidLook.h"
#include "content/PhysicsLayers.h"
#include "content/UnitTemplates.h"
#include "engine/anim/RagdollMixer.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

TEST(UnitTemplatesTest, HumanoidIsCompleteAndPhoneSized) {
    eng::World world;
    ApplyProjectPhysicsSettings();
    UnitTemplates::Register();
    for (const eng::Template* t : {&UnitTemplates::Melee(), &UnitTemplates::Ranged()}) {
        ASSERT_NE(t->Data<UnitTemplateData>(), nullptr);
        EXPECT_FLOAT_EQ(t->Data<UnitTemplateData>()->size, UnitTemplates::kSize);
        eng::GameObject& g = t->Instantiate();
        Unit* unit = g.GetComponent<Unit>();
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->Rb() && unit->GetAnimator() && unit->Mixer() && unit->Center() &&
                    unit->behaviorTree);
        EXPECT_EQ(unit->Mixer()->links.size(), g.GetComponent<HitController>()->hitBodyParts.size());
        std::vector<eng::MeshRenderer*> parts;
        unit->blueModel->SetActive(true);
        g.GetComponentsInChildren<eng::MeshRenderer>(parts, false);
        int triangles = 0;
        for (eng::MeshRenderer* r : parts)
            if (r->IsEnabled() && r->material == HumanoidLook::BodyMaterial())
                triangles += r->mesh->TriangleCount();
        EXPECT_GT(triangles, 100);
        EXPECT_LE(triangles, 1000) << "a few hundred triangles per fighter";
        std::printf("%s: %d triangles in %zu parts\n", t->GetName().c_str(), triangles, parts.size());
    }
}
