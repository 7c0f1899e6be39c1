// The attack families beside the punch and the thrown blade: the weapon swing's arc, the
// ground slam's area, the straight shot's first contact; and a unit type made of
// configuration alone that fights.
#include "BattleFixture.h"

#include "battle/Arrow.h"
#include "battle/HitController.h"
#include "battle/ShotAttackController.h"
#include "battle/SlamAttackController.h"
#include "battle/SwingAttackController.h"
#include "engine/core/GameObject.h"
#include "foundation/SimplePool.h"
#include "game/ConfigLoader.h"

#include <nlohmann/json.hpp>

// Calls the swing, slam and shot controllers directly on units stood at chosen points, then
// compares health, height and the arrow's state with what one strike should leave. Apart from the
// last test no battle is started, so the damage measured comes from the attack the test ordered.
// StandAt sets the scene, a few frames let it settle, Attack begins the move and UntilStrikes runs
// frames until it lands. The last test goes the whole way from JSON through ConfigLoader to a
// finished battle.
class AttackFamiliesTest : public BattleFixture {
public:
    void SetUp() override {
        BattleFixture::SetUp();
        sword = Typed("sword", UnitTemplates::kSword, 130, 20);
        giant = Typed("giant", UnitTemplates::kGiant, 600, 30);
        archer = Typed("archer", UnitTemplates::kArcher, 70, 14);
    }

    // Everything not passed in stays as in MeleeConfig, including armor, range, cooldown and
    // knock-back, so the types differ only in id, template, health and damage.
    static UnitConfig Typed(const char* id, std::string_view templ, float health, float damage) {
        UnitConfig c = MeleeConfig();
        c.id = id;
        c.unitTemplate = std::string(templ);
        c.maxHealth = health;
        c.attackDamage = damage;
        return c;
    }

    // Places a unit in its side's zone, then stands it at `at` (ground height).
    Unit& StandAt(const UnitConfig& config, bool blue, glm::vec3 at) {
        // The counter is shared by both sides and lives on across tests. It walks seven slots 2
        // apart, from x -6 to +6 in the zone, so up to seven units in a row get different spots
        // even before they are moved.
        static int placed = 0;
        const glm::vec3 zone = blue ? Battlefield::kBlueZoneCenter : Battlefield::kRedZoneCenter;
        Unit& u = Place(config, zone + glm::vec3(-6.0f + 2.0f * static_cast<float>(placed++ % 7), 0, 2));
        at.y = Battlefield::GroundHeight(at.x, at.z);
        // Body and transform are moved together so that they agree before the next physics step.
        u.Rb()->SetPosition(at);
        u.GetTransform().SetPosition(at);
        return u;
    }

    // Runs frames until the controller has struck `n` times (at most 3 s).
    void UntilStrikes(const StrikeAttackController& c, int n) {
        for (int i = 0; i < 180 && c.Strikes() < n; ++i) Frames(1);
        // A failed ASSERT here leaves only this helper, and the calling test goes on. Equality
        // also catches a controller that struck more often than asked.
        ASSERT_EQ(c.Strikes(), n);
    }

    UnitConfig sword, giant, archer;
};

TEST_F(AttackFamiliesTest, SwingHitsEveryEnemyInItsArcAndReachOnceAndNothingElse) {
    const glm::vec3 s{0, 0, -9};
    Unit& swinger = StandAt(sword, true, s);
    Unit& ahead = StandAt(melee, false, s + glm::vec3(0, 0, 1.5f));
    Unit& aside = StandAt(melee, false, s + glm::vec3(1.2f, 0, 1.2f));       // 45° off, in the arc
    Unit& behind = StandAt(melee, false, s + glm::vec3(0.4f, 0, -1.5f));     // outside the arc
    Unit& far = StandAt(melee, false, s + glm::vec3(0, 0, 4.5f));            // beyond the reach
    Unit& friendAhead = StandAt(melee, true, s + glm::vec3(-1.0f, 0, 1.0f)); // own side, in the arc
    // Three frames are 0.05 s, enough for at least two physics steps of 0.02 s after the units
    // were moved.
    Frames(3);
    auto* swing = swinger.GetComponent<SwingAttackController>();
    ASSERT_NE(swing, nullptr);
    swing->Attack(ahead);
    EXPECT_TRUE(swing->IsAttacking());
    UntilStrikes(*swing, 1);
    EXPECT_FALSE(swing->IsAttacking());
    // Half a second more, so that a second hit from the same swing would show in the health.
    Frames(30);
    // The 20 is the sword's damage from SetUp; change both together. The expected value uses the
    // game's own formula, so this checks who was hit and how often, not the formula.
    const float one = melee.maxHealth - Unit::Damage(20, 0, melee.armor, melee.magicResistance);
    EXPECT_FLOAT_EQ(ahead.Health(), one);
    EXPECT_FLOAT_EQ(aside.Health(), one) << "a swing hits more than one enemy";
    EXPECT_FLOAT_EQ(behind.Health(), melee.maxHealth) << "behind the swinger";
    EXPECT_FLOAT_EQ(far.Health(), melee.maxHealth) << "out of reach";
    EXPECT_FLOAT_EQ(friendAhead.Health(), melee.maxHealth) << "the own side";
    // The arc itself, in numbers: 120° is 60° either side.
    EXPECT_TRUE(SwingAttackController::InArc({0, 0, 1}, {1, 0, 1.8f}, 120));
    // The direction (1, 0.5) lies about 63° off, just past the 60° limit; (1, 1.8) above is about
    // 29° off. With 360° even a point straight behind counts.
    EXPECT_FALSE(SwingAttackController::InArc({0, 0, 1}, {1, 0, 0.5f}, 120));
    EXPECT_TRUE(SwingAttackController::InArc({0, 0, 1}, {0, 0, -1}, 360));
}

