/*
 * Turns a placed field into a record, a record into JSON and back, and a record into a running
 * battle, and computes the two hashes used to compare battles. Capture reads the controller;
 * ApplyZones, Place and Start write to it and belong in that order, since the zones must stand
 * before fighters are placed and the seed is set right before the battle begins. FromJson checks
 * each required member before reading it and gives up at the first one that does not fit.
 */
#include "battle/BattleRecord.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "battle/Unit.h"
#include "battle/UnitController.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/JsonText.h"
#include "game/UnitConfig.h"
#include "game/UnitConfigGroup.h"

namespace {

// FNV-1a, 64 bits.
struct Fnv {
    // The running state: each call continues from the last one, so the order of calls is part of
    // the hash.
    std::uint64_t h = 14695981039346656037ull;
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    void Text(const std::string& s) {
        Bytes(s.data(), s.size());
        // The closing zero byte marks where a text ends; without it "ab" then "c" would hash the
        // same as "a" then "bc".
        Bytes("\0", 1);
    }
    void Float(float f) {
        // Hashes the bit pattern rather than the value, so the smallest difference counts, and 0.0
        // and -0.0 hash differently although they compare equal.
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
        Bytes(&bits, sizeof bits);
    }
    std::string Hex() const {
        // Sixteen digits and the terminator; the format pads with zeros on the left, so the text
        // has the same length for every hash.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
        return text;
    }
};

} // namespace

const char* UnitSideName(UnitSide side) { return side == UnitSide::Blue ? "blue" : "red"; }

std::string UnitConfigHash(const UnitConfigGroup& types) {
    Fnv f;
    // Every field that can change how a unit fights, by name and value, so a battle file
    // from another configuration is refused rather than replayed as a different battle.
    // UnitConfig::VisitFields lists every field; the names make a new field change the hash
    // even while its value is the default.
    for (const UnitConfig& u : types.unitConfigs)
        UnitConfig::VisitFields([&](const char* name, auto member, bool fightsWith) {
            if (!fightsWith) return;
            f.Text(name);
            using Field = std::remove_cvref_t<decltype(u.*member)>;
            if constexpr (std::is_same_v<Field, std::string>)
                f.Text(u.*member);
            else if constexpr (std::is_same_v<Field, float>)
                f.Float(u.*member);
            else {
                static_assert(std::is_integral_v<Field>, "a unit field of a type the hash cannot read");
                // Widened to 64 bits first, so bools and integers of any width feed eight bytes
                // each, and changing a field from one integer type to another does not alter the
                // hash by itself.
                const std::int64_t v = u.*member;
                f.Bytes(&v, sizeof v);
            }
        });
    return f.Hex();
}

std::string BattleFingerprint(const UnitController& controller) {
    Fnv f;
    // How long the battle ran, in physics steps and frames: counts, not the game clock, whose
    // difference between the end and the start rounds differently for a battle started later.
    const BattleStats& stats = controller.Stats();
    const std::int64_t ran[] = {eng::Time::FixedStepCount() - stats.StartStep(),
                                eng::Time::FrameCount() - stats.StartFrame()};
    f.Bytes(ran, sizeof ran);
    // Blue fighters go in before red ones, each list in its own order, so the same fighters listed
    // differently give another fingerprint. A unit that no longer exists adds no bytes.
    for (const auto* list : {&controller.BlueUnits(), &controller.RedUnits()})
        for (const eng::Ref<Unit>& ref : *list) {
            const Unit* u = ref.Get();
            if (!u) continue;
            const glm::vec3 p = u->GetTransform().GetPosition();
            for (float v : {p.x, p.y, p.z, u->Health()}) f.Float(v);
        }
    return f.Hex();
}

