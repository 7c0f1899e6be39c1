#pragma once
// Strict reading of one JSON object of a configuration file. Every message names the file
// and the field's path ("units.json: unitConfigs[1].maxHealth: ..."). Keys that no read
// asked for are reported as unknown when the reader is finished.
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ConfigResult.h"

class ConfigReader {
public:
    using Json = nlohmann::ordered_json;

    // Reads `object`, found at `path` ("" for the file's root) of `file`. A value that is not
    // an object is reported once, as an error, and reads as empty without further errors.
    ConfigReader(const Json& object, std::string file, std::string path, ConfigIssues& issues);
    ConfigReader(const ConfigReader&) = delete;
    ConfigReader& operator=(const ConfigReader&) = delete;
    // Reports the unknown keys (once).
    ~ConfigReader();

    // Required values: a missing or mistyped one is an error and leaves `out` unchanged.
    // Integers must be whole JSON numbers within 32 bits; floats accept any number.
    bool Required(const char* key, int& out);
    bool Required(const char* key, float& out);
    bool Required(const char* key, std::string& out);
    // Optional values: absent keeps `out`; present but mistyped is an error.
    bool Optional(const char* key, int& out);
    bool Optional(const char* key, float& out);
    bool Optional(const char* key, std::string& out);

    // A required array of coin amounts (whole numbers, 0 or more) with at least `minCount`
    // entries; `use` says which feature needs them, for the message.
    bool CoinList(const char* key, std::vector<int>& out, int minCount, const std::string& use);
    // A required array (of anything); null with an error when missing or not an array.
    const Json* Array(const char* key);
    // A required object; null with an error when missing or not an object.
    const Json* Object(const char* key);
    // Whether `key` is present.
    bool Has(const char* key) const;

    // "<file>: <path>.<key>" for messages about a member.
    std::string Where(const std::string& key) const;
    // The path of a member, for nested readers ("unitConfigs[0]").
    std::string PathOf(const std::string& key) const;
    const std::string& File() const { return _file; }
    ConfigIssues& Issues() { return _issues; }
    // Records an error about member `key`: "<file>: <path>.<key>: <message>".
    void Error(const std::string& key, const std::string& message);
    void Warning(const std::string& key, const std::string& message);

    // The kind of a JSON value in words ("a string", "an array").
    static const char* KindName(const Json& value);

private:
    const Json* Find(const char* key);
    bool ReadInt(const char* key, const Json& value, int& out);
    bool ReadFloat(const char* key, const Json& value, float& out);
    bool ReadString(const char* key, const Json& value, std::string& out);

    const Json& _object;
    std::string _file;
    std::string _path;
    ConfigIssues& _issues;
    std::set<std::string> _used;
    bool _isObject;
};
