#include "rewards/CoinFlight.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "game/GameManager.h"
#include "ui/GUIManager.h"
#include "ui/MoneyClaimFx.h"
#include "ui/MoneyTween.h"
#include "ui/UIPanel.h"

namespace {

// The template of one flying coin (registered with the interface's templates).
constexpr const char* kCoinTemplate = "Coin";
// The box around the start in which the coins scatter before flying, at reference size.
constexpr glm::vec2 kScatter{360, 240};

// The coin icon of the current screen's counter, or null.
eng::Transform* CounterIcon(const GUIManager& gui) {
    UIPanel* screen = gui.GetCurrentScreen();
    MoneyTween* counter = screen ? screen->GetComponentInChildren<MoneyTween>() : nullptr;
    if (!counter) return nullptr;
    eng::Transform* icon = counter->GetTransform().Find("Icon");
    return icon ? icon : &counter->GetTransform();
}

MoneyClaimFx* Shower(eng::Transform& layer) {
    if (eng::Transform* existing = layer.Find(CoinFlight::kShowerName))
        if (MoneyClaimFx* fx = existing->GetGameObject().GetComponent<MoneyClaimFx>()) return fx;
    const eng::Template* coin = eng::TemplateRegistry::Find(kCoinTemplate);
    if (!coin) return nullptr;
    eng::RectTransform& rect = eng::UiBuilder::CreateStretched(CoinFlight::kShowerName, layer);
    eng::Transform& t = rect.GetTransform();
    eng::Transform& spawn = eng::UiBuilder::CreateRect("Spawn", t).GetTransform();
    eng::Transform& min = eng::UiBuilder::CreateRect("ScatterMin", t, -kScatter * 0.5f).GetTransform();
    eng::Transform& max = eng::UiBuilder::CreateRect("ScatterMax", t, kScatter * 0.5f).GetTransform();
    return &rect.GetGameObject().AddComponent<MoneyClaimFx>([&](MoneyClaimFx& fx) {
        fx.spawnTrans = &spawn;
        fx.minRdTrans = &min;
        fx.maxRdTrans = &max;
        fx.coinTemplate = coin;
        fx.creditOnArrival = false;
    });
}

} // namespace

MoneyClaimFx* CoinFlight::Fly(int coins, eng::Transform* from, float delay) {
    if (coins <= 0) return nullptr;
    GUIManager* gui = GUIManager::Instance();
    eng::Canvas* layer = gui ? gui->layerNotify.Get() : nullptr;
    eng::Transform* icon = gui ? CounterIcon(*gui) : nullptr;
    if (!layer || !icon || !icon->GetGameObject().IsActiveInHierarchy()) return nullptr;
    MoneyClaimFx* fx = Shower(layer->GetTransform());
    if (!fx) return nullptr;
    fx->moneyIcon = icon;
    // The shower is the last child, so its coins are drawn over whatever else the layer holds.
    fx->GetTransform().SetAsLastSibling();
    fx->ClaimMoney(coins, from, std::min(coins, kMaxCoins), kInterval, delay);
    return fx;
}

bool CoinFlight::Credit(int coins, eng::Transform* from, float delay) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    // Held back first, so the counter hearing of the credit does not count to it at once.
    Fly(coins, from, delay);
    gm->AddMoney(coins);
    return true;
}
