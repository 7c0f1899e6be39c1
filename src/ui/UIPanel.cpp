#include "ui/UIPanel.h"

#include "engine/core/GameObject.h"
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

void UIPanel::OnAppear() {
    if (PanelAnim* anim = panelAnimator.Get()) anim->StartAnimIn();
    RegisterEvent();
    AudioAssistant::Shot(openSound);
}

void UIPanel::OnDisappear() {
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
