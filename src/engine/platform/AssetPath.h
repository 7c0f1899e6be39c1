#pragma once
// Where the game's assets folder is, found at run time in this order:
//   1. the environment variable BS_ASSETS_DIR;
//   2. ../assets next to the executable's folder (a build folder inside the source tree, or
//      an installed layout bin/ + assets/);
//   3. the source tree's assets folder, baked in at build time.
// The first candidate that is an existing folder wins, except that a BS_ASSETS_DIR naming
// no folder is an error rather than a reason to look elsewhere.
#include <filesystem>
#include <string>

namespace eng {

// A resolved assets folder, or the reason there is none.
struct AssetPathResult {
    std::filesystem::path path; // absolute, an existing folder when Ok()
    std::string error;          // the candidates tried, when not Ok()

    bool Ok() const { return error.empty(); }
};

class AssetPath {
public:
    // The assets folder. The first call decides; later calls return the same answer until
    // SetOverride.
    static const AssetPathResult& Root();
    // Root()/config: the configuration assets (empty path when Root fails).
    static std::filesystem::path ConfigDir();
    // Uses `dir` instead of the search above; an empty path restores the search.
    static void SetOverride(std::filesystem::path dir);
};

} // namespace eng
