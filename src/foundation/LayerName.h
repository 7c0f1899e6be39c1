#pragma once
// Names of the physics layers the battle puts objects on. The teams are kept apart by these
// layers alone (the project's collision matrix), never by comparing sides in code.
#include <string_view>

class LayerName {
public:
    static constexpr std::string_view BlueUnit = "Blue Unit";
    static constexpr std::string_view RedUnit = "Red Unit";
    static constexpr std::string_view BlueRagdoll = "Blue Ragdoll";
    static constexpr std::string_view RedRagdoll = "Red Ragdoll";
    static constexpr std::string_view BlueWeapon = "Blue Weapon";
    static constexpr std::string_view RedWeapon = "Red Weapon";
    static constexpr std::string_view Dead = "Dead";

    // The part of a unit a side-dependent layer is for.
    enum class Kind { Unit, Ragdoll, Weapon };

    // The layer of `kind` for a side given by its number (0 blue, 1 red, as UnitSide).
    // Asserts on any other side and answers the blue name.
    static std::string_view ForSide(int side, Kind kind);
};
