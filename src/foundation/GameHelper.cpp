/*
 * Classifies panels by name and switches groups of objects on or off, skipping null entries in the
 * collections.
 */
#include "foundation/GameHelper.h"

// The order of the tests decides names that hold several words: "PopupScreen" gives Screen.
PanelType GameHelper::GetPanelType(std::string_view key) {
    if (key.find("Screen") != std::string_view::npos) return PanelType::Screen;
    if (key.find("Popup") != std::string_view::npos) return PanelType::Popup;
    if (key.find("Noti") != std::string_view::npos) return PanelType::Notification;
    return PanelType::None;
}

void GameHelper::SetActive(const std::vector<eng::GameObject*>* objects, bool on) {
    if (!objects) return;
    for (eng::GameObject* g : *objects)
        if (g) g->SetActive(on);
}

void GameHelper::SetActive(const std::vector<eng::Ref<eng::GameObject>>* objects, bool on) {
    if (!objects) return;
    for (const auto& ref : *objects)
        if (eng::GameObject* g = ref.Get()) g->SetActive(on);
}

void GameHelper::SetChildActive(eng::Transform* parent, bool on, int exception) {
    if (!parent) return;
    // The comparison flips one child: with on false and exception 2, child 2 gets true and the
    // others false.
    for (int i = 0; i < parent->ChildCount(); ++i)
        parent->GetChild(i)->GetGameObject().SetActive(on != (i == exception));
}
