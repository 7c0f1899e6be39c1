/*
 * Builds the arrange-team screen as one object tree and registers it with the templates it draws
 * on. BuildPanel lays out the camera gestures, the top line, the side columns and the bottom bar,
 * then adds the ArrangeTeamScreen component and gives it the parts it drives. Button clicks go to
 * that component through a Ref. The unit bar is built empty: the screen receives the slot template
 * and the container its copies belong in. The armies panel comes near the end, over the parts made
 * before it.
 */
#include "content/ArrangeTeamScreenTemplate.h"

#include "camera/NavigationUI.h"
#include "content/ArmyPresetsTemplate.h"
#include "content/CameraGestures.h"
#include "content/IconArt.h"
#include "content/PanelTemplates.h"
#include "content/RewardPopupTemplates.h"
#include "content/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiBuilder.h"
#include "screens/ArmyPresetsPanel.h"
#include "screens/ArrangeTeamScreen.h"
#include "screens/TeamsReadyGate.h"
#include "ui/MoneyTween.h"
#include "ui/SpawnUnitButton.h"
#include "ui/ToggleButton.h"
#include "ui/ZelButton.h"

namespace {

using Palette = PanelTemplates::Palette;

// Three toggles and four tenths of the next are in view, so the cut one says there are more.
constexpr glm::vec2 kToggleSize{200, 280};
constexpr float kToggleSpacing = 20;
constexpr glm::vec2 kEraserSize{160, 280};
// The width below comes to 1020 - 160 - 6 - 60 - 40 = 754. Three toggles with their gaps take 3 *
// 220 = 660, which leaves 94 of the fourth toggle's 200 in view. A change to the bar, the eraser
// or the spacing moves that cut.
constexpr glm::vec2 kBarSize{1020, 340};
// The window of unit toggles: the bar less the eraser, the divider and the gaps.
constexpr float kViewportWidth = kBarSize.x - kEraserSize.x - 6 - 2 * 30 - 40;
// The side columns' buttons (x 924-1064 on the right).
constexpr glm::vec2 kColumnButton{140, 140};

// The slot is a bare rect of the toggle's size for the layout group to place; the button sits
// inside it and can be scaled or shifted without moving its neighbours.
void BuildUnitButtonSlot(eng::GameObject& root) {
    root.AddComponent<eng::RectTransform>([](eng::RectTransform& r) { r.sizeDelta = kToggleSize; });
    PanelTemplates::CreateSpawnUnitButton("Button", root.GetTransform(), {0, 0}, kToggleSize);
}

// An eraser drawn from two rounded blocks, tilted.
void BuildEraserIcon(eng::Transform& parent) {
    // Sits in the upper part of the toggle, clear of the name at y -84. The sleeve is a child of
    // the body, so it takes on the 30 degree tilt.
    eng::Image& body = eng::UiBuilder::CreateImage("Eraser Icon", parent, {0, 40}, {108, 60},
                                                   ScreenParts::Hex(0xFF8FA3), eng::Sprite::Rounded(18));
    body.raycastTarget = false;
    body.GetTransform().SetLocalEulerAngles({0, 0, 30});
    eng::Image& sleeve = eng::UiBuilder::CreateImage("Sleeve", body.GetTransform(), {-26, 0}, {38, 64},
                                                     ScreenParts::Hex(0x2F7DFF), eng::Sprite::Rounded(10));
    sleeve.raycastTarget = false;
}

void BuildPanel(eng::GameObject& root) {
    PanelTemplates::MakePanelRoot(root);
    eng::Transform& t = root.GetTransform();
    // Built first so that the full-screen gesture area lies behind the buttons and they get their
    // touches before it.
    NavigationUI& navigation = CameraGestures::BuildNavigation(t);

    // Top: coins, scoreboard and the hint.
    MoneyTween& coins = PanelTemplates::CreateMoneyCounter("Coins", t, {0, 0});
    ScreenParts::Pin(*coins.GetGameObject().GetComponent<eng::RectTransform>(), {0, 1},
                     {40, -ScreenParts::kSafeMargin - 30});
    ScreenParts::CreateScoreboard(t, {1, 1}, {-40, -ScreenParts::kSafeMargin - 30}, {480, 110});
    eng::Label& hint =
        ScreenParts::CreateHint(t, -ScreenParts::kSafeMargin - 200, ArrangeTeamScreen::kNavigateHint);

    // Left column: the reward entry buttons, top to bottom.
    RewardPopupTemplates::CreateRewardColumn(t);

    // Bottom: the bar of toggles.
    eng::Transform& bar = PanelTemplates::CreatePanelWindow("Bar", t, {0, 0}, kBarSize);
    ScreenParts::Pin(*bar.GetGameObject().GetComponent<eng::RectTransform>(), {0.5f, 0},
                     {0, ScreenParts::kSafeMargin});
    eng::RectTransform& buttons = eng::UiBuilder::CreateStretched("Buttons", bar);
    buttons.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>([](eng::HorizontalLayoutGroup& g) {
        // Must match the two gaps of 30 subtracted in kViewportWidth, as the 6-wide divider must
        // match its 6. The row is then 754 + 30 + 6 + 30 + 160 = 980, leaving 20 at each end of
        // the bar.
        g.spacing = 30;
        g.childAlignment = eng::TextAnchor::MiddleCenter;
    });
    // The unit toggles scroll sideways in their window when they do not all fit; the eraser
    // stays in view beside them.
    eng::RectTransform& viewport = eng::UiBuilder::CreateRect("Viewport", buttons.GetTransform(), {0, 0},
                                                              {kViewportWidth, kToggleSize.y + 40});
    // The window is 320 high against a toggle's 280, so 20 stays free above and below. The scroll
    // cue at y -151 uses the lower strip, under the toggles' bottom edge at -140.
    eng::GameObject& view = viewport.GetGameObject();
    // Takes the drags that scroll the bar between and beside the toggles.
    view.AddComponent<eng::Image>([](eng::Image& i) { i.color = glm::vec4(0.0f); });
    view.AddComponent<eng::RectMask>();
    eng::RectTransform& units =
        eng::UiBuilder::CreateRect("Units", viewport.GetTransform(), {0, 0}, {0, kToggleSize.y});
    // Held by its left edge, the strip grows to the right from width 0 as toggles are added. Three
    // take 640 and fit in 754; five take 1080 and scroll.
    ScreenParts::Pin(units, {0, 0.5f}, {0, 0});
    units.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>([](eng::HorizontalLayoutGroup& g) {
        g.spacing = kToggleSpacing;
        g.childAlignment = eng::TextAnchor::MiddleCenter;
    });
    units.GetGameObject().AddComponent<eng::ContentSizeFitter>(
        [](eng::ContentSizeFitter& f) { f.horizontalFit = eng::ContentSizeFitter::FitMode::PreferredSize; });
    view.AddComponent<eng::ScrollRect>([&](eng::ScrollRect& s) {
        s.content = &units;
        s.viewport = &viewport;
        s.horizontal = true;
        s.vertical = false;
    });
    // More toggles than fit: a thumb on a track under them and a chevron at the edge with more.
    ScreenParts::AddScrollCue(view, viewport, kViewportWidth, -(kToggleSize.y + 40) / 2 + 9);
    eng::Image& divider = eng::UiBuilder::CreateImage("Divider", buttons.GetTransform(), {0, 0}, {6, 220},
                                                      glm::vec4(1, 1, 1, 0.18f), eng::Sprite::Rounded(3));
    divider.raycastTarget = false;
    eng::RectTransform& eraserSlot =
        eng::UiBuilder::CreateRect("Eraser Slot", buttons.GetTransform(), {0, 0}, kEraserSize);
    ToggleButton& eraser =
        PanelTemplates::CreateToggle("Eraser", eraserSlot.GetTransform(), "", {0, 0}, kEraserSize);
    BuildEraserIcon(eraser.GetTransform());
    eng::Label& eraserName = PanelTemplates::CreateText(
        "Name", eraser.GetTransform(), "ERASER", 36, {0, -kEraserSize.y * 0.3f}, {kEraserSize.x * 0.9f, 60});
    eraserName.raycastTarget = false;

    // Above the bar: clear and start.
    const float above = ScreenParts::kSafeMargin + kBarSize.y + 40;
    // CLEAR is 150 high and START 170, so CLEAR is raised by 10 to put both centres 85 over the
    // `above` line. Across, they span -490 to -190 and -130 to 470, with 60 between them.
    ZelButton& clear =
        PanelTemplates::CreateButton("Clear", t, "CLEAR", {0, 0}, {300, 150}, Palette::destructive);
    ScreenParts::Pin(*clear.GetGameObject().GetComponent<eng::RectTransform>(), {0.5f, 0},
                     {-340, above + 10});
    ZelButton& start =
        PanelTemplates::CreateButton("Start", t, "START", {0, 0}, {600, 170}, Palette::primary);
    ScreenParts::Pin(*start.GetGameObject().GetComponent<eng::RectTransform>(), {0.5f, 0}, {170, above});
    start.GetGameObject().AddComponent<TeamsReadyGate>([&](TeamsReadyGate& g) {
        g.button = &start;
        // Looked up, not added: the group has to be on the button's object already when this runs.
        g.group = start.GetGameObject().GetComponent<eng::CanvasGroup>();
    });

    // The right column, top: home, then help.
    ZelButton& home = PanelTemplates::CreateButton("Home", t, "", {0, 0}, kColumnButton, Palette::secondary);
    // Home covers 240 to 380 down from the top and help 400 to 540. The armies button, placed in
    // ArmyPresetsTemplate::Create, continues the column at 675, so moving the column means
    // changing both places.
    ScreenParts::Pin(*home.GetGameObject().GetComponent<eng::RectTransform>(), {1, 1}, {-16, -240});
    IconArt::House(home.GetTransform(), {0, 8}, 92, Palette::text);
    ZelButton& help = PanelTemplates::CreateButton("Help", t, "?", {0, 0}, kColumnButton, Palette::secondary);
    ScreenParts::Pin(*help.GetGameObject().GetComponent<eng::RectTransform>(), {1, 1}, {-16, -400});
    if (eng::Label* mark = help.GetComponentInChildren<eng::Label>()) {
        mark->face = eng::FontFace::Title;
        // The maximum goes up with the size, as an auto-sized label would otherwise be held to its
        // old limit.
        mark->fontSizeMax = mark->fontSize = 84;
    }

    ArrangeTeamScreen& screen = root.AddComponent<ArrangeTeamScreen>([&](ArrangeTeamScreen& s) {
        s.root = root.GetComponent<eng::Canvas>();
        s.spawnUnitButtonTemplate = eng::TemplateRegistry::Find(ArrangeTeamScreenTemplate::kUnitButton);
        // Copies go into the scrolling strip, while btnLayout below is the outer row that also
        // holds the divider and the eraser.
        s.spawnUnitButtonContainer = &units.GetTransform();
        s.eraseButton = &eraser;
        s.btnLayout = &buttons;
        s.navigationUI = &navigation;
        s.hintLabel = &hint;
    });
    eng::Ref<ArrangeTeamScreen> ref(&screen);
    clear.onClick.AddListener([ref] {
        if (ArrangeTeamScreen* s = ref.Get()) s->RemoveAllUnit();
    });
    start.onClick.AddListener([ref] {
        if (ArrangeTeamScreen* s = ref.Get()) s->StartBattle();
    });
    home.onClick.AddListener([ref] {
        if (ArrangeTeamScreen* s = ref.Get()) s->GoHome();
    });
    help.onClick.AddListener([ref] {
        if (ArrangeTeamScreen* s = ref.Get()) s->ShowTutorial();
    });
    // Set after the component exists, so the initialiser above cannot use it. Being created this
    // late puts the panel's shade over the bar and the column buttons.
    screen.armiesPanel = &ArmyPresetsTemplate::Create(t);
    ScreenParts::AddScreenFade(root, screen);
}

} // namespace

void ArrangeTeamScreenTemplate::Register() {
    // The slot and the army row go in before the panel, because BuildPanel looks both up by name
    // while it runs.
    eng::TemplateRegistry::Register(kUnitButton, BuildUnitButtonSlot);
    ArmyPresetsTemplate::Register();
    eng::TemplateRegistry::Register(kPanel, BuildPanel, UiPanelType::ArrangeTeamScreen);
}
