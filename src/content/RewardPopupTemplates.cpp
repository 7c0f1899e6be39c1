#include "content/RewardPopupTemplates.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "content/ChestRoomTemplate.h"
#include "content/PanelTemplates.h"
#include "content/RewardTemplates.h"
#include "content/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "rewards/DailyRewardButton.h"
#include "rewards/DailyRewardItem.h"
#include "rewards/LuckyWheelButton.h"
#include "rewards/LuckyWheelProgress.h"
#include "rewards/LuckyWheelProgressReward.h"
#include "rewards/OnlineRewardButton.h"
#include "rewards/PopupDailyReward.h"
#include "rewards/PopupLuckyWheel.h"
#include "rewards/PopupOfflineReward.h"
#include "rewards/PopupOnlineReward.h"
#include "rewards/WheelItem.h"
#include "ui/PanelAnim.h"
#include "ui/ZelButton.h"

namespace {

using Palette = PanelTemplates::Palette;
glm::vec4 Hex(std::uint32_t rgb, float alpha = 1.0f) { return ScreenParts::Hex(rgb, alpha); }

const glm::vec4 kCard = Hex(0x2B3C66);
const glm::vec4 kInset = Hex(0x111A33, 0.85f);
const glm::vec4 kDot = Hex(0xE5484D);
const glm::vec4 kMuted = Hex(0xAFC0E6);
// The wedges' colours, slot by slot.
const glm::vec4 kWedges[] = {Hex(0xFF6B6B), Hex(0xFFB547), Hex(0xFFE066), Hex(0x6BD968),
                             Hex(0x4CC3FF), Hex(0x5B8CFF), Hex(0xA77BFF), Hex(0xFF7BC8)};

template <class T>
eng::Ref<T> RefOf(T& t) {
    return eng::Ref<T>(&t);
}

eng::Image& Picture(const char* name, eng::Transform& parent, glm::vec2 at, glm::vec2 size, glm::vec4 color,
                    eng::Sprite sprite = eng::Sprite()) {
    eng::Image& image = eng::UiBuilder::CreateImage(name, parent, at, size, color, sprite);
    image.raycastTarget = false;
    return image;
}

eng::Label& Text(const char* name, eng::Transform& parent, std::string text, float size, glm::vec2 at,
                 glm::vec2 box, bool title = false) {
    eng::Label& label = PanelTemplates::CreateText(name, parent, std::move(text), size, at, box, title);
    label.raycastTarget = false;
    label.autoSize = true;
    label.fontSizeMax = size;
    label.fontSizeMin = size * 0.5f;
    label.wrap = false;
    return label;
}

// The popup's frame: a shade, its window with the title, and a round close button at the
// window's top-right; the panel scales in and out on real time. Returns the window.
eng::Transform& Frame(eng::GameObject& root, UIPanel& panel, const char* title, glm::vec2 size) {
    eng::Transform& t = root.GetTransform();
    eng::Image& shade = eng::UiBuilder::CreateImage("Shade", t, {0, 0}, {0, 0}, Palette::dim);
    shade.GetRectTransform()->StretchToParent();
    shade.GetTransform().SetAsFirstSibling();
    // A tap beside the window closes the popup, as the close button does.
    eng::Button& outside = shade.GetGameObject().AddComponent<eng::Button>(
        [](eng::Button& b) { b.transition = eng::Selectable::Transition::None; });
    eng::Transform& window = PanelTemplates::CreatePanelWindow("Window", t, {0, 0}, size);
    // Opaque, as the other popups: the reward column behind must not show through the text.
    if (eng::Image* back = window.GetGameObject().GetComponent<eng::Image>()) back->color.a = 1.0f;
    // The title keeps clear of the close button at the window's top-right on both sides.
    eng::Label& heading =
        Text("Title", window, title, 76, {0, size.y * 0.5f - 90}, {size.x - 320, 110}, true);
    heading.color = Palette::coin;
    ZelButton& close = PanelTemplates::CreateButton(
        "Close", window, "X", {size.x * 0.5f - 80, size.y * 0.5f - 80}, {120, 120}, Palette::destructive);
    eng::Ref<UIPanel> ref(&panel);
    for (eng::Button* b : {static_cast<eng::Button*>(&close), &outside})
        b->onClick.AddListener([ref] {
            if (UIPanel* p = ref.Get()) p->Close();
        });
    PanelAnim& anim = root.AddComponent<PanelAnim>([&](PanelAnim& a) {
        a.unscaleTime = true;
        a.rootGraphic = root.GetComponent<eng::CanvasGroup>();
        a.popup = window.GetGameObject().GetComponent<eng::RectTransform>();
        a.animIn = PanelAnim::AnimInType::FromScale;
        a.animOut = PanelAnim::AnimOutType::ToScale;
        a.initScale = 0.6f;
        a.animInEasingType = eng::EasingType::OutBack;
        a.targetScale = 0.6f;
        a.animOutEasingType = eng::EasingType::InBack;
    });
    panel.panelAnimator = &anim;
    return window;
}

// A group (an empty rect) under `parent`.
eng::Transform& Group(const char* name, eng::Transform& parent, glm::vec2 at, glm::vec2 size) {
    return eng::UiBuilder::CreateRect(name, parent, at, size).GetTransform();
}

// A coin and an amount side by side, centred at `at`; returns the amount's label.
eng::Label& CoinAmount(eng::Transform& parent, glm::vec2 at, float height, const std::string& text) {
    eng::Transform& row = Group("Amount Row", parent, at, {height * 4.5f, height});
    RewardTemplates::CreateCoinIcon(row, {-height * 1.4f, 0}, height);
    eng::Label& amount =
        Text("Amount", row, text, height * 0.8f, {height * 0.75f, 0}, {height * 3.0f, height}, true);
    amount.alignment = eng::TextAnchor::MiddleLeft;
    amount.color = Palette::coin;
    return amount;
}

// ---- Daily calendar ------------------------------------------------------------------

DailyRewardItem& BuildDay(eng::Transform& parent, int day, glm::vec2 at, glm::vec2 size, bool giftDay) {
    eng::Image& highlight =
        Picture("Today", parent, at, size + glm::vec2(24, 24), Palette::coin, eng::Sprite::Rounded(34));
    ZelButton& button = PanelTemplates::CreateButton("Day " + std::to_string(day), parent, "", at, size,
                                                     giftDay ? Hex(0x7A3FB8) : kCard);
    eng::Transform& t = button.GetTransform();
    Text("Day", t, "DAY " + std::to_string(day), 40, {0, size.y * 0.5f - 44}, {size.x - 30, 56});
    eng::Transform& coin = Group("Coin", t, {0, -10}, {size.x, size.y * 0.6f});
    RewardTemplates::CreateCoinIcon(coin, {0, 20}, 110);
    eng::Label& value = Text("Value", coin, "0", 48, {0, -70}, {size.x - 30, 60}, true);
    value.color = Palette::coin;
    eng::Transform& gift = Group("Gift", t, {0, -20}, {size.x, size.y * 0.7f});
    RewardTemplates::CreateGiftIcon(gift, {giftDay ? -150.0f : 0.0f, 0}, 170);
    Text("Gift Text", gift, "GIFT", 60, {120, 0}, {260, 80}, true).color = Palette::coin;
    eng::Transform& claimed = Group("Claimed", t, {0, 0}, size);
    Picture("Dim", claimed, {0, 0}, size, {0.04f, 0.06f, 0.12f, 0.6f}, eng::Sprite::Rounded(24));
    eng::Image& mark =
        Picture("Mark", claimed, {0, 0}, {110, 110}, Palette::primary, eng::Sprite::CircleShape());
    Text("Tick", mark.GetTransform(), "OK", 44, {0, 0}, {100, 60}, true);
    DailyRewardItem& item = button.GetGameObject().AddComponent<DailyRewardItem>([&](DailyRewardItem& d) {
        d.button = &button;
        d.coin = &coin.GetGameObject();
        d.gift = &gift.GetGameObject();
        d.claimed = &claimed.GetGameObject();
        d.claimable = &highlight.GetGameObject();
        d.coinVal = &value;
    });
    auto ref = RefOf(item);
    button.onClick.AddListener([ref] {
        if (DailyRewardItem* d = ref.Get()) d->Claim();
    });
    return item;
}

void BuildDailyReward(eng::GameObject& root) {
    eng::Canvas& canvas = PanelTemplates::MakePanelRoot(root);
    PopupDailyReward& popup =
        root.AddComponent<PopupDailyReward>([&](PopupDailyReward& p) { p.root = &canvas; });
    const glm::vec2 size{980, 1400};
    eng::Transform& window = Frame(root, popup, "DAILY REWARD", size);
    const glm::vec2 card{270, 300};
    for (int i = 0; i < 6; ++i) {
        const glm::vec2 at{(i % 3 - 1) * 300.0f, 340.0f - (i / 3) * 340.0f};
        popup.dailyRewardItems.emplace_back(&BuildDay(window, i + 1, at, card, false));
    }
    popup.dailyRewardItems.emplace_back(&BuildDay(window, 7, {0, -350}, {870, 280}, true));
    eng::Transform& claimable = Group("Claimable", window, {0, -580}, {880, 90});
    Text("Hint", claimable, "Tap today's reward to claim it!", 44, {0, 0}, {880, 80});
    eng::Transform& waiting = Group("NotClaimable", window, {0, -580}, {880, 90});
    Text("Caption", waiting, "Next reward in", 40, {-140, 0}, {420, 70}).color = kMuted;
    eng::Label& timer = Text("Timer", waiting, "00:00:00", 56, {200, 0}, {300, 80}, true);
    timer.color = Palette::coin;
    popup.claimable = &claimable.GetGameObject();
    popup.notClaimable = &waiting.GetGameObject();
    popup.timer = &timer;
}

// ---- Lucky wheel ---------------------------------------------------------------------

WheelItem& BuildSlot(eng::Transform& wheel, int i, float radius) {
    const float angle = PopupLuckyWheel::kSlotAngle * static_cast<float>(i);
    const float rad = glm::radians(angle);
    eng::Transform& slot = Group(("Slot " + std::to_string(i)).c_str(), wheel,
                                 {-std::sin(rad) * radius, std::cos(rad) * radius}, {150, 190});
    slot.SetLocalEulerAngles({0, 0, angle});
    eng::Transform& coin = RewardTemplates::CreateCoinIcon(slot, {0, 40}, 76);
    eng::Transform& gift = RewardTemplates::CreateGiftIcon(slot, {0, 0}, 130);
    eng::Label& value = Text("Value", slot, "0", 46, {0, -36}, {150, 56}, true);
    return slot.GetGameObject().AddComponent<WheelItem>([&](WheelItem& w) {
        w.coin = &coin.GetGameObject();
        w.gift = &gift.GetGameObject();
        w.valueText = &value;
    });
}

LuckyWheelProgressReward& BuildMilestone(eng::Transform& bar, int threshold, float x) {
    eng::Transform& mark = Group(("Milestone " + std::to_string(threshold)).c_str(), bar, {x, 0}, {96, 96});
    eng::Transform& container = Group("Container", mark, {0, 0}, {96, 96});
    eng::Sprite ring = eng::Sprite::CircleShape();
    ring.outlineWidth = 6;
    ring.outlineColor = Palette::coin;
    Picture("Back", container, {0, 0}, {96, 96}, kInset, ring);
    if (threshold == PopupLuckyWheel::kMaxProgress)
        RewardTemplates::CreateGiftIcon(container, {0, 2}, 70);
    else
        RewardTemplates::CreateCoinIcon(container, {0, 0}, 56);
    eng::Image& reached =
        Picture("Reached", container, {30, -30}, {44, 44}, Palette::primary, eng::Sprite::CircleShape());
    Text("Tick", reached.GetTransform(), "OK", 20, {0, 0}, {40, 30}, true);
    Text("Threshold", mark, std::to_string(threshold), 34, {0, -76}, {90, 44}, true);
    return mark.GetGameObject().AddComponent<LuckyWheelProgressReward>([&](LuckyWheelProgressReward& r) {
        r.rewardContainer = &container;
        r.claimed = &reached.GetGameObject();
    });
}

void BuildLuckyWheel(eng::GameObject& root) {
    eng::Canvas& canvas = PanelTemplates::MakePanelRoot(root);
    PopupLuckyWheel& popup = root.AddComponent<PopupLuckyWheel>([&](PopupLuckyWheel& p) {
        p.root = &canvas;
        p.giftRate = 10.0f;
    });
    const glm::vec2 size{1000, 1560};
    eng::Transform& window = Frame(root, popup, "LUCKY WHEEL", size);
    const float diameter = 780;
    eng::Sprite rimSprite = eng::Sprite::CircleShape();
    rimSprite.shadowColor = {0, 0, 0, 0.4f};
    rimSprite.shadowSoftness = 24;
    Picture("Rim", window, {0, 230}, {diameter + 60, diameter + 60}, Hex(0xD99A1E), rimSprite);
    eng::Transform& wheel = Group("Wheel", window, {0, 230}, {diameter, diameter});
    for (int i = 0; i < 8; ++i) {
        eng::Image& wedge =
            Picture("Wedge", wheel, {0, 0}, {diameter, diameter}, kWedges[i], eng::Sprite::CircleShape());
        wedge.type = eng::Image::Type::Filled;
        wedge.fillMethod = eng::Image::FillMethod::Radial360;
        wedge.fillOrigin = 2;
        wedge.fillClockwise = true;
        wedge.fillAmount = 1.0f / 8.0f;
        // The sweep runs clockwise from the top; turned so that slot i's wedge is centred on it.
        wedge.GetTransform().SetLocalEulerAngles({0, 0, PopupLuckyWheel::kSlotAngle * (i + 0.5f)});
    }
    for (int i = 0; i < 8; ++i) popup.wheelItems.emplace_back(&BuildSlot(wheel, i, diameter * 0.33f));
    eng::Sprite hub = eng::Sprite::CircleShape();
    hub.outlineWidth = 10;
    hub.outlineColor = Palette::coin;
    Picture("Hub", window, {0, 230}, {130, 130}, Palette::panel, hub);
    // The pointer: a gold diamond over the rim at the top, pointing down at the slot that pays.
    eng::Sprite pointerSprite = eng::Sprite::Rounded(10);
    pointerSprite.outlineWidth = 6;
    pointerSprite.outlineColor = Hex(0x8A5A0A);
    eng::Image& pointer =
        Picture("Pointer", window, {0, 230 + diameter * 0.5f + 10}, {84, 84}, Palette::coin, pointerSprite);
    pointer.GetTransform().SetLocalEulerAngles({0, 0, 45});

    // Progress: the bar with its milestones, and the label above it.
    const float barWidth = 760;
    eng::Slider& slider = eng::UiBuilder::CreateSlider("Progress", window, {0, -330}, {barWidth, 34}, kInset,
                                                       Palette::primary, glm::vec4(0.0f));
    slider.interactable = false;
    slider.transition = eng::Selectable::Transition::None;
    slider.minValue = 0;
    slider.maxValue = PopupLuckyWheel::kMaxProgress;
    if (eng::RectTransform* handle = slider.handleRect.Get()) handle->GetGameObject().SetActive(false);
    eng::Label& label = Text("Progress Text", window, "Spin to fill the bar!", 40, {0, -250}, {800, 60});
    LuckyWheelProgress& progress =
        slider.GetGameObject().AddComponent<LuckyWheelProgress>([&](LuckyWheelProgress& p) {
            p.progressSlider = &slider;
            p.progressTxt = &label;
            p.reward1Coins = 100;
            p.reward2Coins = 250;
        });
    for (int threshold : {3, 6, 10}) {
        const float x = (static_cast<float>(threshold) / PopupLuckyWheel::kMaxProgress - 0.5f) * barWidth;
        progress.rewardMap.keyData.push_back(threshold);
        progress.rewardMap.valueData.emplace_back(&BuildMilestone(slider.GetTransform(), threshold, x));
    }
    progress.rewardMap.OnAfterDeserialize();
    auto progressRef = RefOf(progress);
    int n = 0;
    for (const auto& [threshold, widget] : progress.rewardMap) {
        const int which = ++n;
        widget->onClaim.push_back([progressRef, which] {
            LuckyWheelProgress* p = progressRef.Get();
            if (!p) return;
            if (which == 1) p->ClaimReward1();
            if (which == 2) p->ClaimReward2();
            if (which == 3) p->ClaimReward3();
        });
    }

    ZelButton& free =
        PanelTemplates::CreateButton("FreeSpin", window, "", {-230, -560}, {420, 170}, Palette::primary);
    eng::Label& freeLabel = Text("Label", free.GetTransform(), "Spin", 60, {0, 6}, {380, 100}, true);
    free.interactable = false;
    ZelButton& bonus = PanelTemplates::CreateButton("BonusSpin", window, "BONUS SPIN", {230, -560},
                                                    {420, 170}, Palette::secondary);
    popup.spin = &wheel;
    popup.spinBtn = &free;
    popup.spinBtnLabel = &freeLabel;
    popup.luckyWheelProgress = &progress;
    auto ref = RefOf(popup);
    free.onClick.AddListener([ref] {
        if (PopupLuckyWheel* p = ref.Get()) p->FreeSpin();
    });
    bonus.onClick.AddListener([ref] {
        if (PopupLuckyWheel* p = ref.Get()) p->SpinAds();
    });
}

// ---- Online and offline gifts --------------------------------------------------------

// CLAIM (green) and the bonus claim side by side, in `parent` at height `y`.
void ClaimButtons(eng::Transform& parent, float y, const char* bonusText, std::function<void()> claim,
                  std::function<void()> bonus) {
    ZelButton& normal =
        PanelTemplates::CreateButton("Claim", parent, "CLAIM", {-200, y}, {360, 160}, Palette::primary);
    ZelButton& extra =
        PanelTemplates::CreateButton("ClaimAds", parent, bonusText, {200, y}, {360, 160}, Palette::secondary);
    normal.onClick.AddListener(std::move(claim));
    extra.onClick.AddListener(std::move(bonus));
}

void BuildOnlineReward(eng::GameObject& root) {
    eng::Canvas& canvas = PanelTemplates::MakePanelRoot(root);
    PopupOnlineReward& popup =
        root.AddComponent<PopupOnlineReward>([&](PopupOnlineReward& p) { p.root = &canvas; });
    eng::Transform& window = Frame(root, popup, "ONLINE GIFT", {900, 1000});
    RewardTemplates::CreateGiftIcon(window, {0, 170}, 300);
    eng::Label& amount = CoinAmount(window, {0, -60}, 90, "0");
    eng::Transform& waiting = Group("NotClaimable", window, {0, -300}, {800, 200});
    Text("Caption", waiting, "Keep playing to open it in", 40, {0, 50}, {780, 60}).color = kMuted;
    eng::Label& timer = Text("Timer", waiting, "05:00", 80, {0, -40}, {500, 100}, true);
    timer.color = Palette::coin;
    eng::Transform& ready = Group("Claimable", window, {0, -300}, {800, 200});
    auto ref = RefOf(popup);
    ClaimButtons(
        ready, 0, "CLAIM x3",
        [ref] {
            if (PopupOnlineReward* p = ref.Get()) p->Claim();
        },
        [ref] {
            if (PopupOnlineReward* p = ref.Get()) p->ClaimAds();
        });
    popup.claimableRoot = &ready;
    popup.notClaimableRoot = &waiting;
    popup.timer = &timer;
    popup.rewardValueTxt = &amount;
}

void BuildOfflineReward(eng::GameObject& root) {
    eng::Canvas& canvas = PanelTemplates::MakePanelRoot(root);
    PopupOfflineReward& popup =
        root.AddComponent<PopupOfflineReward>([&](PopupOfflineReward& p) { p.root = &canvas; });
    eng::Transform& window = Frame(root, popup, "WELCOME BACK!", {900, 900});
    Text("Caption", window, "Your fighters saved coins while you were away", 38, {0, 230}, {800, 60}).color =
        kMuted;
    RewardTemplates::CreateCoinIcon(window, {0, 80}, 180);
    eng::Label& amount = Text("Reward", window, "1,000", 96, {0, -90}, {600, 120}, true);
    amount.color = Palette::coin;
    auto ref = RefOf(popup);
    ClaimButtons(
        window, -290, "CLAIM x2",
        [ref] {
            if (PopupOfflineReward* p = ref.Get()) p->Claim();
        },
        [ref] {
            if (PopupOfflineReward* p = ref.Get()) p->ClaimAds();
        });
    popup.rewardTxt = &amount;
}

void Register(UiPanelType id, void (*build)(eng::GameObject&)) {
    eng::TemplateRegistry::Register(std::string(UiPanelTypeName(id)), build, id);
}

// ---- Entry buttons -------------------------------------------------------------------

void DailyIcon(eng::Transform& parent) {
    eng::Image& page =
        Picture("Calendar", parent, {0, 4}, {78, 72}, glm::vec4(1.0f), eng::Sprite::Rounded(12));
    Picture("Band", page.GetTransform(), {0, 26}, {78, 22}, kDot, eng::Sprite::Rounded(8));
    eng::Label& day = Text("Day", page.GetTransform(), "7", 40, {0, -8}, {70, 48}, true);
    day.color = Palette::panel;
    day.outlineWidth = 0;
}

void WheelIcon(eng::Transform& parent) {
    eng::Transform& wheel = Group("Wheel", parent, {0, 4}, {88, 88});
    for (int i = 0; i < 8; ++i) {
        eng::Image& wedge = Picture("Wedge", wheel, {0, 0}, {88, 88}, kWedges[i], eng::Sprite::CircleShape());
        wedge.type = eng::Image::Type::Filled;
        wedge.fillMethod = eng::Image::FillMethod::Radial360;
        wedge.fillOrigin = 2;
        wedge.fillAmount = 1.0f / 8.0f;
        wedge.GetTransform().SetLocalEulerAngles({0, 0, 45.0f * i});
    }
    Picture("Hub", wheel, {0, 0}, {22, 22}, Palette::coin, eng::Sprite::CircleShape());
}

} // namespace

