#pragma once
// The base of every screen and popup: its identity, its open and close sounds, an optional
// panel animator, and the lifecycle the panel manager (GUIManager) drives:
//
//   appear     OnAppear: the panel's controls act again, the in-animation starts,
//              RegisterEvent attaches the panel's event-hub listeners, the open sound
//              plays. Called by the concrete panel's Show after GUIManager::NewPanel has
//              placed and activated the panel.
//   disappear  OnDisappear: the panel's controls stop acting (its canvas group's
//              interactable) while it may still animate out, the out-animation starts,
//              UnregisterEvent detaches the listeners, the close sound plays.
//   close      Close: disappear, then hide at once unless an out-animation will hide the
//              panel when it ends; the manager forgets the panel as a popup or
//              notification and runs the next queued popup action if no popup is open.
//   hide       Hide: the panel's object is deactivated (it is kept for reuse).
//
// Panels are created once per identifier by the manager and never destroyed by it.
// Concrete panels follow ConcretePanel (static Instance and Show). Fields are set by the
// panel's template before the panel is created (AddComponent's initialiser).
#include "engine/core/Object.h"
#include "foundation/TypeSound.h"
#include "foundation/ZelBehaviour.h"
#include "ui/UiPanelType.h"

namespace eng {
class Canvas;
}

class GUIManager;
class PanelAnim;

class UIPanel : public ZelBehaviour {
public:
    // The panel's own canvas (the element the panel animator slides or scales when the
    // panel has no separate window).
    eng::Ref<eng::Canvas> root;
    // Played when the panel appears.
    TypeSound openSound = TypeSound::OpenPopup;
    // Played when the panel disappears.
    TypeSound closeSound = TypeSound::ClosePopup;
    // The panel's in and out animation; may be empty.
    eng::Ref<PanelAnim> panelAnimator;

    // The panel's identifier; None for the base.
    virtual UiPanelType GetId() const { return UiPanelType::None; }
    // The common appear step (see the top of this file).
    virtual void OnAppear();
    // The common disappear step; also clears isInited.
    virtual void OnDisappear();
    // Disappears and hides (now, or when the out-animation ends), then tells the manager.
    virtual void Close();
    // Deactivates the panel's object.
    virtual void Hide();
    // What the back action (a phone's back button, Escape on a desktop) does while this is the
    // top popup, or the current screen with no popup open: a popup closes, a screen goes back
    // one screen (GUIManager::GoBackLastScreen). A panel that must be answered overrides it.
    virtual void OnBack();

    // The manager the panel was created under (looked up again if it is gone); may be null.
    GUIManager* Gui();

public: // engine hooks
    // Takes the manager and binds the panel animator to this panel.
    void Awake() override;

protected:
    // Add and remove the panel's event-hub listeners, so it listens exactly while shown.
    virtual void RegisterEvent() {}
    virtual void UnregisterEvent() {}

    // The manager, taken when the panel is created.
    eng::Ref<GUIManager> gui;
    // Concrete OnAppear overrides return at once while it is set; OnDisappear clears it.
    bool isInited = false;
};