BattleRecord BattleRecord::Capture(const UnitController& controller, std::uint32_t seed,
                                   const UnitConfigGroup& types) {
    BattleRecord r;
    r.seed = seed;
    r.configHash = UnitConfigHash(types);
    for (auto [box, zone] :
         {std::pair{controller.BlueSpawnBox(), &r.blueZone}, std::pair{controller.RedSpawnBox(), &r.redZone}})
        if (box) *zone = {box->GetTransform().GetPosition(), box->center, box->size};
    const std::vector<eng::Ref<Unit>>& placed = controller.PlacementOrder();
    // The index i refers to the same fighter in PlacementOrder and PlacementPoint, so a missing
    // unit is stepped over without shifting the points of those after it. With the second of three
    // gone, the third still gets point 2.
    for (size_t i = 0; i < placed.size(); ++i) {
        const Unit* u = placed[i].Get();
        if (!u || !u->Config()) continue;
        r.placements.push_back({u->Config()->id, u->Side(), controller.PlacementPoint(i)});
    }
    return r;
}

void BattleRecord::ApplyZones(UnitController& controller) const {
    for (auto [box, zone] :
         {std::pair{controller.BlueSpawnBox(), &blueZone}, std::pair{controller.RedSpawnBox(), &redZone}})
        if (box && zone->Known()) {
            box->GetTransform().SetPosition(zone->position);
            box->center = zone->center;
            box->size = zone->size;
        }
}

// A fighter that cannot be placed does not stop the rest: it adds a line to `skipped`, which is
// appended to and not cleared here. Placed fighters and added lines together equal the number of
// placements.
int BattleRecord::Place(UnitController& controller, const UnitConfigGroup& types,
                        std::vector<std::string>& skipped) const {
    int placed = 0;
    for (const BattlePlacement& p : placements) {
        const UnitConfig* type = types.Find(p.type);
        if (!type) {
            skipped.push_back("unknown unit type '" + p.type + "'");
            continue;
        }
        if (controller.SpawnUnit(*type, p.position))
            ++placed;
        else
            skipped.push_back(std::string(UnitSideName(p.side)) + " " + p.type +
                              " refused by the placement rules");
    }
    return placed;
}

void BattleRecord::Start(UnitController& controller) const {
    // Seeded after placement and directly before the start, so random numbers drawn while fighters
    // were being placed cannot shift the sequence the battle sees.
    eng::Random::InitState(seed);
    controller.StartBattle();
}

std::string BattleRecord::ToJson() const {
    // The ordered kind keeps members in the order they are added here, where the plain json type
    // would sort them by name.
    nlohmann::ordered_json j;
    j["format"] = kFormat;
    j["version"] = kVersion;
    j["seed"] = seed;
    j["configHash"] = configHash;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const BattlePlacement& p : placements)
        list.push_back({{"type", p.type},
                        {"side", UnitSideName(p.side)},
                        {"x", p.position.x},
                        {"y", p.position.y},
                        {"z", p.position.z}});
    j["placements"] = std::move(list);
    auto vec = [](const glm::vec3& v) { return nlohmann::ordered_json::array({v.x, v.y, v.z}); };
    for (auto [name, zone] : {std::pair{"blueZone", &blueZone}, std::pair{"redZone", &redZone}})
        if (zone->Known())
            j[name] = {
                {"position", vec(zone->position)}, {"center", vec(zone->center)}, {"size", vec(zone->size)}};
    if (!result.empty()) j["result"] = result;
    if (!fingerprint.empty()) j["fingerprint"] = fingerprint;
    return eng::JsonText::DumpPretty(j) + "\n";
}

