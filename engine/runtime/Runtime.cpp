#include "engine/runtime/Runtime.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerCache.h"
#include "engine/animation/JiggleChain.h"
#include "engine/animation/Rope.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Haptics.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FeedbackSound.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiModule.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <typeinfo>

namespace Engine
{
    namespace
    {
        constexpr int ExitBusyWaitMs = 2000;

        // Commits what the frame staged in the store, one transaction per frame at most. A store
        // that is busy, full or read-only never holds up a frame: the changes stay staged and
        // the commit is tried again a little later, and the log says so once a minute with a
        // count instead of once a frame.
        class StoreCommitter : public IFrameHook
        {
        public:
            static constexpr double RetrySeconds = 0.5;
            static constexpr double ReportSeconds = 60.0;

            explicit StoreCommitter(KeyValueStore& store) : store(store) {}
            void EndFrame(World& world) override
            {
                // Another caller's Save may have committed everything meanwhile.
                if (!store.HasPendingChanges())
                {
                    Recovered();
                    return;
                }
                const double now = world.GetTime().UnscaledTimeSinceStart();
                if (failing && now < nextAttempt)
                    return;
                if (store.Save())
                {
                    Recovered();
                    return;
                }
                ++failures;
                nextAttempt = now + RetrySeconds;
                // Reported by the wall clock: a headless run's game minutes pass in a moment.
                const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
                if (!failing)
                {
                    failing = true;
                    lastReport = wall;
                    reportedFailures = failures;
                    Log::Error("Saving the store failed; the last good save is kept and saving is retried: " + store.LastError());
                }
                else if (wall - lastReport >= ReportSeconds)
                {
                    Log::Error("Saving the store still fails (" + std::to_string(failures - reportedFailures) +
                               " more failed attempts in the last minute): " + store.LastError());
                    lastReport = wall;
                    reportedFailures = failures;
                }
            }

        private:
            void Recovered()
            {
                if (failing)
                    Log::Info("Saving works again (" + std::to_string(failures) + " failed attempts before).");
                failing = false;
                failures = 0;
            }

            KeyValueStore& store;
            bool failing = false;
            int failures = 0;
            int reportedFailures = 0;
            double nextAttempt = 0.0;
            double lastReport = 0.0;
        };

        // The registered name; components made by code have none, so their C++ class stands in.
        std::string ComponentName(const Component& component)
        {
            const std::string& registered = component.TypeName();
            // The name "Component" is taken to mean that no type was registered.
            if (registered != "Component")
                return registered;
            int status = 0;
            char* demangled = abi::__cxa_demangle(typeid(component).name(), nullptr, nullptr, &status);
            std::string name = status == 0 && demangled != nullptr ? demangled : typeid(component).name();
            // __cxa_demangle allocates with malloc, so free must release it; free accepts null
            // when demangling failed.
            std::free(demangled);
            // Template arguments go before the scope, as they may hold "::" themselves.
            // Engine::Holder<Game::Item> becomes Engine::Holder, then Holder; the other way round
            // would leave "Item>".
            if (auto template_ = name.find('<'); template_ != std::string::npos)
                name = name.substr(0, template_);
            if (auto scope = name.rfind("::"); scope != std::string::npos)
                name = name.substr(scope + 2);
            return name;
        }

        // Recurses through the children, leaving out destroyed objects and components that are
        // still in the lists. A destroyed child takes its whole subtree out of the dump. The
        // ordered JSON type keeps the keys in the order written here.
        nlohmann::ordered_json DumpObject(const GameObject& object)
        {
            const Transform& transform = object.GetTransform();
            glm::vec3 position = transform.Position();
            nlohmann::ordered_json children = nlohmann::ordered_json::array();
            for (const Transform* child : transform.Children())
                if (!child->GetGameObject().IsDestroyed())
                    children.push_back(DumpObject(child->GetGameObject()));
            nlohmann::ordered_json components = nlohmann::ordered_json::array();
            for (const auto& component : object.Components())
                if (!component->IsDestroyed())
                    components.push_back(ComponentName(*component));
            return nlohmann::ordered_json{{"name", object.Name()},
                                          {"tag", object.Tag()},
                                          {"layer", object.Layer()},
                                          {"active", object.ActiveInHierarchy()},
                                          {"activeSelf", object.ActiveSelf()},
                                          {"position", {position.x, position.y, position.z}},
                                          {"components", components},
                                          {"children", children}};
        }
    }

