/*
 * Settles which folder holds the player's data and creates it when needed. Get caches one result
 * in a function-local state, taken from Ensure for an override or from PlatformDefault otherwise;
 * PlatformDefault itself ends in Ensure, so both routes pass the same checks. Ensure and
 * PlatformDefault can also be called directly and leave the cache alone.
 */
#include "engine/platform/DataDir.h"

#include <SDL.h>

#include <optional>
#include <system_error>

namespace eng {
namespace {

// Both names become part of the per-user path, so changing either makes the game look in a
// different folder and no longer find existing data.
constexpr const char* kOrganisation = "Zel";
constexpr const char* kApplication = "BattleSandbox";

struct State {
    std::filesystem::path override;
    std::optional<DataDirResult> resolved;
};

State& GetState() {
    static State state;
    return state;
}

DataDirResult Failure(const std::filesystem::path& dir, const std::string& cause) {
    DataDirResult result;
    result.path = dir;
    result.error = "cannot use data folder '" + dir.string() + "': " + cause;
    return result;
}

} // namespace

void DataDir::SetOverride(std::filesystem::path dir) {
    GetState().override = std::move(dir);
    GetState().resolved.reset();
}

const DataDirResult& DataDir::Get() {
    State& state = GetState();
    // A failure is cached as well, and is not tried again until SetOverride.
    if (!state.resolved) state.resolved = state.override.empty() ? PlatformDefault() : Ensure(state.override);
    return *state.resolved;
}

DataDirResult DataDir::Ensure(const std::filesystem::path& dir) {
    if (dir.empty()) return Failure(dir, "no folder given");
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    // Errors come back as a result with a message, since the error_code overloads do not throw.
    if (ec) return Failure(dir, ec.message());

    std::filesystem::create_directories(absolute, ec);
    if (ec) return Failure(absolute, ec.message());
    // create_directories reports success when the path exists as a file.
    if (!std::filesystem::is_directory(absolute, ec))
        return Failure(absolute, "it exists and is not a folder");

    DataDirResult result;
    result.path = absolute;
    return result;
}

DataDirResult DataDir::PlatformDefault() {
    // SDL_GetPrefPath needs no SDL_Init and creates the folder itself.
    char* pref = SDL_GetPrefPath(kOrganisation, kApplication);
    // SDL returned no path, so the message names the two folder parts instead.
    if (!pref) {
        return Failure(std::filesystem::path(kOrganisation) / kApplication,
                       std::string("no per-user data folder: ") + SDL_GetError());
    }
    std::filesystem::path dir(pref);
    // The path has copied the text, so SDL's buffer can go.
    SDL_free(pref);
    return Ensure(dir);
}

} // namespace eng
