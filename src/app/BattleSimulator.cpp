/*
 * Turns command-line arguments into a battle, fights it in a World of its own and reports the
 * outcome as text or JSON. ParseSimOptions and ValidateSimOptions come first, since the placing
 * code relies on every type id being known, and PrepareSimulation does the set-up that the battle
 * functions leave to their caller. RunBattle finds a layout by spawning both teams, captures it as
 * a record and clears the field, while RunRecordedBattle starts from a given record. Both then go
 * through Fight, which steps the World in equal frames and fills the SimReport. The random
 * generator and the physics step are global, so SetUpField sets them anew for each battle.
 */
#include "app/BattleSimulator.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "battle/BattleStarter.h"
#include "battle/HitController.h"
#include "battle/TimeManager.h"
#include "battle/Unit.h"
#include "battle/UnitController.h"
#include "content/Battlefield.h"
#include "content/PhysicsLayers.h"
#include "content/SynthSounds.h"
#include "content/UnitTemplates.h"
#include "engine/anim/RagdollMixer.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/UnitConfig.h"

// An id listed twice counts twice: melee=2,melee=3 makes 5, and PlaceTeam goes through both
// entries as well.
int SimTeam::Total() const {
    int n = 0;
    for (const auto& [id, count] : units) n += count;
    return n;
}

// Keeps the pairs in the order written, without looking up the ids or merging repeats. Empty text
// gives an empty team, and a comma at the very end is ignored because getline finds nothing after
// it, but an empty item between two commas is an error.
std::optional<SimTeam> ParseSimTeam(const std::string& text, std::string& error) {
    SimTeam team;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const size_t eq = item.find('=');
        if (item.empty() || eq == std::string::npos || eq == 0) {
            error = "expected type=count, got '" + item + "'";
            return std::nullopt;
        }
        const std::string id = item.substr(0, eq), countText = item.substr(eq + 1);
        size_t used = 0;
        long count = -1;
        try {
            // stol stops at the first character it cannot use and puts the number of characters
            // read in `used`: "12x" gives 2 of 3 and is refused below.
            count = std::stol(countText, &used);
        } catch (...) {
            // stol throws on text without a number and on a value too large for a long; the zero
            // makes such text fail the length test.
            used = 0;
        }
        // Empty text needs a test of its own, since its size equals the zero left by the failed
        // conversion.
        if (used != countText.size() || countText.empty()) {
            error = "count of '" + id + "' is not a whole number: '" + countText + "'";
            return std::nullopt;
        }
        if (count < 0) {
            error = "count of '" + id + "' is negative: " + countText;
            return std::nullopt;
        }
        team.units.emplace_back(id, static_cast<int>(count));
    }
    return team;
}

