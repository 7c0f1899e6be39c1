#pragma once
// The panel manager: creates every screen and popup on demand from the panel templates the
// UI configuration lists, keeps exactly one instance per identifier for the rest of the run,
// and decides where each one lives and what opening it does to the others:
//
//   screens        a stack whose top is the current screen. Opening a screen closes the
//                  current one (it stays in the stack); opening one deeper in the stack
//                  moves it to the top, the others keeping their order.
//   popups         a list in opening order, the last being the top popup. Opening a popup
//                  closes nothing; opening an open one moves it to the top.
//   notifications  a list of open notification panels.
//   popup queue    actions that open popups one after another: the next one runs only when
//                  no popup is open, at most one per check; every panel's Close checks.
//   loading layer  shown when a scene load starts, hidden when it ends.
//
// Each kind lives on its own layer canvas (layerScreen, layerPopup, layerNotify, drawn in
// that order, and layerLoading over everything). The layers, the root canvas and the
// loading view are set by the interface's template (PanelTemplates) before the manager is
// created; creation then clears whatever the screen, popup and notification layers hold.
//
// Main thread only: called from the frame loop, event-hub dispatches and routines.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/PanelType.h"
#include "foundation/Singleton.h"
#include "ui/UiPanelType.h"

namespace eng {
class Camera;
class Canvas;
class Image;
class Label;
class RectTransform;
class Template;
class Transform;
} // namespace eng

class EventGlobalManager;
class UILoading;
class UIPanel;

class GUIManager : public Singleton<GUIManager> {
public:
    // Screens bottom first; back() is the top (the current screen).
    using PanelStack = std::vector<eng::Ref<UIPanel>>;

    // The layer canvases, one per panel kind.
    eng::Ref<eng::Canvas> layerLoading;
    eng::Ref<eng::Canvas> layerNotify;
    eng::Ref<eng::Canvas> layerPopup;
    eng::Ref<eng::Canvas> layerScreen;
    // The interface's root canvas, bound to the main camera.
    eng::Ref<eng::Canvas> root;
    // The loading view shown on the loading layer while a scene loads.
    eng::Ref<UILoading> loadingUi;
    // The root canvas's rectangle; nothing reads it.
    eng::Ref<eng::RectTransform> rootRect;
    // Opens the main screen for GoBackLastScreen: MainScreen::Show, set by that screen once
    // it exists. While empty, the main screen is opened by identifier (NewPanel + OnAppear).
    std::function<void()> showMainScreen;

    // Start-up, after the player data is loaded (the game manager calls it once): binds the
    // camera and follows scene loads (loading layer and camera), for the rest of the run.
    void Init();
    // Takes the engine's main camera if the one held is gone, and binds the root canvas to it.
    void ReloadCamera();

    // Opens the panel of `id`, creating it from its template on first use, and returns it.
    // Does not run its OnAppear (the concrete panel's Show does). Null, with an error, for
    // an identifier without a kind or without a template.
    UIPanel* NewPanel(UiPanelType id);
    // The current screen, or null.
    UIPanel* GetCurrentScreen() const;
    // Closes the current screen and reopens the one below it; the main screen when none is
    // left below or when that one is the main screen.
    void GoBackLastScreen();
    // The back action: a text field holding the keyboard ends its typing (TextField::TakeBack),
    // else the top popup's OnBack, else the current screen's; nothing while the loading layer
    // is up. Run every frame in which eng::Input reports the back action.
    void HandleBack();
    // Takes `screen` out of the screen stack without closing it (a screen whose content is gone,
    // such as the play screen of a battle whose scene was reloaded, is nothing to go back to).
    void ForgetScreen(const UIPanel* screen);
    // Hides every panel created so far and destroys what the screen, popup and notification
    // layers hold (the loading layer keeps its content).
    void ClearGui();
    // Forgets the panel as an open popup or notification; does not hide or close it.
    void Dismiss(UIPanel* panel);
    // Closes and dismisses the top popup, if any.
    void DismissTopPopup();
    // Closes and dismisses the panel of `id`, if it was ever created.
    void DismissPanelById(UiPanelType id);
    // Shows the loading layer with an empty bar.
    void StartLoading();
    // Hides the loading layer.
    void FinishLoading();
    // Runs the next queued popup action when no popup is open (at most one per call).
    void CheckPopupQueue();
    // Queues an action that opens a popup, then checks the queue.
    void AddPopupQueue(std::function<void()> action);
    // The top popup, or null.
    UIPanel* GetTopPopup() const;
    // The panel of `type` if it was ever created, else null.
    UIPanel* GetPanel(UiPanelType type) const;
    // A copy of `stack` with objectTop moved to the top and the others in their order; the
    // stack comes back unchanged when it does not hold objectTop.
    static PanelStack MakeElementToTopStack(const UIPanel* objectTop, const PanelStack& stack);
    // Destroys (end of frame) the object of every child of `parent`, last child first.
    static void DestroyChildren(eng::Transform& parent);
    // Switch the drawing of the popup and screen layers on and off (their canvases, not their
    // objects, so the panels keep running).
    void ShowGui();
    void HideGui();

    // A routine that counts `label` from oldValue to newValue, once per physics step: by half
    // the rate that would take 0.3 s, then the exact value after 0.3 s; at once when the
    // step would be at most 1. The caller starts it (StartRoutine).
    static eng::Routine TextAnim(eng::Ref<eng::Label> label, std::int64_t oldValue, std::int64_t newValue);
    // A routine that fills `bar` from oldValue to newValue over one second of physics steps.
    static eng::Routine ProgressAnim(eng::Ref<eng::Image> bar, float oldValue, float newValue);

    // The screen stack and the open popups and notifications (bottom / first first).
    const PanelStack& ScreenStack() const { return _screenStack; }
    const std::vector<eng::Ref<UIPanel>>& ShowingPopups() const { return _showingPopups; }
    const std::vector<eng::Ref<UIPanel>>& ShowingNotifications() const { return _showingNotifications; }
    // Actions waiting in the popup queue.
    int QueuedPopupCount() const { return static_cast<int>(_queuePopup.size()); }

public: // engine hooks
    // The singleton step, then ClearGui.
    void Awake() override;
    // Hands the back action to HandleBack.
    void Update() override;
    // Stops following scene loads.
    void OnDestroy() override;

private:
    // The last template of the configuration's list whose panel is `id`, or null.
    const eng::Template* GetTemplate(UiPanelType id) const;
    // The layer canvas of a panel kind; null for None and unknown kinds.
    eng::Canvas* GetRootByType(PanelType type) const;

    std::map<UiPanelType, eng::Ref<UIPanel>> _initiedPanels;
    std::deque<std::function<void()>> _queuePopup;
    std::vector<eng::Ref<UIPanel>> _showingNotifications;
    std::vector<eng::Ref<UIPanel>> _showingPopups;
    PanelStack _screenStack;
    eng::Ref<eng::Camera> _mainCamera;
    // The hub listened to since Init, so that OnDestroy never creates one.
    eng::Ref<EventGlobalManager> _hub;
};
