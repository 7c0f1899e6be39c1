#pragma once
// Keeps the player record as one compact JSON text under the key "GameData" of the
// preference store, and reads it back.
//
// Document: {"setting":{...},"user":{...}} with the members of SettingData and UserData in
// declared order, then "KeyCount" in "user". Floats are written in their shortest
// round-trip form with ".0" on integral values; date-times as ISO 8601 with fraction and
// offset (the minimum date-time as "0001-01-01T00:00:00").
//
// Reading starts from a fresh record: members found overwrite it, absent members keep the
// fresh value, unknown members are ignored, KeyCount is clamped through its property and
// date-times with an offset become local times of the device. A stored text that is not
// JSON or does not match the record is kept under "GameData.corrupt-<time>" and reported,
// and the load answers none, so start-up begins a fresh record.
//
// Main thread only; saving and loading are synchronous.
#include <optional>
#include <string>
#include <string_view>

#include "game/GameData.h"

namespace eng {
class PreferenceStore;
}

class Database {
public:
    // Writes Singleton<GameManager>::Instance()->data to the shared preference store and
    // flushes the store to disk at once. Does nothing (with a logged error) without a game
    // manager.
    static void SaveData();
    // Writes `data` to `store` under "GameData" and flushes the store.
    static void SaveData(const GameData& data, eng::PreferenceStore& store);

    // The stored record of the shared preference store, or none when there is no entry, the
    // entry is the JSON literal null, or it cannot be read (then kept aside, see above).
    static std::optional<GameData> LoadData();
    static std::optional<GameData> LoadData(eng::PreferenceStore& store);

    // Reading outcome of one stored text.
    struct ParseResult {
        std::optional<GameData> data; // set when the text is a record
        bool isNull = false;          // the text is the JSON literal null
        std::string error;            // why the text is not a record (empty otherwise)
    };
    // The document text of `data`.
    static std::string ToJson(const GameData& data);
    // Reads a document text.
    static ParseResult FromJson(std::string_view text);

    // The key beside `key` under which an unreadable stored text is kept:
    // "<key>.corrupt-<local time>", or the one that already holds the same text.
    static std::string AsideKey(const eng::PreferenceStore& store, std::string_view key,
                                const std::string& text);

    // The key of the record.
    static constexpr const char* DataKey() { return dataKey; }

private:
    static constexpr const char* dataKey = "GameData";
};