// Options may come in any order and the last of a repeated one wins, so the rules between options
// are tested only after the loop.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    bool haveBlue = false, haveRed = false;
    auto value = [&](size_t& i, const std::string& name) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        // Moves the caller's loop index on to the value, so that the loop does not read it as an
        // option. The next argument is taken whatever it looks like: in "--blue --red" the text
        // "--red" goes to ParseSimTeam, which refuses it.
        return args[++i];
    };
    auto number = [&](const std::string& name, const std::string& text, long lo,
                      long hi) -> std::optional<long> {
        size_t used = 0;
        long v = 0;
        try {
            // Base 0 lets the prefix choose the base: 0x10 is 16 and 010 is 8.
            v = std::stol(text, &used, 0);
        } catch (...) {
            used = 0;
        }
        if (used != text.size() || text.empty() || v < lo || v > hi) {
            error = name + " expects a whole number from " + std::to_string(lo) + " to " +
                    std::to_string(hi) + ", got '" + text + "'";
            return std::nullopt;
        }
        return v;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--blue" || a == "--red") {
            auto v = value(i, a);
            if (!v) return std::nullopt;
            auto team = ParseSimTeam(*v, error);
            if (!team) {
                error = a + ": " + error;
                return std::nullopt;
            }
            (a == "--blue" ? o.blue : o.red) = *team;
            (a == "--blue" ? haveBlue : haveRed) = true;
        } else if (a == "--seed") {
            auto v = value(i, a);
            if (!v) return std::nullopt;
            auto n = number(a, *v, 0, 0xFFFFFFFFL);
            if (!n) return std::nullopt;
            o.seed = static_cast<uint32_t>(*n);
        } else if (a == "--save-battle" || a == "--replay") {
            auto v = value(i, a);
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = a + " needs a file name";
                return std::nullopt;
            }
            (a == "--save-battle" ? o.saveBattle : o.replay) = *v;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--random-layout") {
            o.randomLayout = true;
        } else if (a == "--max-seconds") {
            auto v = value(i, a);
            if (!v) return std::nullopt;
            char* end = nullptr;
            const float s = std::strtof(v->c_str(), &end);
            // `!(s > 0)` also refuses NaN, which `s <= 0` would let through. The test of *end
            // refuses trailing text, as in "30s".
            if (v->empty() || *end != '\0' || !(s > 0)) {
                error = "--max-seconds expects a positive number of game seconds, got '" + *v + "'";
                return std::nullopt;
            }
            o.maxSeconds = s;
        } else if (a == "--runs" || a == "--jobs") {
            auto v = value(i, a);
            if (!v) return std::nullopt;
            auto n = number(a, *v, 1, 100000);
            if (!n) return std::nullopt;
            (a == "--runs" ? o.runs : o.jobs) = static_cast<int>(*n);
        } else {
            error = "unknown sim option '" + a + "'";
            return std::nullopt;
        }
    }
    // A replay returns before the demand for both teams, because its fighters come from the
    // record. RunRecordedBattle also seeds from the record and not from these options.
    if (!o.replay.empty()) {
        if (haveBlue || haveRed || o.randomLayout || o.runs > 1) {
            error = "--replay takes its fighters and seed from the battle file; leave out --blue, --red, "
                    "--random-layout and --runs";
            return std::nullopt;
        }
        return o;
    }
    if (!o.saveBattle.empty() && o.runs > 1) {
        error = "--save-battle writes one battle; leave out --runs";
        return std::nullopt;
    }
    if (!haveBlue || !haveRed) {
        error = "both --blue and --red are required, e.g. --blue melee=20,ranged=10 --red melee=15,ranged=15";
        return std::nullopt;
    }
    return o;
}

// Has to pass before RunBattle: PlaceTeam stores whatever Find returns, and PlaceUnits
// dereferences it without a test. An unknown id is refused even with a count of 0, and a total
// exactly at maxUnits passes.
bool ValidateSimOptions(const SimOptions& options, const UnitConfigGroup& types, std::string& error) {
    for (const SimTeam* team : {&options.blue, &options.red})
        for (const auto& [id, count] : team->units)
            if (!types.Find(id)) {
                std::string known;
                for (const UnitConfig& c : types.unitConfigs) known += (known.empty() ? "" : ", ") + c.id;
                error = "unknown unit type '" + id + "' (known: " + known + ")";
                return false;
            }
    const int total = options.blue.Total() + options.red.Total();
    if (total > options.maxUnits) {
        error =
            "more units than the cap: " + std::to_string(total) + " > " + std::to_string(options.maxUnits);
        return false;
    }
    return true;
}

// Neither RunBattle nor RunRecordedBattle calls this, so it has to run before the first of them.
void PrepareSimulation() {
    ApplyProjectPhysicsSettings();
    UnitTemplates::Register();
    SynthSounds::RegisterAll(); // hit and death sounds are looked up even where nothing plays them
}

namespace {
// Candidate ground points in a zone: a grid (row by row from the zone's front), or random.
std::vector<glm::vec3> LayoutPoints(const eng::BoxCollider& zone, int needed, bool random) {
    std::vector<glm::vec3> points;
    // Keeps the points 2% of the zone's size away from each side: a zone 10 wide is used from -4.8
    // to 4.8.
    const glm::vec3 size = zone.size * 0.96f;
    const eng::Transform& t = zone.GetTransform();
    if (random) {
        // Twenty points a unit, because PlaceUnits uses up a point each time the ground is unfit
        // or the spawn is refused; 15 units get 300 points.
        for (int i = 0; i < needed * 20; ++i) {
            const glm::vec3 local(eng::Random::Range(-size.x / 2, size.x / 2), 0,
                                  eng::Random::Range(-size.z / 2, size.z / 2));
            points.push_back(t.TransformPoint(local + glm::vec3(zone.center.x, 0, zone.center.z)));
        }
        return points;
    }
    // Neighbours that reach kSize to each side stay 0.1 apart. The grid fills the whole zone and
    // ignores `needed`, which lets FitSimZones read the zone's room from the length of the list.
    const float spacing = 2 * UnitTemplates::kSize + 0.1f;
    for (float z = -size.z / 2 + spacing / 2; z < size.z / 2; z += spacing)
        for (float x = -size.x / 2 + spacing / 2; x < size.x / 2; x += spacing)
            points.push_back(t.TransformPoint(glm::vec3(x + zone.center.x, 0, z + zone.center.z)));
    return points;
}

// Whether the ground under `point` is gentle enough to stand on, as the placement by touch
// requires.
bool StandableGround(const glm::vec3& point, uint32_t groundLayer) {
    eng::RaycastHit hit;
    // The ray starts 5 above the point and is 10 long, so it finds ground up to 5 below the point.
    // A miss counts as unfit.
    if (!eng::Physics::Raycast(point + glm::vec3(0, 5, 0), {0, -1, 0}, hit, 10, groundLayer)) return false;
    return UCSpawnUnitState::SlopeAngle(hit.normal) < 45;
}

} // namespace

