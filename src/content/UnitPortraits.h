#pragma once
// The unit types' portraits: each type's model, in the blue team's colours, photographed
// once from a three-quarter view (head and shoulders) into a texture with a transparent
// background, and registered in the SpriteLibrary under the type's icon id, so the
// unit-type toggles and the spectate buttons show it.
//
// The photo studio stands far below the battlefield, beyond every camera's reach but its
// own; it is persistent, takes its pictures in the first frames of the run (once per World)
// and then packs up, keeping only the textures. Without a renderer (headless) the pictures
// stay blank and the interface draws the icons' rounded placeholder shape instead.
#include <vector>

struct UnitConfig;

class UnitPortraits {
public:
    // Pixel size of a portrait (square).
    static constexpr int kSize = 256;

    // Registers a picture for every type (named by its icon) and sets up the studio that
    // fills them; a type whose picture exists already in this World is skipped.
    static void Ensure(const std::vector<UnitConfig>& unitConfigs);
};
