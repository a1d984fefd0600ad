#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine
{
    class World;

    // A service that takes part in the frame (input, scene loading, physics, storage, rendering).
    class IFrameHook
    {
    public:
        virtual ~IFrameHook() = default;
        virtual void BeginFrame(World& world) {}
        virtual void FixedStep(World& world) {}
        // After the components' Update, before routines resume (tweens run here).
        virtual void AfterUpdate(World& world) {}
        virtual void EndFrame(World& world) {}
    };

    // Owns every scene object of a run, drives the component lifecycle, time and routines.
    class World
    {
    public:
        explicit World(uint64_t seed = 0);
        ~World();
        World(const World&) = delete;
        World& operator=(const World&) = delete;

        // The world of this run, for the few static helpers that have no component at hand.
        static World* Current();

        Time& GetTime() { return time; }
        const Time& GetTime() const { return time; }
        Scheduler& Routines() { return scheduler; }
        Random& GetRandom() { return random; }

        // One frame: input and loading hooks, pending Starts, fixed steps, Update, routines,
        // LateUpdate, end-of-frame hooks, then the deferred destruction.
        void Step(float unscaledDeltaTime);

        GameObject* CreateGameObject(const std::string& name, Scene* scene = nullptr);
        // Deferred to the end of the frame; the object (or component) counts as none at once.
        void Destroy(Object* object);
        // Destroys everything at once (used at shutdown and by tests).
        void DestroyAll();

        // Lifecycle of components added outside AddComponent (scene files, prefabs).
        void Awaken(GameObject& object);

        // While one is alive no Awake/OnEnable/OnDisable runs: files build whole objects first.
        class LifecycleSuspension
        {
        public:
            explicit LifecycleSuspension(World& world) : world(world) { ++world.lifecycleSuspended; }
            ~LifecycleSuspension() { --world.lifecycleSuspended; }
            LifecycleSuspension(const LifecycleSuspension&) = delete;
            LifecycleSuspension& operator=(const LifecycleSuspension&) = delete;

        private:
            World& world;
        };

        Scene* CreateScene(const std::string& name, const std::string& path, int buildIndex);
        // Destroys the scene's objects at the end of this frame and forgets the scene.
        void UnloadScene(Scene* scene);
        int SceneCount() const { return static_cast<int>(scenes.size()); }
        Scene* GetSceneAt(int index) const;
        Scene* GetSceneByHandle(int handle) const;
        Scene* ActiveScene() const { return activeScene; }
        bool SetActiveScene(Scene* scene);
        void MoveToScene(GameObject& root, Scene* scene);

        GameObject* Find(const std::string& name) const;  // active objects only
        std::vector<GameObject*> FindWithTag(const std::string& tag) const;
        size_t ObjectCount() const { return objects.size(); }

        template <class T>
        void AddService(std::shared_ptr<T> service)
        {
            services[std::type_index(typeid(T))] = service;
            if constexpr (std::is_base_of_v<IFrameHook, T>)
                hooks.push_back(service.get());
        }
        template <class T>
        T* GetService() const
        {
            auto found = services.find(std::type_index(typeid(T)));
            return found == services.end() ? nullptr : static_cast<T*>(found->second.get());
        }

        bool QuitRequested() const { return quitRequested; }
        int QuitCode() const { return quitCode; }
        // False when no frame is ever drawn (a headless run): work that only feeds the picture
        // (rope strands, sight-cone fans, billboards, bone poses nobody reads) may then be skipped.
        bool DrawsFrames() const { return drawsFrames; }
        void SetDrawsFrames(bool value) { drawsFrames = value; }
        void Quit(int code = 0);

        // Lifecycle bookkeeping used by GameObject and Component.
        void OnComponentAttached(Component& component, bool wake);
        void RefreshComponent(Component& component);

    private:
        void RunPendingStarts();
        void FlushDestroyed();
        void MarkDestroyed(GameObject& object);
        void DestroyNow(GameObject& object);
        void DetachFromScene(GameObject& object);
        void ForgetBehaviour(Component& component);
        void CompactBehaviours();

        Time time;
        Scheduler scheduler;
        Random random;
        std::vector<std::unique_ptr<GameObject>> objects;
        // The components that override each per-step callback, in attach order.
        std::vector<Component*> fixedUpdaters;
        std::vector<Component*> updaters;
        std::vector<Component*> lateUpdaters;
        std::vector<Component*> pendingStart;
        std::vector<GameObject*> destroyedObjects;
        std::vector<GameObject*> flushing;  // destroyedObjects being freed
        std::vector<Component*> destroyedComponents;
        std::vector<std::unique_ptr<Scene>> scenes;
        std::vector<std::unique_ptr<Scene>> unloadingScenes;
        Scene* activeScene = nullptr;
        int nextSceneHandle = 1;
        std::unordered_map<std::type_index, std::shared_ptr<void>> services;
        std::vector<IFrameHook*> hooks;
        bool behavioursDirty = false;
        bool quitRequested = false;
        bool drawsFrames = true;
        int quitCode = 0;
        bool destroyingAll = false;
        int lifecycleSuspended = 0;
    };
}
