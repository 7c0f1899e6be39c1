// Fuzzes the saved player data on arbitrary text, three ways:
//   - as a stored record: Database::FromJson must answer exactly one of record, null or
//     error, and a record it reads writes a document that reads back to the same document;
//   - as the whole preference store file: the store opens without crashing, and a file it
//     cannot read is kept aside byte for byte, never silently dropped;
//   - as the record inside a well-formed store file: Database::LoadData answers the record
//     FromJson reads, or keeps the unreadable text beside it in the store, which saves and
//     reopens with the same entries.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/PreferenceStore.h"
#include "game/Database.h"
#include "game/DateTime.h"

namespace {

// `text` as a stored record.
void CheckRecordText(std::string_view text) {
    const Database::ParseResult parsed = Database::FromJson(text);
    FUZZ_CHECK(parsed.data.has_value() + parsed.isNull + !parsed.error.empty() == 1);
    if (!parsed.data) return;
    const std::string once = Database::ToJson(*parsed.data);
    const Database::ParseResult again = Database::FromJson(once);
    FUZZ_CHECK(again.data.has_value());
    FUZZ_CHECK(Database::ToJson(*again.data) == once);
}

// `text` as the store file, opened and then read for the player record.
void CheckStoreFile(const std::string& text) {
    fuzz::ClearScratch();
    const std::filesystem::path file = fuzz::ScratchDir() / eng::PreferenceStore::FileName;
    fuzz::WriteFile(file, text);
    eng::PreferenceStore store(file);

    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        FUZZ_CHECK(fuzz::ReadFile(file) == text);
    } else {
        // Unreadable: the only other file is the copy set aside, and the store is empty.
        int aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(fuzz::ScratchDir())) {
            FUZZ_CHECK(entry.path().filename().string().rfind("preferences.json.corrupt-", 0) == 0);
            FUZZ_CHECK(fuzz::ReadFile(entry.path()) == text);
            ++aside;
        }
        FUZZ_CHECK(aside == 1);
        FUZZ_CHECK(store.Entries().empty());
    }

    const std::optional<std::string> record = store.GetString(Database::DataKey());
    const size_t entriesBefore = store.Entries().size();
    const std::optional<GameData> loaded = Database::LoadData(store);
    if (!record) {
        FUZZ_CHECK(!loaded);
        return;
    }
    const Database::ParseResult parsed = Database::FromJson(*record);
    if (parsed.data) {
        FUZZ_CHECK(loaded.has_value());
        FUZZ_CHECK(Database::ToJson(*loaded) == Database::ToJson(*parsed.data));
        FUZZ_CHECK(store.Entries().size() == entriesBefore);
        return;
    }
    FUZZ_CHECK(!loaded);
    if (parsed.isNull) {
        FUZZ_CHECK(store.Entries().size() == entriesBefore);
        return;
    }
    // The unreadable record is kept under a key of its own, and the store on disk has it too.
    bool kept = false;
    const std::string prefix = std::string(Database::DataKey()) + ".corrupt-";
    for (const auto& [key, value] : store.Entries())
        kept = kept || (key.rfind(prefix, 0) == 0 && value == *record);
    FUZZ_CHECK(kept);
    FUZZ_CHECK(store.GetString(Database::DataKey()) == record);
    eng::PreferenceStore reopened(file);
    FUZZ_CHECK(reopened.Entries() == store.Entries());
}

// Whether `text` can be a JSON string (valid UTF-8); the store file only ever holds those.
bool IsUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    // A fresh record's log-out time is "now": a fixed clock makes two fresh records equal.
    DateTime::SetClock([] { return std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000)); });
    (void)fuzz::ScratchDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckRecordText(text);
    CheckStoreFile(text);
    if (IsUtf8(text)) {
        nlohmann::ordered_json store = nlohmann::ordered_json::object();
        store[Database::DataKey()] = text;
        CheckStoreFile(eng::JsonText::DumpCompact(store));
    }
    return 0;
}
