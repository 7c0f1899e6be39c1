/*
 * Fills a unit's toggle button from its configuration, then shows its lock state and price
 * separately.
 */
#include "ui/SpawnUnitButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/Utils.h"
#include "game/UnitConfig.h"
#include "ui/SpriteLibrary.h"

// The callbacks are moved into the base, so they must not be used after that call. An unknown
// picture name only logs a warning and keeps the sprite already there.
void SpawnUnitButton::Init(const UnitConfig& unitConfig, Callback onToggleOn, Callback onToggleOff) {
    ToggleButton::Init(std::move(onToggleOn), std::move(onToggleOff));
    if (eng::Image* image = icon.Get()) {
        if (const eng::Sprite* picture = SpriteLibrary::Find(unitConfig.icon))
            image->sprite = *picture;
        else
            eng::Log::Warning("SpawnUnitButton: no picture named '" + unitConfig.icon + "' for unit type '" +
                              unitConfig.id + "'");
    }
    if (eng::Label* label = unitName.Get()) label->text = unitConfig.unitName;
}

// Both states are written in full, so unlocking restores the white tint; the price is shown either
// way.
void SpawnUnitButton::SetLocked(bool locked, int price) {
    _locked = locked;
    if (eng::GameObject* badge = lockBadge.Get()) badge->SetActive(locked);
    if (eng::Label* label = priceLabel.Get()) label->text = Utils::ToFormatString(price);
    if (eng::Image* image = icon.Get())
        image->color = locked ? glm::vec4(0.55f, 0.58f, 0.68f, 1) : glm::vec4(1.0f);
}
