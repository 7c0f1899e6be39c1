#pragma once
// Pictures of the interface by name (unit icons, rendered portraits), so configuration can
// name a picture ("icon_unit_melee") and the interface can show it. Whoever makes a picture
// registers it; the interface looks it up when it shows it.
// NOTE: main thread only; the pictures live for the run.
#include <string>

#include "engine/ui/Sprite.h"

class SpriteLibrary {
public:
    // Registers (or replaces) the picture called `name`.
    static void Register(const std::string& name, const eng::Sprite& sprite);
    // The picture called `name`, or null.
    static const eng::Sprite* Find(const std::string& name);
};
