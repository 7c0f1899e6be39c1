#pragma once
// Scenes and their loading. Scenes are registered by build index with a builder that
// creates their objects; loading one replaces every loaded scene except the persistent
// one, into which DontDestroyOnLoad moves objects.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

class Scene {
public:
    int BuildIndex() const { return _buildIndex; }
    const std::string& GetName() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    // Root objects in creation / re-parenting order.
    const std::vector<GameObject*>& GetRootGameObjects() const { return _roots; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    int _buildIndex = -1;
    std::string _name;
    bool _loaded = true;
    std::vector<GameObject*> _roots;
};

// The progress of an asynchronous scene load. Progress climbs to 0.9 over a few frames
// and waits there while allowSceneActivation is false; once allowed, the next frame
// swaps the scenes, progress becomes 1 and isDone true.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    // Runs once, right after the new scene's objects were built.
    std::function<void()> completed;
};

// Scene registry and loading, on the current World.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static void RegisterScene(int buildIndex, std::string name, Builder builder);
    static int SceneCountInBuildSettings();
    static bool HasScene(int buildIndex);
    // Replaces the loaded scenes at the end of this frame (or of the next frame when called
    // outside one). An unregistered index is an error: logged, nothing happens.
    static void LoadScene(int buildIndex);
    // Starts an asynchronous load; null (and a logged error) for an unregistered index.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();
    // Number of loaded scenes, the persistent one excluded.
    static int SceneCount();
    static Scene& GetSceneAt(int index);
};

// Marks a root object (or the root of the given object) to survive scene loads.
void DontDestroyOnLoad(GameObject& object);

} // namespace eng
