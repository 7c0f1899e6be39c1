#pragma once
// The app-wide scene loader. Every scene change after boot goes through LoadScene, which
// announces the start and the end of the load on the event hub, fills the loading bar during
// the last half second, and then runs the action registered for the loaded scene.
//
// A load: OnStartLoadScene → 0.1 s (real time) → the scene loads over several frames, its
// activation allowed once it is ready → clean-up → the bar fills (2 units per second) →
// 0.5 s (real time) → OnFinishLoadScene → the scene's action. All waits run on real time,
// so a load after a battle has frozen the time scale runs as usual.
//
// Main thread only. No record of a running load is kept: a second LoadScene during a load
// starts a second, independent load.
#include <functional>
#include <map>

#include "engine/core/Routine.h"
#include "foundation/Singleton.h"
#include "game/SceneIndex.h"
#include "ui/UILoading.h"

class LoadingManager : public Singleton<LoadingManager> {
public:
    using SceneAction = std::function<void()>;

    // The loading view whose bar the load fills (the panel manager's loadingUi).
    eng::Ref<UILoading> loadingUi;

    // Stores `action` for `type` when it is given or when overrideNullAction is set (an
    // empty action then replaces the stored one), announces OnStartLoadScene, starts the load
    // and returns at once. The stored action runs after every later load of that scene too,
    // until replaced.
    void LoadScene(SceneIndex type, SceneAction action, bool overrideNullAction);

    // Whether an action (possibly an empty one) is stored for `type`.
    bool HasSceneAction(SceneIndex type) const { return _sceneLoadedSpecialAction.count(type) > 0; }

    // The clean-up between two scenes: frees what the old scene left unreferenced.
    static void CollectUnusedMemory();

private:
    eng::Routine LoadSceneAsync(SceneIndex index);

    std::map<SceneIndex, SceneAction> _sceneLoadedSpecialAction;
};
