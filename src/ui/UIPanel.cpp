#include "ui/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/AudioAssistant.h"
#include "ui/GUIManager.h"
#include "ui/PanelAnim.h"

GUIManager* UIPanel::Gui() {
    if (GUIManager* manager = gui.Get()) return manager;
    gui = GUIManager::Instance();
    return gui.Get();
}

void UIPanel::Awake() {
    gui = GUIManager::Instance();
    if (PanelAnim* anim = panelAnimator.Get()) anim->Setup(*this);
}

namespace {
// A closing panel may stay visible while it animates out; it still stands in front of what is
// behind it, but its controls no longer act, so a second tap cannot act on a panel that is
// already on its way out.
void SetInteractable(UIPanel& panel, bool interactable) {
    if (eng::CanvasGroup* group = panel.GetComponent<eng::CanvasGroup>()) group->interactable = interactable;
}
} // namespace

void UIPanel::OnAppear() {
    SetInteractable(*this, true);
    if (PanelAnim* anim = panelAnimator.Get()) anim->StartAnimIn();
    RegisterEvent();
    AudioAssistant::Shot(openSound);
}

void UIPanel::OnDisappear() {
    SetInteractable(*this, false);
    if (PanelAnim* anim = panelAnimator.Get()) anim->StartAnimOut();
    UnregisterEvent();
    AudioAssistant::Shot(closeSound);
    isInited = false;
}

void UIPanel::Close() {
    OnDisappear();
    // NOTE: an out-animation that cannot run (a fade with nothing to fade) would never hide
    // the panel; PanelAnim reports it as not hiding, so the panel is hidden here instead.
    const PanelAnim* anim = panelAnimator.Get();
    if (!anim || !anim->HidesWhenOutEnds()) Hide();
    if (GUIManager* manager = Gui()) {
        manager->Dismiss(this);
        manager->CheckPopupQueue();
    }
}

void UIPanel::Hide() { GetGameObject().SetActive(false); }

void UIPanel::OnBack() {
    switch (PanelTypeOf(GetId())) {
        case PanelType::Popup:
        case PanelType::Notification:
            Close();
            break;
        case PanelType::Screen:
            if (GUIManager* manager = Gui()) manager->GoBackLastScreen();
            break;
        default:
            break;
    }
}
