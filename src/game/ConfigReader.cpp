/*
 * Reads typed members out of one JSON object and gathers messages instead of stopping at the first
 * mistake. The reads go through Find, which notes the key as asked for, and the scalar ones then
 * through ReadInt, ReadFloat or ReadString, which check type and range before they write the
 * output. The destructor warns about keys that were not noted, so the issues are complete only
 * once the reader is gone. The JSON object and the issues are held by reference and must outlive
 * the reader.
 */
#include "game/ConfigReader.h"

#include <cmath>
#include <limits>

namespace {
// Static because the reader keeps a reference to it for its whole life; a temporary would dangle.
const nlohmann::ordered_json& EmptyObject() {
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    return empty;
}
} // namespace

// A value that is not an object is replaced by the empty one, so later lookups and the
// destructor's loop work unchanged. _isObject remembers this and silences the missing-value errors
// that would otherwise follow the one recorded here.
ConfigReader::ConfigReader(const Json& object, std::string file, std::string path, ConfigIssues& issues)
    : _object(object.is_object() ? object : EmptyObject()), _file(std::move(file)), _path(std::move(path)),
      _issues(issues), _isObject(object.is_object()) {
    if (!_isObject) {
        _issues.Error(_file + ": " + (_path.empty() ? std::string("the file") : _path) +
                      ": expected an object, got " + KindName(object));
    }
}

ConfigReader::~ConfigReader() {
    for (const auto& item : _object.items())
        if (!_used.count(item.key())) _issues.Warning(Where(item.key()) + ": unknown key ignored");
}

const char* ConfigReader::KindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number with a fraction";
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

std::string ConfigReader::PathOf(const std::string& key) const {
    return _path.empty() ? key : _path + "." + key;
}

std::string ConfigReader::Where(const std::string& key) const { return _file + ": " + PathOf(key); }

void ConfigReader::Error(const std::string& key, const std::string& message) {
    _issues.Error(Where(key) + ": " + message);
}

void ConfigReader::Warning(const std::string& key, const std::string& message) {
    _issues.Warning(Where(key) + ": " + message);
}

// Does not note the key as used: one that is only tested here is still reported as unknown.
bool ConfigReader::Has(const char* key) const { return _object.contains(key); }

const ConfigReader::Json* ConfigReader::Find(const char* key) {
    // Noted before the value's type is known, so a mistyped member gives its error without an
    // unknown-key warning on top.
    _used.insert(key);
    const auto found = _object.find(key);
    return found == _object.end() ? nullptr : &*found;
}

// Accepts a float without a fraction: 3.0 reads as 3, while 3.5 is refused. Integers go through
// double as well, which holds every 32-bit value exactly, so accepted numbers lose nothing.
bool ConfigReader::ReadInt(const char* key, const Json& value, int& out) {
    bool whole = value.is_number_integer() || value.is_number_unsigned();
    double number = 0.0;
    if (value.is_number_float()) {
        number = value.get<double>();
        whole = std::isfinite(number) && number == std::trunc(number);
    } else if (whole) {
        number = value.is_number_unsigned() ? static_cast<double>(value.get<std::uint64_t>())
                                            : static_cast<double>(value.get<std::int64_t>());
    }
    if (!whole) {
        Error(key, std::string("expected a whole number, got ") + KindName(value));
        return false;
    }
    // Has to come before the cast, which is undefined for a double outside int. 3000000000 is
    // whole but above 2147483647, so it ends here.
    if (number > std::numeric_limits<int>::max() || number < std::numeric_limits<int>::min()) {
        Error(key, "expected a whole number within 32 bits, got " + value.dump());
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

bool ConfigReader::ReadFloat(const char* key, const Json& value, float& out) {
    if (!value.is_number()) {
        Error(key, std::string("expected a number, got ") + KindName(value));
        return false;
    }
    const double number = value.get<double>();
    // Written as a negated <= so that NaN, for which <= is false, would be refused too. 1e39 fits
    // a double but not a float and is refused.
    if (!(std::fabs(number) <= std::numeric_limits<float>::max())) {
        Error(key, "expected a number within float range, got " + value.dump());
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool ConfigReader::ReadString(const char* key, const Json& value, std::string& out) {
    if (!value.is_string()) {
        Error(key, std::string("expected a string, got ") + KindName(value));
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool ConfigReader::Required(const char* key, int& out) {
    const Json* value = Find(key);
    if (!value) {
        // If the whole object was of the wrong kind, that error is already recorded; the false
        // result still tells the caller that nothing was read.
        if (_isObject) Error(key, "required whole number is missing");
        return false;
    }
    return ReadInt(key, *value, out);
}

bool ConfigReader::Required(const char* key, float& out) {
    const Json* value = Find(key);
    if (!value) {
        if (_isObject) Error(key, "required number is missing");
        return false;
    }
    return ReadFloat(key, *value, out);
}

bool ConfigReader::Required(const char* key, std::string& out) {
    const Json* value = Find(key);
    if (!value) {
        if (_isObject) Error(key, "required string is missing");
        return false;
    }
    return ReadString(key, *value, out);
}

bool ConfigReader::Optional(const char* key, int& out) {
    const Json* value = Find(key);
    return !value || ReadInt(key, *value, out);
}

bool ConfigReader::Optional(const char* key, float& out) {
    const Json* value = Find(key);
    return !value || ReadFloat(key, *value, out);
}

bool ConfigReader::Optional(const char* key, std::string& out) {
    const Json* value = Find(key);
    return !value || ReadString(key, *value, out);
}

const ConfigReader::Json* ConfigReader::Array(const char* key) {
    const Json* value = Find(key);
    if (!value) {
        if (_isObject) Error(key, "required array is missing");
        return nullptr;
    }
    if (!value->is_array()) {
        Error(key, std::string("expected an array, got ") + KindName(*value));
        return nullptr;
    }
    return value;
}

const ConfigReader::Json* ConfigReader::Object(const char* key) {
    const Json* value = Find(key);
    if (!value) {
        if (_isObject) Error(key, "required object is missing");
        return nullptr;
    }
    if (!value->is_object()) {
        Error(key, std::string("expected an object, got ") + KindName(*value));
        return nullptr;
    }
    return value;
}

// Goes through the whole array, so one pass reports each bad entry under its index. Once the array
// is found, `out` is replaced even when the result is false: entries that are not 32-bit whole
// numbers are dropped and later ones move down, while negative ones are reported but kept. [5,
// "x", -7] gives two errors and leaves [5, -7] in `out`.
bool ConfigReader::CoinList(const char* key, std::vector<int>& out, int minCount, const std::string& use) {
    const Json* array = Array(key);
    if (!array) return false;
    std::vector<int> values;
    bool ok = true;
    for (size_t i = 0; i < array->size(); ++i) {
        const std::string item = std::string(key) + "[" + std::to_string(i) + "]";
        int value = 0;
        if (!ReadInt(item.c_str(), (*array)[i], value)) {
            ok = false;
            continue;
        }
        if (value < 0) {
            Error(item, "expected 0 or more coins, got " + std::to_string(value));
            ok = false;
        }
        values.push_back(value);
    }
    // Counts the entries of the array and not those that could be read, so a mistyped entry does
    // not also cause a too-short error.
    if (static_cast<int>(array->size()) < minCount) {
        Error(key, "needs at least " + std::to_string(minCount) + " values (" + use + "), has " +
                       std::to_string(array->size()));
        ok = false;
    }
    out = std::move(values);
    return ok;
}
