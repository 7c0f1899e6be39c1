/*
 * Turns the units placed on the field into named armies, keeps them as versioned JSON files and
 * spawns them again later. Capture reads a UnitController and Apply feeds one, while ToJson and
 * FromJson turn a preset into text and back. ArmyPresetStore keeps that text in the player's
 * folder and also lists a ready-made folder. List fills in file and readyMade, by which Save,
 * Rename and Delete find the file and refuse ready-made armies; these three return an empty string
 * on success and a message otherwise.
 */
#include "battle/ArmyPreset.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "battle/Unit.h"
#include "battle/UnitController.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetPath.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/JsonText.h"
#include "game/UnitConfig.h"
#include "game/UnitConfigGroup.h"

namespace fs = std::filesystem;

namespace {

// The cast matters: toupper is undefined for negative values other than EOF, which a signed char
// holds for non-ASCII bytes.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The number of "army-<n>.json", or 0.
int ArmyNumber(const fs::path& file) {
    // atoi stops at the first character that is not a digit, so "army-12.json" gives 12, while
    // "army-x.json" gives 0, as does a name without the prefix.
    const std::string n = file.filename().string();
    return n.rfind("army-", 0) == 0 ? std::atoi(n.c_str() + 5) : 0;
}

// The armies' files of a folder: the player's newest (highest number) first, shipped ones by
// name; none when the folder is missing.
std::vector<fs::path> ArmyFiles(const fs::path& folder, bool newestFirst) {
    std::vector<fs::path> files;
    // Passing an error code makes a folder that cannot be opened give an empty list instead of an
    // exception.
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return files;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end(), [newestFirst](const fs::path& a, const fs::path& b) {
        // Numbers are compared as numbers, since by name army-10 would come before army-9. Files
        // with equal numbers, such as those without one, fall through to the name.
        if (newestFirst && ArmyNumber(a) != ArmyNumber(b)) return ArmyNumber(a) > ArmyNumber(b);
        return a.filename() < b.filename();
    });
    return files;
}

// An empty file still counts as read; its empty text is then refused by FromJson as not JSON.
bool ReadText(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

} // namespace

int ArmyPreset::Count(UnitSide side) const {
    return static_cast<int>(std::count_if(placements.begin(), placements.end(),
                                          [side](const BattlePlacement& p) { return p.side == side; }));
}

