#include "game/UnitConfigGroup.h"

// Linear scan, first match wins; the pointer refers into unitConfigs itself.
const UnitConfig* UnitConfigGroup::Find(std::string_view id) const {
    for (const UnitConfig& config : unitConfigs)
        if (config.id == id) return &config;
    return nullptr;
}
