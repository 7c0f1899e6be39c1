/*
 * Builds panels from their templates on demand, keeps one instance per identifier and tracks what
 * is showing in a screen stack, a popup list and a notification list. NewPanel is the way in: it
 * finds or builds the panel, updates the list of its kind and activates it, while the appear step
 * is left to the caller. The lists hold handles that read null once a panel is destroyed, so
 * readers check for null or prune first. Back input and the popup queue are both decided from
 * these lists.
 */
#include "ui/GUIManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "foundation/EventGlobalManager.h"
#include "foundation/Utils.h"
#include "game/ConfigManager.h"
#include "ui/TextField.h"
#include "ui/UILoading.h"
#include "ui/UIPanel.h"

namespace {

// Seconds over which TextAnim's rate would reach the new value.
constexpr float kTextAnimTime = 0.3f;
// TextAnim moves at this fraction of that rate, then jumps to the exact value.
constexpr float kTextAnimRate = 0.5f;
// Seconds ProgressAnim takes.
constexpr float kProgressAnimTime = 1.0f;

std::string Name(UiPanelType id) { return std::string(UiPanelTypeName(id)); }

bool Contains(const std::vector<eng::Ref<UIPanel>>& list, const UIPanel* panel) {
    return std::any_of(list.begin(), list.end(),
                       [panel](const eng::Ref<UIPanel>& p) { return p.Get() == panel; });
}

void Remove(std::vector<eng::Ref<UIPanel>>& list, const UIPanel* panel) {
    std::erase_if(list, [panel](const eng::Ref<UIPanel>& p) { return p.Get() == panel; });
}

// Drops panels that no longer exist.
void Prune(std::vector<eng::Ref<UIPanel>>& list) {
    std::erase_if(list, [](const eng::Ref<UIPanel>& p) { return !p; });
}

} // namespace

void GUIManager::Awake() {
    Singleton<GUIManager>::Awake();
    ClearGui();
}

void GUIManager::OnDestroy() {
    // The hub kept by Init is used, so nothing is looked up during teardown; the handle is null
    // when Init found no hub or the hub has gone.
    if (EventGlobalManager* hub = _hub.Get()) {
        hub->OnStartLoadScene.RemoveListenersOf(this);
        hub->OnFinishLoadScene.RemoveListenersOf(this);
    }
}

void GUIManager::Init() {
    ReloadCamera();
    EventGlobalManager* hub = EventGlobalManager::Instance();
    if (!hub) return;
    _hub = hub;
    hub->OnStartLoadScene.AddListener(this, &GUIManager::StartLoading);
    hub->OnFinishLoadScene.AddListener(this, &GUIManager::FinishLoading);
    // Relays call the newest listener first, so the camera is bound before the layer hides.
    hub->OnFinishLoadScene.AddListener(this, &GUIManager::ReloadCamera);
}

void GUIManager::ReloadCamera() {
    // A camera that still exists is kept; a new main camera is looked up only once the old one is
    // gone, as after a scene change.
    if (!_mainCamera) _mainCamera = eng::Camera::Main();
    if (eng::Canvas* canvas = root.Get()) canvas->worldCamera = _mainCamera;
}

const eng::Template* GUIManager::GetTemplate(UiPanelType id) const {
    ConfigManager* config = ConfigManager::Instance();
    if (!config) return nullptr;
    const std::vector<std::string>& names = config->uiConfig.panelInstances;
    // Searched from the end, so when two listed templates carry the same identifier the later one
    // wins. The match is on the identifier stored in the template's data, not on its name.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        const eng::Template* found = eng::TemplateRegistry::Find(*it);
        if (!found) continue; // reported by ConfigManager::ValidateTemplates
        const UiPanelType* panelId = found->Data<UiPanelType>();
        if (panelId && *panelId == id) return found;
    }
    return nullptr;
}

eng::Canvas* GUIManager::GetRootByType(PanelType type) const {
    switch (type) {
        case PanelType::Screen:
            return layerScreen.Get();
        case PanelType::Popup:
            return layerPopup.Get();
        case PanelType::Notification:
            return layerNotify.Get();
        case PanelType::Loading:
            return layerLoading.Get();
        case PanelType::None:
            break;
    }
    return nullptr;
}

