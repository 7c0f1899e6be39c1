#include "battle/BattleStarter.h"

#include "battle/UnitController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

BattleStarter& BattleStarter::Create(BattleRecord record, const UnitConfigGroup& types,
                                     std::function<void(const std::vector<std::string>&)> onStarted,
                                     bool replay) {
    return eng::GameObject::Create("Battle Starter").AddComponent<BattleStarter>([&](BattleStarter& s) {
        s.record = std::move(record);
        s.types = &types;
        s.onStarted = std::move(onStarted);
        s.replay = replay;
    });
}

void BattleStarter::Start() {
    UnitController* controller = UnitController::Instance();
    std::vector<std::string> skipped;
    if (!controller || !types) {
        eng::Log::Error("BattleStarter: no battle controller to start the battle on");
    } else {
        // Fighters cleared off the field this frame or the one before are gone before the
        // record's take their places.
        eng::World::Current().FlushDestroys();
        // And the simulation holds what is left as a new one would: the battle steps alike
        // after a scene load, menus or a battle before it, in the window and headless.
        if (eng::PhysicsWorld* physics = eng::PhysicsWorld::Find()) physics->Renew();
        eng::Time::RestartFixedStepPhase();
        record.ApplyZones(*controller);
        record.Place(*controller, *types, skipped);
        controller->SetReplay(replay);
        record.Start(*controller);
    }
    for (const std::string& s : skipped) eng::Log::Warning("battle: skipped " + s);
    auto then = std::move(onStarted);
    eng::Destroy(GetGameObject());
    if (then) then(skipped);
}