    Runtime::Runtime(RuntimeOptions runtimeOptions) : options(std::move(runtimeOptions))
    {
        uint64_t seed = options.Seed ? *options.Seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        world = std::make_unique<World>(seed);
        settings = std::make_shared<ProjectSettings>();
        registry = std::make_shared<ComponentRegistry>();
        input = std::make_shared<Input>();
        store = std::make_shared<KeyValueStore>();
        haptics = std::make_shared<Haptics>();
        clock = std::make_shared<WallClock>(options.ClockOffsetSeconds);
        scenes = std::make_shared<SceneManager>(*world, *registry, *settings);
        scenes->SetQuitOnError(options.QuitOnSceneError);
        // Hook order: input before loading, the store commit at the end of the frame.
        world->AddService(input);
        world->AddService(scenes);
        world->AddService(settings);
        world->AddService(registry);
        world->AddService(store);
        world->AddService(haptics);
        world->AddService(clock);
        world->AddService(std::make_shared<TweenManager>());
        world->AddService(std::make_shared<AnimatorControllerCache>());
        world->AddService(std::make_shared<PhysicsWorld>(settings.get()));
        world->AddService(std::make_shared<NavigationWorld>());
        // Silent until the app opens a device; voices still run out with the frames.
        auto mixer = std::make_shared<AudioMixer>();
        world->AddService(mixer);
        // Feedbacks play their sounds through the mixer.
        auto feedbackSound = std::make_shared<FeedbackSound>();
        AudioMixer* sounds = mixer.get();
        feedbackSound->Play = [sounds](const std::string& name, float volume) { sounds->Play(name, volume); };
        world->AddService(feedbackSound);
        world->AddService(std::make_shared<StoreCommitter>(*store));
    }

    Runtime::~Runtime() { Shutdown(); }

    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and an empty HOME counts as
    // unset. The last resort is the temporary folder, whose contents may not outlast a reboot.
    std::string Runtime::DefaultDataFolder()
    {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
            return (std::filesystem::path(xdg) / "brainsqueeze").string();
        if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
            return (std::filesystem::path(home) / ".local" / "share" / "brainsqueeze").string();
        return (std::filesystem::temp_directory_path() / "brainsqueeze").string();
    }

    bool Runtime::OpenStore(std::string* error)
    {
        storePath = (std::filesystem::path(options.DataFolder) / "save.db").string();
        std::string message;
        if (store->Open(storePath, &message))
            return true;
        std::error_code ignored;
        // Only content that is not a store is set aside. A full disk, a lock or a permission
        // says nothing about the file, which stays exactly as it is for the next launch.
        if (!std::filesystem::is_regular_file(storePath, ignored) || !store->LastOpenFoundDamage())
        {
            if (error)
                *error = "cannot open the save store (kept unchanged): " + message;
            return false;
        }
        // A file we cannot read is kept aside, never overwritten, and play starts on a new one.
        auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        std::string keptAs = storePath + ".unreadable-" + std::to_string(stamp);
        std::error_code renameError;
        std::filesystem::rename(storePath, keptAs, renameError);
        if (renameError)
        {
            if (error)
                *error = "cannot open the save store (" + message + ") and cannot move it aside: " + renameError.message();
            return false;
        }
        for (const char* suffix : {"-wal", "-shm"})
            std::filesystem::rename(storePath + suffix, keptAs + suffix, ignored);
        Log::Warning("The save store could not be read (" + message + "); it was kept as " + keptAs + " and a new one started.");
        if (!store->Open(storePath, &message))
        {
            if (error)
                *error = "cannot open the save store: " + message;
            return false;
        }
        return true;
    }