// Opens the panel of `id`, reusing its live instance if there is one. Returns null, with an error
// logged, when the layer or template is missing or the template builds another panel. The caller
// must run OnAppear on the result, as ConcretePanel::Show does.
UIPanel* GUIManager::NewPanel(UiPanelType id) {
    const PanelType kind = PanelTypeOf(id);
    UIPanel* panel = nullptr;
    // The entry may outlive its panel; a null handle leads to a new build, which overwrites the
    // entry below.
    if (auto it = _initiedPanels.find(id); it != _initiedPanels.end()) panel = it->second.Get();
    if (!panel) {
        eng::Canvas* layer = GetRootByType(kind);
        if (!layer) {
            eng::Log::Error("GUIManager: panel " + Name(id) + " has no layer to live on");
            return nullptr;
        }
        const eng::Template* found = GetTemplate(id);
        if (!found) {
            eng::Log::Error("GUIManager: the UI configuration lists no template for panel " + Name(id));
            return nullptr;
        }
        eng::GameObject& object = found->Instantiate(&layer->GetTransform());
        panel = object.GetComponent<UIPanel>();
        if (!panel || panel->GetId() != id) {
            eng::Log::Error("GUIManager: template '" + found->GetName() + "' does not build panel " +
                            Name(id));
            // Without this the wrongly built object would stay under the layer with nothing
            // tracking it.
            eng::Destroy(object);
            return nullptr;
        }
        _initiedPanels[id] = panel;
    }

    switch (kind) {
        case PanelType::Notification:
            if (!Contains(_showingNotifications, panel)) _showingNotifications.emplace_back(panel);
            break;
        case PanelType::Popup:
            // Removed and added again, so a reopened popup becomes the last entry, which
            // GetTopPopup takes as the top one, and is never listed twice.
            Remove(_showingPopups, panel);
            _showingPopups.emplace_back(panel);
            break;
        default: {
            // The screen being left is closed only if it is another panel and still active;
            // reopening the current screen must not close it first.
            UIPanel* current = GetCurrentScreen();
            if (current && current->GetId() != id && current->GetGameObject().IsActiveSelf())
                current->Close();
            if (Contains(_screenStack, panel))
                _screenStack = MakeElementToTopStack(panel, _screenStack);
            else
                _screenStack.emplace_back(panel);
            break;
        }
    }

    panel->GetTransform().SetAsLastSibling();
    panel->GetGameObject().SetActive(true);
    return panel;
}

UIPanel* GUIManager::GetCurrentScreen() const {
    return _screenStack.empty() ? nullptr : _screenStack.back().Get();
}

void GUIManager::GoBackLastScreen() {
    if (!_screenStack.empty()) {
        // Copied because pop_back destroys the element. The entry leaves the stack before Close
        // runs, so code called from there already sees the screen below as current.
        const eng::Ref<UIPanel> top = _screenStack.back();
        _screenStack.pop_back();
        if (UIPanel* closing = top.Get()) closing->Close();
    }
    UIPanel* below = GetCurrentScreen();
    // With nothing below, or the main screen below, the showMainScreen callback takes over when it
    // is set; otherwise the main screen is opened like any other panel.
    if (!below || below->GetId() == UiPanelType::MainScreen) {
        if (showMainScreen) {
            showMainScreen();
        } else if (UIPanel* mainScreen = NewPanel(UiPanelType::MainScreen)) {
            mainScreen->OnAppear();
        }
        return;
    }
    // From the stack A, B, C, C is popped and B reopened. B is already the current screen, so
    // NewPanel does not close it and its place on top is unchanged.
    if (UIPanel* reopened = NewPanel(below->GetId())) reopened->OnAppear();
}

// Offers a back press to one receiver at a time: an active loading layer swallows it, then text
// entry, then the top popup, and last the current screen.
void GUIManager::HandleBack() {
    if (const UILoading* view = loadingUi.Get())
        if (const eng::GameObject* layer = view->root.Get(); layer && layer->IsActiveInHierarchy()) return;
    // Typing ends first (the keyboard goes); the next back acts on the popup or screen.
    if (TextField::TakeBack()) return;
    if (UIPanel* popup = GetTopPopup()) {
        popup->OnBack();
        return;
    }
    if (UIPanel* screen = GetCurrentScreen()) screen->OnBack();
}

