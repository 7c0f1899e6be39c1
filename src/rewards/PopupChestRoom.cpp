/*
 * Runs one chest-opening session: a random chest gets the gift, the others draw coin values
 * without reusing a pool entry, and each opening spends a key. The chests report back through
 * callbacks into OpenChest, which pays and then lets UpdateKey redraw. The key container's active
 * flag doubles as the session's state, so UpdateKey does its cover-up or peek work only when the
 * room switches between having keys and having none.
 */
#include "rewards/PopupChestRoom.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "foundation/Utils.h"
#include "game/ConfigManager.h"
#include "game/GameManager.h"
#include "rewards/ChestItem.h"
#include "rewards/GiftReward.h"
#include "ui/ZelButton.h"

bool PopupChestRoom::Show() {
    const GameManager* gm = GameManager::Instance();
    if (!gm || gm->data.user.KeyCount() < UserData::MaxKeyCount) return false;
    return ConcretePanel::Show() != nullptr;
}

void PopupChestRoom::OnAppear() {
    if (isInited) return;
    UIPanel::OnAppear();
    Init();
}

void PopupChestRoom::Init() {
    // NOTE: the chests are prepared when the key container goes from hidden to shown; a
    // room reopened with the container still shown would keep the last opening's pictures
    // on its new, closed chests.
    if (eng::GameObject* container = keyContainer.Get()) container->SetActive(false);

    const int count = std::min<int>(kChestCount, static_cast<int>(chestItems.size()));
    const int gift = eng::Random::Range(0, kChestCount);
    ConfigManager* config = Cfg();
    std::vector<int> pool =
        config ? config->gameCfg.extraFeatureConfig.chestRoomCoinRewardValues : std::vector<int>{};
    // The chests' callbacks may outlive the popup, so they hold this reference and do nothing once
    // it no longer resolves.
    eng::Ref<PopupChestRoom> self(this);
    for (int i = 0; i < count; ++i) {
        ChestItem* chest = chestItems[i].Get();
        if (!chest) continue;
        if (i == gift) {
            chest->InitGift([self] {
                if (PopupChestRoom* room = self.Get()) room->OpenChest(0, true);
            });
            continue;
        }
        // The loader guarantees eight values; an empty pool would only come from a test.
        const int v = pool.empty() ? 0 : *Utils::GetRandom(pool);
        // Only the first match is erased, so a value listed twice can still be drawn twice: from
        // 10, 10, 20 a draw of 10 leaves 10, 20.
        if (!pool.empty()) pool.erase(std::find(pool.begin(), pool.end(), v));
        chest->InitCoin(v, [self, v] {
            if (PopupChestRoom* room = self.Get()) room->OpenChest(v, false);
        });
    }
    UpdateKey();
}

void PopupChestRoom::OpenChest(int coins, bool gift) {
    GameManager* gm = Gm();
    if (!gm) return;
    UserData& user = gm->data.user;
    // The key is spent before UpdateKey runs, so opening with the last key brings the count to 0
    // and reveals the other chests at once.
    user.KeyCount(user.KeyCount() - 1);
    if (gift)
        GiftReward::Grant();
    else
        gm->AddMoney(coins);
    UpdateKey();
}

void PopupChestRoom::GetKey() {
    if (GameManager* gm = Gm()) gm->data.user.KeyCount(gm->data.user.KeyCount() + UserData::MaxKeyCount);
    UpdateKey();
}

void PopupChestRoom::UpdateKey() {
    const GameManager* gm = Gm();
    const int k = gm ? gm->data.user.KeyCount() : 0;
    eng::GameObject* container = keyContainer.Get();
    const bool shown = container && container->IsActiveSelf();
    if (k > 0) {
        if (!shown) {
            if (container) container->SetActive(true);
            for (const eng::Ref<ChestItem>& ref : chestItems)
                if (ChestItem* chest = ref.Get(); chest && !chest->Claimed()) chest->HideReward();
            if (ZelButton* button = getKeyButton.Get()) button->Hide(true);
        }
        // With two keys, icons 0 and 1 are shown and icon 2 is hidden.
        for (int i = 0; i < static_cast<int>(keys.size()); ++i)
            if (eng::GameObject* key = keys[i].Get()) key->SetActive(i < k);
    } else if (shown) {
        container->SetActive(false);
        // Once every chest is claimed there is nothing left to spend keys on, so the button is not
        // brought back.
        const bool anyClosed = std::any_of(chestItems.begin(), chestItems.end(),
                                           [](const eng::Ref<ChestItem>& c) { return c && !c->Claimed(); });
        if (anyClosed)
            if (ZelButton* button = getKeyButton.Get()) button->Show(false);
        for (const eng::Ref<ChestItem>& ref : chestItems)
            if (ChestItem* chest = ref.Get(); chest && !chest->Claimed()) chest->PeekReward();
    }
}
