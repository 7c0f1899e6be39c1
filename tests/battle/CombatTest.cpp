// Targeting, approach, hits and their lock, the two attack styles, and the end of a battle.
#include "BattleFixture.h"

#include "battle/HitController.h"
#include "battle/LuffyAttackController.h"
#include "battle/NarutoAttackController.h"
#include "battle/Shuriken.h"
#include "battle/UnitTasks.h"
#include "battle/UnitWeapon.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/FxDespawnOnStop.h"
#include "foundation/LayerName.h"
#include "foundation/SimplePool.h"

// Tests the parts of a fight by driving them directly: a task's callbacks, HitController::GetHit,
// or an attack controller's Attack, followed by frames that let physics, animation and timers run.
// Unit::GetHit serves where a test only needs somebody dead; HitController::GetHit is the path
// with the attacker lock, the body-part check, the knock-back and the effects. Placed units keep
// reading the fixture's melee config, so a change to it after placement takes effect, and it has
// to be made before the hit it is meant for.
class CombatTest : public BattleFixture {
protected:
    // The component is dereferenced unchecked, so the unit passed in must carry a HitController.
    HitController& HitOf(Unit& u) { return *u.GetComponent<HitController>(); }
    eng::Rigidbody& Body(Unit& u, int index = 0) { return *HitOf(u).hitBodyParts.at(index); }
};

TEST_F(CombatTest, ClosestEnemyTiesGoToTheEarlierPlacedAndTheDeadAreSkipped) {
    Unit& blue = Place(melee, Battlefield::kBlueZoneCenter);
    // Offsets of -3 and +3 put both enemies at the same distance from blue, leaving only the
    // placement order to decide.
    Unit& first = Place(melee, Battlefield::kRedZoneCenter + glm::vec3(-3, 0, 0));
    Unit& second = Place(melee, Battlefield::kRedZoneCenter + glm::vec3(3, 0, 0));
    GetClosetEnemy task;
    task.unit.SetValue(&blue);
    task.OnStart();
    EXPECT_EQ(task.target.Value().Get(), &first);
    bool dead = false;
    // Far more than the full health, so one call kills; the last argument reports the death back.
    first.GetHit(1000, 0, dead);
    task.OnStart();
    EXPECT_EQ(task.target.Value().Get(), &second);
    second.GetHit(1000, 0, dead);
    task.OnStart();
    EXPECT_EQ(task.target.Value().Get(), nullptr);
    // Finding nobody still counts as success, so whatever reads the target next has to expect
    // null.
    EXPECT_EQ(task.OnUpdate(), eng::TaskStatus::Success);
}

TEST_F(CombatTest, ApproachMeasuresRangeHorizontallyAndTurnsByTheShorterArc) {
    Unit& blue = Place(melee, Battlefield::kBlueZoneCenter);
    Unit& red = Place(melee, Battlefield::kRedZoneCenter);
    GoToEnemy go;
    go.unit.SetValue(&blue);
    go.target.SetValue(&red);
    go.OnStart();
    go.OnFixedUpdate();
    EXPECT_EQ(go.OnUpdate(), eng::TaskStatus::Running);
    // Only x and z enter the speed, so vertical motion cannot disturb the comparison.
    EXPECT_NEAR(glm::length(glm::vec2(blue.Rb()->velocity.x, blue.Rb()->velocity.z)), melee.movementSpeed,
                1e-4);
    // Directly above, within range: in range however high.
    red.Rb()->SetPosition(blue.Rb()->GetPosition() + glm::vec3(0.5f, 10, 0));
    // The real distance is now over 10 units but the horizontal one is 0.5, so success shows that
    // height is left out.
    go.OnFixedUpdate();
    EXPECT_EQ(go.OnUpdate(), eng::TaskStatus::Success);
    // Turning: half-way by the shorter arc across 0/360.
    EXPECT_NEAR(GoToEnemy::NextYaw(350, 10), 0, 1e-3);
    // From 10 to 350 the shorter arc is -20, and half of it, -10, ends at 0. A plain average of
    // the two angles would give 180, facing the wrong way.
    EXPECT_NEAR(GoToEnemy::NextYaw(10, 350), 0, 1e-3);
    EXPECT_NEAR(GoToEnemy::NextYaw(90, 180), 135, 1e-3);
}

