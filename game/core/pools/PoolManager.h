#pragma once

#include "engine/core/GameObject.h"
#include "game/core/foundation/SceneSingleton.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class PoolObject;

// One queue of idle copies per template (a prefab file), made up front and reused.
class PoolManager : public SceneSingleton<PoolManager>
{
public:
    // One pooled copy.
    struct ObjectInstance
    {
        Engine::Ref<Engine::GameObject> gameObject;
        Engine::Transform* transform = nullptr;
        bool hasPoolObjectComponent = false;
        Engine::Ref<PoolObject> poolObjectComponent;
        std::string poolKey;
        // The copy's own scale, given back on reuse: a last use may have shrunk it away.
        glm::vec3 initialScale{1.0f};

        void Reuse(glm::vec3 position, glm::quat rotation);
        void SetParent(Engine::Transform* parent);
        PoolObject* GetPoolObject() const { return poolObjectComponent.Get(); }
        const std::string& GetPoolKey() const { return poolKey; }
    };

    // Builds a pool of poolSize copies of the template, once per template.
    void CreatePool(const std::string& prefab, int poolSize);
    // The oldest idle copy at a place, or null when the pool is missing or used up.
    PoolObject* ReuseObject(const std::string& prefab, glm::vec3 position, glm::quat rotation);
    PoolObject* ReuseObject(const std::string& prefab, Engine::Transform* parent);
    template <class T>
    T* ReuseObject(const std::string& prefab, glm::vec3 position, glm::quat rotation)
    {
        return dynamic_cast<T*>(ReuseObject(prefab, position, rotation));
    }
    void EnqueueObject(int instanceIndex);
    // An idle copy when there is one, else null without a warning: for callers that make a fresh
    // object when the pool runs dry.
    PoolObject* TryReuseObject(const std::string& prefab, glm::vec3 position, glm::quat rotation);

    bool HasPool(const std::string& prefab) const { return poolDictionary.contains(prefab); }
    size_t IdleCount(const std::string& prefab) const;
    const ObjectInstance* InstanceAt(int index) const;

private:
    // Idle copies, oldest first, in a ring as large as the pool: copies going back and forth
    // never allocate (a deque takes a new block every so many returns).
    class IdleQueue
    {
    public:
        size_t size() const { return count; }
        bool empty() const { return count == 0; }
        int front() const { return slots[head]; }
        void pop_front()
        {
            head = (head + 1) % slots.size();
            --count;
        }
        void push_back(int index)
        {
            if (count == slots.size())
                Grow();
            slots[(head + count) % slots.size()] = index;
            ++count;
        }
        void reserve(size_t capacity)
        {
            if (capacity > slots.size())
                Grow(capacity);
        }
        bool contains(int index) const
        {
            for (size_t i = 0; i < count; ++i)
                if (slots[(head + i) % slots.size()] == index)
                    return true;
            return false;
        }

    private:
        void Grow(size_t capacity = 0)
        {
            std::vector<int> larger(std::max({capacity, slots.size() * 2, size_t{4}}));
            for (size_t i = 0; i < count; ++i)
                larger[i] = slots[(head + i) % slots.size()];
            slots.swap(larger);
            head = 0;
        }

        std::vector<int> slots;
        size_t head = 0;
        size_t count = 0;
    };

    std::map<std::string, IdleQueue> poolDictionary;
    std::vector<ObjectInstance> instances;
};