// Goes through the points once. A refused point is spent and the same unit tries the next one:
// with points A, B and C and B too steep, two units land on A and C. When the points run out the
// remaining units are left out, so the result can be lower than the size of `order`.
int PlaceUnits(UnitController& controller, const eng::BoxCollider& zone,
               const std::vector<const UnitConfig*>& order, bool random) {
    int placed = 0;
    size_t next = 0;
    for (const glm::vec3& p : LayoutPoints(zone, static_cast<int>(order.size()), random)) {
        if (next >= order.size()) break;
        glm::vec3 point = p;
        // The layout's height comes from the zone's transform, so it is replaced by the ground's
        // before the slope test and the spawn.
        point.y = Battlefield::GroundHeight(point.x, point.z);
        if (!StandableGround(point, controller.GroundLayer())) continue;
        if (controller.SpawnUnit(*order[next], point)) {
            ++next;
            ++placed;
        }
    }
    return placed;
}

namespace {
// Writes the counts out as one entry per fighter: melee=2,ranged=1 becomes melee, melee, ranged,
// so the types listed first get the first points. The entries point into `types`, which must not
// change until the units are placed.
int PlaceTeam(UnitController& controller, const eng::BoxCollider& zone, const SimTeam& team,
              const UnitConfigGroup& types, bool random) {
    std::vector<const UnitConfig*> order;
    for (const auto& [id, count] : team.units)
        for (int i = 0; i < count; ++i) order.push_back(types.Find(id));
    return PlaceUnits(controller, zone, order, random);
}

// Follows how high every unit's root and ragdoll bodies stay above the ground under them.
class GroundWatch {
public:
    // Fight calls this once after each frame, so a dip that begins and ends between two calls is
    // not seen.
    void Sample(const UnitController& controller) {
        for (const auto* list : {&controller.BlueUnits(), &controller.RedUnits()})
            for (const eng::Ref<Unit>& ref : *list) {
                const Unit* unit = ref.Get();
                if (!unit) continue;
                // Starting from the root gives a unit without a mixer or without live bodies a
                // clearance too.
                float lowest = Clearance(unit->GetTransform().GetPosition());
                const eng::Transform* lowestPart = &unit->GetTransform();
                if (const eng::RagdollMixer* mixer = unit->Mixer())
                    for (const eng::RagdollMixer::Link& link : mixer->links)
                        if (const eng::Rigidbody* body = link.body.Get()) {
                            const float c = Clearance(body->GetTransform().GetPosition());
                            if (c < lowest) {
                                lowest = c;
                                lowestPart = &body->GetTransform();
                            }
                        }
                if (lowest < _lowest) {
                    _lowest = lowest;
                    // Only a new low under the ground is described, so Where() stays empty in a
                    // battle where nothing sinks, and the reports then leave that entry out.
                    if (lowest < 0) _where = Describe(*unit, *lowestPart);
                }
                if (lowest < -SimReport::kFallThroughDepth) {
                    const eng::ObjectId id = unit->GetId();
                    // Packs index and generation into one key: index 3 with generation 2 gives
                    // 0x300000002. The set holds a unit once, however many frames it stays below.
                    _fallen.insert(static_cast<uint64_t>(id.index) << 32 | id.generation);
                }
            }
    }
    // 0 when nothing was sampled.
    double Lowest() const { return _lowest == std::numeric_limits<float>::infinity() ? 0.0 : _lowest; }
    int Fallen() const { return static_cast<int>(_fallen.size()); }
    const std::string& Where() const { return _where; }

private:
    static float Clearance(const glm::vec3& p) { return p.y - Battlefield::GroundHeight(p.x, p.z); }
    static std::string Describe(const Unit& unit, const eng::Transform& part) {
        const glm::vec3 p = part.GetPosition();
        std::ostringstream s;
        s << part.GetGameObject().GetName() << " of " << unit.GetGameObject().GetName() << " #"
          << unit.GetId().index << (unit.Health() > 0 ? " (alive)" : " (dead)") << " at (" << p.x << ", "
          << p.y << ", " << p.z << "), " << eng::Time::TimeAsDouble() << " s";
        return s.str();
    }