// Copies the name one UTF-8 character at a time without control characters, stops at
// kMaxNameLength and trims the spaces at both ends. Callers take an empty result as a missing
// name.
std::string ArmyPreset::CleanName(const std::string& name) {
    std::string out;
    size_t characters = 0;
    for (size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        // Whole UTF-8 sequences only; a broken one is dropped byte by byte.
        const size_t length = c < 0x80 ? 1 : c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        // A sequence is whole when it fits in the rest of the string and its following bytes have
        // the bit form 10xxxxxx. C3 A9 passes as one character, while C3 before a plain letter
        // loses only the C3.
        bool whole = length > 0 && i + length <= name.size();
        for (size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
        if (!whole || c < 0x20 || c == 0x7F) {
            ++i;
            continue;
        }
        // The limit counts characters rather than bytes, so a sequence is not cut in half, and
        // dropped bytes do not use it up. Leading spaces do, because trimming comes afterwards.
        if (characters == kMaxNameLength) break;
        out.append(name, i, length);
        ++characters;
        i += length;
    }
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

ArmyPreset ArmyPreset::Capture(const UnitController& controller, std::string name) {
    ArmyPreset p;
    p.name = CleanName(name);
    const std::vector<eng::Ref<Unit>>& placed = controller.PlacementOrder();
    // The index ties each entry of PlacementOrder to its PlacementPoint, so a unit that is gone or
    // has no configuration is passed over without shifting the others.
    for (size_t i = 0; i < placed.size(); ++i) {
        const Unit* u = placed[i].Get();
        if (!u || !u->Config()) continue;
        p.placements.push_back({u->Config()->id, u->Side(), controller.PlacementPoint(i)});
    }
    return p;
}

// Spawns in stored order and returns how many succeeded; one failure does not stop the rest.
// Messages are appended to skipped, which is not cleared first. SpawnUnit gets the type and
// position, not the stored side.
int ArmyPreset::Apply(UnitController& controller, const UnitConfigGroup& types,
                      const std::function<bool(const UnitConfig&)>& usable,
                      std::vector<std::string>& skipped) const {
    // Grouping by type turns three failed spawns into one message, such as "3 ARCHER: no room" for
    // a unit named Archer. The reason is overwritten each time, so the last one is shown.
    std::map<std::string, std::pair<int, std::string>> left; // type → count, why
    int placed = 0;
    for (const BattlePlacement& p : placements) {
        const UnitConfig* type = types.Find(p.type);
        if (!type) {
            left[p.type] = {left[p.type].first + 1, "no longer in the game"};
            continue;
        }
        // An empty usable function means that no type is locked.
        if (usable && !usable(*type)) {
            left[p.type] = {left[p.type].first + 1, "locked"};
            continue;
        }
        if (controller.SpawnUnit(*type, p.position))
            ++placed;
        else
            left[p.type] = {left[p.type].first + 1, "no room"};
    }
    for (const auto& [type, why] : left) {
        const UnitConfig* config = types.Find(type);
        skipped.push_back(std::to_string(why.first) + " " + Upper(config ? config->unitName : type) + ": " +
                          why.second);
    }
    return placed;
}

// The preset's file and readyMade are not written, since they depend on where the file lies; List
// sets them on loading.
std::string ArmyPreset::ToJson() const {
    nlohmann::ordered_json j;
    j["format"] = kFormat;
    j["version"] = kVersion;
    j["name"] = name;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const BattlePlacement& p : placements)
        list.push_back({{"type", p.type},
                        {"side", UnitSideName(p.side)},
                        {"x", p.position.x},
                        {"y", p.position.y},
                        {"z", p.position.z}});
    j["placements"] = std::move(list);
    return eng::JsonText::DumpPretty(j) + "\n";
}

// All or nothing: the first mistake sets error and gives nullopt, so a caller does not receive
// half an army. Type ids are not checked against the configuration here; Apply does that.
std::optional<ArmyPreset> ArmyPreset::FromJson(const std::string& text, std::string& error) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not JSON (cut off or damaged)";
        return std::nullopt;
    }
    if (!j.is_object() || !j.contains("format") || j["format"] != kFormat) {
        error = std::string("not an army file (expected \"format\": \"") + kFormat + "\")";
        return std::nullopt;
    }
    // The integer test comes before get, which would throw on a string. A version written with a
    // decimal point is refused too.
    if (!j.contains("version") || !j["version"].is_number_integer() ||
        j["version"].get<long long>() != kVersion) {
        error = "version " + (j.contains("version") ? j["version"].dump() : std::string("(none)")) +
                " is not known (this build reads version " + std::to_string(kVersion) + ")";
        return std::nullopt;
    }
    ArmyPreset p;
    // The name is cleaned on reading as well, so a hand-edited file whose name holds only spaces
    // is refused.
    if (!j.contains("name") || !j["name"].is_string() || CleanName(j["name"].get<std::string>()).empty()) {
        error = "\"name\": expected a name";
        return std::nullopt;
    }
    p.name = CleanName(j["name"].get<std::string>());
    if (!j.contains("placements") || !j["placements"].is_array()) {
        error = "\"placements\": expected an array";
        return std::nullopt;
    }
    for (size_t i = 0; i < j["placements"].size(); ++i) {
        const nlohmann::json& e = j["placements"][i];
        const std::string where = "\"placements\"[" + std::to_string(i) + "]";
        // Each contains test must stand before the lookup of its key, because operator[] on a
        // const json is undefined for a missing key.
        if (!e.is_object() || !e.contains("type") || !e["type"].is_string() || !e.contains("side") ||
            (e["side"] != "blue" && e["side"] != "red")) {
            error = where + ": expected an object with \"type\" and \"side\" (\"blue\" or \"red\")";
            return std::nullopt;
        }
        BattlePlacement b;
        b.type = e["type"].get<std::string>();
        b.side = e["side"] == "blue" ? UnitSide::Blue : UnitSide::Red;
        // The index picks both the key and the component of position. The error names the exact
        // value, as in "placements"[2]."y" for the third placement.
        for (int a = 0; a < 3; ++a) {
            const char* axis = a == 0 ? "x" : a == 1 ? "y" : "z";
            if (!e.contains(axis) || !e[axis].is_number()) {
                error = where + ".\"" + axis + "\": expected a number";
                return std::nullopt;
            }
            b.position[a] = e[axis].get<float>();
        }
        p.placements.push_back(std::move(b));
    }
    return p;
}

ArmyPresetStore::ArmyPresetStore(fs::path folder, fs::path readyMadeFolder)
    : _folder(std::move(folder)), _readyMade(std::move(readyMadeFolder)) {}

