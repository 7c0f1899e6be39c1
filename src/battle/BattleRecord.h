#pragma once
// One battle as it can be fought again: the seed the battle's random source starts from,
// every fighter's type, side and ground point in the order they were placed, and a hash of
// the unit configuration it was fought with. The same record on the same build and clock
// gives the same battle, step for step ("watch again", `sim --save-battle`/`--replay`).
//
// Stored as versioned JSON (kFormat, kVersion); reading is strict and says what it could not
// use. A record also carries what the battle gave when it was recorded (result and
// fingerprint), so a replay can say whether it matched.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "battle/UnitSide.h"

class UnitController;
struct UnitConfigGroup;

struct BattlePlacement {
    std::string type;
    UnitSide side = UnitSide::Blue;
    glm::vec3 position{0.0f};
};

// A spawn zone as it stood: its box collider's centre and size, and its object's position.
struct BattleZone {
    glm::vec3 position{0.0f}, center{0.0f}, size{0.0f};
    bool Known() const { return size.x > 0; }
};

struct BattleRecord {
    static constexpr const char* kFormat = "battle-sandbox-battle";
    static constexpr int kVersion = 1;

    std::uint32_t seed = 0;
    std::string configHash;
    std::vector<BattlePlacement> placements;
    // The zones the fighters were placed in (a simulated field may have bigger ones).
    BattleZone blueZone, redZone;
    // What the battle gave; empty when not known yet.
    std::string result;
    std::string fingerprint;

    // The fighters on the field now, in placement order, with this seed and configuration.
    static BattleRecord Capture(const UnitController& controller, std::uint32_t seed,
                                const UnitConfigGroup& types);
    // Gives the controller's spawn zones the recorded shape (when known).
    void ApplyZones(UnitController& controller) const;
    // Places every fighter through the controller's placement rules, in order. Answers how
    // many were placed; `skipped` lists (one line each) what was not.
    int Place(UnitController& controller, const UnitConfigGroup& types,
              std::vector<std::string>& skipped) const;
    // Starts the battle as recorded: the random source from `seed`, then the controller's
    // StartBattle.
    void Start(UnitController& controller) const;

    std::string ToJson() const;
    // Strict: a message naming what is wrong (not JSON, another format, an unknown version,
    // a missing or mistyped member) and nullopt.
    static std::optional<BattleRecord> FromJson(const std::string& text, std::string& error);
};

// A 64-bit hash (16 hex digits) of every unit type's configuration, in list order: every
// field UnitConfig::VisitFields marks as able to change a battle (not names, icons, prices).
std::string UnitConfigHash(const UnitConfigGroup& types);
// 16 hex digits hashing the exact bits of every fighter's position and health and the
// physics steps and frames since the battle started: two battles with equal fingerprints ended the same, bit
// for bit.
std::string BattleFingerprint(const UnitController& controller);
const char* UnitSideName(UnitSide side);
