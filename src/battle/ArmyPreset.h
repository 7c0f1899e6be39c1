#pragma once
// Armies the player keeps: a named field (both teams, every fighter's type and ground point
// in placement order), saved from the arrange-team screen and laid down again later.
//
// Each saved army is one versioned JSON file in the data folder's "armies" folder
// (army-<n>.json; the name lives inside the file, never in its path), written atomically. A
// file that cannot be read is renamed aside (".unreadable" added) with a log line, so it is
// never lost and never in the way. Ready-made armies ship read-only in assets/armies.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleRecord.h"

class UnitController;
struct UnitConfig;
struct UnitConfigGroup;

struct ArmyPreset {
    static constexpr const char* kFormat = "battle-sandbox-army";
    static constexpr int kVersion = 1;
    static constexpr size_t kMaxNameLength = 24;

    std::string name;
    std::vector<BattlePlacement> placements;
    // Where it is stored; empty until saved.
    std::filesystem::path file;
    // Shipped with the game: can be laid down, not renamed or deleted.
    bool readyMade = false;

    int Count(UnitSide side) const;

    // The field as it stands now, under `name`.
    static ArmyPreset Capture(const UnitController& controller, std::string name);
    // Lays the army down on an empty field through the placement rules. Fighters of a type the
    // configuration does not have, or that `usable` refuses (a locked type), are skipped; so is
    // a point the rules refuse. Answers how many were placed; `skipped` says what was not, one
    // line per type ("2 GIANT: locked").
    int Apply(UnitController& controller, const UnitConfigGroup& types,
              const std::function<bool(const UnitConfig&)>& usable, std::vector<std::string>& skipped) const;

    std::string ToJson() const;
    // Strict, naming what is wrong; a name longer than kMaxNameLength is cut.
    static std::optional<ArmyPreset> FromJson(const std::string& text, std::string& error);
    // Trims spaces and control characters and cuts to kMaxNameLength characters; empty when
    // nothing is left.
    static std::string CleanName(const std::string& name);
};

class ArmyPresetStore {
public:
    // `folder` holds the player's armies (created on the first save); `readyMadeFolder` the
    // shipped ones (may be missing).
    ArmyPresetStore(std::filesystem::path folder, std::filesystem::path readyMadeFolder);
    // The data folder's and the assets' armies folders.
    static ArmyPresetStore Default();

    // The player's armies, newest first, then the ready-made ones by file name. Player files that cannot be
    // read are renamed aside; `problems` gets a line for each file that was left out.
    std::vector<ArmyPreset> List(std::vector<std::string>* problems = nullptr) const;
    // Saves a new army (preset.file set) or rewrites a saved one. Empty on success, else one
    // line saying what went wrong (nothing is changed then).
    std::string Save(ArmyPreset& preset) const;
    std::string Rename(ArmyPreset& preset, const std::string& name) const;
    std::string Delete(const ArmyPreset& preset) const;
    // A name not yet used by any army in the list: "ARMY 1", "ARMY 2", ...
    std::string NextName() const;

    const std::filesystem::path& Folder() const { return _folder; }

private:
    std::filesystem::path _folder, _readyMade;
};
