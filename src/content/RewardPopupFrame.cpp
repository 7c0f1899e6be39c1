#include "content/RewardPopupFrame.h"

#include "content/PanelTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "ui/PanelAnim.h"
#include "ui/UIPanel.h"

RewardPopupFrame RewardPopupFrame::Build(eng::GameObject& root, const char* title, glm::vec2 size,
                                         glm::vec2 centre) {
    PanelTemplates::MakePanelRoot(root);
    eng::Transform& t = root.GetTransform();
    // The shade takes the touches around the window: nothing behind a popup reacts.
    eng::Image& shade = eng::UiBuilder::CreateImage("Shade", t, {0, 0}, {0, 0}, PanelTemplates::Palette::dim);
    shade.GetRectTransform()->StretchToParent();
    eng::Transform& window = PanelTemplates::CreatePanelWindow("Window", t, centre, size);
    // Opaque: these popups open over the result panel, which must not show through.
    if (eng::Image* back = window.GetGameObject().GetComponent<eng::Image>()) back->color.a = 1.0f;
    eng::Image& ribbon = eng::UiBuilder::CreateImage("Ribbon", window, {0, size.y * 0.5f}, {600, 116},
                                                     PanelTemplates::Palette::coin, eng::Sprite::Rounded(58));
    ribbon.raycastTarget = false;
    ribbon.sprite.outlineWidth = 6;
    ribbon.sprite.outlineColor = {0.78f, 0.52f, 0.08f, 1.0f};
    eng::Label& label =
        PanelTemplates::CreateText("Title", ribbon.GetTransform(), title, 60, {0, 4}, {560, 100}, true);
    label.raycastTarget = false;
    label.autoSize = true;
    label.fontSizeMax = 60;
    label.fontSizeMin = 32;
    label.wrap = false;
    return {&window, &label, size};
}

void RewardPopupFrame::Animate(eng::GameObject& root, UIPanel& panel) {
    PanelAnim& anim = root.AddComponent<PanelAnim>([&](PanelAnim& a) {
        a.unscaleTime = true;
        a.rootGraphic = root.GetComponent<eng::CanvasGroup>();
        if (eng::Transform* window = root.GetTransform().Find("Window"))
            a.popup = window->GetGameObject().GetComponent<eng::RectTransform>();
        a.animIn = PanelAnim::AnimInType::FromScale;
        a.initScale = 0.6f;
        a.animInEasingType = eng::EasingType::OutBack;
        a.animOut = PanelAnim::AnimOutType::ToScale;
        a.targetScale = 0.6f;
        a.animOutEasingType = eng::EasingType::InBack;
    });
    panel.panelAnimator = &anim;
}
