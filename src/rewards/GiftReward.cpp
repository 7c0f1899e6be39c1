#include "rewards/GiftReward.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "game/ConfigManager.h"
#include "rewards/CoinFlight.h"
#include "rewards/GiftOpenFx.h"
#include "ui/GUIManager.h"

namespace {
eng::Ref<GiftOpenFx> g_showing;
} // namespace

int GiftReward::Value() {
    const ConfigAssets* assets = ConfigManager::Assets();
    return assets ? assets->gameCfg.extraFeatureConfig.giftRewardValue : 0;
}

int GiftReward::Grant() {
    const int coins = Value();
    // The coins leave the box as its lid opens.
    if (!CoinFlight::Credit(coins, nullptr, GiftOpenFx::kOpenTime)) return 0;

    GUIManager* gui = GUIManager::Instance();
    eng::Canvas* layer = gui ? gui->layerNotify.Get() : nullptr;
    const eng::Template* fx = eng::TemplateRegistry::Find(kFxTemplate);
    if (!layer || !fx) return coins;
    // A gift granted while another one opens replaces it: one box at a time.
    if (GiftOpenFx* old = g_showing.Get()) eng::Destroy(old->GetGameObject());
    GiftOpenFx* opening = fx->Instantiate(&layer->GetTransform()).GetComponent<GiftOpenFx>();
    g_showing = opening;
    if (opening) opening->Play(coins);
    return coins;
}

GiftOpenFx* GiftReward::Showing() { return g_showing.Get(); }
