/*
 * Converts the player record to and from JSON text and keeps that text in a preference store.
 * Loading runs LoadData, then FromJson, then one MemberReader per JSON object, which writes the
 * members it finds over a fresh GameData. The readers of one document share a single error string:
 * the first mismatch fills it, later reads turn into no-ops, and the half-filled record is
 * dropped. Saving runs ToJson and flushes the store. Unreadable text is copied to a side key
 * before LoadData answers none, because the caller may then save a fresh record over the original
 * entry.
 */
#include "game/Database.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/PreferenceStore.h"
#include "game/GameManager.h"

namespace {

using Json = nlohmann::ordered_json;

// Names a value's kind with its article, ready to follow "got" in an error message. Signed and
// unsigned integers share one name because the difference means nothing to a reader of the
// message.
const char* KindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

// Writes the members found in one object of the document into a fresh record; the first
// mismatch is kept in `error` and stops the reading.
class MemberReader {
public:
    // Holds references to the object and the error string, so both must outlive the reader. An
    // error already in the string blocks reading from the start; `path` becomes the prefix of
    // messages such as "user.level: expected an integer, got a string".
    MemberReader(const Json& object, std::string path, std::string& error)
        : _object(object), _path(std::move(path)), _error(error) {}

    // As in Int, Float and Date, an explicit null is a mismatch here, while an absent member
    // leaves `out` untouched.
    void Bool(const char* name, bool& out) {
        const Json* value = Find(name);
        if (!value) return;
        if (!value->is_boolean()) return Mismatch(name, "a boolean", *value);
        out = value->get<bool>();
    }

    void Int(const char* name, int& out) {
        const Json* value = Find(name);
        if (!value) return;
        // Unsigned values are compared as 64-bit unsigned, since one beyond the signed range would
        // turn negative if read as int64 and slip past the upper test. 2147483647 is accepted,
        // 2147483648 refused.
        if (value->is_number_integer() || value->is_number_unsigned()) {
            if (value->is_number_unsigned() ? value->get<std::uint64_t>() > std::numeric_limits<int>::max()
                                            : (value->get<std::int64_t>() > std::numeric_limits<int>::max() ||
                                               value->get<std::int64_t>() < std::numeric_limits<int>::min()))
                return Mismatch(name, "an integer within 32 bits", *value);
            out = static_cast<int>(value->get<std::int64_t>());
            return;
        }
        // A number written with a fraction or exponent passes if it is whole: 3.0 reads as 3 and
        // 1e3 as 1000, while 2.5 is refused. The range test has to precede the cast, because
        // converting an out-of-range double to int is undefined.
        if (value->is_number_float()) {
            const double number = value->get<double>();
            if (number != std::trunc(number) || number > std::numeric_limits<int>::max() ||
                number < std::numeric_limits<int>::min())
                return Mismatch(name, "an integer within 32 bits", *value);
            out = static_cast<int>(number);
            return;
        }
        Mismatch(name, "an integer", *value);
    }

    void Float(const char* name, float& out) {
        const Json* value = Find(name);
        if (!value) return;
        // Integers are accepted too, so a volume stored as 1 reads as 1.0.
        if (!value->is_number()) return Mismatch(name, "a number", *value);
        const double number = value->get<double>();
        // Tested while still a double, before narrowing: 1e39 is a valid double but exceeds the
        // largest float, about 3.4e38.
        if (std::fabs(number) > std::numeric_limits<float>::max())
            return Mismatch(name, "a number within float range", *value);
        out = static_cast<float>(number);
    }

    void String(const char* name, std::optional<std::string>& out) {
        const Json* value = Find(name);
        if (!value) return;
        // Null is a real value for this type and clears the string, unlike an absent member, which
        // keeps what `out` held.
        if (value->is_null()) {
            out.reset();
            return;
        }
        if (!value->is_string()) return Mismatch(name, "a string or null", *value);
        out = value->get<std::string>();
    }

