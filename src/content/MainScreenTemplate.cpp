/*
 * Builds the main screen's controls and registers them as a template. BuildPanel lays the parts
 * down from back to front, then adds the MainScreen component and routes the START and settings
 * clicks to it.
 */
#include "content/MainScreenTemplate.h"

#include "content/IconArt.h"
#include "content/PanelTemplates.h"
#include "content/RewardPopupTemplates.h"
#include "content/ScreenParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "game/ConfigManager.h"
#include "screens/MainScreen.h"
#include "ui/ZelButton.h"

namespace {

using Palette = PanelTemplates::Palette;

void BuildPanel(eng::GameObject& root) {
    PanelTemplates::MakePanelRoot(root);
    eng::Transform& t = root.GetTransform();

    // Created first so that it lies behind the other children; anything placed before it would
    // lose its touches to it.
    eng::Image& catcher = eng::UiBuilder::CreateImage("Catcher", t, {0, 0}, {0, 0}, glm::vec4(0.0f));
    catcher.GetRectTransform()->StretchToParent();

    // A shade from the top, so the name reads over any sky: stacked bands, shorter and
    // shorter, darkest at the top edge and fading out downward.
    for (int i = 0; i < 6; ++i) {
        // Heights run 900, 770, 640, 510, 380, 250. Only the top 250 units lie under all six
        // bands, where coverage reaches 1 - 0.88^6, about 54 percent; the lowest 130 units get
        // just 12 percent.
        eng::Image& band = eng::UiBuilder::CreateImage("Shade", t, {0, 0}, {1080, 900.0f - 130.0f * i},
                                                       ScreenParts::Hex(0x16224A, 0.12f));
        ScreenParts::Pin(*band.GetRectTransform(), {0.5f, 1.0f}, {0, 0});
        // Pin set a single anchor point, so the anchors are widened only after it. Across a
        // stretched axis sizeDelta is added to the parent's width, so it must be zero; the 1080
        // above no longer counts.
        band.GetRectTransform()->anchorMin = {0.0f, 1.0f};
        band.GetRectTransform()->anchorMax = {1.0f, 1.0f};
        band.GetRectTransform()->sizeDelta.x = 0;
        band.raycastTarget = false;
    }
    const ConfigAssets* assets = ConfigManager::Assets();
    // Without loaded assets the name comes from a default ZelGameSetting. It is read once, when
    // the panel is built.
    const std::string name = assets ? assets->gameSetting.gameName : ZelGameSetting{}.gameName;
    // At 740 wide on a 1080 canvas the title leaves 170 units at each side, clear of the reward
    // column and the settings button.
    eng::Label& title = PanelTemplates::CreateText("Title", t, name, 150, {0, 0}, {740, 360}, true);
    ScreenParts::Pin(*title.GetRectTransform(), {0.5f, 1.0f}, {0, -ScreenParts::kSafeMargin - 220});
    title.autoSize = true;
    title.fontSizeMax = 150;
    title.fontSizeMin = 80;
    title.outlineWidth = 6;
    title.lineSpacing = 0.9f;
    title.raycastTarget = false;
    eng::Label& tagline = PanelTemplates::CreateText("Tagline", t, "Drop the fighters. Watch them brawl.", 44,
                                                     {0, 0}, {900, 70});
    ScreenParts::Pin(*tagline.GetRectTransform(), {0.5f, 1.0f}, {0, -ScreenParts::kSafeMargin - 600});
    tagline.face = eng::FontFace::Regular;
    tagline.raycastTarget = false;

    // The reward column on the left, as on the arrange-team screen.
    RewardPopupTemplates::CreateRewardColumn(t);

    ZelButton& settings =
        PanelTemplates::CreateButton("Settings", t, "", {0, 0}, {140, 140}, Palette::secondary);
    ScreenParts::Pin(*settings.GetComponent<eng::RectTransform>(), {1.0f, 1.0f},
                     {-16, -ScreenParts::kSafeMargin});
    // Half of the 140 side, which makes the button a circle.
    settings.GetComponent<eng::Image>()->sprite.cornerRadius = 70;
    IconArt::Gear(settings.GetTransform(), {0, 6}, 84, Palette::text);

    ZelButton& start =
        PanelTemplates::CreateButton("Start", t, "START", {0, 0}, {700, 220}, Palette::primary);
    ScreenParts::Pin(*start.GetComponent<eng::RectTransform>(), {0.5f, 0.0f},
                     {0, ScreenParts::kSafeMargin + 260});

    MainScreen& screen =
        root.AddComponent<MainScreen>([&](MainScreen& s) { s.root = root.GetComponent<eng::Canvas>(); });
    eng::Ref<MainScreen> ref(&screen);
    start.onClick.AddListener([ref] {
        if (MainScreen* s = ref.Get()) s->StartGame();
    });
    settings.onClick.AddListener([ref] {
        if (MainScreen* s = ref.Get()) s->ShowSetting();
    });
    // Takes the finished component, so it follows AddComponent.
    ScreenParts::AddScreenFade(root, screen);
}

} // namespace

void MainScreenTemplate::Register() {
    eng::TemplateRegistry::Register(kPanel, BuildPanel, UiPanelType::MainScreen);
}