void RewardPopupTemplates::Register() {
    ::Register(UiPanelType::PopupDailyReward, BuildDailyReward);
    ::Register(UiPanelType::PopupLuckyWheel, BuildLuckyWheel);
    ::Register(UiPanelType::PopupOnlineReward, BuildOnlineReward);
    ::Register(UiPanelType::PopupOfflineReward, BuildOfflineReward);
}

RewardPopupTemplates::Slot RewardPopupTemplates::CreateEntrySlot(eng::Transform& parent, const char* name,
                                                                 glm::vec2 topLeft) {
    eng::RectTransform& slot = eng::UiBuilder::CreateRect(name, parent, {0, 0}, kEntrySlot);
    ScreenParts::Pin(slot, {0, 1}, {topLeft.x, -topLeft.y});
    eng::Transform& t = slot.GetTransform();
    eng::Sprite round = eng::Sprite::CircleShape();
    round.bottomEdge = 0;
    round.outlineWidth = 6;
    round.outlineColor = Palette::coin;
    round.shadowColor = {0, 0, 0, 0.35f};
    round.shadowOffset = {0, -6};
    round.shadowSoftness = 12;
    ZelButton& button =
        PanelTemplates::CreateButton("Button", t, "", {0, kEntrySlot.y * 0.5f - 70}, {140, 140}, kCard);
    eng::Image& face = *button.GetComponent<eng::Image>();
    face.sprite = round;
    eng::Sprite dotSprite = eng::Sprite::CircleShape();
    dotSprite.outlineWidth = 4;
    dotSprite.outlineColor = glm::vec4(1.0f);
    eng::Image& dot = Picture("Notif", button.GetTransform(), {50, 50}, {40, 40}, kDot, dotSprite);
    dot.GetGameObject().SetActive(false);
    eng::Image& pill =
        Picture("Timer Back", t, {0, -kEntrySlot.y * 0.5f + 22}, {150, 44}, kInset, eng::Sprite::Rounded(22));
    eng::Label& label = Text("Timer", pill.GetTransform(), "", 30, {0, 0}, {140, 40}, true);
    return {slot, button, face, dot, pill, label};
}

