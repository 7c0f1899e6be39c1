/*
 * Joins and prints lists of configuration issues; both functions keep the messages in the order
 * they were recorded, with errors and warnings apart.
 */
#include "game/ConfigResult.h"

void ConfigIssues::Merge(const ConfigIssues& other) {
    errors.insert(errors.end(), other.errors.begin(), other.errors.end());
    warnings.insert(warnings.end(), other.warnings.begin(), other.warnings.end());
}

std::string ConfigIssues::Report() const {
    std::string text;
    for (const std::string& error : errors) text += "error: " + error + "\n";
    for (const std::string& warning : warnings) text += "warning: " + warning + "\n";
    return text;
}
