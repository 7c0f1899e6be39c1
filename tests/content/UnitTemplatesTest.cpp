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
#include "game/UnitConfig.h"

// Walks through every registered unit template, so a new one is held to the same rules without a
// change here. The units stay in one world, but each check looks only at its own instance.
TEST(UnitTemplatesTest, HumanoidIsCompleteAndPhoneSized) {
    eng::World world;
    ApplyProjectPhysicsSettings();
    UnitTemplates::Register();
    ASSERT_GE(UnitTemplates::Units().size(), 8u);
    for (const eng::Template* t : UnitTemplates::Units()) {
        ASSERT_NE(t->Data<UnitTemplateData>(), nullptr);
        const float scale = UnitTemplates::LookOf(t->GetName()).bodyScale;
        // The size must follow the look's body scale: a scale of 2 means twice kSize.
        EXPECT_FLOAT_EQ(t->Data<UnitTemplateData>()->size, UnitTemplates::kSize * scale) << t->GetName();
        eng::GameObject& g = t->Instantiate();
        Unit* unit = g.GetComponent<Unit>();
        ASSERT_NE(unit, nullptr);
        EXPECT_FLOAT_EQ(unit->Size(), t->Data<UnitTemplateData>()->size)
            << "the clearance the template tells";
        // Init comes before the checks of the attack controller and the other parts, so they see a
        // unit set up for a side.
        unit->Init(UnitConfig{}, UnitSide::Blue);
        EXPECT_NE(unit->AttackController(), nullptr) << t->GetName() << " attacks";
        EXPECT_TRUE(unit->Rb() && unit->GetAnimator() && unit->Mixer() && unit->Center() &&
                    unit->behaviorTree);
        // One mixer link for each body part that can be hit.
        EXPECT_EQ(unit->Mixer()->links.size(), g.GetComponent<HitController>()->hitBodyParts.size());
        std::vector<eng::MeshRenderer*> parts;
        unit->blueModel->SetActive(true);
        g.GetComponentsInChildren<eng::MeshRenderer>(parts, false);
        int triangles = 0;
        // Counts enabled renderers with the shared body material only; anything drawn with another
        // material is outside the budget.
        for (eng::MeshRenderer* r : parts)
            if (r->IsEnabled() && r->material == HumanoidLook::BodyMaterial())
                triangles += r->mesh->TriangleCount();
        EXPECT_GT(triangles, 100);
        EXPECT_LE(triangles, 1000) << "a few hundred triangles per fighter";
        std::printf("%s: %d triangles in %zu parts\n", t->GetName().c_str(), triangles, parts.size());
    }
}
