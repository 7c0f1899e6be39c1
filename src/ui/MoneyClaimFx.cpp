#include "ui/MoneyClaimFx.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "game/GameManager.h"
#include "ui/ZelVibrate.h"

namespace {
// Coin flight: grow, scatter, pause, fly to the counter, shrink on arrival.
constexpr float kGrowTime = 0.3f;
constexpr float kScatterTime = 0.5f;
constexpr float kPauseTime = 0.1f;
constexpr float kFlyTime = 0.3f;
constexpr float kVanishTime = 0.1f;
// The counter icon's pulse on each arrival: up to this scale and back, each way this long.
constexpr float kPulseScale = 1.1f;
constexpr float kPulseTime = 0.05f;
} // namespace

// Coins of a showing shower counted as on their way. Released when they land (announced)
// or when nothing holds them any more: the shower's routine ended early, the coin's tweens
// were killed with it (silently: that happens while objects are being torn down).
struct MoneyClaimFx::Share {
    explicit Share(int coins) : value(coins) { _coinsOnTheWay += coins; }
    ~Share() { _coinsOnTheWay -= value; }
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    // Moves `coins` of this share into a new one (one coin's part).
    std::shared_ptr<Share> Split(int coins) {
        value -= coins;
        _coinsOnTheWay -= coins;
        return std::make_shared<Share>(coins);
    }
    void Land() {
        _coinsOnTheWay -= value;
        value = 0;
        OnCoinsLanded().Dispatch();
    }
    int value;
};

eng::Relay<>& MoneyClaimFx::OnCoinsLanded() {
    static eng::Relay<> relay;
    return relay;
}

void MoneyClaimFx::ClaimMoney(int value, eng::Transform* spawn, int loops, float interval, float delay) {
    glm::vec3 spawnOffset(0.0f);
    if (spawn)
        if (eng::Transform* origin = spawnTrans.Get())
            spawnOffset = spawn->GetPosition() - origin->GetPosition();
    StartRoutine(ClaimMoneyRoutine(value, spawnOffset, loops, interval, delay));
}

eng::Routine MoneyClaimFx::ClaimMoneyRoutine(int value, glm::vec3 spawnOffset, int loops, float interval,
                                             float delay) {
    BS_ASSERT(loops >= 1);
    if (loops < 1) co_return;
    // Held by the routine: what is left of it when the routine ends early is given up.
    std::shared_ptr<Share> pending = creditOnArrival ? nullptr : std::make_shared<Share>(value);
    if (delay > 0.0f) co_await eng::WaitForSeconds{delay};
    const int share = value / loops;
    const int rest = value % loops;
    for (int i = 0; i < loops; ++i) {
        const int coin = i == loops - 1 ? share + rest : share;
        SpawnMoney(coin, spawnOffset, pending ? pending->Split(coin) : nullptr);
        co_await eng::WaitForSeconds{interval};
    }
}

// A missing corner keeps its last known position, which is zero at first.
void MoneyClaimFx::CalculateSpawnBounds() {
    if (eng::Transform* corner = maxRdTrans.Get()) _maxRdPos = corner->GetPosition();
    if (eng::Transform* corner = minRdTrans.Get()) _minRdPos = corner->GetPosition();
}

void MoneyClaimFx::SpawnMoney(int value, glm::vec3 spawnOffset, std::shared_ptr<Share> shown) {
    CalculateSpawnBounds();
    const glm::vec3 scatter(eng::Random::Range(_minRdPos.x, _maxRdPos.x),
                            eng::Random::Range(_minRdPos.y, _maxRdPos.y),
                            eng::Random::Range(_minRdPos.z, _maxRdPos.z));
    if (!coinTemplate) {
        eng::Log::Error("MoneyClaimFx: no coin template");
        return;
    }
    const glm::vec3 origin =
        (spawnTrans ? spawnTrans->GetPosition() : GetTransform().GetPosition()) + spawnOffset;
    eng::GameObject& coinObject = coinTemplate->Instantiate(origin, glm::quat(1, 0, 0, 0), &GetTransform());
    eng::Transform& coin = coinObject.GetTransform();
    // Again once built: an interface coin's rect places it from its anchors when it wakes.
    coin.SetPosition(origin);
    coin.SetLocalScale(glm::vec3(0.0f));

    eng::Ref<eng::Transform> coinRef(&coin);
    eng::Ref<eng::Transform> icon = moneyIcon;
    auto arrive = [coinRef, icon, value, shown] {
        ZelVibrate::Haptic(ZelHapticTypes::LightImpact);
        if (shown)
            shown->Land();
        else if (GameManager* gm = GameManager::Instance())
            gm->AddMoney(value);
        if (eng::Transform* target = icon.Get()) {
            eng::TweenManager::Kill(target);
            eng::DoScale(*target, glm::vec3(kPulseScale), kPulseTime).OnComplete([icon] {
                if (eng::Transform* t = icon.Get()) eng::DoScale(*t, glm::vec3(1.0f), kPulseTime);
            });
        }
        if (eng::Transform* c = coinRef.Get())
            eng::DoScale(*c, glm::vec3(0.0f), kVanishTime).OnComplete([coinRef] {
                if (eng::Transform* t = coinRef.Get()) eng::Destroy(t->GetGameObject());
            });
    };
    eng::DoScale(coin, glm::vec3(1.0f), kGrowTime).SetEase(eng::EasingType::OutExpo);
    eng::DoMove(coin, spawnOffset + scatter, kScatterTime)
        .SetEase(eng::EasingType::OutExpo)
        .OnComplete([coinRef, icon, arrive] {
            eng::TweenManager::DelayedCall(kPauseTime, [coinRef, icon, arrive] {
                eng::Transform* c = coinRef.Get();
                if (!c) return;
                const glm::vec3 counter = icon ? icon->GetPosition() : c->GetPosition();
                eng::DoMove(*c, counter, kFlyTime).SetEase(eng::EasingType::InExpo).OnComplete(arrive);
            });
        });
}
