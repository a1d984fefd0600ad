#pragma once

#include <string>

namespace Engine
{
    class Scene;

    // Progress of one scene load or unload that runs over several frames.
    class AsyncOperation
    {
    public:
        bool IsDone() const { return done; }
        bool Failed() const { return !error.empty(); }
        const std::string& Error() const { return error; }
        // Handle of the loaded scene (0 for unloads and failures).
        int SceneHandle() const { return sceneHandle; }

    private:
        friend class SceneManager;
        bool done = false;
        std::string error;
        int sceneHandle = 0;
    };
}
