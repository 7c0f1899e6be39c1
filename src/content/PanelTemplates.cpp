/*
 * Supplies the shared building blocks of the interface (panel roots, windows, text, buttons,
 * toggles, counters, coin showers) and registers the loading view, the root interface, the coin
 * and the demo panels as templates. The Create functions build objects under a parent, wire their
 * components together and return the component that callers use. Panel builders first call
 * MakePanelRoot, then add their content, and attach the animator last, because it searches the
 * finished panel for its window. Click listeners reach their components through checked
 * references. The root interface looks up the loading template while it is being built, so that
 * one has to be registered earlier.
 */
#include "content/PanelTemplates.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBuilder.h"
#include "game/ConfigManager.h"
#include "screens/MainScreen.h"
#include "ui/ButtonAnim.h"
#include "ui/DemoPanel.h"
#include "ui/GUIManager.h"
#include "ui/MoneyClaimFx.h"
#include "ui/MoneyTween.h"
#include "ui/PanelAnim.h"
#include "ui/SpawnUnitButton.h"
#include "ui/UILoading.h"
#include "ui/ZelButton.h"

namespace {

using Palette = PanelTemplates::Palette;

// Drawing order of the layers on the root canvas.
constexpr int kScreenLayer = 10;
// Higher layers cover lower ones, so the loading view hides screens, popups and notifications
// alike.
constexpr int kPopupLayer = 20;
constexpr int kNotifyLayer = 30;
constexpr int kLoadingLayer = 40;

// Corner radius of panels and buttons at reference size.
constexpr float kRadius = 24.0f;
// Clear of the phone's notch and gesture bar.
constexpr float kSafeMargin = 60.0f;

// Channels are hex bytes divided by 255: 0x3B is 59, giving about 0.23. The top colour is used as
// the image's own colour and the bottom one as the sprite's gradient end, both in the loading view
// and in the demo screens.
constexpr glm::vec4 kLoadingTop{0x3B / 255.0f, 0x5B / 255.0f, 0xA9 / 255.0f, 1.0f};
constexpr glm::vec4 kLoadingBottom{0x1E / 255.0f, 0x2A / 255.0f, 0x4A / 255.0f, 1.0f};
constexpr glm::vec4 kBarTrack{0.06f, 0.09f, 0.18f, 0.85f};
constexpr glm::vec4 kCoinEdge{0.78f, 0.52f, 0.08f, 1.0f};

// Returned by value, so the toggles can take a copy and add their selected look to it.
// CreateButton reads bottomEdge back to keep its text above the darker strip.
eng::Sprite ButtonSprite() {
    eng::Sprite s = eng::Sprite::Rounded(kRadius);
    s.bottomEdge = 14.0f;
    s.shadowColor = {0, 0, 0, 0.3f};
    s.shadowOffset = {0, -8};
    s.shadowSoftness = 14.0f;
    return s;
}

// Holds only the shape and its edge; the gold fill is the colour given to the image that uses it.
eng::Sprite CoinSprite() {
    eng::Sprite s = eng::Sprite::CircleShape();
    s.outlineWidth = 6.0f;
    s.outlineColor = kCoinEdge;
    return s;
}

// A gold padlock: a ring-shaped shackle over a rounded body with a dark keyhole.
void BuildPadlock(eng::Transform& parent, glm::vec2 at, float side) {
    eng::Sprite shackle = eng::Sprite::Rounded(side * 0.3f);
    // With the fill off only the outline is drawn, which turns the rounded box into a ring.
    shackle.fill = false;
    shackle.outlineWidth = side * 0.13f;
    shackle.outlineColor = kCoinEdge;
    // The shackle is made before the body, so the body hides its lower part. With a side of 40 the
    // ring runs from 0.4 to 28.4 and the body reaches up to 15.6, so 12.8 units of shackle show.
    eng::Image& ring = eng::UiBuilder::CreateImage("Shackle", parent, at + glm::vec2(0, side * 0.36f),
                                                   {side * 0.62f, side * 0.7f}, Palette::coin, shackle);
    ring.raycastTarget = false;
    eng::Sprite bodySprite = eng::Sprite::Rounded(side * 0.14f);
    bodySprite.bottomEdge = side * 0.08f;
    bodySprite.outlineWidth = 3.0f;
    bodySprite.outlineColor = kCoinEdge;
    eng::Image& body =
        eng::UiBuilder::CreateImage("Body", parent, at, {side, side * 0.78f}, Palette::coin, bodySprite);
    body.raycastTarget = false;
    // A child of the body, so it is drawn on top of it and moves with it.
    eng::Image& hole = eng::UiBuilder::CreateImage("Keyhole", body.GetTransform(), {0, side * 0.04f},
                                                   {side * 0.16f, side * 0.3f}, Palette::outline,
                                                   eng::Sprite::Rounded(side * 0.08f));
    hole.raycastTarget = false;
}

// Also sets the text colour, so a caller that wants another one must assign it after CreateText,
// as the money counter and the price label do.
void Outline(eng::Label& label) {
    label.color = Palette::text;
    label.outlineWidth = 3.0f;
    label.outlineColor = Palette::outline;
    label.shadowColor = {0, 0, 0, 0.35f};
    label.shadowOffset = {0, -4};
}

// The pivot moves along with the anchors, so anchoredPosition becomes the distance between
// matching edges. With {1, 0.5} and x = -40 the right edge stands 40 units in from the parent's
// right edge. The size and the position are left as they were.
void Pin(eng::RectTransform& rect, glm::vec2 anchor) {
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
}

// The window of a demo popup, by identifier: centred, a bottom sheet or a side sheet.
eng::Transform& DemoWindow(eng::Transform& parent, UiPanelType id) {
    // In each case the window is named "Window", the name AddAnim searches for. The anchors stay a
    // single point, so sizeDelta remains the window's full size, which BuildDemoPanel relies on.
    switch (id) {
        case UiPanelType::DemoBottomPopup: {
            eng::Transform& window =
                PanelTemplates::CreatePanelWindow("Window", parent, {0, kSafeMargin}, {1000, 760});
            // Pinned by its bottom edge, so the y of kSafeMargin lifts the sheet 60 units off the
            // parent's bottom.
            Pin(*window.GetGameObject().GetComponent<eng::RectTransform>(), {0.5f, 0.0f});
            return window;
        }
        case UiPanelType::DemoSidePopup: {
            eng::Transform& window =
                PanelTemplates::CreatePanelWindow("Window", parent, {-40, 0}, {680, 1300});
            Pin(*window.GetGameObject().GetComponent<eng::RectTransform>(), {1.0f, 0.5f});
            return window;
        }
        default:
            return PanelTemplates::CreatePanelWindow("Window", parent, {0, 0}, {880, 1000});
    }
}

// What a demo panel's title says.
std::string DemoTitle(UiPanelType id) {
    switch (id) {
        case UiPanelType::DemoPopup:
            return "POPUP";
        case UiPanelType::DemoBottomPopup:
            return "BOTTOM SHEET";
        case UiPanelType::DemoSidePopup:
            return "SIDE SHEET";
        case UiPanelType::ScreenDemoShop:
            return "SHOP";
        default:
            // Panels without a title of their own show their type name.
            return std::string(UiPanelTypeName(id));
    }
}

// Call it once the panel's content exists: it takes the CanvasGroup from the root and looks for a
// child called "Window". A panel without one, such as a full screen, leaves `popup` unset, so the
// shop picks fades, which do not name a window. The animator is also stored in the panel, where
// callers can reach it again.
PanelAnim& AddAnim(eng::GameObject& root, UIPanel& panel) {
    PanelAnim& anim = root.AddComponent<PanelAnim>([&](PanelAnim& a) {
        a.unscaleTime = true;
        a.rootGraphic = root.GetComponent<eng::CanvasGroup>();
        if (eng::Transform* window = root.GetTransform().Find("Window"))
            a.popup = window->GetGameObject().GetComponent<eng::RectTransform>();
    });
    panel.panelAnimator = &anim;
    return anim;
}

void BuildLoadingView(eng::GameObject& root) {
    root.AddComponent<eng::RectTransform>([](eng::RectTransform& r) { r.StretchToParent(); });
    // The visible part sits in its own child layer while UILoading stays on the root, so the
    // component is not inside the object that gets switched off.
    eng::RectTransform& layerRect = eng::UiBuilder::CreateStretched("Layer", root.GetTransform());
    eng::GameObject& layer = layerRect.GetGameObject();
    layer.AddComponent<eng::Canvas>();
    eng::Transform& t = layer.GetTransform();

    eng::Sprite gradient;
    gradient.gradient = true;
    gradient.gradientBottom = kLoadingBottom;
    eng::Image& background =
        eng::UiBuilder::CreateImage("Background", t, {0, 0}, {0, 0}, kLoadingTop, gradient);
    background.GetRectTransform()->StretchToParent();

    const ConfigAssets* assets = ConfigManager::Assets();
    const std::string gameName = assets ? assets->gameSetting.gameName : ZelGameSetting{}.gameName;
    eng::Label& title = PanelTemplates::CreateText("Title", t, gameName, 120, {0, 260}, {1000, 320}, true);
    // Auto sizing may go above the 120 passed in: the limits are 60 and 140, chosen by how well
    // the name fits 1000 by 320.
    title.autoSize = true;
    title.fontSizeMax = 140;
    title.fontSizeMin = 60;

    eng::Slider& bar = eng::UiBuilder::CreateSlider("ProgressBar", t, {0, -520}, {760, 44}, kBarTrack,
                                                    Palette::coin, glm::vec4(0.0f));
    // The slider is used purely as a display: it takes no input, has no state transition, and its
    // handle is hidden if there is one.
    bar.interactable = false;
    bar.transition = eng::Selectable::Transition::None;
    if (eng::RectTransform* handle = bar.handleRect.Get()) handle->GetGameObject().SetActive(false);
    eng::Label& line = PanelTemplates::CreateText("Text", t, "Loading...", 44, {0, -600}, {900, 80});

    // The view starts hidden. Only the layer is switched off, after its children have been built.
    layer.SetActive(false);
    root.AddComponent<UILoading>([&](UILoading& view) {
        view.loadingBg = &background;
        view.loadingLb = &line;
        view.progressBar.slider = &bar;
        view.root = &layer;
    });
}

void BuildInterface(eng::GameObject& root) {
    root.AddComponent<eng::RectTransform>();
    root.AddComponent<eng::CanvasScaler>();
    eng::Canvas& canvas = root.AddComponent<eng::Canvas>();
    root.AddComponent<eng::GraphicRaycaster>();
    eng::Transform& t = root.GetTransform();
    eng::GameObject::Create("EventSystem", &t).AddComponent<eng::EventSystem>();

    eng::Canvas& screens = eng::UiBuilder::CreateLayerCanvas("LayerScreen", t, kScreenLayer);
    eng::Canvas& popups = eng::UiBuilder::CreateLayerCanvas("LayerPopup", t, kPopupLayer);
    eng::Canvas& notifications = eng::UiBuilder::CreateLayerCanvas("LayerNotify", t, kNotifyLayer);
    eng::Canvas& loading = eng::UiBuilder::CreateLayerCanvas("LayerLoading", t, kLoadingLayer);
    // The lookup may fail. The interface is then built without a loading view and GUIManager
    // receives a null loadingUi.
    const eng::Template* view = eng::TemplateRegistry::Find(PanelTemplates::kLoading);
    UILoading* loadingView =
        view ? view->Instantiate(&loading.GetTransform()).GetComponent<UILoading>() : nullptr;

    // Added after the layers and the loading view, since it takes pointers to all of them.
    root.AddComponent<GUIManager>([&](GUIManager& gui) {
        gui.layerScreen = &screens;
        gui.layerPopup = &popups;
        gui.layerNotify = &notifications;
        gui.layerLoading = &loading;
        gui.root = &canvas;
        gui.rootRect = root.GetComponent<eng::RectTransform>();
        gui.loadingUi = loadingView;
        // The main screen is handed over as a callback, which GUIManager can run without naming
        // MainScreen itself.
        gui.showMainScreen = [] { MainScreen::Show(); };
    });
}

void BuildCoin(eng::GameObject& root) {
    root.AddComponent<eng::RectTransform>([](eng::RectTransform& r) { r.sizeDelta = {72, 72}; });
    // A coin ignores touches, so one flying over a button does not block it.
    root.AddComponent<eng::Image>([](eng::Image& i) {
        i.color = Palette::coin;
        i.sprite = CoinSprite();
        i.raycastTarget = false;
    });
}

// The shop demo: a coin counter, a button that showers coins into it, and two toggles.
void BuildShop(eng::GameObject& root) {
    // Sets up the root, the background, the title and the BACK button; the shop's own content is
    // added on top of them.
    DemoPanel& panel = PanelTemplates::BuildDemoPanel(root, UiPanelType::ScreenDemoShop);
    eng::Transform& t = root.GetTransform();
    MoneyTween& counter = PanelTemplates::CreateMoneyCounter("Coins", t, {0, 0});
    eng::RectTransform& counterRect = *counter.GetGameObject().GetComponent<eng::RectTransform>();
    // CreateMoneyCounter places by the centre, so the counter is pinned to the top left corner
    // first and only then given its offset, 40 in and 80 down.
    Pin(counterRect, {0.0f, 1.0f});
    counterRect.anchoredPosition = {40, -kSafeMargin - 20};

    PanelTemplates::CreateToggle("Melee", t, "MELEE", {-200, 120}, {340, 150});
    PanelTemplates::CreateToggle("Ranged", t, "RANGED", {200, 120}, {340, 150});
    ZelButton& claim =
        PanelTemplates::CreateButton("Claim", t, "CLAIM 100", {0, -200}, {560, 170}, Palette::primary);

    // The coins' target is the counter's "Icon" child, found by name; if it is renamed they aim at
    // the counter as a whole.
    eng::Transform* icon = counter.GetTransform().Find("Icon");
    // The shower spawns at the Claim button's own position, {0, -200}, so the coins appear to come
    // out of it.
    MoneyClaimFx& shower = PanelTemplates::CreateCoinShower(
        "CoinShower", t, icon ? *icon : counter.GetTransform(), {0, -200}, {520, 360});
    eng::Ref<MoneyClaimFx> showerRef(&shower);
    claim.onClick.AddListener([showerRef] {
        if (MoneyClaimFx* fx = showerRef.Get()) fx->ClaimMoney(100, nullptr, 10, 0.05f);
    });
    // AddAnim stores the animator in the panel, so the next line sets the fade-out on the same
    // component.
    AddAnim(root, panel).animIn = PanelAnim::AnimInType::FadeAlpha;
    panel.panelAnimator->animOut = PanelAnim::AnimOutType::FadeAlpha;
}

} // namespace

