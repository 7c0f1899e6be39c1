// Fighter looks as data: parts and props on the rig's bones, shared meshes, skins, a body
// scale; and the draw calls of a crowd in every look stay those of a handful.
#include "content/HumanoidLook.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/Unit.h"
#include "content/HumanoidClips.h"
#include "content/PhysicsLayers.h"
#include "content/UnitTemplates.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace {

// The HSV saturation: 0 for any grey, 1 when a channel is zero beside a brighter one. The colour
// {0.8, 0.8, 0.9} gives 0.1 / 0.9, about 0.11. Black returns 0 early, which avoids dividing by
// zero.
float Saturation(glm::vec4 c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi <= 0 ? 0 : (hi - lo) / hi;
}

TEST(HumanoidLookTest, WithReplacesByNameInPlaceAndWithoutRemoves) {
    HumanoidLook look = HumanoidLook::Base();
    const size_t count = look.parts.size();
    // The place is kept as an index, not a pointer, because With and Without edit the vector and
    // may move its elements.
    const size_t chestAt = static_cast<size_t>(look.Find("Chest") - look.parts.data());
    look.With({"Chest", HumanoidBone::Chest, PartTone::Team, {}, {{LookShape::Box, {0.6f, 0.3f, 0.3f}}}});
    ASSERT_EQ(look.parts.size(), count);
    EXPECT_EQ(look.parts[chestAt].primitives[0].size.x, 0.6f);

    // A name not yet in the look is appended, so the count grows by one, where the Chest above
    // took over its old slot.
    look.With({"Shield",
               HumanoidBone::LowerArmL,
               PartTone::Material,
               {0.5f, 0.3f, 0.1f, 1},
               {{LookShape::Cylinder}}});
    EXPECT_EQ(look.parts.size(), count + 1);
    // Two of the three names exist, so the count goes from count + 1 to count - 1. The unknown
    // name is passed over without effect.
    look.Without("Shield").Without("Headband").Without("no such part");
    EXPECT_EQ(look.parts.size(), count - 1);
    EXPECT_EQ(look.Find("Headband"), nullptr);
    EXPECT_NE(look.Find("Eyes"), nullptr) << "every face has eyes";
}

TEST(HumanoidLookTest, MeshesAreSharedByShapeAndSkinsPaintByTone) {
    const LookPart a{"Helmet",
                     HumanoidBone::Head,
                     PartTone::Material,
                     {0.8f, 0.8f, 0.9f, 1},
                     {{LookShape::Sphere, {0.19f, 0, 0}, {0, 0.17f, 0}, {}, {1, 0.7f, 1}}}};
    // Name and tone differ from the helmet but the primitives are equal, and the shared mesh
    // depends on the primitives alone.
    LookPart sameShape = a;
    sameShape.name = "Cap";
    sameShape.tone = PartTone::Team;
    LookPart otherShape = a;
    // One scale component, 0.7 to 0.8, is enough to need a mesh of its own.
    otherShape.primitives[0].scale.y = 0.8f;
    EXPECT_EQ(HumanoidLook::MeshOf(a), HumanoidLook::MeshOf(sameShape));
    EXPECT_NE(HumanoidLook::MeshOf(a), HumanoidLook::MeshOf(otherShape));
    EXPECT_GT(HumanoidLook::MeshOf(a)->TriangleCount(), 0);

    // Team parts change with the team; materials keep their colour; the dead are grey.
    EXPECT_NE(HumanoidLook::ColorOf(sameShape, LookSkin::Blue),
              HumanoidLook::ColorOf(sameShape, LookSkin::Red));
    EXPECT_EQ(HumanoidLook::ColorOf(a, LookSkin::Blue), a.color);
    EXPECT_EQ(HumanoidLook::ColorOf(a, LookSkin::Red), a.color);
    const LookPart glove{"Glove", HumanoidBone::HandL, PartTone::Team, {}, {}};
    const LookPart wood{"Club", HumanoidBone::HandR, PartTone::Material, {0.6f, 0.35f, 0.1f, 1}, {}};
    const HumanoidLook base = HumanoidLook::Base(); // outlives the loop that reads its head
    const eng::RenderSettings lighting;
    for (const LookPart* p : {&a, &glove, &wood, base.Find("Head")}) {
        // Checked for a material colour, two team parts' worth of tones and the head, since death
        // has to override whichever rule gave the living colour.
        const glm::vec4 dead = HumanoidLook::ColorOf(*p, LookSkin::Dead);
        EXPECT_LT(Saturation(dead), 0.1f) << p->name;
        // Facing the ground in shade, lit by the ground's ambient alone, it stays a mid grey.
        const glm::vec3 shaded = glm::vec3(dead) * lighting.ambientGroundColor +
                                 HumanoidLook::MaterialOf(LookSkin::Dead)->emission;
        // Emission is added after the ambient product, so a dark part stays visible even where the
        // light contributes little. Green stands for the brightness, as the dead colour was just
        // shown to be nearly grey.
        EXPECT_GT(shaded.g, 0.18f) << p->name;
    }
    EXPECT_EQ(HumanoidLook::MaterialOf(LookSkin::Blue)->emission, glm::vec3(0)) << "the living do not glow";
}