TEST_F(CombatTest, CooldownSucceedsOnTheFourthUpdateOfAnEighthSecond) {
    Unit& blue = Place(melee, Battlefield::kBlueZoneCenter);
    melee.attackCooldown = 0.5f;
    WaitForAttackCooldown wait;
    wait.unit.SetValue(&blue);
    wait.OnStart();
    // The cap on a frame's length is raised so that 0.125 s frames count in full: 4 x 0.125 = 0.5,
    // the cooldown.
    eng::Time::SetMaximumDeltaTime(1);
    int updates = 0;
    eng::TaskStatus s = eng::TaskStatus::Running;
    // The limit of 10 keeps a task that never succeeds from hanging the test.
    while (s == eng::TaskStatus::Running && updates < 10) {
        world.Frame(0.125);
        s = wait.OnUpdate();
        ++updates;
    }
    EXPECT_EQ(updates, 4);
}

TEST_F(CombatTest, OneHitPerAttackerPerRealSecondEvenWhileFrozen) {
    Unit& blue = Place(melee, Battlefield::kBlueZoneCenter);
    Unit& red = Place(melee, Battlefield::kRedZoneCenter);
    Unit& red2 = Place(melee, Battlefield::kRedZoneCenter + glm::vec3(3, 0, 0));
    HitController& hit = HitOf(blue);
    EXPECT_TRUE(hit.GetHit(red, Body(blue)));
    // The lock belongs to the pair of target and attacker, so red's hit a moment ago does not
    // block red2.
    EXPECT_TRUE(hit.GetHit(red2, Body(blue, 1))) << "another attacker in the same step";
    EXPECT_FALSE(hit.GetHit(red, Body(blue, 2))) << "locked for a real second";
    eng::Rigidbody& foreign = *red.Rb();
    EXPECT_FALSE(HitOf(blue).GetHit(red2, foreign)) << "not one of the unit's body parts";
    // Game time stands still from here on, so a lock counted in game time would never run out.
    eng::Time::SetTimeScale(0);
    // 59 frames of 1/60 s are 0.98 s, just inside the lock; the two frames further down bring it
    // to 1.02 s, just past it.
    Frames(59);
    EXPECT_FALSE(hit.GetHit(red, Body(blue)));
    Frames(2);
    EXPECT_TRUE(hit.GetHit(red, Body(blue))) << "the lock runs on real time";
    // Three hits were accepted: red, red2 and red again. The refused ones must not have cost any
    // health.
    EXPECT_FLOAT_EQ(blue.Health(), melee.maxHealth - 3 * Unit::Damage(18, 0, 20, 10));
}

TEST_F(CombatTest, SurvivorIsShovedAtExactlyTheKnockBackVelocity) {
    Unit& blue = Place(melee, Battlefield::kBlueZoneCenter);
    Unit& red = Place(melee, Battlefield::kBlueZoneCenter + glm::vec3(0, 0, 3));
    // A starting velocity that the hit has to replace: if the shove were added to it, the result
    // would be off by this vector.
    blue.Rb()->velocity = {3, 0, -2};
    ASSERT_TRUE(HitOf(blue).GetHit(red, Body(blue)));
    const glm::vec3 flat = HitController::FlatDirection(red.Rb()->GetPosition(), blue.Rb()->GetPosition());
    // The shove scales with the attacker's mass over the target's, so an attacker twice as heavy
    // sends the target off twice as fast.
    const glm::vec3 expected = flat * melee.knockBackForce * (red.Rb()->mass / blue.Rb()->mass);
    EXPECT_NEAR(glm::distance(blue.Rb()->velocity, expected), 0, 1e-4);
}

