/*
 * Forwards scene registration, loading and queries to the current World and keeps no state of its
 * own. Both load calls go through StartSceneLoad, whose flag is true for the plain load and false
 * for the asynchronous one.
 */
#include "engine/core/Scene.h"

#include "engine/core/World.h"

namespace eng {

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder builder) {
    World::Current().RegisterScene(buildIndex, std::move(name), std::move(builder));
}
int SceneManager::SceneCountInBuildSettings() { return World::Current().SceneCountInBuildSettings(); }
bool SceneManager::HasScene(int buildIndex) { return World::Current().HasScene(buildIndex); }
void SceneManager::LoadScene(int buildIndex) { World::Current().StartSceneLoad(buildIndex, true); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return World::Current().StartSceneLoad(buildIndex, false);
}
Scene& SceneManager::GetActiveScene() { return World::Current().ActiveScene(); }
// The persistent scene is in the list but not in the count: three entries give 2.
int SceneManager::SceneCount() { return static_cast<int>(World::Current().LoadedScenes().size()) - 1; }
Scene& SceneManager::GetSceneAt(int index) {
    // Entry 0 is skipped, so index 0 reads entry 1.
    return *World::Current().LoadedScenes().at(static_cast<size_t>(index) + 1);
}

void DontDestroyOnLoad(GameObject& object) { World::Current().MoveToPersistentScene(object); }

} // namespace eng
