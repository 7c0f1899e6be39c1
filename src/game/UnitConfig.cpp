/*
 * Resolves a unit type's template by name in the registry on each call, without caching the
 * result.
 */
#include "game/UnitConfig.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"

const eng::Template* UnitConfig::GetUnitTemplate() const {
    const eng::Template* found = eng::TemplateRegistry::Find(unitTemplate);
    if (!found)
        eng::Log::Error("unit type '" + id + "': no template named '" + unitTemplate + "' is registered");
    return found;
}