// The shared pop-in for popups: it starts at 0.6 of full size on opening and goes back to 0.6 on
// closing, with the Back easings overshooting a little. RegisterDemo repeats these values for its
// scaled panels, so change both to keep them alike.
PanelAnim& PanelTemplates::AddPopupAnim(eng::GameObject& root, UIPanel& panel) {
    PanelAnim& anim = AddAnim(root, panel);
    anim.animIn = PanelAnim::AnimInType::FromScale;
    anim.animOut = PanelAnim::AnimOutType::ToScale;
    anim.initScale = 0.6f;
    anim.animInEasingType = eng::EasingType::OutBack;
    anim.targetScale = 0.6f;
    anim.animOutEasingType = eng::EasingType::InBack;
    return anim;
}

namespace {

void RegisterDemo(UiPanelType id, PanelAnim::AnimInType in, PanelAnim::AnimOutType out) {
    // The template's key is the type's name and the identifier is stored with it as data. The
    // lambda captures by value, because it can run after this function has returned.
    eng::TemplateRegistry::Register(
        std::string(UiPanelTypeName(id)),
        [id, in, out](eng::GameObject& root) {
            // The panel is an argument of AddAnim, so it is complete, window included, before
            // AddAnim starts searching it.
            PanelAnim& anim = AddAnim(root, PanelTemplates::BuildDemoPanel(root, id));
            anim.animIn = in;
            anim.animOut = out;
            // Only the way in is tested, yet the values for the way out are set too. FromScale
            // therefore has to be paired with ToScale, as RegisterAll does.
            if (in == PanelAnim::AnimInType::FromScale) {
                anim.initScale = 0.6f;
                anim.animInEasingType = eng::EasingType::OutBack;
                anim.targetScale = 0.6f;
                anim.animOutEasingType = eng::EasingType::InBack;
            }
        },
        id);
}

} // namespace

