/*
 * Keeps a tally for each fighter and a timeline of how many live on each side, fed by events while
 * a battle runs. Begin takes down the fighters, writes the first timeline point and subscribes;
 * OnHit and OnDeath then update the tallies until Stop unsubscribes. Totals and Best compute their
 * answers from the tallies on each call. The listeners hold a bare `this`, so the destructor calls
 * Stop too.
 */
#include "battle/BattleStats.h"

#include <algorithm>

#include "battle/HitController.h"
#include "battle/Unit.h"
#include "engine/core/Time.h"
#include "game/UnitConfig.h"

namespace {
constexpr int kHitKey = 1;
constexpr int kDeathKey = 2;
} // namespace

BattleStats::~BattleStats() { Stop(); }

// Subtracts as doubles and narrows afterwards, so a long-running clock does not cost the battle
// time its precision.
float BattleStats::Now() const { return static_cast<float>(eng::Time::TimeAsDouble() - _start); }

void BattleStats::Begin(const std::vector<eng::Ref<Unit>>& blue, const std::vector<eng::Ref<Unit>>& red) {
    // Has to come before the clear, because Stop finds the units to unsubscribe from through the
    // old fighter list.
    Stop();
    _fighters.clear();
    _living.clear();
    _start = eng::Time::TimeAsDouble();
    _startStep = eng::Time::FixedStepCount();
    _startFrame = eng::Time::FrameCount();
    LivingPoint first;
    for (const auto* list : {&blue, &red}) {
        int index = 0;
        for (const eng::Ref<Unit>& ref : *list) {
            Unit* unit = ref.Get();
            // Counts empty references as well, so `index` stays the position in the side's list:
            // with the middle of three gone, the others get 0 and 2.
            const int at = index++;
            if (!unit) continue;
            FighterStats f;
            f.unit = unit;
            f.side = unit->Side();
            f.type = unit->Config() ? unit->Config()->id : std::string();
            f.index = at;
            if (unit->Health() <= 0)
                f.deathTime = 0;
            else
                (f.side == UnitSide::Blue ? first.blue : first.red)++;
            _fighters.push_back(std::move(f));
        }
    }
    _living.push_back(first);
    HitController::onHitDealt.AddListener(this, kHitKey,
                                          [this](Unit* a, Unit* t, float d, bool k) { OnHit(a, t, d, k); });
    for (FighterStats& f : _fighters)
        if (Unit* unit = f.unit.Get()) {
            const Unit* key = unit;
            unit->onDead.AddListener(this, kDeathKey, [this, key] { OnDeath(key); });
        }
    _counting = true;
}

void BattleStats::Stop() {
    if (!_counting) return;
    _counting = false;
    HitController::onHitDealt.RemoveListener(this, kHitKey);
    for (FighterStats& f : _fighters)
        if (Unit* unit = f.unit.Get()) unit->onDead.RemoveListener(this, kDeathKey);
}

FighterStats* BattleStats::Find(const Unit* unit) {
    for (FighterStats& f : _fighters)
        if (f.unit.Get() == unit) return &f;
    return nullptr;
}

void BattleStats::OnHit(Unit* attacker, Unit* target, float damage, bool killed) {
    FighterStats* a = Find(attacker);
    FighterStats* t = Find(target);
    if (a) {
        ++a->hits;
        a->damageDealt += damage;
        if (killed) {
            ++a->kills;
            if (a->firstKillTime < 0) a->firstKillTime = Now();
        }
    }
    if (t) {
        ++t->hitsTaken;
        t->damageTaken += damage;
    }
}

void BattleStats::OnDeath(const Unit* unit) {
    FighterStats* f = Find(unit);
    // Keeps a repeated death from lowering the living count twice.
    if (!f || !f->Alive()) return;
    f->deathTime = Now();
    // Begin has already added a point, so back() is valid. From 5 blue and 4 red, a red death adds
    // 5 and 3.
    LivingPoint p = _living.back();
    p.time = f->deathTime;
    (f->side == UnitSide::Blue ? p.blue : p.red)--;
    _living.push_back(p);
}

std::map<std::string, TypeTotals> BattleStats::Totals(UnitSide side) const {
    std::map<std::string, TypeTotals> totals;
    for (const FighterStats& f : _fighters) {
        if (f.side != side) continue;
        TypeTotals& t = totals[f.type];
        ++t.fighters;
        if (f.Alive()) ++t.survivors;
        t.kills += f.kills;
        t.hits += f.hits;
        t.damageDealt += f.damageDealt;
        t.damageTaken += f.damageTaken;
    }
    return totals;
}

const FighterStats* BattleStats::Best() const {
    const FighterStats* best = nullptr;
    for (const FighterStats& f : _fighters) {
        if (f.kills == 0) continue;
        // Equal kills are settled by damage: 3 kills with 150 damage beat 3 with 120. On a full
        // tie the earlier fighter stays, and blue is listed first. Null when nobody has a kill.
        if (!best || f.kills > best->kills || (f.kills == best->kills && f.damageDealt > best->damageDealt))
            best = &f;
    }
    return best;
}