void GUIManager::ForgetScreen(const UIPanel* screen) {
    // Handles of destroyed screens are dropped in the same pass, so that GetCurrentScreen does not
    // end on a dead entry.
    std::erase_if(_screenStack, [screen](const eng::Ref<UIPanel>& p) { return !p || p.Get() == screen; });
}

void GUIManager::Update() {
    if (eng::Input::GetBackDown()) HandleBack();
}

// Hides the known panels and empties the screen, popup and notification layers. The loading layer
// is left alone, so a loading view stays up through the clearing.
void GUIManager::ClearGui() {
    for (const auto& [id, ref] : _initiedPanels)
        if (UIPanel* panel = ref.Get()) panel->Hide();
    for (eng::Canvas* layer : {layerScreen.Get(), layerPopup.Get(), layerNotify.Get()})
        if (layer) DestroyChildren(layer->GetTransform());
    // The destroyed panels leave at the end of the frame; forget them now, so a panel opened
    // meanwhile is built afresh instead of reusing one about to go.
    std::erase_if(_initiedPanels, [](const auto& entry) {
        // A null test alone is not enough here: a panel waiting for destruction still has a live
        // handle until the frame ends.
        const UIPanel* panel = entry.second.Get();
        return !panel || panel->GetGameObject().IsDestroying();
    });
    auto destroyed = [](const eng::Ref<UIPanel>& p) { return !p || p->GetGameObject().IsDestroying(); };
    std::erase_if(_screenStack, destroyed);
    std::erase_if(_showingPopups, destroyed);
    std::erase_if(_showingNotifications, destroyed);
}

// Only takes the panel off the popup and notification lists; it neither closes it nor touches the
// screen stack. A panel on neither list is no error.
void GUIManager::Dismiss(UIPanel* panel) {
    Remove(_showingPopups, panel);
    Remove(_showingNotifications, panel);
}

void GUIManager::DismissTopPopup() {
    if (UIPanel* top = GetTopPopup()) {
        top->Close();
        Dismiss(top);
    }
}

void GUIManager::DismissPanelById(UiPanelType id) {
    // GetPanel finds any panel that has been built and still exists, whether or not it is showing.
    if (UIPanel* panel = GetPanel(id)) {
        panel->Close();
        Dismiss(panel);
    }
}

void GUIManager::StartLoading() {
    UILoading* view = loadingUi.Get();
    if (!view) return;
    if (eng::GameObject* layer = view->root.Get()) layer->SetActive(true);
    // Set back to zero so that a new load does not start with the bar where the last one left it.
    view->SetBarValue(0);
}

void GUIManager::FinishLoading() {
    if (UILoading* view = loadingUi.Get())
        if (eng::GameObject* layer = view->root.Get()) layer->SetActive(false);
}

// Starts at most one queued action, and only when no popup is showing. If that action opens no
// popup, the next one waits for another call.
void GUIManager::CheckPopupQueue() {
    Prune(_showingPopups);
    if (!_showingPopups.empty()) return;
    // An empty action would block the queue for good; it is dropped.
    while (!_queuePopup.empty() && !_queuePopup.front()) _queuePopup.pop_front();
    if (_queuePopup.empty()) return;
    // Taken out of the queue before it runs, because the action may itself call AddPopupQueue or
    // CheckPopupQueue and would otherwise be found at the front again.
    const std::function<void()> action = std::move(_queuePopup.front());
    _queuePopup.pop_front();
    action();
}

void GUIManager::AddPopupQueue(std::function<void()> action) {
    _queuePopup.push_back(std::move(action));
    // With no popup showing and nothing queued, the action runs at once, inside this call;
    // otherwise earlier actions go first.
    CheckPopupQueue();
}

