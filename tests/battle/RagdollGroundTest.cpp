// The ground a ragdoll rests on: the height the battle measures bodies against is that of
// the triangles they touch, and a unit shoved towards a slope and killed on the way folds
// against the slope without any body part ending up inside it.
#include "BattleFixture.h"

#include <algorithm>

#include "battle/HitController.h"
#include "content/RagdollGroundGuard.h"
#include "engine/anim/RagdollMixer.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

class GroundHeightTest : public BattleFixture {};

// Where a slope meets its plateau between two grid lines, the triangles cut the shape's
// corner; the height must follow the triangles (the steep crest used to read 0.7 too high,
// so a corpse lying there counted as sunk into the ground).
TEST_F(GroundHeightTest, IsTheHeightOfTheTrianglesEverywhere) {
    const uint32_t ground = eng::Layers::GetMask({"Ground"});
    float worst = 0;
    glm::vec2 where(0);
    for (float x = -59.5f; x <= 59.5f; x += 0.7f)
        for (float z = -59.5f; z <= 59.5f; z += 0.7f) {
            eng::RaycastHit hit;
            ASSERT_TRUE(eng::Physics::Raycast({x, 50, z}, {0, -1, 0}, hit, 100, ground)) << x << "," << z;
            const float error = std::abs(hit.point.y - Battlefield::GroundHeight(x, z));
            if (error > worst) {
                worst = error;
                where = {x, z};
            }
        }
    EXPECT_LT(worst, 2e-3f) << "at " << where.x << "," << where.y;
}

namespace {
struct SlopeKnock {
    const char* slope;
    glm::vec3 victim;   // where the unit stands, just short of the slope's foot
    glm::vec3 attacker; // on the far side, so the knock-backs point into the slope
};

void PrintTo(const SlopeKnock& c, std::ostream* os) { *os << c.slope; }
} // namespace

class RagdollGroundTest : public BattleFixture, public ::testing::WithParamInterface<SlopeKnock> {};

TEST_P(RagdollGroundTest, UnitShovedAndKilledAgainstASlopeStaysOnItsSurface) {
    const SlopeKnock& c = GetParam();
    // The zone is moved to the slope so the units can be placed there.
    field.blueZone->GetTransform().SetPosition((c.victim + c.attacker) * 0.5f);
    field.blueZone->size = {12, 6, 12};
    Unit& victim = Place(melee, c.victim);
    Unit& attacker = Place(melee, c.attacker);
    Unit& second = Place(melee, c.attacker + glm::vec3(1.2f, 0, 0));
    Place(melee, Battlefield::kRedZoneCenter); // a living enemy: one death does not end the battle
    Frames(3);
    HitController& hit = *victim.GetComponent<HitController>();
    // A shove sends the living unit towards the slope, and a killing blow from a second
    // attacker on the way knocks the limp body on.
    melee.attackDamage = 1;
    ASSERT_TRUE(hit.GetHit(attacker, *hit.hitBodyParts.at(0)));
    Frames(3);
    melee.attackDamage = 1000;
    ASSERT_TRUE(hit.GetHit(second, *hit.hitBodyParts.at(0)));
    ASSERT_LE(victim.Health(), 0);

    float lowest = 1e9f;
    std::string lowestPart;
    for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        for (const auto& ref : hit.hitBodyParts) {
            const glm::vec3 p = ref->GetTransform().GetPosition();
            const float clearance = p.y - Battlefield::GroundHeight(p.x, p.z);
            if (clearance < lowest) {
                lowest = clearance;
                lowestPart = ref->GetGameObject().GetName();
            }
        }
    }
    // A body's origin is a joint inside its limb: resting on a steep slope it can read a
    // little below the surface, but a limb in the slope reads far more.
    EXPECT_GT(lowest, -0.15f) << lowestPart;
}

INSTANTIATE_TEST_SUITE_P(
    KnockedIntoSlopes, RagdollGroundTest,
    ::testing::Values(SlopeKnock{"steep south", {-4, 0, -21.2f}, {-4, 0, -18.4f}},
                      SlopeKnock{"steep south at an angle", {-4, 0, -21.8f}, {-1.5f, 0, -20.6f}},
                      SlopeKnock{"steep east", {21.2f, 0, 4}, {18.4f, 0, 4}},
                      SlopeKnock{"gentle west", {-21.2f, 0, 4}, {-18.4f, 0, 4}}));

// A limb driven through the thin ground is pushed further down by the triangle's far side;
// the guard puts it back on the surface, on the flat and on a steep slope alike.
TEST_F(GroundHeightTest, LimbDrivenThroughTheGroundIsPutBackOnTop) {
    for (const glm::vec3 at : {glm::vec3(-4, 0, -21.6f), glm::vec3(2, 0, -6)}) {
        field.blueZone->GetTransform().SetPosition(at);
        Unit& victim = Place(melee, at);
        // A living unit on each side: one death does not end the battle and stop the clock.
        Place(melee, at + glm::vec3(3, 0, 0));
        Place(melee, Battlefield::kRedZoneCenter + glm::vec3(at.x, 0, 0));
        Frames(2);
        bool dead = false;
        victim.GetHit(1000, 0, dead);
        ASSERT_TRUE(dead);
        Frames(20);
        eng::Rigidbody& leg = *victim.Mixer()->links.back().body.Get();
        const glm::vec3 p = leg.GetTransform().GetPosition();
        leg.SetPosition({p.x, Battlefield::GroundHeight(p.x, p.z) - 0.4f, p.z});
        leg.WakeUp();
        leg.velocity = {0, -3, 0};
        Frames(1);
        float lowest = 1e9f;
        for (int frame = 0; frame < 120; ++frame) {
            Frames(1);
            const glm::vec3 q = leg.GetTransform().GetPosition();
            lowest = std::min(lowest, q.y - Battlefield::GroundHeight(q.x, q.z));
        }
        EXPECT_GT(lowest, -0.15f) << at.x << "," << at.z;
        EXPECT_GE(victim.GetComponent<RagdollGroundGuard>()->Corrections(), 1);
    }
}