void PanelTemplates::RegisterAll() {
    // Registered ahead of the interface, whose builder looks this template up.
    eng::TemplateRegistry::Register(kLoading, BuildLoadingView);
    eng::TemplateRegistry::Register(kInterface, BuildInterface);
    eng::TemplateRegistry::Register(kCoin, BuildCoin);
    RegisterDemo(UiPanelType::DemoPopup, PanelAnim::AnimInType::FromScale, PanelAnim::AnimOutType::ToScale);
    RegisterDemo(UiPanelType::DemoBottomPopup, PanelAnim::AnimInType::FromBot, PanelAnim::AnimOutType::ToBot);
    RegisterDemo(UiPanelType::DemoSidePopup, PanelAnim::AnimInType::FromRight,
                 PanelAnim::AnimOutType::ToRight);
    // The shop has content of its own, so it is registered with BuildShop and not through
    // RegisterDemo.
    eng::TemplateRegistry::Register(std::string(UiPanelTypeName(UiPanelType::ScreenDemoShop)), BuildShop,
                                    UiPanelType::ScreenDemoShop);
}

// The first step for a panel: children are laid out against this stretched rectangle, and AddAnim
// later takes the CanvasGroup from the root. Run it once per root, as it adds components without
// looking for existing ones.
eng::Canvas& PanelTemplates::MakePanelRoot(eng::GameObject& root) {
    root.AddComponent<eng::RectTransform>([](eng::RectTransform& r) { r.StretchToParent(); });
    root.AddComponent<eng::CanvasGroup>();
    return root.AddComponent<eng::Canvas>();
}

