#pragma once
// Ids of the animator parameters the units and the battle-end panel drive, each the
// engine's hash of the parameter's name.
#include <cstdint>

#include "engine/core/Hash.h"

class AnimatorParam {
public:
    // float: 0 idle, 1 moving.
    static constexpr std::int32_t Movement = eng::StringToHash("Movement");
    // trigger: start an attack.
    static constexpr std::int32_t Attack = eng::StringToHash("Attack");
    // trigger: play the death.
    static constexpr std::int32_t Dead = eng::StringToHash("Dead");
    // float: which attack animation plays (0 or 1).
    static constexpr std::int32_t AttackType = eng::StringToHash("Attack Type");
    // bool: on the battle-end panel's animator.
    static constexpr std::int32_t End = eng::StringToHash("End");
};
