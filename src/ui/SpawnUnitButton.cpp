/*
 * Extends the toggle's Init with a unit type's picture and name, each written only when its widget
 * is set.
 */
#include "ui/SpawnUnitButton.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/UnitConfig.h"
#include "ui/SpriteLibrary.h"

void SpawnUnitButton::Init(const UnitConfig& unitConfig, Callback onToggleOn, Callback onToggleOff) {
    ToggleButton::Init(std::move(onToggleOn), std::move(onToggleOff));
    if (eng::Image* image = icon.Get()) {
        // The sprite is assigned from the library's entry here, so registering the name again
        // reaches this button only at the next Init.
        if (const eng::Sprite* picture = SpriteLibrary::Find(unitConfig.icon))
            image->sprite = *picture;
        else
            eng::Log::Warning("SpawnUnitButton: no picture named '" + unitConfig.icon + "' for unit type '" +
                              unitConfig.id + "'");
    }
    if (eng::Label* label = unitName.Get()) label->text = unitConfig.unitName;
}
