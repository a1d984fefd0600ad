#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class Scene;
    class World;

    // A scene object: name, tag, layer, active flag, a transform and its components.
    class GameObject : public Object
    {
    public:
        GameObject(World& world, std::string name);
        ~GameObject() override;

        World& GetWorld() const { return world; }
        Transform& GetTransform() { return transform; }
        const Transform& GetTransform() const { return transform; }

        const std::string& Tag() const { return tag; }
        void SetTag(std::string value) { tag = std::move(value); }
        bool CompareTag(const std::string& value) const { return tag == value; }
        int Layer() const { return layer; }
        void SetLayer(int value);

        bool ActiveSelf() const { return activeSelf; }
        bool ActiveInHierarchy() const { return activeInHierarchy; }
        void SetActive(bool value);

        Scene* GetScene() const;

        template <class T, class... Args>
        T* AddComponent(Args&&... args)
        {
            auto component = std::make_unique<T>(std::forward<Args>(args)...);
            // Done while T is still the static type and before Attach, which passes the component
            // to the world as a plain Component with wake set.
            component->SetCallbacks(Component::CallbacksOf<T>());
            T* raw = component.get();
            Attach(std::move(component), true);
            return raw;
        }
        // Adds without lifecycle calls; the scene loader wakes components once fields are bound.
        Component* AttachDeferred(std::unique_ptr<Component> component, const std::string* typeName);

        template <class T>
        T* GetComponent() const
        {
            for (const auto& component : components)
                if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr && !match->IsDestroyed())
                    return match;
            return nullptr;
        }
        template <class T>
        std::vector<T*> GetComponents() const
        {
            std::vector<T*> result;
            for (const auto& component : components)
                if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr && !match->IsDestroyed())
                    result.push_back(match);
            return result;
        }
        template <class T>
        T* GetComponentInChildren(bool includeInactive = false) const;
        template <class T>
        std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
        // Appends to result, depth first (no list per level).
        template <class T>
        void CollectComponentsInChildren(std::vector<T*>& result, bool includeInactive = false) const;
        template <class T>
        T* GetComponentInParent() const;

        const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    private:
        friend class World;
        friend class Transform;
        void Attach(std::unique_ptr<Component> component, bool wake);
        void RefreshActiveInHierarchy();

        World& world;
        Transform transform;
        std::vector<std::unique_ptr<Component>> components;
        Scene* scene = nullptr;  // set on roots; children answer with their root's
        size_t slot = 0;         // where the world keeps it
        std::string tag = "Untagged";
        int layer = 0;
        bool activeSelf = true;
        // Cached result of RefreshActiveInHierarchy, which must run after a change of activeSelf,
        // parent or destroyed state.
        bool activeInHierarchy = true;
    };

    // Defined here because it needs the full GameObject. AddComponent sets gameObject only after
    // T's constructor has run, so a component must be attached before it calls this.
    template <class T>
    T* Component::GetComponent() const
    {
        return gameObject->GetComponent<T>();
    }

    // Depth first: this object, then each child's whole subtree, so a match deep under the first
    // child beats one directly on the second. Without includeInactive an inactive object cuts off
    // its subtree.
    template <class T>
    T* GameObject::GetComponentInChildren(bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy)
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (Transform* child : transform.Children())
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
    {
        std::vector<T*> result;
        CollectComponentsInChildren(result, includeInactive);
        return result;
    }

    template <class T>
    void GameObject::CollectComponentsInChildren(std::vector<T*>& result, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy)
            return;
        for (const auto& component : components)
            if (T* typed = dynamic_cast<T*>(component.get()); typed != nullptr && !typed->IsDestroyed())
                result.push_back(typed);
        for (Transform* child : transform.Children())
            child->GetGameObject().CollectComponentsInChildren(result, includeInactive);
    }

    // Starts at this object itself and goes up to the root. Active state is not considered.
    template <class T>
    T* GameObject::GetComponentInParent() const
    {
        for (const Transform* at = &transform; at != nullptr; at = at->Parent())
            if (T* found = at->GetGameObject().GetComponent<T>())
                return found;
        return nullptr;
    }
}
