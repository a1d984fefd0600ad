#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

// Component base with a per-type cache of the other components of its own object.
// A failed lookup is not remembered, so the next call asks again.
class ImprovedBehaviour : public Engine::Component
{
public:
    template <class T>
    T* GetComponent()
    {
        if (!cachedComponents)
            cachedComponents = std::make_unique<std::unordered_map<std::type_index, Engine::Ref<Engine::Component>>>();
        auto key = std::type_index(typeid(T));
        if (auto found = cachedComponents->find(key); found != cachedComponents->end())
        {
            // A cached component that died reads as none, like any destroyed object.
            return dynamic_cast<T*>(found->second.Get());
        }
        T* component = GetGameObject().template GetComponent<T>();
        if (component != nullptr)
            (*cachedComponents)[key] = Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(component));
        return component;
    }

private:
    std::unique_ptr<std::unordered_map<std::type_index, Engine::Ref<Engine::Component>>> cachedComponents;
};