    bool Runtime::Start(const std::function<void(ComponentRegistry&)>& registerComponents,
                        const std::function<void(World&)>& installServices, std::string* error)
    {
        if (!options.DataFolder.empty())
        {
            std::error_code made;
            std::filesystem::create_directories(options.DataFolder, made);
            if (made)
            {
                if (error)
                    *error = "cannot create the data folder " + options.DataFolder + ": " + made.message();
                return false;
            }
            if (options.LogToFile)
                Log::SetFile((std::filesystem::path(options.DataFolder) / "brainsqueeze.log").string());
            if (!OpenStore(error))
                return false;
        }
        if (!settings->Load(options.AssetRoot, error))
            return false;
        // Every listed scene must be there now, not only when play reaches it.
        for (const std::string& scene : settings->BuildList())
        {
            auto path = settings->Resolve(scene);
            std::error_code ignored;
            std::string listedIn = (std::filesystem::path(options.AssetRoot) / "project.json").string();
            if (!path)
            {
                if (error)
                    *error = scene + ": not a path inside the asset folder (listed in " + listedIn + ")";
                return false;
            }
            if (!std::filesystem::is_regular_file(*path, ignored))
            {
                if (error)
                    *error = scene +
                             (std::filesystem::is_directory(*path, ignored) ? ": is a folder, not a file (" : ": file not found (") +
                             *path + ", listed in " + listedIn + ")";
                return false;
            }
        }
        // Gravity and the layer collision matrix, when the project has them.
        {
            const std::filesystem::path physicsFile = std::filesystem::path(options.AssetRoot) / "physics.json";
            std::error_code ignored;
            if (std::filesystem::exists(physicsFile, ignored))
            {
                nlohmann::json document;
                std::string readError;
                if (!JsonFile::Read(physicsFile.string(), document, readError))
                {
                    if (error)
                        *error = readError;
                    return false;
                }
                if (!world->GetService<PhysicsWorld>()->Settings().LoadFromJson(document, physicsFile.string(), settings.get(), error))
                    return false;
            }
        }
        // The engine's own component types, then the game's.
        RegisterPhysicsComponents(*registry);
        RenderModule::Register(*registry);
        UiModule::Register(*registry);
        registry->Register<NavMeshAgent>("NavMeshAgent");
        registry->Register<NavMeshSurface>("NavMeshSurface");
        registry->Register<Animator>("Animator");
        registry->Register<JiggleChain>("JiggleChain");
        registry->Register<Rope>("Rope");
        registry->Register<FeedbackPlayer>("FeedbackPlayer");
        UiModule::Install(*world);
        if (!UiModule::PaintProjectIcons(*world, options.AssetRoot, error))
            return false;
        if (registerComponents)
            registerComponents(*registry);
        if (installServices)
            installServices(*world);
        std::string sceneError;
        if (!scenes->LoadScene(0, &sceneError))
        {
            if (error)
                *error = sceneError;
            return false;
        }
        // Every prefab the build ships, before the first frame.
        if (options.CheckPrefabsAtStart && !CheckShippedPrefabs(error))
            return false;
        return true;
    }

    bool Runtime::CheckShippedPrefabs(std::string* error)
    {
        const std::filesystem::path root(options.AssetRoot);
        std::error_code failed;
        if (!std::filesystem::is_directory(root / "prefabs", failed))
            return true;
        std::vector<std::string> prefabs;
        for (auto it = std::filesystem::recursive_directory_iterator(root / "prefabs", failed);
             !failed && it != std::filesystem::recursive_directory_iterator(); it.increment(failed))
        {
            const std::string name = it->path().filename().string();
            if (name.size() > 12 && name.compare(name.size() - 12, 12, ".prefab.json") == 0)
                prefabs.push_back(std::filesystem::relative(it->path(), root).generic_string());
        }
        std::sort(prefabs.begin(), prefabs.end());
        std::string message;
        if (!scenes->CheckPrefabs(prefabs, message))
        {
            if (error)
                *error = message;
            return false;
        }
        return true;
    }

    void Runtime::Frame(float unscaledDeltaTime) { world->Step(unscaledDeltaTime); }

    void Runtime::Shutdown()
    {
        if (shutDown)
            return;
        shutDown = true;
        world->DestroyAll();
        // The last write may wait a moment for another process's lock; during play none does.
        store->SetBusyWait(ExitBusyWaitMs);
        if (store->HasPendingChanges() && !store->Save())
            Log::Error("Saving the store at exit failed: " + store->LastError());
        Log::CloseFile();
    }

    // Goes through root objects only; DumpObject reaches the rest through their transforms.
    // Inactive objects are included, with their state in "active" and "activeSelf", while
    // destroyed ones are left out.
    nlohmann::ordered_json Runtime::DumpScenes() const
    {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (int i = 0; i < world->SceneCount(); ++i)
        {
            Scene* scene = world->GetSceneAt(i);
            nlohmann::ordered_json objects = nlohmann::ordered_json::array();
            for (const GameObject* root : scene->RootObjects())
                if (!root->IsDestroyed())
                    objects.push_back(DumpObject(*root));
            list.push_back(nlohmann::ordered_json{{"name", scene->Name()}, {"buildIndex", scene->BuildIndex()}, {"objects", objects}});
        }
        return list;
    }
}
