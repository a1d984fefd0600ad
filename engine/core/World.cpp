#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Engine
{
    namespace
    {
        // The most recently constructed world. Destroying it leaves null here, even if an older
        // world still exists.
        World* currentWorld = nullptr;
    }

    World::World(uint64_t seed) : scheduler(time), random(seed)
    {
        currentWorld = this;
        objects.reserve(256);
        updaters.reserve(1024);
    }

    World::~World()
    {
        // Objects go first, while the scheduler, hooks and services still exist for OnDisable and
        // OnDestroy to use.
        DestroyAll();
        scheduler.Clear();
        hooks.clear();
        services.clear();
        if (currentWorld == this)
            currentWorld = nullptr;
    }

    World* World::Current() { return currentWorld; }

    void World::Quit(int code)
    {
        // The first call decides the code: Quit(1) followed by Quit(0) leaves 1.
        if (!quitRequested)
            quitCode = code;
        quitRequested = true;
    }

    GameObject* World::CreateGameObject(const std::string& name, Scene* scene)
    {
        auto object = std::make_unique<GameObject>(*this, name);
        GameObject* raw = object.get();
        raw->slot = objects.size();
        objects.push_back(std::move(object));
        if (scene == nullptr)
            scene = activeScene;
        raw->scene = scene;
        if (scene != nullptr)
            scene->roots.push_back(raw);
        return raw;
    }

    // Expects an object without a parent, as it goes into the scene's roots. A null scene only
    // takes it out of its current one.
    void World::MoveToScene(GameObject& root, Scene* scene)
    {
        if (root.scene != nullptr)
            std::erase(root.scene->roots, &root);
        root.scene = scene;
        if (scene != nullptr)
            scene->roots.push_back(&root);
    }

    void World::OnComponentAttached(Component& component, bool wake)
    {
        // A component joins only the lists for callbacks it has. Attach order becomes call order
        // within each list.
        if (component.callbacks & Component::FixedUpdateCallback)
            fixedUpdaters.push_back(&component);
        if (component.callbacks & Component::UpdateCallback)
            updaters.push_back(&component);
        if (component.callbacks & Component::LateUpdateCallback)
            lateUpdaters.push_back(&component);
        // Without wake, Awake does not run here; Awaken can do it later for a whole subtree.
        if (wake)
            RefreshComponent(component);
    }

    void World::Awaken(GameObject& object)
    {
        // Indexed loops, because Awake may add components or children and so invalidate iterators.
        // Parents wake before their children.
        for (size_t i = 0; i < object.components.size(); ++i)
            RefreshComponent(*object.components[i]);
        for (size_t i = 0; i < object.transform.children.size(); ++i)
            Awaken(object.transform.children[i]->gameObject);
    }

    // Brings a component in line with its enabled flag and its object's active state. Awake runs
    // once, when the object is first active, even if the component is disabled. OnEnable and
    // OnDisable run only when the live state changes, so repeated calls do nothing.
    void World::RefreshComponent(Component& component)
    {
        GameObject& object = *component.gameObject;
        if (component.IsDestroyed() || lifecycleSuspended > 0)
            return;
        if (object.activeInHierarchy && !component.awoken)
        {
            // Set before the call, so a refresh triggered from inside Awake does not run it again.
            component.awoken = true;
            component.Awake();
            // Awake may have destroyed the component or deactivated its object.
            if (component.IsDestroyed() || !object.activeInHierarchy)
                return;
        }
        bool shouldBeLive = component.awoken && component.enabled && object.activeInHierarchy && !object.IsDestroyed();
        if (shouldBeLive == component.liveEnabled)
            return;
        // Stored before the callbacks, so a nested refresh compares against the new state.
        component.liveEnabled = shouldBeLive;
        if (shouldBeLive)
        {
            // Start is deferred to RunPendingStarts. The queued flag prevents a second entry when
            // the component is disabled and enabled again before then.
            if (!component.started && !component.startQueued)
            {
                component.startQueued = true;
                pendingStart.push_back(&component);
            }
            component.OnEnable();
        }
        else
        {
            scheduler.StopAll(&component);
            component.OnDisable();
        }
    }

    void World::RunPendingStarts()
    {
        // Starts may queue more components; those run in the same pass.
        for (size_t i = 0; i < pendingStart.size(); ++i)
        {
            Component* component = pendingStart[i];
            if (component == nullptr)
                continue;
            // Cleared even when the start is skipped, so a component disabled in the meantime is
            // queued again once it is enabled.
            component->startQueued = false;
            if (component->started || !component->liveEnabled || component->IsDestroyed())
                continue;
            component->started = true;
            component->Start();
        }
        pendingStart.clear();
    }

    void World::Step(float unscaledDeltaTime)
    {
        time.BeginFrame(unscaledDeltaTime);
        for (size_t i = 0; i < hooks.size(); ++i)
            hooks[i]->BeginFrame(*this);
        // Components queued since the last frame start here, in time for this frame's fixed steps.
        RunPendingStarts();

        // A frame of 0.05 with a step of 0.02 runs 2 steps and carries 0.01 over to the next
        // frame.
        const int steps = time.ConsumeFixedSteps(8);
        for (int step = 0; step < steps; ++step)
        {
            // While this is set, DeltaTime() returns the fixed step instead of the frame time.
            time.SetInFixedStep(true);
            // The count is taken up front, so components attached during this pass wait for the
            // next one. Indexing survives the list growing.
            const size_t count = fixedUpdaters.size();
            for (size_t i = 0; i < count; ++i)
            {
                Component* component = fixedUpdaters[i];
                if (component != nullptr && component->liveEnabled && component->started && !component->IsDestroyed())
                    component->FixedUpdate();
            }
            for (size_t i = 0; i < hooks.size(); ++i)
                hooks[i]->FixedStep(*this);
            // Advanced after the callbacks, so FixedTime still reads 0 during the very first step.
            time.AdvanceFixed();
            time.SetInFixedStep(false);
        }
        // Catches components that were queued during the fixed steps, so they start before the
        // updates.
        RunPendingStarts();

        {
            const size_t count = updaters.size();
            for (size_t i = 0; i < count; ++i)
            {
                Component* component = updaters[i];
                if (component != nullptr && component->liveEnabled && component->started && !component->IsDestroyed())
                    component->Update();
            }
        }
        for (size_t i = 0; i < hooks.size(); ++i)
            hooks[i]->AfterUpdate(*this);
        // Routines run between the updates and late updates, so LateUpdate sees what they changed.
        scheduler.Tick();
        {
            const size_t count = lateUpdaters.size();
            for (size_t i = 0; i < count; ++i)
            {
                Component* component = lateUpdaters[i];
                // A component attached during Update may already be in this list, but it has not
                // started and is skipped this frame.
                if (component != nullptr && component->liveEnabled && component->started && !component->IsDestroyed())
                    component->LateUpdate();
            }
        }
        for (size_t i = 0; i < hooks.size(); ++i)
            hooks[i]->EndFrame(*this);
        // Comes last, when none of the loops above is still using the lists.
        FlushDestroyed();
    }

    // Marks the target at once and leaves OnDisable, OnDestroy and freeing to FlushDestroyed. Null
    // or already marked targets are ignored.
    void World::Destroy(Object* target)
    {
        if (target == nullptr || target->IsDestroyed())
            return;
        if (auto* object = dynamic_cast<GameObject*>(target))
        {
            // The whole subtree is marked, but only its top object is queued; DestroyNow reaches
            // the rest.
            MarkDestroyed(*object);
            destroyedObjects.push_back(object);
            return;
        }
        if (auto* component = dynamic_cast<Component*>(target))
        {
            component->MarkDestroyed();
            scheduler.StopAll(component);
            destroyedComponents.push_back(component);
        }
    }

    void World::MarkDestroyed(GameObject& object)
    {
        object.MarkDestroyed();
        for (auto& component : object.components)
        {
            if (!component->IsDestroyed())
            {
                component->MarkDestroyed();
                scheduler.StopAll(component.get());
            }
        }
        // A marked child already had its own subtree marked.
        for (Transform* child : object.transform.children)
            if (!child->gameObject.IsDestroyed())
                MarkDestroyed(child->gameObject);
    }

    void World::DestroyNow(GameObject& object)
    {
        // Children first, so every OnDestroy still sees a valid parent chain.
        while (!object.transform.children.empty())
            DestroyNow(object.transform.children.back()->gameObject);

        for (auto& component : object.components)
        {
            if (component->liveEnabled)
            {
                component->liveEnabled = false;
                component->OnDisable();
            }
            scheduler.StopAll(component.get());
            if (component->awoken)
                component->OnDestroy();
        }
        for (auto& component : object.components)
        {
            std::replace(pendingStart.begin(), pendingStart.end(), component.get(), static_cast<Component*>(nullptr));
            ForgetBehaviour(*component);
        }
        behavioursDirty = true;

        DetachFromScene(object);
        // A destroyed descendant may still wait further down the list being flushed.
        std::replace(flushing.begin(), flushing.end(), &object, static_cast<GameObject*>(nullptr));
        // Its slot is known: a search through every object of the world per destroyed one made
        // despawning a character cost more than its frame.
        const size_t slot = object.slot;
        if (slot < objects.size() && objects[slot].get() == &object)
        {
            std::unique_ptr<GameObject> owned = std::move(objects[slot]);
            if (slot + 1 != objects.size())
            {
                objects[slot] = std::move(objects.back());
                objects[slot]->slot = slot;
            }
            objects.pop_back();
        }
    }

    void World::ForgetBehaviour(Component& component)
    {
        // Cleared rather than erased: a loop over the list may be running.
        auto clear = [&component](std::vector<Component*>& list)
        {
            // Only the first match is cleared, so a component may be in each list at most once.
            auto at = std::find(list.begin(), list.end(), &component);
            if (at != list.end())
                *at = nullptr;
        };
        if (component.callbacks & Component::FixedUpdateCallback)
            clear(fixedUpdaters);
        if (component.callbacks & Component::UpdateCallback)
            clear(updaters);
        if (component.callbacks & Component::LateUpdateCallback)
            clear(lateUpdaters);
    }

    // Shifts the entries down, so it must not run while one of these lists is being looped over.
    void World::CompactBehaviours()
    {
        for (auto* list : {&fixedUpdaters, &updaters, &lateUpdaters})
            std::erase(*list, static_cast<Component*>(nullptr));
    }

    // An object is either in its parent's children or in a scene's roots, so one removal is
    // enough.
    void World::DetachFromScene(GameObject& object)
    {
        if (Transform* parent = object.transform.parent)
        {
            std::erase(parent->children, &object.transform);
            object.transform.parent = nullptr;
        }
        else if (object.scene != nullptr)
        {
            std::erase(object.scene->roots, &object);
            object.scene = nullptr;
        }
    }

    void World::FlushDestroyed()
    {
        // OnDestroy may destroy more: loop until nothing is pending.
        while (!destroyedObjects.empty() || !destroyedComponents.empty())
        {
            std::vector<Component*> components;
            components.swap(destroyedComponents);
            for (Component* component : components)
            {
                GameObject& owner = *component->gameObject;
                if (owner.IsDestroyed())
                    continue;  // goes with its object below
                if (component->liveEnabled)
                {
                    component->liveEnabled = false;
                    component->OnDisable();
                }
                if (component->awoken)
                    component->OnDestroy();
                std::replace(pendingStart.begin(), pendingStart.end(), component, static_cast<Component*>(nullptr));
                ForgetBehaviour(*component);
                auto at = std::find_if(owner.components.begin(), owner.components.end(),
                                       [&](const auto& owned) { return owned.get() == component; });
                if (at != owner.components.end())
                    owner.components.erase(at);
                behavioursDirty = true;
            }
            flushing.clear();
            flushing.swap(destroyedObjects);
            // Objects freed with a destroyed ancestor are blanked out of the list as they go.
            for (size_t i = 0; i < flushing.size(); ++i)
                if (GameObject* object = flushing[i])
                    DestroyNow(*object);
            flushing.clear();
        }
        if (behavioursDirty)
        {
            CompactBehaviours();
            behavioursDirty = false;
        }
        for (auto& scene : unloadingScenes)
            scene->loaded = false;
        unloadingScenes.clear();
    }

    void World::DestroyAll()
    {
        // Stops a callback from entering the teardown a second time.
        if (destroyingAll)
            return;
        destroyingAll = true;
        // Starts afresh from the back each time, as every DestroyNow shrinks and reorders the
        // list. Objects created by callbacks are picked up too.
        while (!objects.empty())
        {
            GameObject* root = objects.back().get();
            // Climbs to the top so that a tree is taken down as a whole, children first.
            while (root->transform.parent != nullptr)
                root = &root->transform.parent->gameObject;
            if (!root->IsDestroyed())
                MarkDestroyed(*root);
            DestroyNow(*root);
        }
        // The objects behind these queued pointers are gone, so the entries are dropped without
        // being read.
        destroyedObjects.clear();
        destroyedComponents.clear();
        CompactBehaviours();
        scenes.clear();
        unloadingScenes.clear();
        activeScene = nullptr;
        destroyingAll = false;
    }

    Scene* World::CreateScene(const std::string& name, const std::string& path, int buildIndex)
    {
        scenes.push_back(std::make_unique<Scene>(nextSceneHandle++, name, path, buildIndex));
        Scene* scene = scenes.back().get();
        // The first scene becomes active by itself, as does one created after the last was
        // unloaded.
        if (activeScene == nullptr)
            activeScene = scene;
        return scene;
    }

    // Takes the scene off the list at once, while its objects are only marked and queued. A scene
    // that is not listed is ignored.
    void World::UnloadScene(Scene* scene)
    {
        auto at = std::find_if(scenes.begin(), scenes.end(), [&](const auto& owned) { return owned.get() == scene; });
        if (at == scenes.end())
            return;
        for (GameObject* root : scene->roots)
        {
            if (!root->IsDestroyed())
            {
                MarkDestroyed(*root);
                destroyedObjects.push_back(root);
            }
        }
        // Ownership moves to the unloading list, so the scene stays alive until FlushDestroyed has
        // removed its objects.
        unloadingScenes.push_back(std::move(*at));
        scenes.erase(at);
        if (activeScene == scene)
            activeScene = scenes.empty() ? nullptr : scenes.front().get();
    }

    // Indices shift when an earlier scene is unloaded; handles do not. Out of range gives null.
    Scene* World::GetSceneAt(int index) const
    {
        if (index < 0 || index >= static_cast<int>(scenes.size()))
            return nullptr;
        return scenes[static_cast<size_t>(index)].get();
    }

    Scene* World::GetSceneByHandle(int handle) const
    {
        for (const auto& scene : scenes)
            if (scene->handle == handle)
                return scene.get();
        return nullptr;
    }

    bool World::SetActiveScene(Scene* scene)
    {
        // The handle lookup refuses scenes no longer listed, such as one being unloaded. The
        // pointer itself must still be valid, since its handle is read.
        if (scene == nullptr || GetSceneByHandle(scene->handle) != scene)
            return false;
        activeScene = scene;
        return true;
    }

    // Scans all objects, children included, and returns the first match in storage order, which
    // changes when objects are destroyed.
    GameObject* World::Find(const std::string& name) const
    {
        for (const auto& object : objects)
            if (object->activeInHierarchy && !object->IsDestroyed() && object->Name() == name)
                return object.get();
        return nullptr;
    }

    // Skips inactive and destroyed objects just as Find does; no match gives an empty list.
    std::vector<GameObject*> World::FindWithTag(const std::string& tag) const
    {
        std::vector<GameObject*> result;
        for (const auto& object : objects)
            if (object->activeInHierarchy && !object->IsDestroyed() && object->tag == tag)
                result.push_back(object.get());
        return result;
    }
}