// Position and size are for a centred window; callers that dock it to an edge pin it afterwards.
// Name it "Window" if AddAnim is to animate it.
eng::Transform& PanelTemplates::CreatePanelWindow(std::string name, eng::Transform& parent,
                                                  glm::vec2 anchoredPosition, glm::vec2 size) {
    eng::Sprite s = eng::Sprite::Rounded(kRadius);
    s.shadowColor = {0, 0, 0, 0.35f};
    s.shadowOffset = {0, -12};
    s.shadowSoftness = 28.0f;
    return eng::UiBuilder::CreateImage(std::move(name), parent, anchoredPosition, size, Palette::panel, s)
        .GetTransform();
}

// `title` picks the title font face, otherwise bold is used. Touch handling is left at the label's
// default, so text laid over a control needs raycastTarget turned off by the caller.
eng::Label& PanelTemplates::CreateText(std::string name, eng::Transform& parent, std::string text,
                                       float fontSize, glm::vec2 anchoredPosition, glm::vec2 size,
                                       bool title) {
    eng::Label& label =
        eng::UiBuilder::CreateLabel(std::move(name), parent, std::move(text), fontSize, anchoredPosition,
                                    size, title ? eng::FontFace::Title : eng::FontFace::Bold);
    Outline(label);
    return label;
}

