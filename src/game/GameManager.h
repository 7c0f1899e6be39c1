#pragma once
// The app-wide owner of the player record, tying the application's life to it.
//
// Creation (Awake): registers itself and survives scene loads, loads the player record (a
// fresh one is saved at once), runs startup.recordLoaded (the game's initialises the panel
// manager), announces OnGameInited and starts a new online-gift wait.
// First frame (Start): announces OnUpdateSetting, which applies the graphics and sound
// settings, then runs startup.firstFrame (the game's loads the gameplay scene with its
// start-up action, which opens the arrange-team screen and starts the music).
//
// The manager sits with the player record, below the interface and the screens; what
// start-up does above it comes in through `startup`, which the boot scene fills with the
// game's own (GameStartup).
// The record is saved (Logout) when the application quits (before the quit flag cuts off
// Instance), loses focus or is paused; regaining focus or resuming saves nothing.
//
// Main thread only.
#include <functional>
#include <string>

#include "foundation/Singleton.h"
#include "game/GameData.h"
#include "game/UnitUnlocks.h"
#include "game/ZelGameSetting.h"

class EventGlobalManager;

class GameManager : public Singleton<GameManager> {
public:
    // The live player record; every feature reads and changes it in place.
    GameData data;
    // The unit types bought with coins, loaded with the record (saved under their own key).
    UnitUnlocks unlocks;
    // Set once creation has loaded the record; nothing reads it.
    bool gameInited = false;
    // The build's name, store identifier and version numbers (set by the scene).
    ZelGameSetting gameSetting;

    // The steps of start-up that reach above the player record; either may be empty. Set
    // before creation (in the creating call's initialiser).
    struct StartupHooks {
        // During creation, once the record is loaded and before OnGameInited.
        std::function<void()> recordLoaded;
        // In the first frame, after OnUpdateSetting.
        std::function<void()> firstFrame;
    };
    StartupHooks startup;

private:
    // Kept with the component; unused.
    int _secondToRemindComeback = 0;

public:
    // Game time at the last online-gift claim; set to the clock at creation.
    float lastClaimOnlineGiftTime = 0;

private:
    // The render resolution has not been lowered yet in this run.
    bool _isFirstTimeSetRes = true;

public:
    // True when the platform reports internet reachability (carrier data or local network).
    // Never blocks: answers the platform's last finished check and starts a new one when
    // that one is old.
    static bool NetworkAvailable();
    // "gameVersion.bundleVersion.buildVersion" of gameSetting ("1.0.1.0" by default).
    std::string GameVersion() const;

    // Adds `value` coins (no bound, any sign) and announces OnMoneyChange(true).
    void AddMoney(int value);
    // Spends `value` coins when the balance allows it. Announces OnMoneyChange with the
    // outcome and returns it; a refused purchase leaves the balance as it was.
    bool SpendMoney(int value);

    // Listener of OnUpdateSetting: the first call of the run lowers the render resolution to
    // 80 % of the screen size of that moment; every call sets the frame rate (60 for
    // highPerformance 1, else 30).
    void UpdateGraphicSetting();
    // One side of the lowered resolution: pixels × 0.8 in single precision, rounded to the
    // nearest integer with ties to even (1080 → 864, 1001 → 801).
    static int ReducedResolution(int pixels);

public: // engine hooks
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    // Stamps the log-out time and saves the whole record.
    void Logout();

    // The hub this manager listens to, so that OnDestroy never creates one.
    eng::Ref<EventGlobalManager> _hub;
};
