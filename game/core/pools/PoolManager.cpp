#include "game/core/pools/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/pools/PoolObject.h"

#include <algorithm>

void PoolManager::ObjectInstance::Reuse(glm::vec3 position, glm::quat rotation)
{
    Engine::GameObject* object = gameObject.Get();
    if (object == nullptr)
        return;
    object->GetTransform().SetPositionAndRotation(position, rotation);
    object->GetTransform().SetLocalScale(initialScale);
    if (PoolObject* pooled = poolObjectComponent.Get())
        pooled->OnObjectReuse();
    object->SetActive(true);
}

void PoolManager::ObjectInstance::SetParent(Engine::Transform* parent)
{
    // The transform is a raw pointer and cannot tell whether its object still lives, so the
    // gameObject reference is checked before it is used.
    if (transform != nullptr && gameObject.Get() != nullptr)
        transform->SetParent(parent);
    if (PoolObject* pooled = poolObjectComponent.Get())
        pooled->SetPoolParent(parent);
}

size_t PoolManager::IdleCount(const std::string& prefab) const
{
    auto found = poolDictionary.find(prefab);
    return found == poolDictionary.end() ? 0 : found->second.size();
}

const PoolManager::ObjectInstance* PoolManager::InstanceAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(instances.size()))
        return nullptr;
    return &instances[static_cast<size_t>(index)];
}

void PoolManager::CreatePool(const std::string& prefab, int poolSize)
{
    if (poolDictionary.contains(prefab))
        return;
    auto* scenes = GetWorld().GetService<Engine::SceneManager>();
    if (scenes == nullptr)
        return;
    auto& queue = poolDictionary[prefab];
    queue.reserve(static_cast<size_t>(std::max(poolSize, 0)));
    Engine::GameObject* holder = GetWorld().CreateGameObject(prefab + " pool", GetGameObject().GetScene());
    holder->GetTransform().SetParent(&GetTransform(), false);
    for (int i = 0; i < poolSize; ++i)
    {
        std::string error;
        Engine::GameObject* copy = scenes->Instantiate(prefab, &holder->GetTransform(), &error);
        if (copy == nullptr)
            return;  // the loader has logged what is wrong with the file
        copy->SetActive(false);
        ObjectInstance record;
        record.gameObject = copy;
        record.transform = &copy->GetTransform();
        record.initialScale = copy->GetTransform().LocalScale();
        record.poolKey = prefab;
        record.poolObjectComponent = copy->GetComponent<PoolObject>();
        record.hasPoolObjectComponent = record.poolObjectComponent.Get() != nullptr;
        int index = static_cast<int>(instances.size());
        if (PoolObject* pooled = record.poolObjectComponent.Get())
        {
            pooled->SetObjectInstance(index);
            pooled->SetPoolKey(prefab);
        }
        instances.push_back(record);
        queue.push_back(index);
        instances.back().SetParent(&holder->GetTransform());
    }
}

PoolObject* PoolManager::ReuseObject(const std::string& prefab, glm::vec3 position, glm::quat rotation)
{
    auto found = poolDictionary.find(prefab);
    if (found == poolDictionary.end() || found->second.empty())
    {
        // An exhausted or missing pool hands out nothing rather than growing behind the designer's back.
        Engine::Log::Warning("Pool for " + prefab + (found == poolDictionary.end() ? " does not exist" : " is used up"), this);
        return nullptr;
    }
    // Taking from the front while returns go to the back rotates the copies: with 0, 1, 2 idle,
    // using and returning 0 leaves 1, 2, 0.
    int index = found->second.front();
    found->second.pop_front();
    ObjectInstance& record = instances[static_cast<size_t>(index)];
    record.Reuse(position, rotation);
    return record.poolObjectComponent.Get();
}

PoolObject* PoolManager::TryReuseObject(const std::string& prefab, glm::vec3 position, glm::quat rotation)
{
    return IdleCount(prefab) > 0 ? ReuseObject(prefab, position, rotation) : nullptr;
}

PoolObject* PoolManager::ReuseObject(const std::string& prefab, Engine::Transform* parent)
{
    PoolObject* pooled = ReuseObject(prefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    // The copy is already active and reset when it gets its new parent.
    if (pooled != nullptr)
        pooled->GetTransform().SetParent(parent, false);
    return pooled;
}

void PoolManager::EnqueueObject(int instanceIndex)
{
    if (instanceIndex < 0 || instanceIndex >= static_cast<int>(instances.size()))
        return;
    auto& queue = poolDictionary[instances[static_cast<size_t>(instanceIndex)].poolKey];
    // Returning a copy that is already idle does nothing: queueing it twice would hand it out twice.
    if (queue.contains(instanceIndex))
        return;
    queue.push_back(instanceIndex);
}