std::optional<BattleRecord> BattleRecord::FromJson(const std::string& text, std::string& error) {
    // The last argument turns exceptions off: damaged text gives a discarded value, tested next,
    // instead of a throw.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not JSON (cut off or damaged)";
        return std::nullopt;
    }
    if (!j.is_object() || !j.contains("format") || j["format"] != kFormat) {
        error = std::string("not a battle file (expected \"format\": \"") + kFormat + "\")";
        return std::nullopt;
    }
    if (!j.contains("version") || !j["version"].is_number_integer()) {
        error = "\"version\": expected a whole number";
        return std::nullopt;
    }
    // Compared as a 64-bit number, because narrowing to int first could turn 4294967297 into 1 and
    // let it pass as version 1.
    if (j["version"].get<long long>() != kVersion) {
        error = "version " + j["version"].dump() + " is not known (this build reads version " +
                std::to_string(kVersion) + ")";
        return std::nullopt;
    }
    BattleRecord r;
    // The parser marks whole numbers without a minus sign as unsigned, so -1 and 1.5 fail here,
    // and 4294967296 fails the upper bound instead of wrapping to 0 in the cast below.
    if (!j.contains("seed") || !j["seed"].is_number_unsigned() ||
        j["seed"].get<std::uint64_t>() > 0xFFFFFFFFull) {
        error = "\"seed\": expected a whole number from 0 to 4294967295";
        return std::nullopt;
    }
    r.seed = static_cast<std::uint32_t>(j["seed"].get<std::uint64_t>());
    if (!j.contains("configHash") || !j["configHash"].is_string()) {
        error = "\"configHash\": expected a string";
        return std::nullopt;
    }
    r.configHash = j["configHash"].get<std::string>();
    if (!j.contains("placements") || !j["placements"].is_array()) {
        error = "\"placements\": expected an array";
        return std::nullopt;
    }
    for (size_t i = 0; i < j["placements"].size(); ++i) {
        const nlohmann::json& p = j["placements"][i];
        const std::string where = "\"placements\"[" + std::to_string(i) + "]";
        // The order of these tests matters: indexing a const json object by a key it lacks is
        // undefined, so each contains() has to come before the lookup. A side that is not a string
        // compares unequal to both names and is refused as well.
        if (!p.is_object() || !p.contains("type") || !p["type"].is_string() || !p.contains("side") ||
            (p["side"] != "blue" && p["side"] != "red")) {
            error = where + ": expected an object with \"type\" and \"side\" (\"blue\" or \"red\")";
            return std::nullopt;
        }
        BattlePlacement placement;
        placement.type = p["type"].get<std::string>();
        placement.side = p["side"] == "blue" ? UnitSide::Blue : UnitSide::Red;
        // All three axes are checked before any is converted, since get<float>() throws on a value
        // that is not a number.
        for (const char* axis : {"x", "y", "z"}) {
            if (!p.contains(axis) || !p[axis].is_number()) {
                error = where + ".\"" + axis + "\": expected a number";
                return std::nullopt;
            }
        }
        placement.position = {p["x"].get<float>(), p["y"].get<float>(), p["z"].get<float>()};
        r.placements.push_back(std::move(placement));
    }
    // May have filled part of `out` when it answers false; the caller then drops the whole record,
    // so a half-read vector does not get out.
    auto vec = [](const nlohmann::json& v, glm::vec3& out) {
        if (!v.is_array() || v.size() != 3) return false;
        for (int i = 0; i < 3; ++i) {
            if (!v[i].is_number()) return false;
            out[i] = v[i].get<float>();
        }
        return true;
    };
    for (auto [name, zone] : {std::pair{"blueZone", &r.blueZone}, std::pair{"redZone", &r.redZone}}) {
        // Zones are optional: an absent one stays unknown, and ApplyZones leaves that side's box
        // as it is. One that is present must be complete.
        if (!j.contains(name)) continue;
        const nlohmann::json& z = j[name];
        if (!z.is_object() || !z.contains("position") || !z.contains("center") || !z.contains("size") ||
            !vec(z["position"], zone->position) || !vec(z["center"], zone->center) ||
            !vec(z["size"], zone->size)) {
            error = std::string("\"") + name +
                    "\": expected \"position\", \"center\" and \"size\", three numbers each";
            return std::nullopt;
        }
    }
    // Result and fingerprint do not decide whether the record can be read: if either is missing or
    // not a string, its field stays empty.
    if (j.contains("result") && j["result"].is_string()) r.result = j["result"].get<std::string>();
    if (j.contains("fingerprint") && j["fingerprint"].is_string())
        r.fingerprint = j["fingerprint"].get<std::string>();
    return r;
}