    // Infinity makes the first sample count as a new low, whatever its height.
    float _lowest = std::numeric_limits<float>::infinity();
    std::string _where;
    std::set<uint64_t> _fallen;
};
} // namespace

// Gives both zones the same size, enough for `units` a side if the flat area allows it, and
// returns how many grid points one zone holds. That number can be lower than `units` once depth
// and width are at their limits, and it does not take the slope test into account.
int FitSimZones(Battlefield& field, int units) {
    const float spacing = 2 * UnitTemplates::kSize + 0.1f;
    // The zones keep half a unit's width off the foot of the slopes (the grid's margin inside
    // a zone adds more), and the gap between them.
    const float edge = Battlefield::kFlatHalfSize - UnitTemplates::kSize;
    // Kept between z = 0 and the near side of each zone, which leaves 4 between the two. A zone of
    // depth edge - gap therefore ends at `edge`.
    const float gap = 2;
    const float maxDepth = edge - gap, maxWidth = 2 * edge;
    // Must give the same count as the grid loop in LayoutPoints, including the 0.96 and the half
    // step at the start. With a spacing of 1.1, a depth of 10 gives (9.6 - 0.55) / 1.1 = 8.2, so 9
    // rows, the last at 4.55, inside the limit of 4.8.
    auto rows = [&](float depth) {
        return static_cast<int>(std::ceil((depth * 0.96f - spacing / 2) / spacing));
    };
    auto perRow = [&](float width) {
        return static_cast<int>(std::ceil((width * 0.96f - spacing / 2) / spacing));
    };
    glm::vec3 size = Battlefield::kZoneSize;
    // Deeper first (the front stays as wide as the standard zone), then wider.
    while (rows(size.z) * perRow(size.x) < units && size.z < maxDepth)
        size.z = std::min(maxDepth, size.z + spacing);
    // Runs only if the deepest zone is still too small. The min stops the growth exactly at the
    // limit, which also ends the loop when the units can never fit.
    while (rows(size.z) * perRow(size.x) < units && size.x < maxWidth)
        size.x = std::min(maxWidth, size.x + spacing);
    for (eng::BoxCollider* zone : {field.blueZone, field.redZone})
        zone->size = glm::vec3(size.x, zone->size.y, size.z);
    // Half the final depth goes into the position, so this has to follow the sizing for the near
    // sides to stay at `gap`.
    field.blueZone->GetTransform().SetPosition({0, 0, -gap - size.z / 2});
    field.redZone->GetTransform().SetPosition({0, 0, gap + size.z / 2});
    return static_cast<int>(LayoutPoints(*field.blueZone, units, false).size());
}

