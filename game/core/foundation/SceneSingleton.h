#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

// One registered instance per type. The first live object of a type registers on creation;
// later ones stay alive but unregistered. Instance never searches or creates: when the
// registered object is gone it logs the missing-singleton error and returns null.
template <class T>
class SceneSingleton : public Engine::Component
{
public:
    static T* Instance()
    {
        T* live = instance.Get();
        if (live == nullptr)
            Engine::Log::Error("Singleton " + TypeDisplayName() + " is missing: no live instance is registered");
        return live;
    }

    // Same as Instance without the error, for callers that may legitimately run without it.
    static T* InstanceOrNull() { return instance.Get(); }

    void Awake() override
    {
        if (instance.Get() == nullptr)
            instance = static_cast<T*>(this);
    }

private:
    static std::string TypeDisplayName()
    {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
    }

    static inline Engine::Ref<T> instance;
};
