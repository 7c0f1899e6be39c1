/*
 * Builds the chest room panel, its chests and the key and entry pieces of other screens as object
 * trees. The panel and the chest are registered as templates, and the panel builder fetches the
 * chest template from the registry to fill its grid. A builder makes the visuals first, then adds
 * the controlling component with references to them, and last connects the buttons to that
 * component through eng::Ref handles. Rewards, held keys and the get-key button start inactive,
 * for the components to reveal.
 */
#include "content/ChestRoomTemplate.h"

#include "content/PanelTemplates.h"
#include "content/RewardIcons.h"
#include "content/RewardPopupFrame.h"
#include "content/RewardPopupTemplates.h"
#include "content/RewardTemplates.h"
#include "content/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "rewards/ChestItem.h"
#include "rewards/ChestRoomButton.h"
#include "rewards/KeyStatus.h"
#include "rewards/PopupChestRoom.h"
#include "rewards/PopupLeaderboard.h"
#include "ui/MoneyTween.h"
#include "ui/ZelButton.h"

namespace {

using Palette = PanelTemplates::Palette;

constexpr glm::vec2 kWindowSize{980, 1480};
// Three cells and two gaps take 3 * 270 + 2 * 30 = 870 units, which leaves 55 on either side of
// the 980-wide window. Check that sum when changing one of them.
constexpr float kChestCell = 270;
constexpr float kChestGap = 30;
// Puts the grid between 395 and -475 from the window's centre. The key row above ends at 530 and
// the get-key button below starts at -515, so a taller grid soon meets the button.
constexpr float kGridY = -40;
const glm::vec4 kSlotInset{0.07f, 0.1f, 0.2f, 0.85f};

// One line of text that shrinks to as little as half of `size` to fit its box, so a long number
// does not wrap. It ignores touches, which then reach what lies beneath.
eng::Label& Caption(eng::Transform& parent, std::string text, float size, glm::vec2 at, glm::vec2 box) {
    eng::Label& label = PanelTemplates::CreateText("Label", parent, std::move(text), size, at, box, true);
    label.raycastTarget = false;
    label.wrap = false;
    label.autoSize = true;
    label.fontSizeMax = size;
    label.fontSizeMin = size * 0.5f;
    return label;
}

// Builds one cell with its three looks stacked: the closed chest, a coin reward and a gift. Both
// rewards start hidden, and ChestItem receives all the pieces it has to switch.
void BuildChest(eng::GameObject& root) {
    root.AddComponent<eng::RectTransform>([](eng::RectTransform& r) {
        r.sizeDelta = {kChestCell, kChestCell};
    });
    // On the root, so that it covers the slot, the button and both rewards together.
    eng::CanvasGroup& group = root.AddComponent<eng::CanvasGroup>();
    eng::Transform& t = root.GetTransform();
    eng::Image& slot = eng::UiBuilder::CreateImage("Slot", t, {0, 0}, {kChestCell, kChestCell}, kSlotInset,
                                                   eng::Sprite::Rounded(28));
    slot.raycastTarget = false;
    // 16 units smaller than the cell, so 8 units of the dark slot show as a rim on each side.
    ZelButton& button = PanelTemplates::CreateButton(
        "Chest", t, "", {0, 0}, {kChestCell - 16, kChestCell - 16}, ScreenParts::Hex(0x3A4A78));
    RewardIcons::CreateChest(button.GetTransform(), {0, 8}, 200);

    eng::RectTransform& coin = eng::UiBuilder::CreateRect("Coin Reward", t, {0, 0}, {kChestCell, kChestCell});
    RewardTemplates::CreateCoinIcon(coin.GetTransform(), {0, 30}, 130);
    eng::Label& value = Caption(coin.GetTransform(), "0", 56, {0, -80}, {kChestCell - 20, 80});
    value.color = Palette::coin;
    coin.GetGameObject().SetActive(false);
    eng::Transform& gift = RewardTemplates::CreateGiftIcon(t, {0, 10}, 190);
    gift.GetGameObject().SetActive(false);

    ChestItem& chest = root.AddComponent<ChestItem>([&](ChestItem& c) {
        c.chestButton = &button;
        c.coin = &coin.GetTransform();
        c.coinValue = &value;
        c.giftIcon = &gift;
        c.canvasGroup = &group;
    });
    // The listener keeps a Ref and tests it at each click, so a click after the component is gone
    // does nothing.
    eng::Ref<ChestItem> ref(&chest);
    button.onClick.AddListener([ref] {
        if (ChestItem* c = ref.Get()) c->Claim();
    });
}

void BuildPanel(eng::GameObject& root) {
    const RewardPopupFrame frame = RewardPopupFrame::Build(root, "CHEST ROOM", kWindowSize, {0, -30});
    eng::Transform& w = *frame.window;
    // Positions in the window are measured from its centre with y upwards: `top` is 740 and the
    // bottom edge is -740.
    const float top = kWindowSize.y * 0.5f;

    // A child of the root, not of the window, so that it can be pinned to the screen's corner.
    MoneyTween& coins = PanelTemplates::CreateMoneyCounter("Coins", root.GetTransform(), {0, 0});
    ScreenParts::Pin(*eng::RectTransform::Of(coins.GetGameObject()), {0, 1},
                     {40, -ScreenParts::kSafeMargin - 20});

    // The held keys: three dim slots, with the keys in a container over them.
    const float keysY = top - 150;
    eng::Image& keyRow = eng::UiBuilder::CreateImage("Key Slots", w, {0, keysY}, {420, 120}, kSlotInset,
                                                     eng::Sprite::Rounded(60));
    keyRow.raycastTarget = false;
    // Offsets of -125, 0 and 125 with 96-unit icons span 346 of the 420-unit row. The bright keys
    // below repeat these numbers to cover the dim ones exactly, so change both loops together.
    for (int i = 0; i < 3; ++i)
        RewardIcons::CreateKey(keyRow.GetTransform(), {(i - 1) * 125.0f, 0}, 96, glm::vec4(1, 1, 1, 0.16f));
    eng::RectTransform& container = eng::UiBuilder::CreateRect("Keys", w, {0, keysY}, {420, 120});
    std::vector<eng::Ref<eng::GameObject>> keys;
    for (int i = 0; i < 3; ++i)
        keys.emplace_back(
            &RewardIcons::CreateKey(container.GetTransform(), {(i - 1) * 125.0f, 0}, 96).GetGameObject());
    // Hides all held keys at once through their parent; PopupChestRoom holds the container to show
    // them.
    container.GetGameObject().SetActive(false);

    // Nine chests, three by three.
    eng::RectTransform& grid = eng::UiBuilder::CreateRect(
        "Chests", w, {0, kGridY}, {3 * kChestCell + 2 * kChestGap, 3 * kChestCell + 2 * kChestGap});
    const eng::Template* chestTemplate = eng::TemplateRegistry::Find(ChestRoomTemplate::kChest);
    std::vector<eng::Ref<ChestItem>> chests;
    // Testing the template in the loop condition leaves the grid empty when it is not registered,
    // instead of calling through a null pointer.
    for (int i = 0; i < PopupChestRoom::kChestCount && chestTemplate; ++i) {
        eng::GameObject& chest = chestTemplate->Instantiate(&grid.GetTransform());
        const float pitch = kChestCell + kChestGap;
        // Fills the grid row by row from the top left with a pitch of 300: chest 0 lands at (-300,
        // 300), chest 4 at the centre and chest 8 at (300, -300).
        eng::RectTransform::Of(chest)->anchoredPosition = {(i % 3 - 1) * pitch, (1 - i / 3) * pitch};
        chests.emplace_back(chest.GetComponent<ChestItem>());
    }

    ZelButton& getKey = PanelTemplates::CreateButton("Get Key", w, "GET 3 KEYS", {0, -top + 140}, {600, 170},
                                                     Palette::primary);
    getKey.GetGameObject().SetActive(false);
    // Its centre is 60 in from the window's corner and its half size is 62, so it sticks out by 2
    // units.
    ZelButton& close = PanelTemplates::CreateButton("Close", w, "X", {kWindowSize.x * 0.5f - 60, top - 60},
                                                    {124, 124}, Palette::destructive);

    PopupChestRoom& panel = root.AddComponent<PopupChestRoom>([&](PopupChestRoom& p) {
        p.root = root.GetComponent<eng::Canvas>();
        p.chestItems = chests;
        p.keys = keys;
        p.keyContainer = &container.GetGameObject();
        p.getKeyButton = &getKey;
    });
    eng::Ref<PopupChestRoom> ref(&panel);
    getKey.onClick.AddListener([ref] {
        if (PopupChestRoom* p = ref.Get()) p->GetKey();
    });
    close.onClick.AddListener([ref] {
        if (PopupChestRoom* p = ref.Get()) p->Close();
    });
    RewardPopupFrame::Animate(root, panel);
}

} // namespace