namespace {
// Everything of a battle from its record to the report: the record's fighters are placed and
// the battle started by a BattleStarter at the next frame's start, as the game starts its
// battles (the field must hold no fighters); then it runs to its result or the time limit.
void Fight(SimReport& report, Battlefield& field, const SimOptions& options, const UnitConfigGroup& types,
           eng::World& world, std::vector<std::string>& skipped) {
    bool done = false, started = false;
    BattleResult result = BattleResult::Draw;
    field.controller->onBattleEnd.AddListener(&report, 1, [&](BattleResult r) {
        result = r;
        done = true;
        // Taken inside the callback, because the rest of the frame still runs after it and could
        // change the units.
        report.record.fingerprint = BattleFingerprint(*field.controller);
    });
    double start = 0;
    int64_t steps0 = 0;
    // The callback runs inside world.Frame and writes to locals of this function. Time and steps
    // are counted from that moment, so frames run before the start are left out of the report.
    BattleStarter::Create(report.record, types, [&](const std::vector<std::string>& s) {
        skipped = s;
        started = true;
        start = eng::Time::TimeAsDouble();
        steps0 = eng::Time::FixedStepCount();
    });
    GroundWatch ground;
    while (!done) {
        // A frame is shorter than the 0.02 s physics step: at normal speed six frames make 0.1 s
        // and five steps, so some frames have no step.
        world.Frame(1.0 / 60);
        if (!started) break; // the starter runs in the first frame
        ground.Sample(*field.controller);
        // The limit is tested only at full speed, so a battle in slow motion runs on past it until
        // time is back to normal.
        if (eng::Time::TimeScale() > 0.999f && eng::Time::TimeAsDouble() - start > options.maxSeconds) break;
    }
    // The listener refers to locals of this function, so it must be gone before the function
    // returns.
    field.controller->onBattleEnd.RemoveListener(&report, 1);
    report.placedBlue = static_cast<int>(field.controller->BlueUnits().size());
    report.placedRed = static_cast<int>(field.controller->RedUnits().size());
    report.result = done ? BattleResultName(result) : "Timeout";
    // The record's result stays empty after a timeout; only the report carries the word "Timeout".
    report.record.result = done ? report.result : std::string();
    if (!done) report.record.fingerprint.clear();
    report.gameSeconds = eng::Time::TimeAsDouble() - start;
    report.physicsSteps = eng::Time::FixedStepCount() - steps0;
    report.lowestClearance = ground.Lowest();
    report.fellThrough = ground.Fallen();
    report.lowestWhere = ground.Where();

    const BattleStats& stats = field.controller->Stats();
    for (const UnitSide side : {UnitSide::Blue, UnitSide::Red})
        for (const auto& [type, t] : stats.Totals(side)) {
            SimTypeStats& st = (side == UnitSide::Blue ? report.blue : report.red)[type];
            st.survivors = t.survivors;
            st.deaths = t.fighters - t.survivors;
            st.hits = t.hits;
            st.kills = t.kills;
            st.damageDealt = t.damageDealt;
            st.damageTaken = t.damageTaken;
        }
    const FighterStats* best = stats.Best();
    for (const FighterStats& f : stats.Fighters()) {
        // `best` is matched by address, so the loop has to go over the fighters by reference. The
        // size before push_back is the index this fighter is about to get. A negative index means
        // no best fighter to ToText and ToJson.
        if (&f == best) report.best = static_cast<int>(report.fighters.size());
        report.fighters.push_back({UnitSideName(f.side), f.type, f.index, f.damageDealt, f.damageTaken,
                                   f.hits, f.hitsTaken, f.kills, f.deathTime});
    }
    report.living = stats.Living();
}

// A fresh World with the battlefield, as every simulated battle starts.
Battlefield SetUpField(const SimOptions& options, uint32_t seed) {
    // Seeded before the field is built, so that any random draw made while building depends on the
    // seed too.
    eng::Random::InitState(seed);
    eng::Time::SetFixedDeltaTime(0.02f);
    TimeManager::Instance();
    return BuildBattlefield(options.maxUnits);
}
} // namespace

SimReport RunBattle(const SimOptions& options, const UnitConfigGroup& types, uint32_t seed) {
    const auto wallStart = std::chrono::steady_clock::now();
    SimReport report;
    eng::World world;
    Battlefield field = SetUpField(options, seed);
    const int biggest = std::max(options.blue.Total(), options.red.Total());
    // The larger team decides the size of both zones, so the smaller one gets the same area.
    const int room = FitSimZones(field, biggest);
    for (const auto& [name, team] : {std::pair{"blue", &options.blue}, std::pair{"red", &options.red}})
        if (team->Total() > room)
            eng::Log::Warning(std::string("sim: the flat play area holds ") + std::to_string(room) +
                              " units a side; " + name + " asks for " + std::to_string(team->Total()) +
                              ", so only part of it is placed");
    world.Frame(1.0 / 60);

    // The layout is found through the placement rules, then fought from its record as the
    // game fights every battle.
    PlaceTeam(*field.controller, *field.blueZone, options.blue, types, options.randomLayout);
    PlaceTeam(*field.controller, *field.redZone, options.red, types, options.randomLayout);
    // Has to come before RemoveAllUnit, since the record is read from the units standing on the
    // field.
    report.record = BattleRecord::Capture(*field.controller, seed, types);
    field.controller->RemoveAllUnit();
    // Finishes the removal now, as the starter needs a field without fighters.
    world.FlushDestroys();
    std::vector<std::string> skipped;
    Fight(report, field, options, types, world, skipped);
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return report;
}

