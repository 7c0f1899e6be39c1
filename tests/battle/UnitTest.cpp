// Units: the damage formula, initialisation for a side, and death.
#include "BattleFixture.h"

#include "engine/ai/BehaviorTree.h"
#include "engine/anim/RagdollMixer.h"
#include "engine/core/Layers.h"
#include "foundation/LayerName.h"

TEST(UnitDamageTest, FormulaTable) {
    const struct {
        float physic, magic, armor, resistance, expected;
    } cases[] = {
        {20, 10, 25, 50, 20}, // the worked example: 30 - (5 + 5)
        {20, 0, 100, 0, 0},   // fully absorbed
        {20, 10, 150, 0, 0},  // armour above 100 offsets magic damage, clamped at 0
        {20, 10, 120, 0, 6},  // 30 - 24
        {10, 0, -50, 0, 15},  // negative armour increases damage
        {0, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Unit::Damage(c.physic, c.magic, c.armor, c.resistance), c.expected)
            << c.physic << " " << c.magic << " " << c.armor << " " << c.resistance;
}

class UnitTest : public BattleFixture {};

TEST_F(UnitTest, InitForRedShowsTheRedModelAndSetsTheLayers) {
    Unit& u = Place(melee, Battlefield::kRedZoneCenter);
    EXPECT_EQ(u.Side(), UnitSide::Red);
    EXPECT_FLOAT_EQ(u.Health(), melee.maxHealth);
    EXPECT_TRUE(u.redModel->IsActiveSelf());
    EXPECT_FALSE(u.blueModel->IsActiveSelf());
    EXPECT_FALSE(u.deadModel->IsActiveSelf());
    EXPECT_EQ(u.GetGameObject().GetLayer(), eng::Layers::NameToLayer(LayerName::RedUnit));
    const eng::Transform& ragdoll = *u.ragdollContainer;
    ASSERT_GT(ragdoll.ChildCount(), 0);
    EXPECT_EQ(ragdoll.GetChild(0)->GetGameObject().GetLayer(),
              eng::Layers::NameToLayer(LayerName::RedRagdoll));
}

TEST_F(UnitTest, HitToExactlyZeroKillsOnceWithEveryDeathEffect) {
    Unit& u = Place(melee, Battlefield::kBlueZoneCenter);
    int deaths = 0;
    u.onDead.AddListener(&deaths, 1, [&] { ++deaths; });
    bool dead = true;
    u.GetHit(0, 0, dead);
    EXPECT_FALSE(dead);
    // 120 health, armour 20: 150 physical deals exactly 120.
    u.GetHit(150, 0, dead);
    EXPECT_TRUE(dead);
    EXPECT_LE(u.Health(), 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(u.deadModel->IsActiveSelf());
    EXPECT_FALSE(u.blueModel->IsActiveSelf());
    EXPECT_FALSE(u.redModel->IsActiveSelf());
    EXPECT_TRUE(u.Rb()->isKinematic);
    EXPECT_FALSE(u.behaviorTree->IsEnabled());
    const int deadLayer = eng::Layers::NameToLayer(LayerName::Dead);
    std::vector<eng::Transform*> all;
    u.GetGameObject().GetComponentsInChildren<eng::Transform>(all, true);
    for (eng::Transform* t : all)
        EXPECT_EQ(t->GetGameObject().GetLayer(), deadLayer) << t->GetGameObject().GetName();
    // A fully absorbed hit on the dead unit leaves health and still reports dead.
    const float health = u.Health();
    melee.armor = 100;
    u.GetHit(10, 0, dead);
    EXPECT_TRUE(dead);
    EXPECT_FLOAT_EQ(u.Health(), health);
}

TEST_F(UnitTest, AnAttackComponentDestroyedBeforeTheDeathIsNoLongerCalled) {
    Unit& u = Place(melee, Battlefield::kBlueZoneCenter);
    IAttackController* attack = u.AttackController();
    ASSERT_NE(attack, nullptr);
    eng::Destroy(*dynamic_cast<eng::Component*>(attack));
    Frames(1); // the destroy lands at the end of the frame
    EXPECT_EQ(u.AttackController(), nullptr);
    bool dead = false;
    u.GetHit(1000, 0, dead); // would tell the destroyed component that the unit died
    EXPECT_TRUE(dead);
}

TEST_F(UnitTest, DeadUnitCollapsesOntoTheGroundWithoutSinkingOrStretching) {
    Unit& u = Place(melee, Battlefield::kBlueZoneCenter);
    // Both teams keep a living unit, so this death does not end the battle.
    Place(melee, Battlefield::kBlueZoneCenter + glm::vec3(5, 0, 0));
    Place(melee, Battlefield::kRedZoneCenter);
    Frames(10);
    bool dead = false;
    u.GetHit(10000, 0, dead);
    ASSERT_TRUE(dead);
    Frames(240);
    const auto& mixer = *u.Mixer();
    float highest = -1e9f, lowest = 1e9f;
    for (const auto& link : mixer.links) {
        const glm::vec3 p = link.body->GetPosition();
        const float ground = Battlefield::GroundHeight(p.x, p.z);
        highest = std::max(highest, p.y - ground);
        lowest = std::min(lowest, p.y - ground);
        EXPECT_LT(glm::distance(link.bone->GetPosition(), p), 0.05f)
            << "the visible skeleton follows the body";
    }
    EXPECT_LT(highest, 0.6f) << "lying down, not standing or kneeling";
    EXPECT_GT(lowest, -0.05f) << "not sunk into the ground";
    // Joints hold: each body stays near its parent's body.
    for (size_t i = 1; i < mixer.links.size(); ++i) {
        const eng::Transform* parentBone = mixer.links[i].bone->GetParent();
        EXPECT_LT(glm::distance(mixer.links[i].bone->GetPosition(), parentBone->GetPosition()), 0.6f);
    }
}