TEST_F(CombatTest, KillingHitSpawnsOneBloodAndPushesEveryBodyPart) {
    Unit& blue = Place(melee, Battlefield::kBlueZoneCenter);
    Unit& red = Place(melee, Battlefield::kBlueZoneCenter + glm::vec3(0, 0, 3));
    Unit& other = Place(melee, Battlefield::kRedZoneCenter);
    Frames(3);
    // Raised only after the units have settled; the hit below reads the damage at the moment it
    // lands.
    melee.attackDamage = 1000;
    ASSERT_TRUE(HitOf(blue).GetHit(red, Body(blue)));
    EXPECT_LE(blue.Health(), 0);
    EXPECT_EQ(world.CountObjectsOfType<FxDespawnOnStop>(), 1) << "one blood effect";
    Frames(1);
    for (const auto& b : HitOf(blue).hitBodyParts) {
        // A kinematic body ignores forces, so a part left kinematic would hang in the air while
        // the rest falls.
        EXPECT_FALSE(b->isKinematic);
        EXPECT_LT(b->velocity.z, 0) << "knocked away from the attacker (towards -z)";
    }
    // This attacker has not hit blue before, so no lock can explain the refusal; only the death
    // can.
    EXPECT_FALSE(HitOf(blue).GetHit(other, Body(blue))) << "the dead take no more hits";
}

// The effects a hit leaves, by name of the pooled template (the instances are its clones).
static std::vector<eng::ParticleSystem*> EffectsNamed(const eng::World& world, std::string_view name) {
    std::vector<eng::ParticleSystem*> all, named;
    // Names are matched by their beginning, since a clone may carry more than the template's name.
    // The callers also rely on effects resting in the pool not being found, which is how an empty
    // result comes to mean that the effect is over.
    world.FindObjectsOfType(all);
    for (eng::ParticleSystem* ps : all)
        if (ps->GetGameObject().GetName().starts_with(name)) named.push_back(ps);
    return named;
}

TEST_F(CombatTest, HitThatDoesNotKillPuffsInTheAttackersColourWhereItLandsAndAKillBleeds) {
    struct Case {
        const char* what;
        float damage;
        bool fromRed;
    };
    // The cases run one after another in the same world, so each has to clear away its units and
    // restore the config before the next.
    for (const Case& c :
         {Case{"red hits blue", 18, true}, Case{"blue hits red", 18, false}, Case{"a kill", 1000, true}}) {
        SCOPED_TRACE(c.what);
        Unit& a = Place(melee, Battlefield::kBlueZoneCenter);
        Unit& b = Place(melee, Battlefield::kRedZoneCenter);
        Frames(3);
        Unit& attacker = c.fromRed ? b : a;
        Unit& target = c.fromRed ? a : b;
        melee.attackDamage = c.damage;
        // About 0.14 away from the body part's origin, enough to tell an effect placed at the
        // contact from one placed at the part itself.
        const glm::vec3 contact = Body(target, 1).GetPosition() + glm::vec3(0.1f, 0.05f, -0.08f);
        ASSERT_TRUE(HitOf(target).GetHit(attacker, Body(target, 1), contact));
        const auto puffs = EffectsNamed(world, UnitTemplates::kHitPuff);
        const auto blood = EffectsNamed(world, UnitTemplates::kBlood);
        if (target.Health() > 0) {
            ASSERT_EQ(puffs.size(), 1u);
            EXPECT_TRUE(blood.empty());
            EXPECT_TRUE(puffs[0]->IsPlaying());
            EXPECT_LT(glm::distance(puffs[0]->GetTransform().GetPosition(), contact), 1e-4f);
            // Red and blue are compared with each other rather than with fixed values, so the
            // tints can be retuned as long as the side's own channel stays the stronger.
            const glm::vec4 tint = puffs[0]->main.startColor.min;
            if (c.fromRed) {
                EXPECT_GT(tint.r, tint.b) << "red attacker";
            } else {
                EXPECT_GT(tint.b, tint.r) << "blue attacker";
            }
            // The particles are counted only after a frame has run, so the system has had time to
            // emit.
            Frames(1);
            ASSERT_GT(puffs[0]->ParticleCount(), 0);
            EXPECT_LE(puffs[0]->ParticleCount(), 16) << "a few particles";
            // The 0.2 leaves room for what a particle travels in its first frame.
            EXPECT_LT(glm::distance(puffs[0]->WorldPosition(puffs[0]->Particles()[0]), contact), 0.2f);
            Frames(60);
            EXPECT_TRUE(EffectsNamed(world, UnitTemplates::kHitPuff).empty()) << "back in the pool";
        } else {
            EXPECT_TRUE(puffs.empty()) << "a kill shows the blood only";
            ASSERT_EQ(blood.size(), 1u);
            // Blood is expected at the body part, not at the contact: the tolerance of 0.05 is
            // smaller than the 0.14 between the two.
            EXPECT_LT(glm::distance(blood[0]->GetTransform().GetPosition(), Body(target, 1).GetPosition()),
                      0.05f);
        }
        // The next case places its units on the same spots, where the old ones would still claim
        // the clearance.
        field.controller->RemoveAllUnit();
        Frames(61);
        // Undoes the case's damage, once the units that read this config have been removed.
        melee = MeleeConfig();
    }
}

