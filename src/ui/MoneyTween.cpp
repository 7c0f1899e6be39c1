/*
 * Keeps the number on the label and _currentMoney in step by writing both in UpdateMoneyText,
 * which serves the immediate refresh in OnEnable as well as each step of the count started by
 * UpdateMoney.
 */
#include "ui/MoneyTween.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "foundation/EventGlobalManager.h"
#include "foundation/Utils.h"
#include "game/GameManager.h"

void MoneyTween::OnEnable() {
    GameManager* gm = Gm();
    UpdateMoneyText(gm ? gm->data.user.money : 0);
    if (EventGlobalManager* hub = Evm()) {
        _hub = hub;
        hub->OnMoneyChange.AddListener(this, &MoneyTween::UpdateMoney);
    }
}

void MoneyTween::OnDisable() {
    if (EventGlobalManager* hub = _hub.Get())
        hub->OnMoneyChange.RemoveListener(this, &MoneyTween::UpdateMoney);
}

void MoneyTween::OnDestroy() { eng::TweenManager::Kill(this); }

void MoneyTween::UpdateMoney(bool success) {
    // Stopping a count leaves _currentMoney at the value shown, and the next count starts there:
    // stopped at 150 between 100 and 200, a new balance of 260 is counted from 150.
    eng::TweenManager::Kill(this);
    if (!success) return;
    GameManager* gm = Gm();
    if (!gm) return;
    eng::Ref<MoneyTween> self(this);
    eng::TweenManager::To([this] { return _currentMoney; }, [this](int money) { UpdateMoneyText(money); },
                          gm->data.user.money, kCountTime)
        .SetEase(eng::EasingType::Linear)
        .SetTarget(this)
        .SetLink([self] { return static_cast<bool>(self); });
}

void MoneyTween::UpdateMoneyText(int money) {
    _currentMoney = money;
    if (eng::Label* label = moneyText.Get()) label->text = Utils::ToFormatString(money);
}
