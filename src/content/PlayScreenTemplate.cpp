/*
 * Builds the battle screen as two registered templates: the panel itself and the button that
 * stands for one fighter in its spectate bar. BuildPanel assembles the camera controls,
 * scoreboard, spectate bar, speed control, end panel and statistics under one root, then adds
 * PlayScreen and gives it pointers to the parts it drives. The sub-builders return what they made,
 * because PlayScreen has to exist before their buttons can be wired to it. The button template is
 * looked up by name while the panel is built, so it must be registered by then. The end panel is
 * shown and hidden by an animator whose clips reuse the resting positions defined here.
 */
#include "content/PlayScreenTemplate.h"

#include "camera/NavigationUI.h"
#include "content/CameraGestures.h"
#include "content/PanelTemplates.h"
#include "content/ScreenParts.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiBuilder.h"
#include "screens/PlayScreen.h"
#include "screens/SpecUnitButton.h"
#include "screens/StatsPanel.h"
#include "screens/TimeControl.h"
#include "ui/ZelButton.h"

namespace {

using Palette = PanelTemplates::Palette;

// One button takes 200 units of the bar with its 20 spacing, so this width decides how many fit
// before the bar has to scroll.
constexpr glm::vec2 kSpecButtonSize{180, 200};
constexpr glm::vec2 kBarSize{1020, 270};
constexpr glm::vec2 kWindowSize{920, 860};
// Where the lowered end panel's parts wait, out of sight and out of reach of the pointer.
constexpr glm::vec3 kWindowLowered{0, -1700, 0};
// The shade is as tall as the screen, so it waits further down than the window: at 1920 high its
// top edge is at -4000 + 960 = -3040. The window's highest part, the ribbon, reaches 475 above the
// window's centre, so it waits at -1700 + 475 = -1225, below the screen's bottom edge at -960.
constexpr glm::vec3 kDimLowered{0, -4000, 0};

// Returns a copy, so later changes to the image's sprite do not reach the looks stored from it.
eng::Sprite ButtonLook(eng::Image& image) { return image.sprite; }

// The root is a bare rect of the button's size for the bar's layout to place; the clickable button
// is its child. SpecUnitButton sits on that child, so code that instantiates the template has to
// look for it below the root, not on it.
void BuildSpecButton(eng::GameObject& root) {
    root.AddComponent<eng::RectTransform>([](eng::RectTransform& r) { r.sizeDelta = kSpecButtonSize; });
    ZelButton& button = PanelTemplates::CreateButton("Button", root.GetTransform(), "", {0, 0},
                                                     kSpecButtonSize, ScreenParts::Hex(0x3A4A78));
    eng::GameObject& object = button.GetGameObject();
    eng::Transform& t = object.GetTransform();
    eng::Image& bg = *object.GetComponent<eng::Image>();
    // Both looks start from the sprite CreateButton made, so shape and edge stay the same and just
    // the outline and gradient tell them apart.
    const eng::Sprite off = ButtonLook(bg);
    eng::Sprite on = off;
    on.outlineWidth = 8;
    on.outlineColor = Palette::coin;
    on.gradient = true;
    on.gradientBottom = ScreenParts::Hex(0x2F7DFF);

    // Raised by 8 to stay clear of the button's darker bottom edge: it spans -67 to 83 in a button
    // that spans -100 to 100. It does not take raycasts, so a press on the icon goes to the button
    // behind it.
    eng::Image& icon =
        eng::UiBuilder::CreateImage("Icon", t, {0, 8}, {150, 150}, glm::vec4(1.0f), eng::Sprite::Rounded(18));
    icon.raycastTarget = false;

    // The same place and size as the icon and created after it, so it shades the icon exactly.
    // Move or resize the two together.
    eng::Image& dead = eng::UiBuilder::CreateImage(
        "Dead", t, {0, 8}, {150, 150}, glm::vec4(0.05f, 0.05f, 0.1f, 0.6f), eng::Sprite::Rounded(18));
    dead.raycastTarget = false;
    for (float angle : {45.0f, -45.0f}) {
        // Two bars turned 45 degrees either way make an X. They are children of the shade, so
        // switching that one object shows or hides the whole mark.
        eng::Image& stroke = eng::UiBuilder::CreateImage("Cross", dead.GetTransform(), {0, 0}, {120, 20},
                                                         Palette::destructive, eng::Sprite::Rounded(10));
        stroke.raycastTarget = false;
        stroke.GetTransform().SetLocalEulerAngles({0, 0, angle});
    }
    dead.GetGameObject().SetActive(false);

    SpecUnitButton& spec = object.AddComponent<SpecUnitButton>([&](SpecUnitButton& s) {
        s.unitIcon = &icon;
        s.bg = &bg;
        s.toggleOn = on;
        s.toggleOff = off;
        s.deadIndicator = &dead.GetGameObject();
    });
    // The listener holds a Ref and checks it on each click, so a click that finds the component
    // gone does nothing.
    eng::Ref<SpecUnitButton> ref(&spec);
    button.onClick.AddListener([ref] {
        if (SpecUnitButton* s = ref.Get()) s->ToggleSpectating();
    });
}

// The bar of spectate buttons; returns the container the buttons go in.
eng::Transform& BuildSpectateBar(eng::Transform& parent) {
    eng::Transform& bar = PanelTemplates::CreatePanelWindow("Spectate Bar", parent, {0, 0}, kBarSize);
    // Pin replaces the centred placement the window was created with: the bar now hangs on the
    // bottom centre of the screen, a safe margin up.
    ScreenParts::Pin(*bar.GetGameObject().GetComponent<eng::RectTransform>(), {0.5f, 0},
                     {0, ScreenParts::kSafeMargin});
    eng::Label& caption =
        PanelTemplates::CreateText("Caption", bar, "WATCH A BLUE FIGHTER", 34, {0, 0}, {600, 50});
    caption.raycastTarget = false;
    caption.color = glm::vec4(1, 1, 1, 0.75f);
    // Pinned by its top edge 44 above the bar's top, so of its 50 units 6 overlap the bar. The
    // viewport starts 18 below that edge, and as the caption is outside it, the mask does not cut
    // the text.
    ScreenParts::Pin(*caption.GetRectTransform(), {0.5f, 1}, {0, 44});

    // The insets leave a viewport of 1020 - 48 = 972 by 270 - 36 = 234. The scroll cue below is
    // given the same width as kBarSize.x - 48, so change the two together.
    eng::RectTransform& viewport = eng::UiBuilder::CreateStretched("Viewport", bar);
    viewport.SetOffsetMin({24, 18});
    viewport.SetOffsetMax({-24, -18});
    eng::GameObject& view = viewport.GetGameObject();
    // Takes the drags that scroll the bar between and beside the buttons.
    view.AddComponent<eng::Image>([](eng::Image& i) { i.color = glm::vec4(0.0f); });
    // Clips the row of buttons to the viewport; without it the ones scrolled out would be drawn
    // beyond the bar.
    view.AddComponent<eng::RectMask>();
    // Pinned to the left: the first fighters are in view, the rest scroll in from the right.
    eng::RectTransform& content =
        eng::UiBuilder::CreateRect("Buttons", viewport.GetTransform(), {0, 0}, {0, kSpecButtonSize.y});
    ScreenParts::Pin(content, {0, 0.5f}, {0, 0});
    // The row has no width of its own: the group reports what its buttons need and the fitter
    // applies it, so the scroll range follows the number of fighters. Four buttons need 4 * 180 +
    // 3 * 20 = 780 and fit in 972; five need 980 and scroll.
    content.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>([](eng::HorizontalLayoutGroup& g) {
        g.spacing = 20;
        g.childAlignment = eng::TextAnchor::MiddleCenter;
    });
    content.GetGameObject().AddComponent<eng::ContentSizeFitter>(
        [](eng::ContentSizeFitter& f) { f.horizontalFit = eng::ContentSizeFitter::FitMode::PreferredSize; });
    view.AddComponent<eng::ScrollRect>([&](eng::ScrollRect& s) {
        s.content = &content;
        s.viewport = &viewport;
        s.horizontal = true;
        s.vertical = false;
    });
    // More fighters than fit: the arrange-team bar's thumb and chevrons.
    ScreenParts::AddScrollCue(view, viewport, kBarSize.x - 48, -kSpecButtonSize.y / 2 - 8);
    return content.GetTransform();
}

// The speed control in the right-hand column (x 924-1064, from y 240 down, at reference size):
// a narrow window with one button per speed, the pause drawn as two bars.
TimeControl& BuildTimeControl(eng::Transform& parent) {
    constexpr glm::vec2 kButton{120, 124};
    constexpr float kGap = 12, kPad = 10;
    // Padding at both ends, one button per speed and a gap between neighbours. With five speeds:
    // 20 + 5 * 124 + 4 * 12 = 688.
    const float height = kPad * 2 + kButton.y * TimeControl::kCount + kGap * (TimeControl::kCount - 1);
    eng::Transform& window = PanelTemplates::CreatePanelWindow("Time Control", parent, {0, 0}, {140, height});
    // The offset runs from the screen's top right corner to the window's own, which puts its right
    // edge at 1080 - 16 = 1064.
    ScreenParts::Pin(*window.GetGameObject().GetComponent<eng::RectTransform>(), {1, 1}, {-16, -240});
    eng::CanvasGroup& group = window.GetGameObject().AddComponent<eng::CanvasGroup>();
    // Both tables are indexed by speed, in the order Pick expects, and need an entry for each of
    // the kCount speeds. Pause has an empty text because its sign is drawn.
    static constexpr const char* kNames[] = {"Pause", "Quarter", "Half", "Normal", "Double"};
    static constexpr const char* kTexts[] = {"", "0.25\u00D7", "0.5\u00D7", "1\u00D7", "2\u00D7"};
    TimeControl& control = window.GetGameObject().AddComponent<TimeControl>();
    control.group = &group;
    for (size_t i = 0; i < TimeControl::kCount; ++i) {
        // Centre of button i, counted down from the window's top. At height 688 the first is at
        // 344 - 10 - 62 = 272 and each next one 136 lower, so the fifth ends up at -272, the same
        // distance from the bottom.
        const float y = height / 2 - kPad - kButton.y / 2 - static_cast<float>(i) * (kButton.y + kGap);
        ZelButton& button =
            PanelTemplates::CreateButton(kNames[i], window, kTexts[i], {0, y}, kButton, Palette::secondary);
        eng::Image& bg = *button.GetGameObject().GetComponent<eng::Image>();
        if (i == 0)
            for (float x : {-16.0f, 16.0f}) {
                // Each bar is 18 wide at 16 either side of the centre, which leaves a gap of 14.
                // The lift of 6 centres them on the button's face above its darker edge.
                eng::Image& bar = eng::UiBuilder::CreateImage("Bar", button.GetTransform(), {x, 6}, {18, 56},
                                                              Palette::text, eng::Sprite::Rounded(6));
                bar.raycastTarget = false;
            }
        control.backgrounds[i] = &bg;
        // The buttons share size and colour, so the first one's sprite serves as the idle look for
        // the whole column, and the selected look is derived from it. A button with a different
        // colour would need its own pair.
        if (i == 0) {
            control.idle = bg.sprite;
            control.selected = bg.sprite;
            control.selected.outlineWidth = 8;
            control.selected.outlineColor = Palette::coin;
            control.selected.gradient = true;
            control.selected.gradientBottom = Palette::primary;
        }
        // The index is captured by value, so each button keeps its own speed, matching its slot in
        // backgrounds.
        eng::Ref<TimeControl> ref(&control);
        button.onClick.AddListener([ref, i] {
            if (TimeControl* c = ref.Get()) c->Pick(i);
        });
    }
    return control;
}

// Pointers to the parts BuildPanel still has to connect. The objects belong to the panel's
// hierarchy, not to this struct.
struct EndPanel {
    eng::Animator* animator;
    eng::Label* title;
    ZelButton* restart;
    ZelButton* stats;
    ZelButton* watchAgain;
};

// The statistics over the result: a shade that takes every touch, and a tall window with the
// table, the best fighter with WATCH, the chart of fighters standing, and CLOSE.
StatsPanel& BuildStatsPanel(eng::Transform& parent) {
    constexpr glm::vec2 kSize{1000, 1600};
    eng::RectTransform& rect = eng::UiBuilder::CreateStretched("Stats Panel", parent);
    eng::Transform& t = rect.GetTransform();
    // Created without a size because StretchToParent gives it the panel's. Unlike the end panel's
    // shade it stays a raycast target, which keeps touches from the result underneath.
    eng::Image& dim = eng::UiBuilder::CreateImage("Dim", t, {0, 0}, {0, 0}, Palette::dim);
    dim.GetRectTransform()->StretchToParent();
    eng::Transform& window = PanelTemplates::CreatePanelWindow("Window", t, {0, 0}, kSize);
    eng::Label& heading = PanelTemplates::CreateText("Heading", window, "BATTLE STATS", 76,
                                                     {0, kSize.y / 2 - 80}, {800, 100}, true);
    heading.raycastTarget = false;
    eng::RectTransform& table = eng::UiBuilder::CreateRect("Table", window, {0, 390}, {920, 520});

    eng::Image& bestBg = eng::UiBuilder::CreateImage("Best", window, {0, 0}, {920, 170},
                                                     glm::vec4(1, 1, 1, 0.08f), eng::Sprite::Rounded(24));
    bestBg.raycastTarget = false;
    // Spans -440 to 160 in the row, and WATCH starts at 195, so a long text shrinks towards 24
    // instead of running under the button.
    eng::Label& best =
        PanelTemplates::CreateText("Label", bestBg.GetTransform(), "", 44, {-140, 0}, {600, 150});
    best.raycastTarget = false;
    best.alignment = eng::TextAnchor::MiddleLeft;
    best.autoSize = true;
    best.fontSizeMax = 44;
    best.fontSizeMin = 24;
    ZelButton& watch = PanelTemplates::CreateButton("Watch", bestBg.GetTransform(), "WATCH", {320, 0},
                                                    {250, 130}, Palette::primary);

    eng::Label& caption =
        PanelTemplates::CreateText("Caption", window, "FIGHTERS STANDING", 40, {0, -140}, {800, 60});
    caption.raycastTarget = false;
    caption.color = glm::vec4(1, 1, 1, 0.75f);
    eng::Image& plot = eng::UiBuilder::CreateImage("Plot", window, {20, -380}, {840, 380},
                                                   glm::vec4(0, 0, 0, 0.22f), eng::Sprite::Rounded(12));
    plot.raycastTarget = false;
    // The drawing area is inset 20 on each side of the plot, so lines at the extremes stay off its
    // rounded border. Its top is at -380 + 170 = -210 in the window, the height at which the Top
    // label is centred; moving the plot means moving the three axis labels too.
    eng::RectTransform& lines = eng::UiBuilder::CreateRect("Lines", plot.GetTransform(), {0, 0}, {800, 340});
    eng::Label& top = PanelTemplates::CreateText("Top", window, "", 34, {-445, -210}, {70, 50});
    top.raycastTarget = false;
    eng::Label& zero = PanelTemplates::CreateText("Zero", window, "0 s", 34, {-360, -600}, {120, 50});
    zero.raycastTarget = false;
    eng::Label& end = PanelTemplates::CreateText("End", window, "", 34, {400, -600}, {160, 50});
    end.raycastTarget = false;

    ZelButton& close = PanelTemplates::CreateButton("Close", window, "CLOSE", {0, -kSize.y / 2 + 110},
                                                    {420, 140}, Palette::secondary);
    StatsPanel& panel = rect.GetGameObject().AddComponent<StatsPanel>([&](StatsPanel& p) {
        p.table = &table;
        p.bestLabel = &best;
        p.watchButton = &watch;
        p.chart = &lines;
        p.chartEnd = &end;
        p.chartTop = &top;
    });
    eng::Ref<StatsPanel> ref(&panel);
    close.onClick.AddListener([ref] {
        if (StatsPanel* p = ref.Get()) p->Hide();
    });
    // Starts hidden, after its parts are in place; the end panel's STATS button leads to it
    // through PlayScreen.
    rect.GetGameObject().SetActive(false);
    return panel;
}

// This panel is hidden by position and its object stays active, because the animator that raises
// it sits on that same object.
EndPanel BuildEndPanel(eng::Transform& parent) {
    eng::RectTransform& rect = eng::UiBuilder::CreateStretched("End Panel", parent);
    eng::Transform& t = rect.GetTransform();
    eng::Image& dim = eng::UiBuilder::CreateImage("Dim", t, {0, 0}, {0, 0}, Palette::dim);
    dim.GetRectTransform()->StretchToParent();
    dim.GetTransform().SetLocalPosition(kDimLowered);
    // Touches around the window still reach the camera controls: the view can be turned
    // while the result shows.
    dim.raycastTarget = false;

    eng::Transform& window = PanelTemplates::CreatePanelWindow("Window", t, {0, 0}, kWindowSize);
    // The same position the Lowered clip holds, so the window is already out of view before the
    // animator first runs.
    window.SetLocalPosition(kWindowLowered);
    // Centred 10 below the window's top edge at 430, so it straddles the edge, from 365 to 475.
    eng::Image& ribbon = eng::UiBuilder::CreateImage("Ribbon", window, {0, kWindowSize.y * 0.5f - 10},
                                                     {520, 110}, Palette::coin, eng::Sprite::Rounded(55));
    ribbon.raycastTarget = false;
    eng::Label& over =
        PanelTemplates::CreateText("Over", ribbon.GetTransform(), "BATTLE OVER", 52, {0, 4}, {500, 90}, true);
    over.raycastTarget = false;

    // Starts empty. With wrapping off, a long result stays on one line and shrinks, down to 60 at
    // the least.
    eng::Label& title = PanelTemplates::CreateText("Title", window, "", 120, {0, 200}, {860, 220}, true);
    title.raycastTarget = false;
    title.autoSize = true;
    title.fontSizeMax = 128;
    title.fontSizeMin = 60;
    title.wrap = false;
    title.outlineWidth = 5;

    ZelButton& restart =
        PanelTemplates::CreateButton("Restart", window, "RESTART", {0, -20}, {600, 180}, Palette::primary);
    ZelButton& stats =
        PanelTemplates::CreateButton("Stats", window, "STATS", {-215, -250}, {390, 150}, Palette::secondary);
    ZelButton& again = PanelTemplates::CreateButton("Watch Again", window, "WATCH AGAIN", {215, -250},
                                                    {390, 150}, Palette::secondary);

    // Unscaled time lets the panel rise and settle at its normal pace even when the battle is
    // slowed or paused.
    eng::Animator& animator = rect.GetGameObject().AddComponent<eng::Animator>([](eng::Animator& a) {
        a.updateMode = eng::AnimatorUpdateMode::UnscaledTime;
        a.SetController(PlayScreenTemplate::EndPanelController());
    });
    return {&animator, &title, &restart, &stats, &again};
}

// The order of creation is the order of layers: camera controls at the bottom, then the bars, the
// end panel, and the statistics above it. Moving a call changes what covers what and which part
// gets a touch first.
void BuildPanel(eng::GameObject& root) {
    PanelTemplates::MakePanelRoot(root);
    eng::Transform& t = root.GetTransform();
    NavigationUI& navigation = CameraGestures::BuildNavigation(t);

    // Groups what belongs to following one fighter, so that PlayScreen can switch the orbit pad
    // and its hint together through spectatingUI.
    eng::RectTransform& spectating = eng::UiBuilder::CreateStretched("Spectating", t);
    CameraGestures::BuildOrbitPad(spectating.GetTransform());
    ScreenParts::CreateHint(spectating.GetTransform(), -ScreenParts::kSafeMargin - 190,
                            "DRAG TO CIRCLE AROUND  -  TAP THE PORTRAIT TO LEAVE");
    spectating.GetGameObject().SetActive(false);

    ScreenParts::CreateScoreboard(t, {0.5f, 1}, {0, -ScreenParts::kSafeMargin - 30}, {520, 120});
    eng::Transform& buttons = BuildSpectateBar(t);
    TimeControl& speed = BuildTimeControl(t);
    const EndPanel end = BuildEndPanel(t);
    StatsPanel& stats = BuildStatsPanel(t);

    PlayScreen& screen = root.AddComponent<PlayScreen>([&](PlayScreen& s) {
        s.root = root.GetComponent<eng::Canvas>();
        s.navigationUI = &navigation;
        s.spectatingUI = &spectating.GetGameObject();
        s.specUnitButtonTemplate = eng::TemplateRegistry::Find(PlayScreenTemplate::kSpecButton);
        s.specButtonContainer = &buttons;
        s.endPanelAnimator = end.animator;
        s.endPanelTitle = end.title;
        s.timeControl = &speed.GetGameObject();
        s.statsPanel = &stats;
    });
    // PlayScreen exists from here on, so the end panel's three buttons can be wired to it.
    eng::Ref<PlayScreen> ref(&screen);
    end.restart->onClick.AddListener([ref] {
        if (PlayScreen* s = ref.Get()) s->Restart();
    });
    end.stats->onClick.AddListener([ref] {
        if (PlayScreen* s = ref.Get()) s->ShowStats();
    });
    end.watchAgain->onClick.AddListener([ref] {
        if (PlayScreen* s = ref.Get()) s->WatchAgain();
    });
    ScreenParts::AddScreenFade(root, screen);
}

} // namespace

