#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class PoolManager;

// On a pooled copy: knows its pool and its way back there.
class PoolObject : public Engine::Component
{
public:
    // Returns the copy to its pool at once.
    void Destroy();
    // Returns it after t seconds of game time; a second request while one is pending is ignored.
    void Destroy(float t);
    // Done with an object that may come from a pool: a pooled copy goes home, anything else is
    // destroyed.
    static void Release(Engine::GameObject& object);
    bool IsPooled() const { return objectInstance >= 0; }
    virtual void OnObjectReuse() { destroyActivated = false; }

    void SetObjectInstance(int index) { objectInstance = index; }
    int ObjectInstance() const { return objectInstance; }
    void SetPoolParent(Engine::Transform* parent) { poolParent = parent != nullptr ? &parent->GetGameObject() : nullptr; }
    void SetPoolKey(std::string key) { poolKey = std::move(key); }
    const std::string& PoolKey() const { return poolKey; }
    bool DestroyActivated() const { return destroyActivated; }

private:
    Engine::Routine ReturnLater(float t);

    bool destroyActivated = false;
    Engine::Ref<Engine::GameObject> poolParent;
    int objectInstance = -1;
    std::string poolKey;
};