class HumanoidLookUnitsTest : public testing::Test {
protected:
    // The templates are registered before any test asks for one, after the project's physics
    // settings are in place.
    void SetUp() override {
        ApplyProjectPhysicsSettings();
        UnitTemplates::Register();
    }
    eng::World world;
};

TEST_F(HumanoidLookUnitsTest, BodyScaleScalesTheModelTheMainBodyAndTheRagdoll) {
    // Static, so the name is registered once for the process however often the body runs, and the
    // reference stays usable.
    static const eng::Template& giant =
        eng::TemplateRegistry::Register("LookTestGiant", [](eng::GameObject& root) {
            HumanoidLook look = UnitTemplates::MeleeLook();
            look.bodyScale = 2.0f;
            UnitTemplates::BuildHumanoid(root, HumanoidClips::MeleeController(), look);
        });
    eng::GameObject& normal = UnitTemplates::Melee().Instantiate();
    // Set five units aside but at the same height 0, so the world heights of the two can be
    // compared directly.
    eng::GameObject& big = giant.Instantiate({5, 0, 0});

    auto headHeight = [](eng::GameObject& g) { return g.GetComponent<Unit>()->Center()->GetPosition().y; };
    EXPECT_NEAR(headHeight(big), 2 * headHeight(normal), 1e-3f);
    EXPECT_FLOAT_EQ(big.GetComponent<eng::CapsuleCollider>()->radius,
                    2 * normal.GetComponent<eng::CapsuleCollider>()->radius);
    // Measures the first sphere collider found under the ragdoll container, which is searched
    // apart from the rest of the unit.
    auto headBody = [](eng::GameObject& g) {
        std::vector<eng::SphereCollider*> spheres;
        g.GetComponent<Unit>()
            ->ragdollContainer->GetGameObject()
            .GetComponentsInChildren<eng::SphereCollider>(spheres, true);
        return spheres.empty() ? 0.0f : spheres[0]->radius;
    };
    EXPECT_FLOAT_EQ(headBody(big), 2 * headBody(normal));
}

TEST_F(HumanoidLookUnitsTest, TheTwoTypesDifferInSilhouetteNotOnlyInColour) {
    const HumanoidLook& melee = UnitTemplates::MeleeLook();
    const HumanoidLook& ranged = UnitTemplates::RangedLook();
    // Extents are half sizes, which does not matter here because only ratios and order are
    // compared. A part the look lacks counts as zero size.
    auto extent = [](const HumanoidLook& look, const char* name) {
        const LookPart* part = look.Find(name);
        return part ? HumanoidLook::MeshOf(*part)->GetBounds().extents : glm::vec3(0);
    };
    EXPECT_GT(extent(melee, "Fist.R").x, 1.4f * extent(ranged, "Fist.R").x) << "the brawler's gloves";
    EXPECT_GT(extent(melee, "Chest").x, extent(ranged, "Chest").x) << "the brawler's bulk";
    EXPECT_NE(ranged.Find("Kunai"), nullptr);
    EXPECT_NE(ranged.Find("Hood"), nullptr);
    EXPECT_EQ(ranged.Find("Headband"), nullptr);
    EXPECT_EQ(melee.Find("Kunai"), nullptr);
}

TEST_F(HumanoidLookUnitsTest, BatchesDependOnTheLooksInViewNotOnTheNumberOfUnits) {
    eng::Screen::SetSize(eng::Screen::headlessWidth, eng::Screen::headlessHeight);
    eng::GameObject& c = eng::GameObject::Create("Main Camera");
    c.GetTransform().SetPosition({0, 40, -40});
    c.GetTransform().LookAt({0, 0, 0});
    eng::Camera& camera = c.AddComponent<eng::Camera>();

    // Adds perKind units of each of four kinds and then counts what the camera would draw. Kinds 0
    // to 3 are melee blue, ranged blue, melee red and ranged red: the parity picks the template,
    // the half picks the team. Earlier units stay in the world, so the counts are running totals.
    auto batchesWith = [&](int perKind) {
        for (int i = 0; i < perKind; ++i)
            for (int kind = 0; kind < 4; ++kind) {
                const eng::Template& t = kind % 2 ? UnitTemplates::Ranged() : UnitTemplates::Melee();
                eng::GameObject& g = t.Instantiate({kind * 4.0f - 6.0f, 0, i * 1.2f - 10.0f});
                Unit* unit = g.GetComponent<Unit>();
                (kind < 2 ? unit->blueModel : unit->redModel)->SetActive(true);
            }
        eng::DrawList list;
        // The mask has every bit set, so no layer is left out of the list.
        list.Build(camera.GetView(), ~0u);
        return std::pair{list.BatchCount(), list.InstanceCount()};
    };
    const auto [few, fewInstances] = batchesWith(2);
    // The first call leaves 8 units, this one adds 40 for 48 in all. That is six times as many,
    // hence the check for more than five times the instances, with the batch count unchanged.
    const auto [many, manyInstances] = batchesWith(10);
    EXPECT_GT(manyInstances, fewInstances * 5);
    EXPECT_EQ(many, few);
    std::printf("%zu batches for %d and for %d part instances\n", many, fewInstances, manyInstances);
}

} // namespace
