/*
 * Finds the assets folder once and remembers the answer, success or failure, in one function-local
 * state. Root fills that state from the override if there is one, otherwise from Search, and
 * ConfigDir builds on Root. SetOverride clears the remembered answer, so the next Root call
 * decides afresh.
 */
#include "engine/platform/AssetPath.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <system_error>
#include <vector>

namespace eng {
namespace {

struct State {
    std::filesystem::path override;
    std::optional<AssetPathResult> resolved;
};

State& GetState() {
    static State state;
    return state;
}

// The error_code overload keeps a failed query from throwing; such a path just counts as no
// folder.
bool IsFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_directory(dir, ec);
}

AssetPathResult Found(const std::filesystem::path& dir) {
    std::error_code ec;
    AssetPathResult result;
    // Resolves "..", so "/game/bin/../assets" becomes "/game/assets". If either step fails, the
    // path is kept as it was given.
    result.path = std::filesystem::weakly_canonical(std::filesystem::absolute(dir, ec), ec);
    if (ec) result.path = dir;
    return result;
}

AssetPathResult Search() {
    std::vector<std::string> tried;
    // A variable set to an empty string counts as unset and the search goes on.
    if (const char* env = std::getenv("BS_ASSETS_DIR"); env && *env) {
        if (IsFolder(env)) return Found(env);
        // A folder named on purpose is not silently replaced by another one.
        AssetPathResult missing;
        missing.path = env;
        missing.error = std::string("BS_ASSETS_DIR names '") + env + "', which is not a folder";
        return missing;
    }
    // SDL_GetBasePath needs no SDL_Init; it ends with a separator.
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path candidate = std::filesystem::path(base) / ".." / "assets";
        // SDL allocated the string and the caller must free it; `candidate` already holds its own
        // copy.
        SDL_free(base);
        if (IsFolder(candidate)) return Found(candidate);
        tried.push_back(candidate.lexically_normal().string());
    }
#ifdef BS_SOURCE_ASSETS_DIR
    if (IsFolder(BS_SOURCE_ASSETS_DIR)) return Found(BS_SOURCE_ASSETS_DIR);
    tried.push_back(BS_SOURCE_ASSETS_DIR);
#endif
    AssetPathResult result;
    result.error = "no assets folder found (tried";
    // With "a" and "b" tried, the message ends in (tried 'a', 'b').
    for (size_t i = 0; i < tried.size(); ++i) result.error += (i == 0 ? " '" : ", '") + tried[i] + "'";
    result.error += tried.empty() ? " nothing)" : ")";
    return result;
}

} // namespace

const AssetPathResult& AssetPath::Root() {
    State& state = GetState();
    if (!state.resolved) {
        if (state.override.empty()) {
            state.resolved = Search();
        } else if (IsFolder(state.override)) {
            state.resolved = Found(state.override);
        } else {
            // A bad override is an error of its own; the search does not run as a fallback.
            AssetPathResult missing;
            missing.path = state.override;
            missing.error = "assets folder '" + state.override.string() + "' does not exist";
            state.resolved = missing;
        }
    }
    return *state.resolved;
}

std::filesystem::path AssetPath::ConfigDir() {
    const AssetPathResult& root = Root();
    return root.Ok() ? root.path / "config" : std::filesystem::path();
}

// Destroys the remembered result, so a reference obtained from Root earlier must not be used after
// this call.
void AssetPath::SetOverride(std::filesystem::path dir) {
    GetState().override = std::move(dir);
    GetState().resolved.reset();
}

} // namespace eng