// Clip paths are object names relative to the animator's object, so they must match the names
// given in BuildEndPanel: "Window", "Dim", and "Title" inside "Window". Renaming one there without
// changing it here leaves its track without a target.
std::shared_ptr<const eng::AnimatorController> PlayScreenTemplate::EndPanelController() {
    // Built on the first call and then shared; it is const, so no panel can alter it for another.
    static const std::shared_ptr<const eng::AnimatorController> controller = [] {
        // Sets the same three tracks as Raised, so leaving that state at any moment restores
        // everything. If the panel is lowered at 0.5 s, for instance, the title's tilt of 7
        // degrees goes back to 0.
        auto lowered = std::make_shared<eng::AnimationClip>("End Panel Lowered", true);
        lowered->AddPositionKey("Window", 0, kWindowLowered);
        lowered->AddPositionKey("Dim", 0, kDimLowered);
        lowered->AddEulerKey("Window/Title", 0, {0, 0, 0});
        // All keys are at time 0, so the looping clip gets its length explicitly.
        lowered->SetLength(0.5f);

        // The shade drops at once; the window springs up past its place and settles, then
        // the title gives a little wobble.
        auto raised = std::make_shared<eng::AnimationClip>("End Panel Raised", false);
        raised->AddPositionKey("Dim", 0, {0, 0, 0});
        // Heights of the window over time: up from -1700 to 40 at 0.22 s, on to 70, down to -18,
        // then 6 and 0 at 0.52 s. The last key must be 0, the window's resting place, as the clip
        // does not loop.
        const struct {
            float time, y;
        } spring[] = {{0, kWindowLowered.y}, {0.22f, 40}, {0.3f, 70}, {0.38f, -18}, {0.46f, 6}, {0.52f, 0}};
        for (const auto& key : spring) raised->AddPositionKey("Window", key.time, {0, key.y, 0});
        // The second key, also 0, holds the title straight until 0.4 s, when the window is nearly
        // settled; without it the tilt would build up from the start.
        const struct {
            float time, z;
        } wobble[] = {{0, 0}, {0.4f, 0}, {0.5f, 7}, {0.6f, -5}, {0.7f, 2}, {0.78f, 0}};
        for (const auto& key : wobble) raised->AddEulerKey("Window/Title", key.time, {0, 0, key.z});

        auto c = std::make_shared<eng::AnimatorController>("End Panel");
        c->AddBool("End");
        const int down = c->AddState("Lowered", lowered);
        const int up = c->AddState("Raised", raised);
        // Both changes have no blend: the spring keys already carry the motion up, and on the way
        // down the panel disappears at once.
        c->AddTransition(
            down, {.destination = up, .conditions = {eng::AnimatorCondition::If("End")}, .duration = 0});
        c->AddTransition(
            up, {.destination = down, .conditions = {eng::AnimatorCondition::IfNot("End")}, .duration = 0});
        return c;
    }();
    return controller;
}

// The button goes first because BuildPanel looks it up. Just the panel carries a UiPanelType, as
// the button is a part and not something to open by itself.
void PlayScreenTemplate::Register() {
    eng::TemplateRegistry::Register(kSpecButton, BuildSpecButton);
    eng::TemplateRegistry::Register(kPanel, BuildPanel, UiPanelType::PlayScreen);
}
