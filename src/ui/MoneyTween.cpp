/*
 * Keeps a label in step with the shown balance by funnelling money changes and coin landings into
 * one count. The value last written is also where the next count starts, so a count cut short
 * continues from there without a jump.
 */
#include "ui/MoneyTween.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "foundation/EventGlobalManager.h"
#include "foundation/Utils.h"
#include "game/GameManager.h"
#include "ui/MoneyClaimFx.h"

namespace {
// The balance a counter shows: coins still flying to it are not there yet.
int ShownBalance(const GameManager& gm) { return gm.data.user.money - MoneyClaimFx::CoinsOnTheWay(); }
} // namespace

void MoneyTween::OnEnable() {
    GameManager* gm = Gm();
    UpdateMoneyText(gm ? ShownBalance(*gm) : 0);
    MoneyClaimFx::OnCoinsLanded().AddListener(this, &MoneyTween::CoinsLanded);
    if (EventGlobalManager* hub = Evm()) {
        _hub = hub;
        hub->OnMoneyChange.AddListener(this, &MoneyTween::UpdateMoney);
    }
}

// Unsubscribes from the hub stored at enable time rather than asking for one again.
void MoneyTween::OnDisable() {
    MoneyClaimFx::OnCoinsLanded().RemoveListener(this, &MoneyTween::CoinsLanded);
    if (EventGlobalManager* hub = _hub.Get())
        hub->OnMoneyChange.RemoveListener(this, &MoneyTween::UpdateMoney);
}

void MoneyTween::OnDestroy() { eng::TweenManager::Kill(this); }

// Killing first leaves one count writing the label. With balance 150 and 30 still flying, it runs
// to 120; the landing then runs it from there to 150.
void MoneyTween::UpdateMoney(bool success) {
    eng::TweenManager::Kill(this);
    if (!success) return;
    GameManager* gm = Gm();
    if (!gm) return;
    eng::Ref<MoneyTween> self(this);
    eng::TweenManager::To([this] { return _currentMoney; }, [this](int money) { UpdateMoneyText(money); },
                          ShownBalance(*gm), kCountTime)
        .SetEase(eng::EasingType::Linear)
        .SetTarget(this)
        .SetLink([self] { return static_cast<bool>(self); });
}

void MoneyTween::CoinsLanded() { UpdateMoney(true); }

void MoneyTween::UpdateMoneyText(int money) {
    _currentMoney = money;
    if (eng::Label* label = moneyText.Get()) label->text = Utils::ToFormatString(money);
}
