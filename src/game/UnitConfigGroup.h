#pragma once
// The placeable unit types, in the order of the unit-type buttons.
#include <string_view>
#include <vector>

#include "game/UnitConfig.h"

struct UnitConfigGroup {
    std::vector<UnitConfig> unitConfigs;

    // The type with this id, or null.
    const UnitConfig* Find(std::string_view id) const;
};