ZelButton& PanelTemplates::CreateButton(std::string name, eng::Transform& parent, std::string text,
                                        glm::vec2 anchoredPosition, glm::vec2 size, const glm::vec4& color) {
    const eng::Sprite sprite = ButtonSprite();
    eng::Image& image =
        eng::UiBuilder::CreateImage(std::move(name), parent, anchoredPosition, size, color, sprite);
    eng::GameObject& object = image.GetGameObject();
    // Empty text creates no label at all, which leaves the face free for a caller's own icon or
    // text, as on the spawn button.
    if (!text.empty()) {
        eng::RectTransform& labelRect = eng::UiBuilder::CreateStretched("Label", object.GetTransform());
        eng::Label& label = labelRect.GetGameObject().AddComponent<eng::Label>([&](eng::Label& l) {
            l.text = std::move(text);
            l.face = eng::FontFace::Bold;
            l.raycastTarget = false;
            l.wrap = false;
            l.autoSize = true;
            // The text scales with the height: a button 170 high starts at 68 and may shrink to 34
            // when the words do not fit.
            l.fontSizeMax = l.fontSize = size.y * 0.4f;
            l.fontSizeMin = size.y * 0.2f;
        });
        Outline(label);
        // Text centred above the darker bottom edge.
        labelRect.SetOffsetMin({size.y * 0.1f, sprite.bottomEdge});
        labelRect.SetOffsetMax({-size.y * 0.1f, 0.0f});
    }
    object.AddComponent<eng::CanvasGroup>();
    ZelButton& button = object.AddComponent<ZelButton>();
    object.AddComponent<ButtonAnim>([](ButtonAnim& a) {
        a.btnSound = TypeSound::Button;
        a.unscaleTime = true;
        a.pressAnimType = ButtonAnim::PressAnimType::Scale;
        a.pressAnimTime = 0.08f;
        a.releaseAnimTime = 0.12f;
        a.releaseAnimEasingType = eng::EasingType::OutBack;
        a.showAnimType = ButtonAnim::ShowAnimType::FromScale;
        a.initScale = 0.6f;
        a.showAnimEasingType = eng::EasingType::OutBack;
        a.hideAnimType = ButtonAnim::HideAnimType::ToScale;
        a.targetScale = 0.6f;
        a.hideAnimTime = 0.2f;
    });
    return button;
}