// Each slot pairs a fixed dim key with a bright one inside its own "Slot" rectangle. As the bright
// key's parent is that rectangle, its resting position is (0, 0) wherever the strip is pinned.
KeyStatus& ChestRoomTemplate::CreateKeyStrip(eng::Transform& parent) {
    eng::Image& strip = eng::UiBuilder::CreateImage("Key Strip", parent, {0, 0}, {420, 124}, Palette::panel,
                                                    eng::Sprite::Rounded(62));
    strip.raycastTarget = false;
    ScreenParts::Pin(*strip.GetRectTransform(), {0, 1}, {40, -ScreenParts::kSafeMargin - 20});
    eng::CanvasGroup& group = strip.GetGameObject().AddComponent<eng::CanvasGroup>();
    // The strip is display only: it takes no input and does not block touches meant for things
    // under it.
    group.interactable = false;
    group.blocksRaycasts = false;
    std::vector<eng::Ref<eng::RectTransform>> icons;
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 at{(i - 1) * 125.0f, 0};
        RewardIcons::CreateKey(strip.GetTransform(), at, 96, glm::vec4(1, 1, 1, 0.16f));
        eng::RectTransform& slot = eng::UiBuilder::CreateRect("Slot", strip.GetTransform(), at, {96, 96});
        eng::Image& key = RewardIcons::CreateKey(slot.GetTransform(), {0, 0}, 96);
        key.GetGameObject().SetActive(false);
        icons.emplace_back(key.GetRectTransform());
    }
    return strip.GetGameObject().AddComponent<KeyStatus>([&](KeyStatus& k) {
        k.canvasGroup = &group;
        k.keys = icons;
    });
}