// Whether the renderer's list for `camera` holds an instance of `r`'s mesh drawn at `m`.
static bool DrawnAt(const eng::Camera& camera, const eng::MeshRenderer& r, const glm::mat4& m) {
    eng::DrawList list;
    // Every layer bit is set so that no layer is filtered out. The matrices are then compared
    // exactly, so the list has to carry the drawn matrix unchanged, without recomputing it.
    list.Build(camera.GetView(), ~0u);
    for (const eng::DrawBatch& b : list.Batches())
        if (b.mesh == r.mesh)
            for (const eng::InstanceData& d : b.instances)
                if (d.model == m) return true;
    return false;
}

TEST_F(CombatTest, HitThatDoesNotKillSquashesTheDrawnBodyOnlyAndItComesBack) {
    Unit& blue = Place(melee, Battlefield::kBlueZoneCenter);
    Unit& red = Place(melee, Battlefield::kBlueZoneCenter + glm::vec3(0, 0, 3));
    Frames(3);
    ASSERT_FALSE(eng::Camera::AllCameras().empty());
    const eng::Camera& camera = *eng::Camera::AllCameras().front();
    std::vector<eng::MeshRenderer*> parts;
    blue.GetGameObject().GetComponentsInChildren(parts);
    eng::MeshRenderer* head = nullptr;
    for (eng::MeshRenderer* r : parts)
        if (r->GetGameObject().GetName() == "Head") head = r;
    ASSERT_NE(head, nullptr);
    // Every transform of the struck unit, bones and ragdoll bodies included: none may scale.
    std::vector<eng::Transform*> transforms;
    blue.GetGameObject().GetComponentsInChildren(transforms, true);
    // The length of each of the first three columns of a world matrix is the scale along that
    // axis. All must be 1 for every transform, because a scaled bone would pass its scale on to
    // the physics bodies and whatever hangs below it.
    auto unscaled = [&] {
        for (const eng::Transform* t : transforms)
            for (int c = 0; c < 3; ++c)
                if (std::abs(glm::length(glm::vec3(t->LocalToWorldMatrix()[c])) - 1.0f) > 1e-4f) return false;
        return true;
    };
    ASSERT_TRUE(unscaled());
    EXPECT_EQ(head->DrawnMatrix(), head->GetTransform().LocalToWorldMatrix()) << "drawn as it stands";

    ASSERT_TRUE(HitOf(blue).GetHit(red, Body(blue)));
    ASSERT_GT(blue.Health(), 0);
    // Frame by frame: the head drawn lower over the feet (the height squashed), then back.
    float lowest = 1;
    int framesSquashed = 0;
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        SCOPED_TRACE(frame);
        const glm::vec3 feet = blue.GetTransform().GetPosition();
        const glm::mat4 stands = head->GetTransform().LocalToWorldMatrix(), drawn = head->DrawnMatrix();
        // The head's drawn height over the feet as a share of its standing height: standing 1.5 up
        // and drawn 1.2 up gives 0.8. Measuring from the feet keeps the unit's own movement out of
        // the figure.
        const float height = (drawn[3].y - feet.y) / (stands[3].y - feet.y);
        lowest = std::min(lowest, height);
        // An exact comparison works because the drawn matrix at rest equals the world matrix to
        // the bit, as checked before the hit.
        if (drawn != stands) ++framesSquashed;
        EXPECT_TRUE(DrawnAt(camera, *head, drawn)) << "the renderer draws the squashed matrix";
        EXPECT_TRUE(unscaled()) << "only the picture squashes";
        // Each part must agree with the head on whether it is squashed in this frame; otherwise
        // the body would come apart for a moment.
        for (eng::MeshRenderer* r : parts)
            EXPECT_EQ(r->DrawnMatrix() == r->GetTransform().LocalToWorldMatrix(), drawn == stands)
                << "the whole body at once: " << r->GetGameObject().GetName();
    }
    // Frames sample the squash at 1/60 s and may miss its deepest moment, hence the tolerance.
    EXPECT_NEAR(lowest, 1 - HitController::kSquashDepth, 0.02f);
    // Five to eight frames are 0.08 to 0.13 s, well inside the twelve that were watched, so the
    // return to rest is seen too.
    EXPECT_GE(framesSquashed, 5);
    EXPECT_LE(framesSquashed, 8) << "over in about " << HitController::kSquashSeconds << " s";
    EXPECT_EQ(head->DrawnMatrix(), head->GetTransform().LocalToWorldMatrix()) << "exactly back";
    EXPECT_TRUE(DrawnAt(camera, *head, head->GetTransform().LocalToWorldMatrix()));

    // A kill in the middle of a squash lets the ragdoll fall as it is.
    Frames(60); // past the attacker's hit lock
    ASSERT_TRUE(HitOf(blue).GetHit(red, Body(blue)));
    Frames(2);
    ASSERT_NE(head->DrawnMatrix(), head->GetTransform().LocalToWorldMatrix());
    Frames(60);
    melee.attackDamage = 1000;
    ASSERT_TRUE(HitOf(blue).GetHit(red, Body(blue)));
    ASSERT_LE(blue.Health(), 0);
    EXPECT_EQ(head->DrawnMatrix(), head->GetTransform().LocalToWorldMatrix());
}

