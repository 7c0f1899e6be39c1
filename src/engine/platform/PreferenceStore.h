#pragma once
// A persistent map from string keys to string values, kept as one JSON file. Changes stay in
// memory until Save, which replaces the file atomically (a temporary file is written,
// flushed to the device and renamed over the old one), so a crash or power loss during a
// save leaves either the previous or the new file, never a torn one.
//
// A file that cannot be read as a store is renamed aside ("<file>.corrupt-<time>"), reported
// in the log, and the store starts empty: nothing stored is silently lost.
//
// Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace eng {

// The outcome of a save.
struct PreferenceSaveResult {
    std::string error; // one line naming the file and the cause; empty on success

    bool Ok() const { return error.empty(); }
};

class PreferenceStore {
public:
    // The file name of the shared store inside the data folder.
    static constexpr const char* FileName = "preferences.json";

    // A store kept in `file`, read from it now when it exists.
    explicit PreferenceStore(std::filesystem::path file);

    // The store of the run: FileName in eng::DataDir (which honours --data-dir), or the
    // file given to SetSharedFile. Opened on first use. When the data folder is unusable
    // the store lives in memory only and every Save reports why.
    static PreferenceStore& Shared();
    // Makes Shared use `file` (tests, tools); an empty path restores the data folder. The
    // previous shared store is closed without saving.
    static void SetSharedFile(std::filesystem::path file);

    void SetString(const std::string& key, std::string value);
    // The value of `key`, or none.
    std::optional<std::string> GetString(const std::string& key) const;
    // The value of `key`, or `fallback`.
    std::string GetString(const std::string& key, const std::string& fallback) const;
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every entry to the file now (atomically, see above). Failures are logged too.
    PreferenceSaveResult Save();

    // The backing file; empty for a store that lives in memory only.
    const std::filesystem::path& File() const { return _file; }
    const std::map<std::string, std::string>& Entries() const { return _entries; }

private:
    PreferenceStore() = default; // in memory only
    void Read();

    std::filesystem::path _file;
    std::map<std::string, std::string> _entries;
    std::string _unavailable; // why there is no file, for a store in memory only
};

} // namespace eng
