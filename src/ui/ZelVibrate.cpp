/*
 * Forwards a haptic request to the engine once the type and the player's setting allow it.
 */
#include "ui/ZelVibrate.h"

#include "engine/platform/Haptics.h"
#include "game/GameManager.h"

void ZelVibrate::Haptic(ZelHapticTypes type) {
    if (type == ZelHapticTypes::None) return;
    const GameManager* gm = GameManager::Instance();
    if (!gm || !gm->data.setting.haptic) return;
    // The cast needs both enums to share their numbering.
    eng::Haptics::Play(static_cast<eng::HapticKind>(type), true, -1);
}