TEST_F(CombatTest, BallisticLaunchAtFortyFiveDegreesForATargetTenUnitsAway) {
    // For range d, height h and angle a the squared speed is g d^2 / (2 cos^2 a (d tan a - h)).
    // Here that is 9.81 x 100 / (2 x 0.5 x 10) = 98.1.
    const float v2 = UnitProjectile::LaunchSpeedSquared({0, 0, 0}, {10, 0, 0}, 45, -9.81f);
    EXPECT_NEAR(v2, 98.1f, 1e-3);
    EXPECT_NEAR(std::sqrt(v2), 9.90f, 0.005f);
    // A result of zero or less means that no speed reaches the target, so a caller has to check it
    // before taking the root.
    EXPECT_LE(UnitProjectile::LaunchSpeedSquared({0, 0, 0}, {0, 5, 0}, 45, -9.81f), 0) << "straight above";
    // At 45 degrees the launch line is only 10 high at distance 10, and gravity can only bend the
    // path below it, so a target 20 up is out of reach.
    EXPECT_LE(UnitProjectile::LaunchSpeedSquared({0, 0, 0}, {10, 20, 0}, 45, -9.81f), 0)
        << "above the launch line";
    EXPECT_LE(UnitProjectile::LaunchSpeedSquared({0, 0, 0}, {10, 0, 0}, 45, 1.0f), 0) << "no downward pull";
}