TEST_F(AttackFamiliesTest, SlamKnocksEveryEnemyInItsRadiusUpOnceAndNoneOfItsOwnSide) {
    const glm::vec3 s{0, 0, -9};
    Unit& slammer = StandAt(giant, true, s);
    std::vector<Unit*> inside = {
        &StandAt(melee, false, s + glm::vec3(0, 0, 2.0f)),
        &StandAt(ranged, false, s + glm::vec3(1.6f, 0, 0.8f)),
        &StandAt(melee, false, s + glm::vec3(-1.5f, 0, 1.6f)),
    };
    Unit& outside = StandAt(melee, false, s + glm::vec3(0, 0, 7.0f));
    Unit& own = StandAt(melee, true, s + glm::vec3(0.4f, 0, 2.6f));
    Frames(3);
    auto* slam = slammer.GetComponent<SlamAttackController>();
    ASSERT_NE(slam, nullptr);
    std::vector<float> startHeight;
    // Heights are taken before the slam, as the rise is measured from where each unit stood.
    for (Unit* u : inside) startHeight.push_back(u->Rb()->GetPosition().y);
    slam->Attack(*inside[0]);
    UntilStrikes(*slam, 1);
    // Keeps the highest point over 40 frames, because a single reading could miss units still
    // rising or already down again.
    std::vector<float> peak = startHeight;
    for (int f = 0; f < 40; ++f) {
        Frames(1);
        for (size_t i = 0; i < inside.size(); ++i)
            peak[i] = std::max(peak[i], inside[i]->Rb()->GetPosition().y);
    }
    for (size_t i = 0; i < inside.size(); ++i) {
        const UnitConfig& c = *inside[i]->Config();
        // Each target's own armor and resistance are used, since the group mixes melee and ranged
        // units.
        EXPECT_FLOAT_EQ(inside[i]->Health(), c.maxHealth - Unit::Damage(30, 0, c.armor, c.magicResistance))
            << "unit " << i << " hit exactly once";
        EXPECT_GT(peak[i] - startHeight[i], 0.3f) << "unit " << i << " thrown into the air";
    }
    EXPECT_FLOAT_EQ(outside.Health(), melee.maxHealth);
    EXPECT_FLOAT_EQ(own.Health(), melee.maxHealth);
    EXPECT_LT(own.Rb()->GetPosition().y - s.y, 0.2f) << "the own side stays on the ground";
}

TEST_F(AttackFamiliesTest, StraightShotStopsAtTheFirstBodyItTouches) {
    const glm::vec3 s{0, 0, -9};
    Unit& shooter = StandAt(archer, true, s);
    Unit& near = StandAt(melee, false, s + glm::vec3(0, 0, 4));
    Unit& far = StandAt(melee, false, s + glm::vec3(0, 0, 8));
    Frames(3);
    auto* shot = shooter.GetComponent<ShotAttackController>();
    ASSERT_NE(shot, nullptr);
    // The pointer is taken before the shot because HeldProjectile returns null once the arrow is
    // loosed, and the checks below still need the arrow.
    Arrow* arrow = shot->HeldProjectile();
    ASSERT_NE(arrow, nullptr) << "an arrow in the hand from the start";
    shot->Attack(far);
    UntilStrikes(*shot, 1);
    EXPECT_EQ(shot->HeldProjectile(), nullptr) << "loosed";
    // Read right after the strike, while the arrow is still in flight: at 25 units a second the 4
    // units to the nearer body take about ten frames.
    EXPECT_GT(glm::length(arrow->rb->velocity), 25.0f) << "fast";
    for (int i = 0; i < 60 && near.Health() == melee.maxHealth; ++i) Frames(1);
    // After the first hit the arrow gets another half second, in which it could still reach the
    // farther unit if it went on.
    Frames(30);
    EXPECT_FLOAT_EQ(near.Health(), melee.maxHealth - Unit::Damage(14, 0, melee.armor, melee.magicResistance));
    EXPECT_FLOAT_EQ(far.Health(), melee.maxHealth) << "the body in front took the arrow";
    EXPECT_FALSE(arrow->canAttack);
    EXPECT_TRUE(arrow->GetTransform().IsChildOf(near.GetTransform())) << "stuck in the first body";
}