// A toggle is an ordinary button with a ToggleButton on the same object. The component gets the
// button's own image as its background and two sprites for it, so selecting changes the look
// without adding objects.
ToggleButton& PanelTemplates::CreateToggle(std::string name, eng::Transform& parent, std::string text,
                                           glm::vec2 anchoredPosition, glm::vec2 size) {
    ZelButton& button =
        CreateButton(std::move(name), parent, std::move(text), anchoredPosition, size, Palette::secondary);
    eng::GameObject& object = button.GetGameObject();
    // The selected look keeps the plain sprite's shape, radius and bottom edge, so the button does
    // not jump when the two are swapped.
    eng::Sprite selected = ButtonSprite();
    selected.outlineWidth = 8.0f;
    selected.outlineColor = Palette::coin;
    selected.gradient = true;
    selected.gradientBottom = Palette::primary;
    ToggleButton& toggle = object.AddComponent<ToggleButton>([&](ToggleButton& t) {
        t.btn = &button;
        t.bg = object.GetComponent<eng::Image>();
        t.bgNotSelected = ButtonSprite();
        t.bgSelected = selected;
    });
    eng::Ref<ToggleButton> ref(&toggle);
    button.onClick.AddListener([ref] {
        if (ToggleButton* t = ref.Get()) t->Toggle();
    });
    return toggle;
}