TEST_F(CombatTest, BladeFromAThrowerHitsOnceSticksToTheBoneAndReturnsToThePool) {
    Unit& thrower = Place(ranged, Battlefield::kBlueZoneCenter);
    Unit& target = Place(melee, Battlefield::kRedZoneCenter);
    auto* naruto = thrower.GetComponent<NarutoAttackController>();
    ASSERT_NE(naruto, nullptr);
    naruto->Attack(*target.Center());
    EXPECT_TRUE(naruto->IsAttacking());
    // The blade is in the hand as soon as the attack starts and leaves it later, so the pointer is
    // taken now to follow it through flight, hit and return.
    Shuriken* blade = naruto->HeldShuriken();
    ASSERT_NE(blade, nullptr);
    // Stops at the frame in which health first drops; 240 frames, or 4 s, bound the wait if the
    // blade misses.
    for (int i = 0; i < 240 && target.Health() == melee.maxHealth; ++i) Frames(1);
    // The throw's release event launched it; it flew to the target and struck.
    EXPECT_FALSE(naruto->IsAttacking());
    EXPECT_LT(target.Health(), melee.maxHealth);
    // Equality with a single hit's damage, so a blade that struck twice would fail here.
    EXPECT_FLOAT_EQ(target.Health(), melee.maxHealth - Unit::Damage(10, 6, 20, 10));
    ASSERT_NE(blade->GetTransform().GetParent(), nullptr);
    EXPECT_NE(target.Mixer(), nullptr);
    // Stuck into an animated bone of the target: a descendant of its model.
    EXPECT_TRUE(blade->GetTransform().IsChildOf(target.GetTransform()));
    Frames(60 * 3 + 10);
    // The object can still be read because the pool only deactivates it and does not destroy it.
    EXPECT_FALSE(blade->GetGameObject().IsActiveSelf()) << "back in the pool 3 s after the hit";
    EXPECT_EQ(SimplePool::GetStackCount(&UnitTemplates::ShurikenTemplate()), 1);
}

TEST_F(CombatTest, BladeOnTheGroundDealsNothingAndReturnsAfterThreeSeconds) {
    Unit& thrower = Place(ranged, Battlefield::kBlueZoneCenter);
    auto* naruto = thrower.GetComponent<NarutoAttackController>();
    // A bare object with no unit behind it, so the blade has nobody to hurt and ends on the
    // ground.
    eng::GameObject& spot = eng::GameObject::Create("spot");
    spot.GetTransform().SetPosition(Battlefield::kBlueZoneCenter + glm::vec3(0, 0, 8));
    naruto->Attack(spot.GetTransform());
    Shuriken* blade = naruto->HeldShuriken();
    ASSERT_NE(blade, nullptr);
    // 2.5 s for the wind-up, the flight and the landing. The return timer starts at the contact,
    // so the three seconds that follow are enough for it to run out.
    Frames(150);
    EXPECT_FALSE(blade->canAttack) << "disarmed by its first contact, the ground";
    Frames(60 * 3);
    EXPECT_FALSE(blade->GetGameObject().IsActiveSelf());
}

// Blades touch the dead so they stick in corpses; a corpse that also kept its upright
// capsule stood as an invisible pillar in the thrown blades' path, and ranged battles with
// their dead between the lines dragged on for minutes.
TEST_F(CombatTest, CorpseLeavesNothingStandingInTheWayOfThrownBlades) {
    Unit& corpse = Place(melee, Battlefield::kRedZoneCenter);
    Place(melee, Battlefield::kRedZoneCenter + glm::vec3(5, 0, 0)); // the battle goes on
    Place(ranged, Battlefield::kBlueZoneCenter);
    // Taken before the death, because the body falls away from where it stood.
    const glm::vec3 spot = corpse.GetTransform().GetPosition();
    bool dead = false;
    corpse.GetHit(1000, 0, dead);
    ASSERT_TRUE(dead);
    Frames(120); // the limp body settles on the ground
    const uint32_t deadLayer = eng::Layers::GetMask({LayerName::Dead});
    for (float height : {0.9f, 1.3f, 1.7f}) {
        eng::RaycastHit hit;
        // The ray runs from 3 units before the spot to 3 units behind it. The failure text reads
        // the collider, but it is built only when the check fails, that is when the ray did hit
        // something.
        EXPECT_FALSE(eng::Physics::Raycast(spot + glm::vec3(0, height, -3), {0, 0, 1}, hit, 6, deadLayer))
            << "at " << height
            << " m something of the corpse stands: " << hit.collider->GetGameObject().GetName();
    }
}

