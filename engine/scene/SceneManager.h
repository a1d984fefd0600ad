#pragma once

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneLoader.h"

#include <deque>
#include <memory>
#include <string>

namespace Engine
{
    class ComponentRegistry;
    class ProjectSettings;

    // Loads and unloads scenes of the build list additively, one step per frame, and makes
    // prefab copies at run time.
    class SceneManager : public IFrameHook
    {
    public:
        SceneManager(World& world, const ComponentRegistry& registry, const ProjectSettings& settings);

        int SceneCountInBuildSettings() const;
        // Loads at once (the first scene of a run). False with a message on error.
        bool LoadScene(int buildIndex, std::string* error);
        std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
        std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

        // A woken copy of a prefab file; null (with *error) when the file is broken.
        GameObject* Instantiate(const std::string& prefabPath, Transform* parent = nullptr, std::string* error = nullptr);
        // Builds a copy of each prefab in a scene of its own and throws it away unwoken, so a
        // broken one is known before the first frame instead of when play first needs it.
        bool CheckPrefabs(const std::vector<std::string>& prefabPaths, std::string& error);

        // When set, a failed load logs its message and asks the world to quit with code 1.
        void SetQuitOnError(bool value) { quitOnError = value; }
        const std::string& LastError() const { return lastError; }
        bool Busy() const { return !operations.empty(); }

        void BeginFrame(World& world) override;

    private:
        enum class Kind
        {
            Load,
            Unload,
        };
        struct Operation
        {
            Kind Type = Kind::Load;
            int BuildIndex = -1;
            int SceneHandle = 0;
            int Stage = 0;
            nlohmann::json Document;
            std::shared_ptr<AsyncOperation> Progress;
        };

        bool Instantiate(Operation& operation, std::string& error);
        void Fail(Operation& operation, const std::string& error);

        World& world;
        const ProjectSettings& settings;
        SceneLoader loader;
        std::deque<Operation> operations;
        std::string lastError;
        bool quitOnError = false;
    };

    // `co_await WaitForOperation(op)` inside a routine.
    inline WaitUntil WaitForOperation(std::shared_ptr<AsyncOperation> operation)
    {
        return WaitUntil{[operation] { return operation == nullptr || operation->IsDone(); }};
    }
}
