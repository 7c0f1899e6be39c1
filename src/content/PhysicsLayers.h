#pragma once
// The project's physics settings: the game's layers and which of them collide.
//
// Layers 0-7 are the engine's own (0 Default, 1 TransparentFX, 2 Ignore Raycast, 4 Water,
// 5 UI; 3, 6 and 7 unnamed); the battle adds 8-15. The teams are kept apart by these
// layers alone: a weapon can only ever touch the other side's ragdoll bodies (friendly hits
// are off), so the weapon code never compares sides.
//
// Collision matrix (x = the two layers collide and report contacts):
//
//   layer            |  Def Grnd  BlU  RdU BlRg RdRg BlWp RdWp Dead
//   -----------------+---------------------------------------------
//   0-4, 6, 7        |    x    x    x    x                        x
//   5 UI             |
//   8  Ground        |    x         x    x              x    x    x
//   9  Blue Unit     |    x    x    x    x
//   10 Red Unit      |    x    x    x    x
//   11 Blue Ragdoll  |                                       x
//   12 Red Ragdoll   |                                  x
//   13 Blue Weapon   |         x                   x              x
//   14 Red Weapon    |         x              x                   x
//   15 Dead          |    x    x                        x    x
//
// Why each choice:
// - Units stand on the ground and push each other (both sides), so crowds do not overlap.
// - Ragdoll bodies of a living unit are kinematic and follow the animation inside the
//   unit's capsule: they touch only the enemy's weapons, never the ground or their own body.
// - Weapons touch the ground so a thrown blade that misses lands, is disarmed and lies
//   there; a carried fist is kinematic and the ground static, so fists report no contact
//   with it. Weapons touch the dead so blades stick in corpses (as in a battle's aftermath)
//   and a swinging fist nudges a corpse.
// - The dead (a dead unit's whole hierarchy, its dropped blade included) lie on the ground;
//   corpses do not collide with each other or with the living, which keeps a battlefield of
//   hundreds of ragdolls cheap and stops them piling up in the way of the fight.
// - UI is never physical.
#include <string_view>

class PhysicsLayers {
public:
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int UI = 5;
    static constexpr int Ground = 8;
    static constexpr int BlueUnit = 9;
    static constexpr int RedUnit = 10;
    static constexpr int BlueRagdoll = 11;
    static constexpr int RedRagdoll = 12;
    static constexpr int BlueWeapon = 13;
    static constexpr int RedWeapon = 14;
    static constexpr int Dead = 15;

    static constexpr std::string_view GroundName = "Ground";
};

// Defines the game's layers, sets the collision matrix above and the world gravity. The
// game calls it once at start-up, before any scene is built; calling it again restores the
// settings.
void ApplyProjectPhysicsSettings();
