/*
 * Keeps string preferences in memory and stores them as one JSON object. The constructor reads the
 * file, the setters and deleters change only memory, and nothing reaches the disk until Save
 * writes the whole set through AtomicFile. Shared creates one store on first use, from the file
 * given to SetSharedFile or else in the data folder. A file that cannot be used is renamed aside,
 * so a later save does not overwrite it.
 */
#include "engine/platform/PreferenceStore.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/JsonText.h"

namespace eng {
namespace {

// `file` is the chosen location, empty for the default one; `store` stays null until Shared needs
// it.
struct SharedState {
    std::filesystem::path file;
    std::unique_ptr<PreferenceStore> store;
};

SharedState& GetSharedState() {
    static SharedState state;
    return state;
}

// "20240305T140709Z": a suffix for files set aside, unique to the second.
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The stamp is 16 characters plus the terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A name beside `file` that does not exist yet: "<file>.corrupt-<stamp>[-n]".
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    std::filesystem::path candidate = base;
    std::error_code ec;
    // If a file was already set aside in the same second, the next gets "-2" after the stamp, then
    // "-3", so the rename does not replace an earlier copy.
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : _file(std::move(file)) { Read(); }

// Accepts the file as a whole or not at all. Any problem ends with no entries and the file moved
// aside, or, if it cannot be moved, with a store that lives in memory only.
void PreferenceStore::Read() {
    AtomicFile::RemoveStaleTemporaries(_file);
    std::error_code ec;
    // A missing file is no problem: the store starts empty and the first Save creates it.
    if (!std::filesystem::exists(_file, ec)) return;

    std::ifstream in(_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string problem;
    // A failed open leaves the stream neither good nor at its end.
    if (!in.good() && !in.eof()) {
        problem = "it cannot be read";
    } else {
        // With exceptions turned off, bad syntax yields a discarded value instead of a throw. An
        // empty file is bad syntax too.
        nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
        if (parsed.is_discarded()) {
            problem = "it is not valid JSON";
        } else if (!parsed.is_object()) {
            problem = "it is not a JSON object";
        } else {
            for (const auto& [key, value] : parsed.items()) {
                if (!value.is_string()) {
                    problem = "the value of '" + key + "' is not a string";
                    break;
                }
                _entries[key] = value.get<std::string>();
            }
        }
    }
    if (problem.empty()) return;

    // Entries read before the problem was met must go as well: {"a": "1", "b": 2} has stored "a"
    // by the time "b" is refused.
    _entries.clear();
    const std::filesystem::path aside = AsideName(_file);
    std::filesystem::rename(_file, aside, ec);
    if (ec) {
        // Without a copy aside the next save would destroy the old file; keep it in memory
        // only until the folder can be written.
        Log::Error("preference store '" + _file.string() + "' is unreadable (" + problem +
                   ") and cannot be set aside (" + ec.message() + "); starting empty in memory");
        _unavailable = "the unreadable store could not be set aside";
        // An empty `_file` marks the memory-only state: Save then writes nothing and reports
        // `_unavailable`. It is cleared after the log message, which still needs the name.
        _file.clear();
        return;
    }
    Log::Error("preference store '" + _file.string() + "' is unreadable (" + problem + "); kept as '" +
               aside.string() + "', starting empty");
}

// The order matters: an existing store wins, then an explicit file, and only then is DataDir
// asked. With an explicit file the player's data folder is therefore neither resolved nor created
// here.
PreferenceStore& PreferenceStore::Shared() {
    SharedState& state = GetSharedState();
    if (state.store) return *state.store;
    if (!state.file.empty()) {
        state.store.reset(new PreferenceStore(state.file));
        return *state.store;
    }
    const DataDirResult& dir = DataDir::Get();
    if (dir.Ok()) {
        state.store.reset(new PreferenceStore(dir.path / FileName));
    } else {
        Log::Error("preferences are kept in memory only: " + dir.error);
        // Without a folder the caller still gets a working store, whose changes last as long as
        // the store does.
        state.store.reset(new PreferenceStore());
        state.store->_unavailable = dir.error;
    }
    return *state.store;
}

// Drops the current store without saving, so unsaved changes are lost and references from Shared
// must not be used afterwards. The file is read at the next Shared call; an empty path goes back
// to the data folder.
void PreferenceStore::SetSharedFile(std::filesystem::path file) {
    SharedState& state = GetSharedState();
    state.file = std::move(file);
    state.store.reset();
}

void PreferenceStore::SetString(const std::string& key, std::string value) {
    _entries[key] = std::move(value);
}

// Tells a missing key (nullopt) from one stored with an empty value; the overload with a fallback
// returns the fallback only for a missing key.
std::optional<std::string> PreferenceStore::GetString(const std::string& key) const {
    const auto found = _entries.find(key);
    if (found == _entries.end()) return std::nullopt;
    return found->second;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    const auto found = _entries.find(key);
    return found == _entries.end() ? fallback : found->second;
}

bool PreferenceStore::HasKey(const std::string& key) const { return _entries.count(key) != 0; }

void PreferenceStore::DeleteKey(const std::string& key) { _entries.erase(key); }

void PreferenceStore::DeleteAll() { _entries.clear(); }

// Writes all entries each time, so keys deleted in memory disappear from the file too. A failure
// is both logged and returned, and the entries stay in memory for another try.
PreferenceSaveResult PreferenceStore::Save() {
    PreferenceSaveResult result;
    if (_file.empty()) {
        result.error = "preferences not saved: " + _unavailable;
    } else {
        // Starts as an explicit object so that a store without entries is written as {}, which
        // Read accepts; a default value would be null and be refused.
        nlohmann::ordered_json document = nlohmann::ordered_json::object();
        for (const auto& [key, value] : _entries) document[key] = value;
        result.error = AtomicFile::Write(_file, JsonText::DumpCompact(document) + "\n");
    }
    if (!result.Ok()) Log::Error(result.error);
    return result;
}

} // namespace eng
