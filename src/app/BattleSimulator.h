#pragma once
// The headless battle simulator: places the requested units through the real placement
// rules, starts the battle and runs the real game loop until the result is delivered or a
// game-time limit passes. Used by `battle-sandbox sim`, by tests and by benchmarks.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleRecord.h"
#include "battle/BattleStats.h"
#include "foundation/BattleResult.h"
#include "game/UnitConfigGroup.h"

struct SimTeam {
    // Unit type id → count, in the order given on the command line.
    std::vector<std::pair<std::string, int>> units;
    int Total() const;
};

struct SimOptions {
    SimTeam blue, red;
    uint32_t seed = 0x5EED;
    bool randomLayout = false; // random positions in the zones instead of a grid
    bool json = false;
    float maxSeconds = 300; // game seconds before a time-out
    int runs = 1;
    int jobs = 1;
    int maxUnits = 1000;    // the placement cap of the simulated field
    std::string saveBattle; // write the battle file here
    std::string replay;     // fight this battle file again instead of --blue/--red
};

// Parses "melee=20,ranged=10". Errors name the offending part.
std::optional<SimTeam> ParseSimTeam(const std::string& text, std::string& error);
// Parses the arguments after `sim`; on a mistake returns nullopt with a message.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error);
// Checks the teams against the unit types and the cap.
bool ValidateSimOptions(const SimOptions& options, const UnitConfigGroup& types, std::string& error);

struct SimTypeStats {
    int survivors = 0;
    int deaths = 0;
    int hits = 0; // accepted hits dealt by this side's units of this type
    int kills = 0;
    float damageDealt = 0, damageTaken = 0;
};

// One fighter's figures (see BattleStats), in the order of the controller's lists.
struct SimFighter {
    std::string side, type;
    int index = 0;
    float damageDealt = 0, damageTaken = 0;
    int hits = 0, hitsTaken = 0, kills = 0;
    float deathTime = -1;
};

struct SimReport {
    std::string result; // "BlueWin", "RedWin", "Draw" or "Timeout"
    double gameSeconds = 0;
    double wallSeconds = 0;
    int64_t physicsSteps = 0;
    int placedBlue = 0, placedRed = 0;
    std::map<std::string, SimTypeStats> blue, red;
    std::vector<SimFighter> fighters;
    // Index into fighters of the battle's best (most kills), or -1.
    int best = -1;
    // Living fighters per side over game time: a point at the start and after every death.
    std::vector<LivingPoint> living;
    // The battle as fought (seed, placements, configuration hash), with its result and
    // fingerprint once it ended.
    BattleRecord record;
    // The lowest height of any unit's root or ragdoll body above the ground beneath it, seen
    // after placement and after every frame (negative when something sank into the ground).
    double lowestClearance = 0;
    // Units whose root or a ragdoll body was ever more than kFallThroughDepth below the
    // ground: they fell through it or off the battlefield's edge.
    int fellThrough = 0;
    // Where the lowest clearance was seen: the body, its unit, its position and the game
    // second; empty when nothing sank into the ground.
    std::string lowestWhere;
    static constexpr float kFallThroughDepth = 0.5f;
    std::string ToText() const;
    std::string ToJson() const;
};

struct Battlefield;
class UnitController;
namespace eng {
class BoxCollider;
}
// Sizes and places both spawn zones of `field` for armies of up to `units` a side: the
// standard zone, made deeper and then wider only as far as the flat play area reaches, so
// no zone extends onto the slopes. Answers how many units a zone holds in the grid layout
// (fewer than `units` when the flat area is too small for them).
int FitSimZones(Battlefield& field, int units);
// Places the units of `order`, in turn, on the grid of `zone` (row by row from its front) or at
// random points in it, skipping points the placement by touch would refuse; answers how many
// were placed.
int PlaceUnits(UnitController& controller, const eng::BoxCollider& zone,
               const std::vector<const UnitConfig*>& order, bool random);
// Runs one battle in a fresh World. The configuration, the templates and the physics
// settings must be installed (see PrepareSimulation).
SimReport RunBattle(const SimOptions& options, const UnitConfigGroup& types, uint32_t seed);
// Fights a recorded battle again on a fresh World, with its zones, placements and seed.
// Fighters the configuration does not know are skipped (listed in `skipped`).
SimReport RunRecordedBattle(const BattleRecord& record, const SimOptions& options,
                            const UnitConfigGroup& types, std::vector<std::string>& skipped);
// Installs what a battle needs: the project's physics settings and the unit templates.
void PrepareSimulation();
