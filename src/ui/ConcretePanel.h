#pragma once
// The pattern every screen and popup class follows, as a base:
//
//   class PopupSetting : public ConcretePanel<PopupSetting, UiPanelType::PopupSetting> {
//   public:
//       void OnAppear() override {
//           if (isInited) return;
//           UIPanel::OnAppear();
//           Init();
//       }
//   };
//   PopupSetting::Show();
//
// It gives the class its static Instance (the open panel of the class, or null), a static
// Show that opens the panel through the manager and runs its appear step, GetId, an
// OnDisappear that clears Instance after the common disappear step, and the default open
// and close sounds. A class that overrides OnDisappear calls ConcretePanel's version.
#include "engine/core/Object.h"
#include "ui/GUIManager.h"
#include "ui/UIPanel.h"

template <class Self, UiPanelType Id>
class ConcretePanel : public UIPanel {
public:
    static constexpr UiPanelType kId = Id;

    // The open panel of this class, or null.
    static Self* Instance() { return _instance.Get(); }

    // Opens the panel (GUIManager::NewPanel), records it as Instance and runs its OnAppear.
    // Null when the manager has no template for the identifier.
    static Self* Show() {
        Self* panel = Open();
        if (panel) panel->OnAppear();
        return panel;
    }

    UiPanelType GetId() const override { return Id; }

    void OnDisappear() override {
        UIPanel::OnDisappear();
        _instance = nullptr;
    }

protected:
    // Show without the appear step, for a panel whose Show passes arguments to its own.
    static Self* Open() {
        GUIManager* manager = GUIManager::Instance();
        UIPanel* opened = manager ? manager->NewPanel(Id) : nullptr;
        Self* panel = dynamic_cast<Self*>(opened);
        BS_ASSERT(panel || !opened); // the identifier's template carries another class
        _instance = panel;
        return panel;
    }

    ConcretePanel() {
        openSound = TypeSound::OpenPopup;
        closeSound = TypeSound::ClosePopup;
    }

private:
    static inline eng::Ref<Self> _instance;
};