UIPanel* GUIManager::GetTopPopup() const {
    // Walks from the newest entry and skips destroyed popups, so the list need not be pruned
    // beforehand.
    for (auto it = _showingPopups.rbegin(); it != _showingPopups.rend(); ++it)
        if (UIPanel* panel = it->Get()) return panel;
    return nullptr;
}

UIPanel* GUIManager::GetPanel(UiPanelType type) const {
    auto it = _initiedPanels.find(type);
    return it == _initiedPanels.end() ? nullptr : it->second.Get();
}

// Returns a copy of the stack with `objectTop` last and the others in their old order: A, B, C
// with A on top becomes B, C, A. A panel not in the stack changes nothing.
GUIManager::PanelStack GUIManager::MakeElementToTopStack(const UIPanel* objectTop, const PanelStack& stack) {
    PanelStack result = stack;
    std::stable_partition(result.begin(), result.end(),
                          [objectTop](const eng::Ref<UIPanel>& p) { return p.Get() != objectTop; });
    return result;
}

void GUIManager::DestroyChildren(eng::Transform& parent) { Utils::DestroyChildren(parent); }

// Switches only the canvases of the popup and screen layers. Panels keep their active state and
// their place in the lists, so HideGui followed by ShowGui brings back the same view.
void GUIManager::ShowGui() {
    if (eng::Canvas* layer = layerPopup.Get()) layer->SetEnabled(true);
    if (eng::Canvas* layer = layerScreen.Get()) layer->SetEnabled(true);
}

void GUIManager::HideGui() {
    if (eng::Canvas* layer = layerPopup.Get()) layer->SetEnabled(false);
    if (eng::Canvas* layer = layerScreen.Get()) layer->SetEnabled(false);
}

eng::Routine GUIManager::TextAnim(eng::Ref<eng::Label> label, std::int64_t oldValue, std::int64_t newValue) {
    const float fixedStep = eng::Time::FixedDeltaTime();
    // For example, 0 to 600 with a fixed step of 0.02 s gives 0.02 * (600 / 0.3) * 0.5 = 20 per
    // step, so the count gets about halfway in 0.3 s and then jumps to 600.
    const float step = fixedStep * (static_cast<float>(newValue - oldValue) / kTextAnimTime) * kTextAnimRate;
    // Capturing by reference works across the waits because `label` is a parameter held in the
    // coroutine's own frame. The handle is checked at each use, since the label may be destroyed
    // while the count runs.
    auto show = [&label](std::int64_t value) {
        if (eng::Label* l = label.Get()) l->text = Utils::ToFormatString(value);
    };
    // Changes too small to count are shown at once: a step below 1 would be cut to 0 by the
    // integer cast in the loop. At 0.02 s, a difference of 20 gives about 0.67.
    if (std::fabs(step) <= 1.0f) {
        show(newValue);
        co_return;
    }
    std::int64_t current = oldValue;
    float elapsed = 0;
    for (;;) {
        co_await eng::WaitForFixedUpdate{};
        elapsed += fixedStep;
        current += static_cast<std::int64_t>(step);
        show(current);
        if (elapsed >= kTextAnimTime) {
            show(newValue);
            co_return;
        }
    }
}

eng::Routine GUIManager::ProgressAnim(eng::Ref<eng::Image> bar, float oldValue, float newValue) {
    const float fixedStep = eng::Time::FixedDeltaTime();
    // The distance covered per fixed step, on the basis that the whole run takes one second. There
    // is no division by kProgressAnimTime, so a change to that constant needs one here too. From
    // 0.2 to 0.7 at 0.02 s the step is 0.01, about 50 steps.
    const float step = (newValue - oldValue) * fixedStep;
    float current = oldValue;
    float elapsed = 0;
    co_await eng::WaitForFixedUpdate{};
    for (;;) {
        elapsed += fixedStep;
        current += step;
        if (eng::Image* image = bar.Get()) image->fillAmount = current;
        if (elapsed < kProgressAnimTime) {
            co_await eng::WaitForFixedUpdate{};
        } else {
            // The exact end value replaces the sum of the steps, which may be slightly off through
            // rounding.
            if (eng::Image* image = bar.Get()) image->fillAmount = newValue;
            co_return;
        }
    }
}
