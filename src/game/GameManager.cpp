/*
 * Owns the live player record and ties it to the application's life cycle. Awake loads or creates
 * the record and announces it, OnEnable subscribes to setting changes, and Start sends the first
 * such change, which applies the graphics settings. Losing focus, pausing and quitting all go
 * through Logout, which stamps the time and saves. Money changes are made in the record first and
 * then announced through the event hub.
 */
#include "game/GameManager.h"

#include <cfenv>
#include <cmath>
#include <optional>

#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Screen.h"
#include "foundation/EventGlobalManager.h"
#include "game/Database.h"
#include "game/DateTime.h"

namespace {
// Share of the screen's size the game renders at.
constexpr float kResolutionScale = 0.8f;
constexpr int kHighPerformanceFrameRate = 60;
constexpr int kSavingFrameRate = 30;
} // namespace

bool GameManager::NetworkAvailable() {
    return eng::Reachability::InternetReachability() != eng::NetworkReachability::NotReachable;
}

std::string GameManager::GameVersion() const {
    return gameSetting.gameVersion + "." + std::to_string(gameSetting.bundleVersion) + "." +
           std::to_string(gameSetting.buildVersion);
}

void GameManager::AddMoney(int value) {
    data.user.money += value;
    if (EventGlobalManager* hub = EventGlobalManager::Instance()) hub->OnMoneyChange.Dispatch(true);
}

// A balance equal to the price is enough. The event goes out on refusal too, carrying false, with
// the balance unchanged.
bool GameManager::SpendMoney(int value) {
    const bool spent = data.user.money >= value;
    if (spent) data.user.money -= value;
    if (EventGlobalManager* hub = EventGlobalManager::Instance()) hub->OnMoneyChange.Dispatch(spent);
    return spent;
}

int GameManager::ReducedResolution(int pixels) {
    const float scaled = static_cast<float>(pixels) * kResolutionScale;
    // nearbyint follows the thread's current rounding mode, so the mode is set for this one call
    // and then restored for other code. 1792 pixels scale to about 1433.6 and give 1434.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST); // ties to even
    const double rounded = std::nearbyint(static_cast<double>(scaled));
    std::fesetround(previous);
    return static_cast<int>(rounded);
}

void GameManager::UpdateGraphicSetting() {
    // This method runs on every setting change, but the scale must apply once. Repeated on its own
    // result, it would take 1080 to 864 and then 691.
    if (_isFirstTimeSetRes) {
        eng::Screen::SetResolution(ReducedResolution(eng::Screen::Width()),
                                   ReducedResolution(eng::Screen::Height()), true);
        _isFirstTimeSetRes = false;
    }
    // Only the value 1 selects the high rate; any other integer gives the saving rate.
    eng::Application::SetTargetFrameRate(data.setting.highPerformance == 1 ? kHighPerformanceFrameRate
                                                                           : kSavingFrameRate);
}

void GameManager::Awake() {
    // The base step comes first because Database::SaveData below finds this manager, and the
    // record to write, through Instance.
    Singleton<GameManager>::Awake();
    if (std::optional<GameData> stored = Database::LoadData()) {
        data = std::move(*stored);
    } else {
        data = GameData();
        Database::SaveData();
    }
    unlocks = UnitUnlocks::Load(eng::PreferenceStore::Shared());
    // Runs once the record and unlocks are in place, but before gameInited is set and OnGameInited
    // goes out.
    if (startup.recordLoaded) startup.recordLoaded();
    if (GameManager* registered = Instance()) registered->gameInited = true;
    if (EventGlobalManager* hub = EventGlobalManager::Instance()) hub->OnGameInited.Dispatch();
    // Starts the wait for the first online gift at start-up, as if one had just been claimed.
    lastClaimOnlineGiftTime = eng::Time::GetTime();
}

void GameManager::OnEnable() {
    _hub = EventGlobalManager::Instance();
    if (EventGlobalManager* hub = _hub.Get())
        hub->OnUpdateSetting.AddListener(this, &GameManager::UpdateGraphicSetting);
}

void GameManager::Start() {
    // Reaches UpdateGraphicSetting through the listener added in OnEnable, so it relies on that
    // subscription.
    if (EventGlobalManager* hub = EventGlobalManager::Instance()) hub->OnUpdateSetting.Dispatch();
    if (startup.firstFrame) startup.firstFrame();
}

void GameManager::OnDestroy() {
    if (EventGlobalManager* hub = _hub.Get())
        hub->OnUpdateSetting.RemoveListener(this, &GameManager::UpdateGraphicSetting);
}

void GameManager::OnApplicationQuit() {
    // Saving reaches this manager through Instance, which answers null once the base step ran.
    Logout();
    Singleton<GameManager>::OnApplicationQuit();
}

void GameManager::OnApplicationFocus(bool focused) {
    if (!focused) Logout();
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) Logout();
}

// Can run several times in a row, for instance on focus loss and then pause; each run replaces the
// stamp. The stamp is set before saving so that it is part of the stored record.
void GameManager::Logout() {
    data.user.lastTimeLogOut = DateTime::Now();
    Database::SaveData();
}
