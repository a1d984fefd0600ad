#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/ProjectSettings.h"

#include <filesystem>

namespace Engine
{
    namespace
    {
        // Turns a build list path into a scene name: "levels/Cave.scene.json" gives "Cave", and a
        // name with neither suffix comes back whole.
        std::string SceneNameOf(const std::string& path)
        {
            std::string name = std::filesystem::path(path).filename().string();
            // The longer suffix must come first, or "Cave.scene.json" would lose only ".json" and
            // become "Cave.scene".
            for (const char* suffix : {".scene.json", ".json"})
            {
                std::string s(suffix);
                // The strict size test keeps the subtraction from wrapping and the result from
                // being empty.
                if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
                    return name.substr(0, name.size() - s.size());
            }
            return name;
        }
    }

    SceneManager::SceneManager(World& w, const ComponentRegistry& registry, const ProjectSettings& s)
        : world(w), settings(s), loader(w, registry, s)
    {
    }

    int SceneManager::SceneCountInBuildSettings() const { return static_cast<int>(settings.BuildList().size()); }

    bool SceneManager::LoadScene(int buildIndex, std::string* error)
    {
        Operation operation;
        operation.Type = Kind::Load;
        operation.BuildIndex = buildIndex;
        operation.Progress = std::make_shared<AsyncOperation>();
        std::string message;
        // The range check must precede the list access, and the file is read before any scene is
        // created, so an unreadable file leaves the world untouched.
        if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings())
            message = "scene " + std::to_string(buildIndex) + " is not in the build list";
        else if (loader.ReadDocument(settings.BuildList()[static_cast<size_t>(buildIndex)], operation.Document, message))
            Instantiate(operation, message);
        if (!message.empty())
        {
            Fail(operation, message);
            if (error)
                *error = message;
            return false;
        }
        return true;
    }

    std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex)
    {
        Operation operation;
        operation.Type = Kind::Load;
        operation.BuildIndex = buildIndex;
        operation.Progress = std::make_shared<AsyncOperation>();
        // Copied before the operation is moved into the queue, because the moved-from object no
        // longer holds the pointer.
        auto progress = operation.Progress;
        // A bad index is never queued; the caller gets a progress object that is already done and
        // carries the error, so waiting on it ends at once.
        if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings())
            Fail(operation, "scene " + std::to_string(buildIndex) + " is not in the build list");
        else
            operations.push_back(std::move(operation));
        return progress;
    }

    std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene)
    {
        Operation operation;
        operation.Type = Kind::Unload;
        operation.Progress = std::make_shared<AsyncOperation>();
        auto progress = operation.Progress;
        if (scene == nullptr || world.GetSceneByHandle(scene->Handle()) != scene)
        {
            Fail(operation, "cannot unload a scene that is not loaded");
            return progress;
        }
        // The queue keeps the handle, not the pointer, because the scene may be gone by the time
        // this entry reaches the front.
        operation.SceneHandle = scene->Handle();
        operations.push_back(std::move(operation));
        return progress;
    }

    void SceneManager::Fail(Operation& operation, const std::string& error)
    {
        operation.Progress->error = error;
        operation.Progress->done = true;
        lastError = error;
        Log::Error(error);
        if (quitOnError)
            world.Quit(1);
    }

    bool SceneManager::Instantiate(Operation& operation, std::string& error)
    {
        const std::string& path = settings.BuildList()[static_cast<size_t>(operation.BuildIndex)];
        Scene* scene = world.CreateScene(SceneNameOf(path), path, operation.BuildIndex);
        std::vector<GameObject*> roots;
        if (!loader.InstantiateScene(operation.Document, path, scene, roots, error))
        {
            // The scene was created before its objects, so a failed build has to remove it again.
            world.UnloadScene(scene);
            return false;
        }
        operation.SceneHandle = scene->Handle();
        // Waking starts only once all roots exist. Waking one root may destroy a later one, hence
        // the check before each.
        for (GameObject* root : roots)
            if (!root->IsDestroyed())
                world.Awaken(*root);
        operation.Progress->sceneHandle = scene->Handle();
        operation.Progress->done = true;
        return true;
    }

    // A successful load or an unload takes two calls, so three queued loads finish on calls two,
    // four and six. A failed read ends its load after one.
    void SceneManager::BeginFrame(World&)
    {
        if (operations.empty())
            return;
        // This reference stays valid if waking objects queues more work, since push_back on a
        // deque does not move existing elements.
        Operation& operation = operations.front();
        std::string error;
        bool finished = false;
        if (operation.Type == Kind::Load)
        {
            const std::string& path = settings.BuildList()[static_cast<size_t>(operation.BuildIndex)];
            if (operation.Stage == 0)
            {
                // Frame one reads and parses; frame two builds and wakes the objects.
                if (!loader.ReadDocument(path, operation.Document, error))
                    finished = true;
                operation.Stage = 1;
            }
            else
            {
                Instantiate(operation, error);
                finished = true;
            }
        }
        else
        {
            if (operation.Stage == 0)
            {
                // A scene that has already gone is skipped, and the unload still completes
                // normally.
                if (Scene* scene = world.GetSceneByHandle(operation.SceneHandle))
                    world.UnloadScene(scene);
                operation.Stage = 1;  // objects go at the end of this frame
            }
            else
            {
                operation.Progress->done = true;
                finished = true;
            }
        }
        // Must run before the pop, which destroys the entry that the reference points to.
        if (!error.empty())
            Fail(operation, error);
        if (finished)
            operations.pop_front();
    }

    GameObject* SceneManager::Instantiate(const std::string& prefabPath, Transform* parent, std::string* error)
    {
        std::string message;
        GameObject* root = loader.InstantiatePrefab(prefabPath, parent == nullptr ? world.ActiveScene() : nullptr, parent, message);
        if (root == nullptr)
        {
            Log::Error(message);
            if (error)
                *error = message;
            // Broken data is broken data, whether found at load or in play.
            if (quitOnError)
                world.Quit(1);
            return nullptr;
        }
        world.Awaken(*root);
        return root;
    }

    bool SceneManager::CheckPrefabs(const std::vector<std::string>& prefabPaths, std::string& error)
    {
        Scene* scratch = world.CreateScene("asset check", "", -1);
        bool ok = true;
        for (const std::string& path : prefabPaths)
            if (loader.InstantiatePrefab(path, scratch, nullptr, error) == nullptr)
            {
                ok = false;
                break;
            }
        world.UnloadScene(scratch);
        return ok;
    }
}
