#pragma once
// What every fighter did in one battle, counted while it runs: damage dealt and taken (the
// health a hit took, so a killing blow counts only what was left), accepted hits dealt and
// taken, kills, and when it died; and how many fighters of each side were standing over game
// time (a point at the start and one after every death).
//
// The battle controller owns one and starts it with the battle; it listens to the hit
// controllers' relay and to the fighters' death relays until the next start or the
// controller's end. Times are game seconds since the start.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "battle/UnitSide.h"
#include "engine/core/Object.h"

class Unit;

struct FighterStats {
    eng::Ref<Unit> unit;
    UnitSide side = UnitSide::Blue;
    std::string type;
    // Place in its side's list (placement order).
    int index = 0;
    float damageDealt = 0, damageTaken = 0;
    int hits = 0, hitsTaken = 0, kills = 0;
    // Game seconds since the start; -1 while alive (or never).
    float deathTime = -1, firstKillTime = -1;
    bool Alive() const { return deathTime < 0; }
};

struct LivingPoint {
    float time = 0;
    int blue = 0, red = 0;
};

// Sums over the fighters of one side and type.
struct TypeTotals {
    int fighters = 0, survivors = 0, kills = 0, hits = 0;
    float damageDealt = 0, damageTaken = 0;
};

class BattleStats {
public:
    BattleStats() = default;
    BattleStats(const BattleStats&) = delete;
    BattleStats& operator=(const BattleStats&) = delete;
    ~BattleStats();

    // Forgets the last battle and starts counting for these fighters (blue, then red, each in
    // placement order), now being game time 0.
    void Begin(const std::vector<eng::Ref<Unit>>& blue, const std::vector<eng::Ref<Unit>>& red);
    // Stops counting (the figures stay).
    void Stop();
    bool Counting() const { return _counting; }

    const std::vector<FighterStats>& Fighters() const { return _fighters; }
    const std::vector<LivingPoint>& Living() const { return _living; }
    // Per type of one side, by type id.
    std::map<std::string, TypeTotals> Totals(UnitSide side) const;
    // The fighter with the most kills (then the most damage dealt, then the first placed);
    // null when nobody killed anyone.
    const FighterStats* Best() const;
    // Game seconds from the start to the last point of the chart.
    float Duration() const { return _living.empty() ? 0 : _living.back().time; }
    // The game time (Time::TimeAsDouble) at which counting began.
    double StartTime() const { return _start; }
    // The physics step and frame counts (Time::FixedStepCount, Time::FrameCount) at which
    // counting began: exact measures of how long the battle has run, whenever it started.
    int64_t StartStep() const { return _startStep; }
    int64_t StartFrame() const { return _startFrame; }

private:
    FighterStats* Find(const Unit* unit);
    void OnHit(Unit* attacker, Unit* target, float damage, bool killed);
    void OnDeath(const Unit* unit);
    float Now() const;

    std::vector<FighterStats> _fighters;
    std::vector<LivingPoint> _living;
    double _start = 0;
    int64_t _startStep = 0, _startFrame = 0;
    bool _counting = false;
};