// A button without text that carries a portrait, a name and a lock badge, run by SpawnUnitButton.
// All places are fractions of `size`: at 200 by 240 the portrait is 120 square and raised 28.8,
// and the name sits 72 below the centre.
SpawnUnitButton& PanelTemplates::CreateSpawnUnitButton(std::string name, eng::Transform& parent,
                                                       glm::vec2 anchoredPosition, glm::vec2 size) {
    ZelButton& button = CreateButton(std::move(name), parent, "", anchoredPosition, size, Palette::secondary);
    eng::GameObject& object = button.GetGameObject();
    eng::Transform& t = object.GetTransform();
    const float iconSide = std::min(size.x, size.y) * 0.6f;
    eng::Image& icon = eng::UiBuilder::CreateImage("Icon", t, {0, size.y * 0.12f}, {iconSide, iconSide},
                                                   glm::vec4(1.0f), eng::Sprite::Rounded(kRadius * 0.5f));
    icon.raycastTarget = false;
    eng::Label& unitName =
        CreateText("Name", t, "", size.y * 0.16f, {0, -size.y * 0.3f}, {size.x * 0.9f, size.y * 0.22f});
    unitName.autoSize = true;
    unitName.fontSizeMax = size.y * 0.16f;
    unitName.fontSizeMin = size.y * 0.08f;
    eng::Sprite selected = ButtonSprite();
    selected.outlineWidth = 8.0f;
    selected.outlineColor = Palette::coin;
    selected.gradient = true;
    selected.gradientBottom = Palette::primary;
    // While locked: the portrait dimmed under a padlock, and the price on a dark pill.
    eng::GameObject& lock = eng::GameObject::Create("Lock", &t);
    lock.AddComponent<eng::RectTransform>([&](eng::RectTransform& r) { r.sizeDelta = size; });
    BuildPadlock(lock.GetTransform(), {size.x * 0.3f, size.y * 0.3f}, iconSide * 0.3f);
    // The corner radius, 0.095 of the height, is half of the pill's 0.19, which rounds its ends
    // fully: 22.8 against 45.6 at a height of 240.
    eng::Image& pill = eng::UiBuilder::CreateImage("Price", lock.GetTransform(), {0, -size.y * 0.1f},
                                                   {size.x * 0.72f, size.y * 0.19f}, Palette::outline,
                                                   eng::Sprite::Rounded(size.y * 0.095f));
    pill.raycastTarget = false;
    const float coinSide = size.y * 0.14f;
    eng::Image& coin = eng::UiBuilder::CreateImage("Coin", pill.GetTransform(), {-size.x * 0.24f, 0},
                                                   {coinSide, coinSide}, Palette::coin, CoinSprite());
    coin.raycastTarget = false;
    // Moved right by half a coin to make room for the coin on the left.
    eng::Label& price = CreateText("Amount", pill.GetTransform(), "", size.y * 0.13f, {coinSide * 0.5f, 0},
                                   {size.x * 0.5f, size.y * 0.19f});
    price.color = Palette::coin;
    price.raycastTarget = false;
    price.autoSize = true;
    price.fontSizeMax = size.y * 0.13f;
    price.fontSizeMin = size.y * 0.07f;
    // Buttons start unlocked in appearance; SpawnUnitButton holds the badge and can turn it on.
    lock.SetActive(false);
    SpawnUnitButton& toggle = object.AddComponent<SpawnUnitButton>([&](SpawnUnitButton& b) {
        b.btn = &button;
        b.lockBadge = &lock;
        b.priceLabel = &price;
        b.bg = object.GetComponent<eng::Image>();
        b.bgNotSelected = ButtonSprite();
        b.bgSelected = selected;
        b.icon = &icon;
        b.unitName = &unitName;
    });
    eng::Ref<SpawnUnitButton> ref(&toggle);
    // The lock does not disconnect this listener: a click on a locked button still arrives at
    // Toggle.
    button.onClick.AddListener([ref] {
        if (SpawnUnitButton* b = ref.Get()) b->Toggle();
    });
    return toggle;
}

// A capsule 420 by 110, its radius of 55 being half the height. The 92 wide coin is centred at
// -155, so it ends at -201 and keeps the same 9 unit gap to the left end as to the top and bottom.
MoneyTween& PanelTemplates::CreateMoneyCounter(std::string name, eng::Transform& parent,
                                               glm::vec2 anchoredPosition) {
    eng::RectTransform& rect =
        eng::UiBuilder::CreateRect(std::move(name), parent, anchoredPosition, {420, 110});
    eng::Transform& t = rect.GetTransform();
    eng::Image& back =
        eng::UiBuilder::CreateImage("Back", t, {0, 0}, {0, 0}, Palette::panel, eng::Sprite::Rounded(55));
    back.GetRectTransform()->StretchToParent();
    back.raycastTarget = false;
    // BuildShop finds this child by the name "Icon" and sends its coins there, so keep the two in
    // step.
    eng::Image& icon =
        eng::UiBuilder::CreateImage("Icon", t, {-155, 0}, {92, 92}, Palette::coin, CoinSprite());
    icon.raycastTarget = false;
    eng::Label& amount = CreateText("Amount", t, "0", 64, {65, 0}, {290, 100}, true);
    amount.alignment = eng::TextAnchor::MiddleLeft;
    amount.color = Palette::coin;
    return rect.GetGameObject().AddComponent<MoneyTween>([&](MoneyTween& m) { m.moneyText = &amount; });
}