// A folder that cannot be resolved becomes an empty path, which List treats as holding no armies
// and Save refuses.
ArmyPresetStore ArmyPresetStore::Default() {
    const eng::DataDirResult& data = eng::DataDir::Get();
    const eng::AssetPathResult& assets = eng::AssetPath::Root();
    return ArmyPresetStore(data.Ok() ? data.path / "armies" : fs::path(),
                           assets.Ok() ? assets.path / "armies" : fs::path());
}

// Gives the player's armies first, then the ready-made ones. A bad file is logged and does not
// stop the others; problems may be null. This is more than a read, since bad files in the player's
// folder are renamed.
std::vector<ArmyPreset> ArmyPresetStore::List(std::vector<std::string>* problems) const {
    std::vector<ArmyPreset> list;
    for (const bool readyMade : {false, true})
        for (const fs::path& file : ArmyFiles(readyMade ? _readyMade : _folder, !readyMade)) {
            std::string text, error;
            std::optional<ArmyPreset> preset;
            if (!ReadText(file, text))
                error = "cannot be read";
            else
                preset = ArmyPreset::FromJson(text, error);
            if (!preset) {
                std::string line = "army file '" + file.string() + "': " + error;
                if (!readyMade) {
                    // Kept aside, never lost: the player may still want what is in it.
                    fs::path aside = file;
                    // The file's extension is now .unreadable, so the next List passes over it.
                    aside += ".unreadable";
                    std::error_code ec;
                    fs::rename(file, aside, ec);
                    line += ec ? "; could not be moved aside (" + ec.message() + ")"
                               : "; kept as '" + aside.filename().string() + "'";
                }
                eng::Log::Warning(line);
                if (problems) problems->push_back(line);
                continue;
            }
            preset->file = file;
            preset->readyMade = readyMade;
            list.push_back(std::move(*preset));
        }
    return list;
}

// A preset that already has a file is written over it; one without gets a new numbered file in the
// player's folder.
std::string ArmyPresetStore::Save(ArmyPreset& preset) const {
    if (preset.readyMade) return "a ready-made army cannot be changed";
    preset.name = ArmyPreset::CleanName(preset.name);
    if (preset.name.empty()) return "an army needs a name";
    if (_folder.empty()) return "there is no data folder to keep armies in";
    fs::path file = preset.file;
    if (file.empty()) {
        const eng::DataDirResult made = eng::DataDir::Ensure(_folder);
        if (!made.Ok()) return made.error;
        // The next number after every file there, unreadable ones included.
        int next = 1;
        std::error_code ec;
        // Files set aside by List count too: with army-2.json and army-5.json.unreadable present,
        // the next number is 6.
        for (const fs::directory_entry& e : fs::directory_iterator(_folder, ec)) {
            const std::string n = e.path().filename().string();
            if (n.rfind("army-", 0) != 0) continue;
            next = std::max(next, ArmyNumber(e.path()) + 1);
        }
        file = _folder / ("army-" + std::to_string(next) + ".json");
    }
    const std::string failure = eng::AtomicFile::Write(file, preset.ToJson());
    if (!failure.empty()) return failure;
    // The path is remembered only after a successful write, so later saves go to the same file,
    // while a failed first save leaves the preset without one.
    preset.file = file;
    return {};
}

std::string ArmyPresetStore::Rename(ArmyPreset& preset, const std::string& name) const {
    if (preset.readyMade) return "a ready-made army cannot be renamed";
    const std::string clean = ArmyPreset::CleanName(name);
    if (clean.empty()) return "an army needs a name";
    // Saving a copy means that a failed write leaves the caller's preset with its old name.
    ArmyPreset renamed = preset;
    renamed.name = clean;
    const std::string failure = Save(renamed);
    if (failure.empty()) preset = renamed;
    return failure;
}

std::string ArmyPresetStore::Delete(const ArmyPreset& preset) const {
    if (preset.readyMade) return "a ready-made army cannot be deleted";
    std::error_code ec;
    // remove answers false without an error code when the file is already gone. That counts as a
    // failure too, and the message then ends after the path.
    if (preset.file.empty() || !fs::remove(preset.file, ec))
        return "could not delete '" + preset.file.string() + "'" + (ec ? ": " + ec.message() : std::string());
    return {};
}

// Takes the lowest free number: with "ARMY 1" and "ARMY 3" present it gives "ARMY 2". Ready-made
// names count as taken. The loop ends, since at most all.size() names can be in use.
std::string ArmyPresetStore::NextName() const {
    const std::vector<ArmyPreset> all = List();
    for (int n = 1;; ++n) {
        const std::string name = "ARMY " + std::to_string(n);
        if (std::none_of(all.begin(), all.end(), [&](const ArmyPreset& p) { return p.name == name; }))
            return name;
    }
}