// Positions come from the record, so neither FitSimZones nor PlaceTeam is used. Of the options
// only maxUnits and maxSeconds matter here. `skipped` receives the list that BattleStarter hands
// to its callback.
SimReport RunRecordedBattle(const BattleRecord& record, const SimOptions& options,
                            const UnitConfigGroup& types, std::vector<std::string>& skipped) {
    const auto wallStart = std::chrono::steady_clock::now();
    SimReport report;
    eng::World world;
    Battlefield field = SetUpField(options, record.seed);
    world.Frame(1.0 / 60);
    report.record = record;
    // Clears only the report's copy, so the old outcome cannot pass for the new one, and the
    // caller can still compare the result with `record`.
    report.record.result.clear();
    report.record.fingerprint.clear();
    Fight(report, field, options, types, world, skipped);
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return report;
}

std::string SimReport::ToText() const {
    std::ostringstream s;
    s << "result: " << result << "\n";
    s << "game seconds: " << gameSeconds << " (" << physicsSteps << " physics steps, " << wallSeconds
      << " s wall)\n";
    auto side = [&](const char* name, const std::map<std::string, SimTypeStats>& stats, int placed) {
        s << name << " (" << placed << " placed):\n";
        for (const auto& [type, st] : stats)
            s << "  " << type << ": survivors " << st.survivors << ", deaths " << st.deaths << ", hits dealt "
              << st.hits << ", kills " << st.kills << ", damage dealt " << st.damageDealt << ", taken "
              << st.damageTaken << "\n";
    };
    side("blue", blue, placedBlue);
    side("red", red, placedRed);
    if (best >= 0) {
        const SimFighter& f = fighters[static_cast<size_t>(best)];
        // The text numbers fighters from one higher than the JSON does: index 2 there is #3 here.
        s << "best: " << f.side << " " << f.type << " #" << f.index + 1 << " (" << f.kills << " kills, "
          << f.damageDealt << " damage)\n";
    }
    s << "ground: lowest clearance " << lowestClearance << ", fell through " << fellThrough << "\n";
    if (!lowestWhere.empty()) s << "  lowest: " << lowestWhere << "\n";
    return s.str();
}

std::string SimReport::ToJson() const {
    nlohmann::ordered_json j;
    j["result"] = result;
    j["gameSeconds"] = gameSeconds;
    j["wallSeconds"] = wallSeconds;
    j["physicsSteps"] = physicsSteps;
    // The "types" entry is created by the first type, so a side without statistics has only
    // "placed".
    auto side = [](const std::map<std::string, SimTypeStats>& stats, int placed) {
        nlohmann::ordered_json o;
        o["placed"] = placed;
        for (const auto& [type, st] : stats)
            o["types"][type] = {{"survivors", st.survivors},
                                {"deaths", st.deaths},
                                {"hits", st.hits},
                                {"kills", st.kills},
                                {"damageDealt", st.damageDealt},
                                {"damageTaken", st.damageTaken}};
        return o;
    };
    j["blue"] = side(blue, placedBlue);
    j["red"] = side(red, placedRed);
    auto fighter = [](const SimFighter& f) {
        return nlohmann::ordered_json{{"side", f.side},
                                      {"type", f.type},
                                      {"index", f.index},
                                      {"damageDealt", f.damageDealt},
                                      {"damageTaken", f.damageTaken},
                                      {"hits", f.hits},
                                      {"hitsTaken", f.hitsTaken},
                                      {"kills", f.kills},
                                      {"deathTime", f.deathTime}};
    };
    // Without a best fighter the entry is still written, as null.
    j["best"] = best >= 0 ? fighter(fighters[static_cast<size_t>(best)]) : nlohmann::ordered_json();
    nlohmann::ordered_json living = nlohmann::ordered_json::array();
    // Each point becomes an array of three values in the order time, blue, red. `this->` is needed
    // because the local of the same name hides the member.
    for (const LivingPoint& p : this->living) living.push_back({p.time, p.blue, p.red});
    j["living"] = std::move(living);
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const SimFighter& f : fighters) all.push_back(fighter(f));
    j["fighters"] = std::move(all);
    // Left out when the battle reached no result, since Fight clears it then.
    if (!record.fingerprint.empty()) j["fingerprint"] = record.fingerprint;
    j["lowestClearance"] = lowestClearance;
    j["fellThrough"] = fellThrough;
    if (!lowestWhere.empty()) j["lowestWhere"] = lowestWhere;
    return j.dump();
}
