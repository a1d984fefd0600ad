#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine
{
    class ComponentRegistry;
    class Haptics;
    class Input;
    class KeyValueStore;
    class ProjectSettings;
    class SceneManager;
    class WallClock;
    class World;

    struct RuntimeOptions
    {
        std::string AssetRoot;         // folder holding project.json
        std::string DataFolder;        // empty: keep the store and logs in memory only
        std::optional<uint64_t> Seed;  // none: seeded from the clock
        bool QuitOnSceneError = true;
        bool LogToFile = true;
        int64_t ClockOffsetSeconds = 0;  // moves the wall clock the game reads
        // Builds every prefab under prefabs/ once at start, so broken data stops the run before
        // its first frame (a shipped game; test projects keep broken ones on purpose).
        bool CheckPrefabsAtStart = false;
    };

    // One run of the game: the world with its services (input, scenes, store, haptics), the
    // data folder, and the first scene.
    class Runtime
    {
    public:
        explicit Runtime(RuntimeOptions options);
        ~Runtime();
        Runtime(const Runtime&) = delete;
        Runtime& operator=(const Runtime&) = delete;

        // Reads the project file, opens the store and the log, lets the game register its
        // component types and services, then loads scene 0. False with a message on error.
        bool Start(const std::function<void(ComponentRegistry&)>& registerComponents, const std::function<void(World&)>& installServices,
                   std::string* error);

        void Frame(float unscaledDeltaTime);
        // Destroys every object (their OnDestroy may still write) and commits the store.
        void Shutdown();

        World& GetWorld() { return *world; }
        Input& GetInput() { return *input; }
        KeyValueStore& Store() { return *store; }
        SceneManager& Scenes() { return *scenes; }
        ProjectSettings& Settings() { return *settings; }
        ComponentRegistry& Registry() { return *registry; }
        Haptics& GetHaptics() { return *haptics; }
        WallClock& Clock() { return *clock; }
        const std::string& DataFolder() const { return options.DataFolder; }
        const std::string& StorePath() const { return storePath; }

        // The loaded scenes' objects: name, tag, layer, active, world position, children.
        nlohmann::ordered_json DumpScenes() const;

        // $XDG_DATA_HOME/brainsqueeze, falling back to ~/.local/share/brainsqueeze.
        static std::string DefaultDataFolder();

    private:
        bool OpenStore(std::string* error);
        bool CheckShippedPrefabs(std::string* error);

        RuntimeOptions options;
        std::unique_ptr<World> world;
        std::shared_ptr<ProjectSettings> settings;
        std::shared_ptr<ComponentRegistry> registry;
        std::shared_ptr<Input> input;
        std::shared_ptr<SceneManager> scenes;
        std::shared_ptr<KeyValueStore> store;
        std::shared_ptr<Haptics> haptics;
        std::shared_ptr<WallClock> clock;
        std::string storePath;
        bool shutDown = false;
    };
}
