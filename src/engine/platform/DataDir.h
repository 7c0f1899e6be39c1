#pragma once
// The folder where the player's data (the preference store) lives: a per-user platform
// folder unless the command line names one. It is resolved, and created, on first use, so
// runs that never save never touch the player's real folder.
#include <filesystem>
#include <string>

namespace eng {

// A resolved data folder, or the reason there is none.
struct DataDirResult {
    std::filesystem::path path; // absolute, and an existing directory when Ok()
    std::string error;          // one line naming the folder and the cause when not Ok()

    bool Ok() const { return error.empty(); }
};

class DataDir {
public:
    // Uses `dir` instead of the platform's per-user folder; an empty path restores the
    // default. Forgets any folder resolved before.
    static void SetOverride(std::filesystem::path dir);

    // The data folder, created with its parents if missing. The first call decides; later
    // calls return the same answer until SetOverride.
    static const DataDirResult& Get();

    // Makes sure `dir` exists as a directory (creating it with its parents).
    static DataDirResult Ensure(const std::filesystem::path& dir);

    // The platform's per-user folder for this game, created if missing (SDL's pref path:
    // ~/.local/share/Zel/BattleSandbox on Linux, the app's internal storage on Android).
    static DataDirResult PlatformDefault();
};

} // namespace eng
