#pragma once
// The outcome of reading configuration: everything found wrong, so a designer sees every
// mistake of a file at once. Each message names the file, the field and what was expected.
#include <string>
#include <utility>
#include <vector>

// Errors stop start-up; warnings (unknown keys, suspicious values) are only reported.
struct ConfigIssues {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

    bool Ok() const { return errors.empty(); }
    void Error(std::string message) { errors.push_back(std::move(message)); }
    void Warning(std::string message) { warnings.push_back(std::move(message)); }
    // Appends every message of `other`.
    void Merge(const ConfigIssues& other);
    // Every error and warning, one per line, errors first ("error: ...", "warning: ...").
    std::string Report() const;
};

// A value read from configuration with the issues met on the way. `value` is complete only
// when Ok(); otherwise it holds what could be read, with defaults for the rest.
template <class T>
struct ConfigResult {
    T value{};
    ConfigIssues issues;

    bool Ok() const { return issues.Ok(); }
};