TEST_F(AttackFamiliesTest, ShotAtNothingReturnsToThePoolAndAGoneTargetKeepsTheArrowInHand) {
    const glm::vec3 s{0, 0, -9};
    Unit& shooter = StandAt(archer, true, s);
    Unit& target = StandAt(melee, false, s + glm::vec3(0, 0, 6));
    Frames(3);
    auto* shot = shooter.GetComponent<ShotAttackController>();
    Arrow* held = shot->HeldProjectile();
    shot->Attack(target);
    // The target goes away between the start of the attack and the release. The strike is still
    // counted, but no arrow leaves the hand.
    field.controller->RemoveUnit(target);
    UntilStrikes(*shot, 1);
    EXPECT_EQ(shot->HeldProjectile(), held) << "nothing to shoot at: the arrow stays in the hand";

    // Loosed at a point in the empty sky: back in the pool when its flight time is up.
    eng::GameObject& sky = eng::GameObject::Create("sky");
    sky.GetTransform().SetPosition(s + glm::vec3(0, 40, 5));
    ASSERT_TRUE(held->Fire(sky.GetTransform()));
    // Flight time in seconds times 60 frames, plus five frames to cover the fraction lost in the
    // cast and the return itself.
    Frames(static_cast<int>(held->maxFlightTime * 60) + 5);
    EXPECT_FALSE(held->GetGameObject().IsActiveSelf());
    // An inactive arrow might merely be switched off; the count shows that it was handed back
    // under its template.
    EXPECT_EQ(SimplePool::GetStackCount(&UnitTemplates::ArrowTemplate()), 1);
}

// A designer's new type: only an entry of units.json, reusing the sword's template with its
// own stats and a wider, longer swing. It is placed and fights a battle to its end.
TEST_F(AttackFamiliesTest, TypeAddedByConfigurationAloneFights) {
    const auto json = nlohmann::ordered_json::parse(R"({"unitConfigs": [{
        "id": "veteran", "unitName": "Veteran", "unitTemplate": "SwordUnit", "icon": "icon_unit_veteran",
        "maxHealth": 200, "attackDamage": 26, "magicDamage": 0, "armor": 30, "magicResistance": 10,
        "attackCooldown": 0.8, "attackRange": 1.8, "movementSpeed": 4, "knockBackForce": 6,
        "impulseForce": 4, "price": 400, "swingReach": 2.6, "swingArc": 160}]})");
    // The entry passes through the configuration reader, so its field names and checks are tested
    // along with the fight.
    auto read = ConfigLoader::ReadUnitConfigGroup(json, "units.json");
    ASSERT_TRUE(read.Ok());
    const UnitConfig veteran = read.value.unitConfigs.at(0);
    EXPECT_EQ(veteran.price, 400);
    Unit& v = Place(veteran, Battlefield::kBlueZoneCenter);
    // The reach must travel from the JSON field to the component on the placed unit; the reused
    // template alone would not prove that.
    EXPECT_FLOAT_EQ(v.GetComponent<SwingAttackController>()->Reach(), 2.6f);
    Place(melee, Battlefield::kRedZoneCenter);
    Place(melee, Battlefield::kRedZoneCenter + glm::vec3(2, 0, 0));
    int hitsByVeteran = 0;
    // The listener captures a local by reference, so it has to be removed under the same owner and
    // key before the test returns. RunToResult uses that pair too, but on another event.
    HitController::onHitAccepted.AddListener(this, 1,
                                             [&](Unit* attacker, Unit*) { hitsByVeteran += attacker == &v; });
    field.controller->StartBattle();
    BattleResult result = BattleResult::Draw;
    EXPECT_TRUE(RunToResult(result, 90));
    HitController::onHitAccepted.RemoveListener(this, 1);
    EXPECT_EQ(result, BattleResult::BlueWin);
    EXPECT_GE(hitsByVeteran, 2);
}