eng::Transform& RewardPopupTemplates::CreateEntryButton(eng::Transform& parent, Entry entry,
                                                        glm::vec2 topLeft) {
    const char* names[] = {"Daily Button", "Lucky Wheel Button", "Online Gift Button"};
    Slot slot = CreateEntrySlot(parent, names[static_cast<int>(entry)], topLeft);
    eng::Transform& t = slot.rect.GetTransform();
    eng::Transform& b = slot.button.GetTransform();
    switch (entry) {
        case Entry::Daily:
            DailyIcon(b);
            break;
        case Entry::LuckyWheel:
            WheelIcon(b);
            break;
        case Entry::OnlineGift:
            RewardTemplates::CreateGiftIcon(b, {0, 2}, 96);
            break;
    }
    // The dot is drawn over the icon.
    slot.dot.GetTransform().SetAsLastSibling();
    auto wire = [&](RewardEntryButton& e) {
        e.timer = &slot.label;
        e.notif = &slot.dot.GetGameObject();
    };
    RewardEntryButton* entryButton = nullptr;
    switch (entry) {
        case Entry::Daily:
            entryButton = &slot.rect.GetGameObject().AddComponent<DailyRewardButton>(wire);
            break;
        case Entry::LuckyWheel:
            entryButton = &slot.rect.GetGameObject().AddComponent<LuckyWheelButton>(wire);
            break;
        case Entry::OnlineGift:
            entryButton = &slot.rect.GetGameObject().AddComponent<OnlineRewardButton>(wire);
            break;
    }
    eng::Ref<RewardEntryButton> ref(entryButton);
    slot.button.onClick.AddListener([ref] {
        if (RewardEntryButton* e = ref.Get()) e->OpenPopup();
    });
    return t;
}

void RewardPopupTemplates::CreateRewardColumn(eng::Transform& screen) {
    constexpr float kLeft = 16;
    constexpr float kStep = kEntrySlot.y + 20;
    float top = 240;
    for (Entry entry : {Entry::Daily, Entry::LuckyWheel, Entry::OnlineGift}) {
        CreateEntryButton(screen, entry, {kLeft, top});
        top += kStep;
    }
    ChestRoomTemplate::CreateChestRoomEntry(screen, {kLeft, top});
    ChestRoomTemplate::CreateLeaderboardEntry(screen, {kLeft, top + kStep});
}