void ChestRoomTemplate::CreateChestRoomEntry(eng::Transform& screen, glm::vec2 topLeft) {
    RewardPopupTemplates::Slot slot = RewardPopupTemplates::CreateEntrySlot(screen, "Chest Room", topLeft);
    eng::Transform& c = slot.button.GetTransform();
    RewardIcons::CreateChest(c, {0, 4}, 100);
    // The slot came with its dot, so the chest added above would be drawn over it; moving the dot
    // to the end of the siblings puts it back on top.
    slot.dot.GetTransform().SetAsLastSibling();
    // The pill holds the key pips instead of a word.
    std::vector<eng::Ref<eng::Image>> pips;
    for (int i = 0; i < 3; ++i) {
        // A pitch of 36 with 26-unit pips leaves gaps of 10.
        eng::Image& pip =
            eng::UiBuilder::CreateImage("Key Pip", slot.pill.GetTransform(), {(i - 1) * 36.0f, 0}, {26, 26},
                                        glm::vec4(1.0f), eng::Sprite::CircleShape());
        pip.raycastTarget = false;
        pip.sprite.outlineWidth = 3;
        pip.sprite.outlineColor = glm::vec4(0, 0, 0, 0.35f);
        pips.emplace_back(&pip);
    }
    // Hidden rather than removed, as the pips take its place in the pill.
    slot.label.GetGameObject().SetActive(false);
    ChestRoomButton& entry = slot.rect.GetGameObject().AddComponent<ChestRoomButton>([&](ChestRoomButton& b) {
        b.button = &slot.button;
        b.face = &slot.face;
        b.keyPips = pips;
        b.notif = &slot.dot.GetGameObject();
    });
    eng::Ref<ChestRoomButton> ref(&entry);
    slot.button.onClick.AddListener([ref] {
        if (ChestRoomButton* b = ref.Get()) b->Open();
    });
}

void ChestRoomTemplate::CreateLeaderboardEntry(eng::Transform& screen, glm::vec2 topLeft) {
    RewardPopupTemplates::Slot slot = RewardPopupTemplates::CreateEntrySlot(screen, "Leaderboard", topLeft);
    eng::Transform& r = slot.button.GetTransform();
    eng::Image& medal =
        eng::UiBuilder::CreateImage("Medal", r, {0, 4}, {84, 84}, Palette::coin, eng::Sprite::CircleShape());
    medal.raycastTarget = false;
    medal.sprite.outlineWidth = 7;
    medal.sprite.outlineColor = ScreenParts::Hex(0xC58A12);
    eng::Image& star = eng::UiBuilder::CreateImage("Gem", medal.GetTransform(), {0, 0}, {34, 34},
                                                   ScreenParts::Hex(0xFFF1B8), eng::Sprite::Rounded(6));
    star.raycastTarget = false;
    // Turned by 45 degrees the rounded square becomes a diamond about 48 units across, well inside
    // the 84-unit medal.
    star.GetTransform().SetLocalEulerAngles({0, 0, 45});
    slot.label.text = "Rank";
    slot.button.onClick.AddListener([] { PopupLeaderboard::Show(0); });
}

void ChestRoomTemplate::Register() {
    // The chest goes first, so that it can be found whenever the panel builder runs.
    eng::TemplateRegistry::Register(kChest, BuildChest);
    eng::TemplateRegistry::Register(kPanel, BuildPanel, UiPanelType::PopupChestRoom);
}
