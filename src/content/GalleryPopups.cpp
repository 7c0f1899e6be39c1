/*
 * Opens the table's popups on the real panel manager, each after its entry has put demonstration
 * values into the player record or settings where it needs them. Build must run first: it creates
 * the managers that ShowNext looks up, and ShowNext returns without doing anything while either is
 * absent. Show and ShowNext share one index into the table. Show only moves that index and lets
 * ShowNext do the opening, so both ways close what is open and go on from the same place.
 */
#include "content/GalleryPopups.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/GameSession.h"
#include "content/PanelTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/platform/PreferenceStore.h"
#include "foundation/EventGlobalManager.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "popups/PopupConsent.h"
#include "popups/PopupInterAdsNotif.h"
#include "popups/PopupNoInternet.h"
#include "popups/PopupNotification.h"
#include "popups/PopupQuit.h"
#include "popups/PopupRate.h"
#include "popups/PopupSetting.h"
#include "popups/PopupTutorial.h"
#include "rewards/PopupChestRoom.h"
#include "rewards/PopupDailyReward.h"
#include "rewards/PopupLeaderboard.h"
#include "rewards/PopupLuckyWheel.h"
#include "rewards/PopupOfflineReward.h"
#include "rewards/PopupOnlineReward.h"
#include "ui/GUIManager.h"

namespace {

struct Entry {
    // Serves as the key Show searches for and as the panel name Build hands to the configuration,
    // so it has to be the panel's exact name.
    const char* name;
    // Prepares the record and opens the popup.
    std::function<void(UserData&)> open;
};

// Built on the first call and kept for the whole run. The order here is the order of the MORE
// button.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"PopupLeaderboard",
         [](UserData& user) {
             // A climb that ends 5 points short of Gold: the add-rank offer.
             user.score = 1450;
             // The 1450 set above plus this 45 makes 1495, the 5 points short of Gold at 1500.
             PopupLeaderboard::Show(45);
         }},
        {"PopupChestRoom",
         [](UserData& user) {
             user.KeyCount(UserData::MaxKeyCount);
             PopupChestRoom::Show();
         }},
        {"PopupSetting",
         [](UserData&) {
             // Sound on, vibration off: both states of the switches at once.
             if (GameManager* gm = GameManager::Instance()) {
                 gm->data.setting.soundVolume = 1;
                 gm->data.setting.haptic = false;
             }
             PopupSetting::Show();
         }},
        {"PopupRate",
         [](UserData&) {
             // Three of five lit: the lit and the unlit star side by side.
             if (PopupRate* rate = PopupRate::Show()) rate->OnClickRate(2);
         }},
        {"PopupConsent", [](UserData&) { PopupConsent::Show(nullptr); }},
        {"PopupNotification", [](UserData&) { PopupNotification::Show(PopupRate::kThanks, 30); }},
        {"PopupNoInternet", [](UserData&) { PopupNoInternet::Show(); }},
        {"PopupTutorial", [](UserData&) { PopupTutorial::Show(); }},
        {"PopupInterAdsNotif", [](UserData&) { PopupInterAdsNotif::Show(nullptr, 9); }},
        {"PopupQuit", [](UserData&) { PopupQuit::Show(); }},
        {"PopupDailyReward",
         [](UserData& user) {
             // Three days claimed, the fourth claimable.
             user.dailyRewardClaimedCount = 3;
             // A claim time in the far past leaves today's claim open, which is what makes the
             // fourth day claimable.
             user.lastDailyRewardClaimTime = DateTime::MinValue();
             PopupDailyReward::Show();
         }},
        {"PopupLuckyWheel",
         [](UserData& user) {
             user.luckyWheelProgress = 4;
             PopupLuckyWheel::Show();
         }},
        {"PopupOnlineReward", [](UserData&) { PopupOnlineReward::Show(); }},
        {"PopupOfflineReward", [](UserData&) { PopupOfflineReward::Show(); }},
    };
    return entries;
}

// Index of the entry to open next. It stays within the table because it is written only with a
// found index or a remainder by the table's size.
int _next = 0;

} // namespace

void GalleryPopups::Build() {
    // Configuration already in memory is reused. A failed load returns before any object is
    // created.
    if (!ConfigManager::Assets() && !ConfigManager::LoadAssets().Ok()) {
        eng::Log::Error("Gallery: the configuration could not be read; the popups are left out");
        return;
    }
    // The demonstration record lives in a throwaway store: the player's own is never touched.
    const std::filesystem::path store =
        std::filesystem::temp_directory_path() / ("bs-gallery-" + std::to_string(::getpid()));
    // With an error code the call reports failure there instead of throwing. The process id in the
    // folder name keeps two galleries running at once apart.
    std::error_code ignored;
    std::filesystem::create_directories(store, ignored);
    // Comes before the managers are created, so whatever they read or write through the shared
    // store goes to the throwaway file.
    eng::PreferenceStore::SetSharedFile(store / eng::PreferenceStore::FileName);
    eng::GameObject::Create("EventGlobalManager").AddComponent<EventGlobalManager>();
    ConfigManager& config = eng::GameObject::Create("ConfigManager").AddComponent<ConfigManager>();
    std::vector<std::string> panels;
    // The panel list is taken from the table itself, so a new entry needs no second registration
    // here.
    for (const Entry& e : Entries()) panels.emplace_back(e.name);
    config.uiConfig.panelInstances = panels;
    eng::GameObject::Create("GameManager").AddComponent<GameManager>([](GameManager& g) {
        g.SetEnabled(false); // the gallery's own record: nothing is loaded or saved
    });
    // Templates have to be registered before the lookup below, which finds the interface by its
    // key and skips the set-up if there is none.
    PanelTemplates::RegisterAll();
    GameSession::RegisterScreenTemplates();
    if (const eng::Template* ui = eng::TemplateRegistry::Find(PanelTemplates::kInterface))
        if (GUIManager* gui = ui->Instantiate().GetComponent<GUIManager>()) gui->Init();
}

bool GalleryPopups::Show(const std::string& name) {
    const std::vector<Entry>& entries = Entries();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (entries[i].name != name) continue;
        // For "PopupSetting" the index becomes 2. ShowNext opens that entry and leaves 3, so MORE
        // continues with PopupRate.
        _next = i;
        ShowNext();
        return true;
    }
    return false;
}

std::string GalleryPopups::Names() {
    std::string names;
    for (const Entry& e : Entries()) names += (names.empty() ? "" : ", ") + std::string(e.name);
    return names;
}

void GalleryPopups::ShowNext() {
    GUIManager* gui = GUIManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!gui || !gm || Entries().empty()) return;
    while (gui->GetTopPopup()) gui->DismissTopPopup();
    const Entry& entry = Entries()[_next];
    // Advanced before the popup opens, wrapping at the end: with 14 entries, index 13 is followed
    // by 0.
    _next = (_next + 1) % static_cast<int>(Entries().size());
    // The opener changes the live record and nothing puts it back, so each entry must set every
    // value its popup depends on.
    entry.open(gm->data.user);
}