    void Date(const char* name, DateTime& out) {
        const Json* value = Find(name);
        if (!value) return;
        if (!value->is_string()) return Mismatch(name, "an ISO 8601 date-time string", *value);
        std::optional<DateTime> parsed = DateTime::ParseIso(value->get_ref<const std::string&>());
        if (!parsed) {
            // The kind is right but the content is not, so the message quotes the text itself
            // instead of going through Mismatch, which would say just "got a string".
            _error = _path + "." + name + ": expected an ISO 8601 date-time, got \"" +
                     value->get<std::string>() + "\"";
            return;
        }
        out = *parsed;
    }

    // The nested object `name`, or null when absent (null keeps the fresh value too).
    const Json* Object(const char* name) {
        const Json* value = Find(name);
        if (!value || value->is_null()) return nullptr;
        if (!value->is_object()) {
            Mismatch(name, "an object", *value);
            return nullptr;
        }
        return value;
    }

private:
    // Every read passes through here, which makes this the one place where an earlier error stops
    // the rest. Without that test a later mismatch would overwrite the first message.
    const Json* Find(const char* name) const {
        if (!_error.empty()) return nullptr;
        const auto found = _object.find(name);
        return found == _object.end() ? nullptr : &*found;
    }

    void Mismatch(const char* name, const char* expected, const Json& value) {
        _error = _path + "." + name + ": expected " + expected + ", got " + KindName(value);
    }

    const Json& _object;
    std::string _path;
    std::string& _error;
};

// The names must match those ToJson writes; a name that differs would count as absent and silently
// leave the fresh value.
void ReadSetting(const Json& object, SettingData& setting, std::string& error) {
    MemberReader read(object, "setting", error);
    read.Bool("enablePn", setting.enablePn);
    read.Bool("requestedPn", setting.requestedPn);
    read.Bool("haptic", setting.haptic);
    read.Float("soundVolume", setting.soundVolume);
    read.Float("musicVolume", setting.musicVolume);
    read.Int("highPerformance", setting.highPerformance);
    read.Bool("iOsTrackingRequested", setting.iOsTrackingRequested);
}

void ReadUser(const Json& object, UserData& user, std::string& error) {
    MemberReader read(object, "user", error);
    read.Date("lastTimeLogOut", user.lastTimeLogOut);
    read.Int("level", user.level);
    read.Int("money", user.money);
    read.Int("score", user.score);
    read.String("name", user.name);
    read.Int("luckyWheelProgress", user.luckyWheelProgress);
    read.Bool("isConsentUpdated", user.isConsentUpdated);
    read.Date("lastFreeSpinTime", user.lastFreeSpinTime);
    read.Int("dailyRewardClaimedCount", user.dailyRewardClaimedCount);
    read.Date("lastDailyRewardClaimTime", user.lastDailyRewardClaimTime);
    read.Bool("rated", user.rated);
    read.Int("totalScoreOffset", user.totalScoreOffset);
    read.Int("sessionPlayed", user.sessionPlayed);
    // KeyCount is reached through accessors, so it is read into a local that starts at the current
    // count. If the member is absent or an error came earlier, the same count is handed back to
    // the setter.
    int keyCount = user.KeyCount();
    read.Int("KeyCount", keyCount);
    user.KeyCount(keyCount);
}

} // namespace

// Looks first for an existing copy of the same text under this prefix, so loading one bad text
// repeatedly does not pile up copies. Otherwise it builds a key from the local time, for example
// "GameData.corrupt-20240305T140709".
std::string Database::AsideKey(const eng::PreferenceStore& store, std::string_view key,
                               const std::string& text) {
    const std::string prefix = std::string(key) + ".corrupt-";
    for (const auto& [existing, value] : store.Entries())
        if (existing.rfind(prefix, 0) == 0 && value == text) return existing;
    const DateTime now = DateTime::Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02d", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second());
    std::string aside = prefix + stamp;
    // Two different texts set aside within the same second would collide, so a taken key gets
    // "-2", then "-3", until one is free.
    for (int n = 2; store.HasKey(aside); ++n) aside = prefix + stamp + "-" + std::to_string(n);
    return aside;
}

