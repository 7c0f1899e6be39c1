/*
 * Builds the unlock popup for a unit, with portrait, message, price and three buttons, and
 * registers it as a template. The texts start empty, and the popup component gets pointers to the
 * labels, the portrait and the buttons to fill and switch them. Clicks go back to that component
 * through a guarded reference, and a scale animation is attached last.
 */
#include "content/PopupUnlockUnitTemplate.h"

#include "content/PanelTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "popups/PopupUnlockUnit.h"
#include "ui/PanelAnim.h"
#include "ui/ZelButton.h"

namespace {

using Palette = PanelTemplates::Palette;

// Positions below are fitted to this size by hand. The buttons at y = -415, 150 high, end at -490,
// which is 40 above the window's lower edge at -530.
constexpr glm::vec2 kWindow{900, 1060};
constexpr glm::vec2 kButton{380, 150};

void BuildPanel(eng::GameObject& root) {
    eng::Canvas& canvas = PanelTemplates::MakePanelRoot(root);
    eng::Transform& t = root.GetTransform();
    eng::Image& dim =
        eng::UiBuilder::CreateImage("Dim", t, {0, 0}, {0, 0}, Palette::dim, eng::Sprite::Rounded(0));
    dim.GetRectTransform()->StretchToParent();
    eng::Transform& window = PanelTemplates::CreatePanelWindow("Window", t, {0, 40}, kWindow);

    eng::Label& title = PanelTemplates::CreateText("Title", window, "", 72, {0, 430}, {820, 110}, true);
    title.autoSize = true;
    title.fontSizeMax = 72;
    title.fontSizeMin = 40;
    eng::Image& frame = eng::UiBuilder::CreateImage("Portrait Frame", window, {0, 200}, {300, 300},
                                                    Palette::secondary, eng::Sprite::Rounded(40));
    frame.raycastTarget = false;
    // 280 inside a frame of 300 leaves a border of 10 all round. The white tint leaves the
    // picture's own colours unchanged.
    eng::Image& portrait = eng::UiBuilder::CreateImage("Portrait", frame.GetTransform(), {0, 0}, {280, 280},
                                                       glm::vec4(1.0f), eng::Sprite::Rounded(34));
    portrait.raycastTarget = false;
    eng::Label& message = PanelTemplates::CreateText("Message", window, "", 44, {0, -90}, {800, 230});
    message.autoSize = true;
    message.fontSizeMax = 44;
    message.fontSizeMin = 28;

    // The price: a coin and the amount in gold.
    eng::RectTransform& priceRow = eng::UiBuilder::CreateRect("Price", window, {0, -255}, {400, 100});
    // Looked up each time a panel is built, so the coin template has to be registered by then, not
    // before Register runs. If it isn't found, the price shows without a coin and the rest is
    // built as usual.
    const eng::Template* coinTemplate = eng::TemplateRegistry::Find(PanelTemplates::kCoin);
    if (coinTemplate) {
        eng::GameObject& coin = coinTemplate->Instantiate(&priceRow.GetTransform());
        if (auto* r = coin.GetComponent<eng::RectTransform>()) {
            r->anchoredPosition = {-110, 0};
            r->sizeDelta = {84, 84};
        }
    }
    eng::Label& price =
        PanelTemplates::CreateText("Amount", priceRow.GetTransform(), "", 76, {50, 0}, {260, 100}, true);
    price.color = Palette::coin;
    price.raycastTarget = false;

    ZelButton& cancel =
        PanelTemplates::CreateButton("NotNow", window, "NOT NOW", {-205, -415}, kButton, Palette::secondary);
    ZelButton& buy =
        PanelTemplates::CreateButton("Buy", window, "BUY", {205, -415}, kButton, Palette::primary);
    // OK spans x from -240 to 240 on the same row and so overlaps NOT NOW (-395 to -15) and BUY
    // (15 to 395). It is meant to stand alone; all three are created here, and the popup holds
    // them to choose which to show.
    ZelButton& ok = PanelTemplates::CreateButton("Ok", window, "OK", {0, -415}, {480, 150}, Palette::primary);

    PopupUnlockUnit& popup = root.AddComponent<PopupUnlockUnit>([&](PopupUnlockUnit& p) {
        p.root = &canvas;
        p.titleLabel = &title;
        p.messageLabel = &message;
        p.portrait = &portrait;
        p.priceLabel = &price;
        p.buyButton = &buy;
        p.cancelButton = &cancel;
        p.okButton = &ok;
    });
    eng::Ref<PopupUnlockUnit> ref(&popup);
    buy.onClick.AddListener([ref] {
        if (PopupUnlockUnit* p = ref.Get()) p->Buy();
    });
    // NOT NOW and OK both end in Cancel(), so that method has to suit a refusal as well as a plain
    // acknowledgement.
    for (ZelButton* b : {&cancel, &ok})
        b->onClick.AddListener([ref] {
            if (PopupUnlockUnit* p = ref.Get()) p->Cancel();
        });
    // Set after the popup was created, so `panelAnimator` isn't filled yet while the setup
    // callback above runs. The window grows from 0.6 with OutBack, which overshoots full size a
    // little before settling, and leaves towards 0.6 with InBack, which swells slightly first.
    popup.panelAnimator = &root.AddComponent<PanelAnim>([&](PanelAnim& a) {
        a.unscaleTime = true;
        a.rootGraphic = root.GetComponent<eng::CanvasGroup>();
        a.popup = window.GetGameObject().GetComponent<eng::RectTransform>();
        a.animIn = PanelAnim::AnimInType::FromScale;
        a.animOut = PanelAnim::AnimOutType::ToScale;
        a.initScale = 0.6f;
        a.targetScale = 0.6f;
        a.animInEasingType = eng::EasingType::OutBack;
        a.animOutEasingType = eng::EasingType::InBack;
    });
}

} // namespace

void PopupUnlockUnitTemplate::Register() {
    eng::TemplateRegistry::Register(kPanel, BuildPanel, UiPanelType::PopupUnlockUnit);
}
