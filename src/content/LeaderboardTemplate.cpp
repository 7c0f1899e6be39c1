/*
 * Builds the leaderboard popup and its list rows out of interface objects and registers both as
 * templates. BuildPanel makes the frame, then the tier header, the list, the buttons and the key
 * strip, and then adds PopupLeaderboard, which receives pointers to the parts made before it.
 * BuildRow serves both the fixed player row and the row template that the panel looks up by name,
 * so the two share one layout. Button clicks go back to the component through a checked reference.
 */
#include "content/LeaderboardTemplate.h"

#include "content/ChestRoomTemplate.h"
#include "content/PanelTemplates.h"
#include "content/RewardIcons.h"
#include "content/RewardPopupFrame.h"
#include "content/RewardTemplates.h"
#include "content/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiBuilder.h"
#include "rewards/KeyStatus.h"
#include "rewards/PopupLeaderboard.h"
#include "rewards/RankItem.h"
#include "rewards/TierBadge.h"
#include "rewards/TierReward.h"
#include "ui/ZelButton.h"

namespace {

using Palette = PanelTemplates::Palette;

constexpr glm::vec2 kWindowSize{980, 1260};
constexpr glm::vec2 kRowSize{900, 110};
constexpr float kRowSpacing = 10;
// Five rows: the one the list is snapped to, and two on each side.
constexpr float kListHeight = 5 * kRowSize.y + 4 * kRowSpacing;
// The list is 5 * 110 + 4 * 10 = 590 high, so around this centre it runs from 275 down to -315.
// The reward box ends at 280 above it and the tallest buttons start at -355 below it, so a taller
// row or a wider gap soon runs into them.
constexpr float kListY = -20;
constexpr float kButtonsY = -440;

// Single-line text: wrapping is off and the size may drop to half of the one asked for, so a long
// name at 40 shrinks towards 20 instead of breaking into a second line. The label ignores touches,
// which lets a press on it reach the button underneath.
eng::Label& Text(eng::Transform& parent, const char* name, std::string text, float size, glm::vec2 at,
                 glm::vec2 box, eng::TextAnchor align, bool title = false) {
    eng::Label& label = PanelTemplates::CreateText(name, parent, std::move(text), size, at, box, title);
    label.raycastTarget = false;
    label.alignment = align;
    label.wrap = false;
    label.autoSize = true;
    label.fontSizeMax = size;
    label.fontSizeMin = size * 0.5f;
    return label;
}

// The look of a row; the player's row is gold and a little taller.
RankItem& BuildRow(eng::GameObject& root, bool player) {
    // The player's row is 924 by 122, so it covers a 900 by 110 slot with 12 units over at each
    // side and 6 above and below.
    const glm::vec2 size = player ? glm::vec2(kRowSize.x + 24, kRowSize.y + 12) : kRowSize;
    root.AddComponent<eng::RectTransform>([&](eng::RectTransform& r) { r.sizeDelta = size; });
    eng::Sprite look = eng::Sprite::Rounded(22);
    look.outlineWidth = player ? 6 : 2;
    look.outlineColor = player ? ScreenParts::Hex(0xFFF1B8) : glm::vec4(1, 1, 1, 0.08f);
    if (player) {
        look.shadowColor = {0, 0, 0, 0.4f};
        look.shadowOffset = {0, -6};
        look.shadowSoftness = 16;
    }
    root.AddComponent<eng::Image>([&](eng::Image& i) {
        i.color = player ? ScreenParts::Hex(0xE0A325) : ScreenParts::Hex(0x2A3A63);
        i.sprite = look;
        i.raycastTarget = false;
    });
    eng::CanvasGroup& group = root.AddComponent<eng::CanvasGroup>();
    eng::Transform& t = root.GetTransform();
    // Columns are measured from the row's edges, so both row widths keep the same 30 unit margins.
    // In a 900 row the 220 wide rank box is centred at -450 + 30 + 110 = -310 and starts at -420;
    // the score box mirrors it on the right.
    const float half = size.x * 0.5f;
    eng::Label& rank =
        Text(t, "Rank", "#1", 46, {-half + 30 + 110, 0}, {220, 90}, eng::TextAnchor::MiddleLeft, true);
    eng::Label& name =
        Text(t, "Name", "", 40, {-half + 280 + 200, 0}, {400, 90}, eng::TextAnchor::MiddleLeft);
    eng::Label& score =
        Text(t, "Score", "0", 44, {half - 30 - 110, 0}, {220, 90}, eng::TextAnchor::MiddleRight, true);
    // The player's row is already gold, so its score keeps the default text colour.
    if (!player) score.color = Palette::coin;
    return root.AddComponent<RankItem>([&](RankItem& r) {
        r.rankText = &rank;
        r.nameText = &name;
        r.scoreText = &score;
        r.canvasGroup = &group;
    });
}

// Sizes and offsets follow `size`, except for the shadows, the pip outlines and the pip spacing.
// The parts are built white and handed to TierBadge, which holds them from then on.
TierBadge& BuildBadge(eng::Transform& parent, glm::vec2 at, float size) {
    eng::RectTransform& rect = eng::UiBuilder::CreateRect("Tier Icon", parent, at, {size, size});
    eng::Transform& t = rect.GetTransform();
    eng::Sprite medalLook = eng::Sprite::CircleShape();
    medalLook.outlineWidth = size * 0.07f;
    medalLook.shadowColor = {0, 0, 0, 0.35f};
    medalLook.shadowOffset = {0, -8};
    medalLook.shadowSoftness = 14;
    eng::Image& medal = eng::UiBuilder::CreateImage("Medal", t, {0, size * 0.06f},
                                                    {size * 0.86f, size * 0.86f}, glm::vec4(1.0f), medalLook);
    medal.raycastTarget = false;
    eng::Sprite gemLook = eng::Sprite::Rounded(size * 0.06f);
    gemLook.outlineWidth = size * 0.04f;
    eng::Image& gem = eng::UiBuilder::CreateImage("Gem", medal.GetTransform(), {0, size * 0.04f},
                                                  {size * 0.34f, size * 0.34f}, glm::vec4(1.0f), gemLook);
    gem.raycastTarget = false;
    eng::RectTransform& pips = eng::UiBuilder::CreateRect("Pips", t, {0, -size * 0.4f}, {size, size * 0.14f});
    pips.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>([](eng::HorizontalLayoutGroup& g) {
        g.spacing = 6;
        g.childAlignment = eng::TextAnchor::MiddleCenter;
    });
    std::vector<eng::Ref<eng::Image>> pipImages;
    // The layout group places the pips, so each is created at zero. At a badge size of 220 a pip
    // is 28.6 wide, and five of them with four gaps of 6 take 167, inside the 220 wide strip.
    for (int i = 0; i < 5; ++i) {
        eng::Sprite pipLook = eng::Sprite::CircleShape();
        pipLook.outlineWidth = 3;
        pipLook.outlineColor = glm::vec4(1, 1, 1, 0.9f);
        eng::Image& pip = eng::UiBuilder::CreateImage("Pip", pips.GetTransform(), {0, 0},
                                                      {size * 0.13f, size * 0.13f}, glm::vec4(1.0f), pipLook);
        pip.raycastTarget = false;
        pipImages.emplace_back(&pip);
    }
    return rect.GetGameObject().AddComponent<TierBadge>([&](TierBadge& b) {
        b.medal = &medal;
        b.gem = &gem;
        b.pipImages = pipImages;
    });
}

// The next tier's reward: a small inset box with a caption and a coin amount or a gift.
TierReward& BuildReward(eng::Transform& parent, glm::vec2 at, eng::GameObject*& box) {
    // The box is also returned through `box`, because the panel keeps the object and its
    // TierReward as two separate fields.
    eng::Image& inset =
        eng::UiBuilder::CreateImage("Next Tier Reward", parent, at, {250, 230},
                                    ScreenParts::Hex(0x111A33, 0.85f), eng::Sprite::Rounded(24));
    inset.raycastTarget = false;
    box = &inset.GetGameObject();
    eng::Transform& t = inset.GetTransform();
    eng::Label& caption =
        Text(t, "Caption", "NEXT TIER", 30, {0, 84}, {230, 44}, eng::TextAnchor::MiddleCenter);
    caption.color = glm::vec4(1, 1, 1, 0.75f);
    // The coin picture and its amount share one parent, so switching that object switches both.
    // The gift is built over the same area as the alternative.
    eng::RectTransform& coin = eng::UiBuilder::CreateRect("Coin Reward", t, {0, -16}, {230, 190});
    RewardTemplates::CreateCoinIcon(coin.GetTransform(), {0, 20}, 100);
    eng::Label& value =
        Text(coin.GetTransform(), "Value", "0", 44, {0, -60}, {220, 60}, eng::TextAnchor::MiddleCenter, true);
    value.color = Palette::coin;
    eng::Transform& gift = RewardTemplates::CreateGiftIcon(t, {0, -20}, 150);
    return inset.GetGameObject().AddComponent<TierReward>([&](TierReward& r) {
        r.coin = &coin.GetGameObject();
        r.gift = &gift.GetGameObject();
        r.valueLabel = &value;
    });
}

void BuildPanel(eng::GameObject& root) {
    // This has to come first: it supplies the window that holds nearly everything below, with
    // positions measured from the window's centre. The top edge is then at 1260 / 2 = 630.
    const RewardPopupFrame frame = RewardPopupFrame::Build(root, "LEADERBOARD", kWindowSize, {0, 0});
    eng::Transform& w = *frame.window;
    const float top = kWindowSize.y * 0.5f;

    // The tier: badge left, name and range in the middle, the next reward right.
    TierBadge& badge = BuildBadge(w, {-330, top - 250}, 220);
    eng::Label& tierName =
        Text(w, "Tier Name", "", 60, {20, top - 200}, {420, 84}, eng::TextAnchor::MiddleCenter, true);
    // The two scores are aligned towards the arrow: the lower one ends at -110 + 90 = -20, the
    // arrow covers -5 to 65 and the upper one starts at 170 - 90 = 80, leaving 15 units on both
    // sides whatever the number of digits.
    eng::Label& minScore =
        Text(w, "Tier Min", "0", 40, {-110, top - 300}, {180, 60}, eng::TextAnchor::MiddleRight, true);
    eng::Image& arrow = eng::UiBuilder::CreateImage("Tier Arrow", w, {30, top - 300}, {70, 14},
                                                    glm::vec4(1, 1, 1, 0.6f), eng::Sprite::Rounded(7));
    arrow.raycastTarget = false;
    eng::Label& maxScore =
        Text(w, "Tier Max", "0", 40, {170, top - 300}, {180, 60}, eng::TextAnchor::MiddleLeft, true);
    maxScore.color = Palette::coin;
    eng::GameObject* rewardBox = nullptr;
    TierReward& reward = BuildReward(w, {340, top - 235}, rewardBox);

    // The list, with the player's row over its middle slot.
    eng::ScrollRect& list =
        eng::UiBuilder::CreateScrollView("List", w, {0, kListY}, {kRowSize.x, kListHeight}, kRowSpacing);
    eng::RectTransform& content = *list.content;
    // Anchored at the middle of the view: the row snapped to sits in the middle slot.
    content.anchorMin = {0, 0.5f};
    content.anchorMax = {1, 0.5f};
    // Raised by half of the list's height, 295 units. The view's size and this offset must both
    // come from kListHeight, or the rows no longer line up with the slots.
    content.anchoredPosition = {0, kListHeight * 0.5f};
    eng::GameObject& playerObject = eng::GameObject::Create("Player Rank", &w);
    // BuildRow adds the RectTransform, so the position can only be set after it. The row uses the
    // list's own centre, and being created after the list it is drawn over it.
    RankItem& player = BuildRow(playerObject, true);
    eng::RectTransform::Of(playerObject)->anchoredPosition = {0, kListY};

    // The buttons, in one place: only one of CONTINUE and the offer shows at a time.
    ZelButton& continueButton =
        PanelTemplates::CreateButton("Continue", w, "CONTINUE", {0, kButtonsY}, {560, 170}, Palette::primary);
    ZelButton& addRank =
        PanelTemplates::CreateButton("Add Rank", w, "", {-170, kButtonsY}, {480, 170}, Palette::coin);
    // The button was created with empty text and so has no label of its own; this one is kept by
    // the panel as addRankLabel.
    eng::Label& addRankLabel = Text(addRank.GetTransform(), "Label", PopupLeaderboard::OfferText(10), 64,
                                    {0, 7}, {440, 130}, eng::TextAnchor::MiddleCenter, true);
    ZelButton& refuse = PanelTemplates::CreateButton("Refuse", w, "NO, THANKS", {270, kButtonsY}, {320, 140},
                                                     Palette::secondary);

    // Where a key found in the battle lands: under the window, clear of the screen's top bar.
    KeyStatus& keys = ChestRoomTemplate::CreateKeyStrip(root.GetTransform());
    ScreenParts::Pin(*eng::RectTransform::Of(keys.GetGameObject()), {0.5f, 0},
                     {0, ScreenParts::kSafeMargin + 60});

    PopupLeaderboard& panel = root.AddComponent<PopupLeaderboard>([&](PopupLeaderboard& p) {
        // The canvas must already be on the root here, since it is looked up and not created.
        p.root = root.GetComponent<eng::Canvas>();
        p.tierIcon = &badge;
        p.tierLabel = &tierName;
        p.tierMinScoreLabel = &minScore;
        p.tierMaxScoreLabel = &maxScore;
        p.maxScores = {&arrow.GetGameObject(), &maxScore.GetGameObject()};
        p.nextTierReward = rewardBox;
        p.tierReward = &reward;
        p.scrollRect = &list;
        p.rankItemContainer = &content.GetTransform();
        p.playerRank = &player;
        // Looked up while the panel is being built, so the row template must be registered by
        // then.
        p.rankItemTemplate = eng::TemplateRegistry::Find(LeaderboardTemplate::kRow);
        p.continueButton = &continueButton;
        p.addRankButton = &addRank;
        p.refuseAddRankButton = &refuse;
        p.addRankLabel = &addRankLabel;
    });
    // The listeners hold a reference that is checked on each click, so a click that comes after
    // the panel is gone does nothing.
    eng::Ref<PopupLeaderboard> ref(&panel);
    continueButton.onClick.AddListener([ref] {
        if (PopupLeaderboard* p = ref.Get()) p->Close();
    });
    refuse.onClick.AddListener([ref] {
        if (PopupLeaderboard* p = ref.Get()) p->Close();
    });
    addRank.onClick.AddListener([ref] {
        if (PopupLeaderboard* p = ref.Get()) p->AddRank();
    });
    RewardPopupFrame::Animate(root, panel);
}

} // namespace

void LeaderboardTemplate::Register() {
    // The row goes first because BuildPanel searches for it by name.
    eng::TemplateRegistry::Register(kRow, [](eng::GameObject& root) { BuildRow(root, false); });
    eng::TemplateRegistry::Register(kPanel, BuildPanel, UiPanelType::PopupLeaderboard);
}
