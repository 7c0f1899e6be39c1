/*
 * Turns a side number and a kind into one of six fixed layer names.
 */
#include "foundation/LayerName.h"

#include "engine/core/Log.h"

std::string_view LayerName::ForSide(int side, Kind kind) {
    BS_ASSERT(side == 0 || side == 1);
    const bool red = side == 1;
    switch (kind) {
        case Kind::Unit:
            return red ? RedUnit : BlueUnit;
        case Kind::Ragdoll:
            return red ? RedRagdoll : BlueRagdoll;
        case Kind::Weapon:
            return red ? RedWeapon : BlueWeapon;
    }
    // Reached only when kind holds a value outside the enum.
    BS_ASSERT(false);
    return BlueUnit;
}