TEST_F(CombatTest, BothTeamsDyingInsideTheSlowDownIsADraw) {
    Unit& blue = Place(melee, Battlefield::kBlueZoneCenter);
    Unit& red = Place(melee, Battlefield::kRedZoneCenter);
    // Starts as a result the test does not expect, so a listener that is never called cannot pass
    // for a draw.
    BattleResult result = BattleResult::BlueWin;
    int results = 0;
    field.controller->onBattleEnd.AddListener(this, 2, [&](BattleResult r) {
        result = r;
        ++results;
    });
    bool dead = false;
    // Judged at this moment the battle would be blue's win; the draw below needs the result to be
    // decided when the slow-down ends.
    red.GetHit(1000, 0, dead);
    Frames(20); // a third of a second of real time into the 0.8 s slow-down
    blue.GetHit(1000, 0, dead);
    Frames(60);
    // The second death must neither restart the ending nor announce a second result.
    EXPECT_EQ(results, 1);
    EXPECT_EQ(result, BattleResult::Draw);
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
    EXPECT_EQ(eng::Time::FixedDeltaTime(), 0.0f);
    // The time scale is shared by the whole program, so it is brought back from zero here; the
    // fixed step has to return with it.
    TimeManager::Instance()->DoTimeScale(1, 0, nullptr);
    Frames(1);
    EXPECT_EQ(eng::Time::TimeScale(), 1.0f);
    EXPECT_EQ(eng::Time::FixedDeltaTime(), 0.02f);
}

TEST_F(CombatTest, PunchArmsAfterTheWindUpHitsOnceAndDisarmsAfterTheAnimation) {
    Unit& blue = Place(melee, Battlefield::kBlueZoneCenter);
    Unit& red = Place(melee, Battlefield::kRedZoneCenter);
    // Placed in the red zone first, since the zone decides the side, and only then moved to within
    // reach of blue.
    red.Rb()->SetPosition(blue.Rb()->GetPosition() + glm::vec3(0, 0, 1.3f)); // an enemy in reach
    Frames(5);
    auto* luffy = blue.GetComponent<LuffyAttackController>();
    ASSERT_NE(luffy, nullptr);
    bool armed = false;
    luffy->Attack(red.Rb()->GetPosition(), [&] { armed = true; });
    Frames(27); // 0.45 s: still turning and winding up
    EXPECT_FALSE(armed);
    EXPECT_FLOAT_EQ(red.Health(), melee.maxHealth) << "nothing before the fist is armed";
    // 57 frames or 0.95 s since the attack began, less than the one-second hit lock, so a fist
    // overlapping the target for several frames still lands once.
    Frames(30);
    EXPECT_TRUE(armed);
    EXPECT_FLOAT_EQ(red.Health(), melee.maxHealth - Unit::Damage(18, 0, 20, 10)) << "exactly one hit";
    Frames(60);
    EXPECT_FALSE(luffy->IsAttacking()) << "disarmed once the punch animation is over";
    EXPECT_FALSE(luffy->leftWeapon->canAttack);
    EXPECT_FALSE(luffy->rightWeapon->canAttack);
}

TEST_F(CombatTest, LeftAndRightPunchesAreAboutEquallyLikely) {
    Unit& blue = Place(melee, Battlefield::kBlueZoneCenter);
    auto* luffy = blue.GetComponent<LuffyAttackController>();
    int right = 0;
    for (int i = 0; i < 400; ++i) {
        // No frames run in between, so each call has to choose a hand afresh even while the
        // previous punch is under way.
        luffy->Attack(blue.Rb()->GetPosition() + glm::vec3(0, 0, 1), nullptr);
        // LastHand is 1 for the right and 0 for the left, so the sum counts the right punches.
        right += luffy->LastHand();
    }
    // For a fair choice over 400 throws the standard deviation is 10, so the margin of 40 is four
    // of them and a chance failure is very rare.
    EXPECT_NEAR(right, 200, 40);
}
