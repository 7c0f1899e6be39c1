#include "screens/LoadingManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Memory.h"
#include "foundation/EventGlobalManager.h"

namespace {
// Real time between the start announcement and the start of the load.
constexpr float kStartDelay = 0.1f;
// Progress at which a load waits for its activation to be allowed.
constexpr float kReadyProgress = 0.9f;
// Real time the full bar stays up before the load is announced finished.
constexpr float kSettleDelay = 0.5f;
// Speed at which the bar fills, in units per second.
constexpr float kFillSpeed = 2.0f;
} // namespace

void LoadingManager::LoadScene(SceneIndex type, SceneAction action, bool overrideNullAction) {
    if (action || overrideNullAction) _sceneLoadedSpecialAction[type] = std::move(action);
    if (EventGlobalManager* hub = EventGlobalManager::Instance()) hub->OnStartLoadScene.Dispatch();
    StartRoutine(LoadSceneAsync(type));
}

void LoadingManager::CollectUnusedMemory() { eng::Memory::ReleaseFreeMemory(); }

eng::Routine LoadingManager::LoadSceneAsync(SceneIndex index) {
    co_await eng::WaitForSecondsRealtime{kStartDelay};
    std::shared_ptr<eng::AsyncOperation> load = eng::SceneManager::LoadSceneAsync(static_cast<int>(index));
    if (!load) co_return; // not a registered scene: logged by the scene manager
    load->allowSceneActivation = false;
    while (!load->isDone) {
        if (load->progress >= kReadyProgress) load->allowSceneActivation = true;
        co_await eng::NextFrame{};
    }
    CollectUnusedMemory();
    if (UILoading* view = loadingUi.Get()) view->Progress(1, kFillSpeed);
    co_await eng::WaitForSecondsRealtime{kSettleDelay};
    if (EventGlobalManager* hub = EventGlobalManager::Instance()) hub->OnFinishLoadScene.Dispatch();
    auto it = _sceneLoadedSpecialAction.find(index);
    if (it != _sceneLoadedSpecialAction.end() && it->second) {
        // A copy: the action may replace its own entry by starting another load.
        const SceneAction action = it->second;
        action();
    }
}