// The ordered JSON type keeps members in insertion order, so the order of these assignments is the
// order in the stored text.
std::string Database::ToJson(const GameData& data) {
    const SettingData& s = data.setting;
    const UserData& u = data.user;
    Json setting = Json::object();
    setting["enablePn"] = s.enablePn;
    setting["requestedPn"] = s.requestedPn;
    setting["haptic"] = s.haptic;
    setting["soundVolume"] = static_cast<double>(s.soundVolume);
    setting["musicVolume"] = static_cast<double>(s.musicVolume);
    setting["highPerformance"] = s.highPerformance;
    setting["iOsTrackingRequested"] = s.iOsTrackingRequested;

    Json user = Json::object();
    user["lastTimeLogOut"] = u.lastTimeLogOut.ToIsoString();
    user["level"] = u.level;
    user["money"] = u.money;
    user["score"] = u.score;
    // A missing name is written as null, which MemberReader::String turns back into no name,
    // whereas an empty name stays an empty string.
    user["name"] = u.name ? Json(*u.name) : Json(nullptr);
    user["luckyWheelProgress"] = u.luckyWheelProgress;
    user["isConsentUpdated"] = u.isConsentUpdated;
    user["lastFreeSpinTime"] = u.lastFreeSpinTime.ToIsoString();
    user["dailyRewardClaimedCount"] = u.dailyRewardClaimedCount;
    user["lastDailyRewardClaimTime"] = u.lastDailyRewardClaimTime.ToIsoString();
    user["rated"] = u.rated;
    user["totalScoreOffset"] = u.totalScoreOffset;
    user["sessionPlayed"] = u.sessionPlayed;
    user["KeyCount"] = u.KeyCount();

    Json document = Json::object();
    document["setting"] = std::move(setting);
    document["user"] = std::move(user);
    return eng::JsonText::DumpCompact(document);
}

Database::ParseResult Database::FromJson(std::string_view text) {
    ParseResult result;
    // The last argument turns exceptions off; malformed text yields a discarded value, tested
    // next.
    const Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        result.error = "the text is not valid JSON";
        return result;
    }
    // Null is reported apart from errors, so LoadData can treat it like a missing entry and set
    // nothing aside.
    if (document.is_null()) {
        result.isNull = true;
        return result;
    }
    if (!document.is_object()) {
        result.error = std::string("expected a JSON object, got ") + KindName(document);
        return result;
    }
    GameData data;
    // The root reader and both section readers write to result.error. After a mismatch in
    // "setting", root.Object("user") therefore returns null and the user section is skipped.
    MemberReader root(document, "GameData", result.error);
    if (const Json* setting = root.Object("setting")) ReadSetting(*setting, data.setting, result.error);
    if (const Json* user = root.Object("user")) ReadUser(*user, data.user, result.error);
    // The record is handed over only when no error was met, so a caller never sees one that is
    // partly read.
    if (result.error.empty()) result.data = std::move(data);
    return result;
}

void Database::SaveData(const GameData& data, eng::PreferenceStore& store) {
    store.SetString(dataKey, ToJson(data));
    store.Save();
}

// Takes the record from the registered GameManager, so changes must already be in its `data` when
// this is called.
void Database::SaveData() {
    GameManager* manager = Singleton<GameManager>::Instance();
    if (!manager) {
        eng::Log::Error("player record not saved: there is no game manager");
        return;
    }
    SaveData(manager->data, eng::PreferenceStore::Shared());
}

std::optional<GameData> Database::LoadData(eng::PreferenceStore& store) {
    std::optional<std::string> text = store.GetString(dataKey);
    if (!text) return std::nullopt;
    ParseResult parsed = FromJson(*text);
    if (parsed.data) return std::move(parsed.data);
    if (parsed.isNull) return std::nullopt;

    // What remains is a text with an error. The copy is stored and flushed here while the entry
    // under dataKey stays as it was; GameManager::Awake then replaces that entry with a fresh
    // record.
    const std::string aside = AsideKey(store, dataKey, *text);
    store.SetString(aside, *text);
    store.Save();
    eng::Log::Error("stored player record is unreadable (" + parsed.error + "); kept as '" + aside +
                    "', starting a fresh record");
    return std::nullopt;
}

std::optional<GameData> Database::LoadData() { return LoadData(eng::PreferenceStore::Shared()); }
