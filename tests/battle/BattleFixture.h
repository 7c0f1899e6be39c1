#pragma once
// A gameplay scene for battle tests: the project's physics layers, the unit templates, the
// battlefield and the two unit types, on the real physics engine, headless.
#include <gtest/gtest.h>

#include "app/BattleSimulator.h"
#include "battle/TimeManager.h"
#include "battle/Unit.h"
#include "battle/UnitController.h"
#include "content/Battlefield.h"
#include "content/PhysicsLayers.h"
#include "content/UnitTemplates.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/UnitConfig.h"

class BattleFixture : public ::testing::Test {
public:
    void SetUp() override {
        eng::Random::InitState(7);
        PrepareSimulation(); // layers, templates and the sounds a hit looks up, as the game's battles
        eng::Time::SetFixedDeltaTime(0.02f);
        TimeManager::Instance(); // records the physics step before anything scales it
        field = BuildBattlefield(maxUnits);
        melee = MeleeConfig();
        ranged = RangedConfig();
        world.Frame(1.0 / 60); // the controller starts in navigation
    }

    static UnitConfig MeleeConfig() {
        UnitConfig c;
        c.id = "melee";
        c.unitName = "Brawler";
        c.unitTemplate = std::string(UnitTemplates::kMelee);
        c.maxHealth = 120;
        c.attackDamage = 18;
        c.armor = 20;
        c.magicResistance = 10;
        c.attackCooldown = 0.6f;
        c.attackRange = 1.6f;
        c.movementSpeed = 4.5f;
        c.knockBackForce = 8;
        c.impulseForce = 4;
        return c;
    }
    static UnitConfig RangedConfig() {
        UnitConfig c;
        c.id = "ranged";
        c.unitName = "Blade Thrower";
        c.unitTemplate = std::string(UnitTemplates::kRanged);
        c.maxHealth = 80;
        c.attackDamage = 10;
        c.magicDamage = 6;
        c.armor = 5;
        c.magicResistance = 25;
        c.attackCooldown = 1.0f;
        c.attackRange = 9;
        c.movementSpeed = 3.5f;
        c.knockBackForce = 5;
        c.impulseForce = 6;
        return c;
    }

    // Places a unit at a ground point; fails the test when placement refuses.
    Unit& Place(const UnitConfig& config, glm::vec3 point) {
        point.y = Battlefield::GroundHeight(point.x, point.z);
        EXPECT_TRUE(field.controller->SpawnUnit(config, point)) << point.x << "," << point.z;
        const auto& blue = field.controller->BlueUnits();
        const auto& red = field.controller->RedUnits();
        Unit* last = nullptr;
        for (auto* list : {&blue, &red})
            for (const auto& r : *list)
                if (r && glm::distance(r->GetTransform().GetPosition(), point) < 1e-3f) last = r.Get();
        EXPECT_NE(last, nullptr);
        return *last;
    }

    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }

    // Runs until the battle delivers a result or `maxSeconds` of game time pass.
    bool RunToResult(BattleResult& result, float maxSeconds) {
        bool done = false;
        field.controller->onBattleEnd.AddListener(this, 1, [&](BattleResult r) {
            result = r;
            done = true;
        });
        const double start = eng::Time::TimeAsDouble();
        for (int i = 0; i < 200000 && !done; ++i) {
            world.Frame(1.0 / 60);
            if (eng::Time::TimeScale() > 0 && eng::Time::TimeAsDouble() - start > maxSeconds) break;
        }
        field.controller->onBattleEnd.RemoveListener(this, 1);
        return done;
    }

    int maxUnits = 100;
    eng::World world;
    Battlefield field;
    UnitConfig melee, ranged;
};
