/*
 * Prepares the current World for play and then starts the boot sequence. The constructor's order
 * matters: the templates and the gameplay scene's builder are in place before Boot, which leads to
 * the scene and screens that use them.
 */
#include "content/GameSession.h"

#include "content/ArrangeTeamScreenTemplate.h"
#include "content/BootScenes.h"
#include "content/ChestRoomTemplate.h"
#include "content/GameplayScene.h"
#include "content/LeaderboardTemplate.h"
#include "content/MainScreenTemplate.h"
#include "content/PlayScreenTemplate.h"
#include "content/PopupTemplates.h"
#include "content/PopupUnlockUnitTemplate.h"
#include "content/RewardTemplates.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasPainter.h"

void GameSession::RegisterScreenTemplates() {
    ArrangeTeamScreenTemplate::Register();
    PlayScreenTemplate::Register();
    RewardTemplates::Register();
    ChestRoomTemplate::Register();
    LeaderboardTemplate::Register();
    PopupUnlockUnitTemplate::Register();
    MainScreenTemplate::Register();
    PopupTemplates::Register();
}

GameSession::GameSession(bool headless, bool skipLogo) {
    // The interface shows a render texture through the GL texture the 3D renderer drew it into.
    if (!headless && !eng::CanvasPainter::textureResolver) {
        // Set once and kept in a static, so a later session finds it filled. The renderer is
        // looked up on every call instead of being captured, and with no current renderer the
        // handle is 0.
        eng::CanvasPainter::textureResolver = [](const eng::RenderTexture& texture) -> std::uintptr_t {
            const eng::Renderer* renderer = eng::Renderer::Current();
            return renderer ? renderer->TextureHandle(texture) : 0;
        };
    }
    RegisterScreenTemplates();
    GameplayScene::Install();
    BootScenes::Boot(skipLogo);
}