// Three empty rectangles mark where coins start and the two corners of the area they scatter over.
// They are placed from the parent's centre, because the holder fills the parent. In the shop, {0,
// -200} with {520, 360} gives corners {-260, -380} and {260, -20}.
MoneyClaimFx& PanelTemplates::CreateCoinShower(std::string name, eng::Transform& parent,
                                               eng::Transform& moneyIcon, glm::vec2 spawnAt,
                                               glm::vec2 scatterSize) {
    eng::RectTransform& rect = eng::UiBuilder::CreateStretched(std::move(name), parent);
    eng::Transform& t = rect.GetTransform();
    eng::Transform& spawn = eng::UiBuilder::CreateRect("Spawn", t, spawnAt, {0, 0}).GetTransform();
    eng::Transform& min =
        eng::UiBuilder::CreateRect("ScatterMin", t, spawnAt - scatterSize * 0.5f, {0, 0}).GetTransform();
    eng::Transform& max =
        eng::UiBuilder::CreateRect("ScatterMax", t, spawnAt + scatterSize * 0.5f, {0, 0}).GetTransform();
    // Registers the coin on demand, so the shower also works when RegisterAll has not run. It must
    // precede the Find below, which would otherwise return null.
    if (!eng::TemplateRegistry::Find(kCoin)) eng::TemplateRegistry::Register(kCoin, BuildCoin);
    return rect.GetGameObject().AddComponent<MoneyClaimFx>([&](MoneyClaimFx& fx) {
        fx.moneyIcon = &moneyIcon;
        fx.spawnTrans = &spawn;
        fx.minRdTrans = &min;
        fx.maxRdTrans = &max;
        fx.coinTemplate = eng::TemplateRegistry::Find(kCoin);
    });
}

// Builds either a full screen or a popup, according to the type of `id`. No animator is attached
// here: callers do that with AddAnim on the returned panel.
DemoPanel& PanelTemplates::BuildDemoPanel(eng::GameObject& root, UiPanelType id) {
    eng::Canvas& canvas = MakePanelRoot(root);
    eng::Transform& t = root.GetTransform();
    DemoPanel& panel = root.AddComponent<DemoPanel>([&](DemoPanel& p) {
        p.id = id;
        p.root = &canvas;
    });
    eng::Ref<DemoPanel> ref(&panel);
    const std::string title = DemoTitle(id);
    if (PanelTypeOf(id) == PanelType::Screen) {
        eng::Sprite gradient;
        gradient.gradient = true;
        gradient.gradientBottom = kLoadingBottom;
        eng::Image& background =
            eng::UiBuilder::CreateImage("Background", t, {0, 0}, {0, 0}, kLoadingTop, gradient);
        background.GetRectTransform()->StretchToParent();
        CreateText("Title", t, title, 88, {0, 620}, {1000, 140}, true);
        ZelButton& back = CreateButton("Back", t, "BACK", {0, -760}, {520, 160}, Palette::secondary);
        // BACK asks GUIManager for the last screen instead of closing this panel, and does nothing
        // if there is no manager.
        back.onClick.AddListener([] {
            if (GUIManager* gui = GUIManager::Instance()) gui->GoBackLastScreen();
        });
    } else {
        // Made before the window, so it covers what lies behind the popup but not the popup
        // itself.
        eng::Image& shade = eng::UiBuilder::CreateImage("Shade", t, {0, 0}, {0, 0}, Palette::dim);
        shade.GetRectTransform()->StretchToParent();
        eng::Transform& window = DemoWindow(t, id);
        // The contents are placed from the window's real size, so one layout serves each shape.
        // For the 1000 by 760 bottom sheet the title is at 380 - 110 = 270 and CLOSE at -380 + 130
        // = -250.
        const glm::vec2 size = window.GetGameObject().GetComponent<eng::RectTransform>()->sizeDelta;
        CreateText("Title", window, title, 64, {0, size.y * 0.5f - 110}, {size.x - 80, 110}, true);
        ZelButton& close = CreateButton("Close", window, "CLOSE", {0, -size.y * 0.5f + 130}, {420, 150},
                                        Palette::destructive);
        close.onClick.AddListener([ref] {
            if (DemoPanel* p = ref.Get()) p->Close();
        });
    }
    return panel;
}
