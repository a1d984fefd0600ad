#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"

#include <string>
#include <vector>

class PoolObject;

// Builds the pools listed in the scene at start and sends every copy home when a level starts loading.
class PoolGenerator : public Engine::Component
{
public:
    struct PoolData
    {
        std::string name;
        std::string prefab;  // prefab file of the template
        int count = 0;
    };

    void Start() override;
    void OnDestroy() override;
    void ReturnAll();
    std::vector<PoolData>& Pools() { return pools; }
    size_t PoolObjectCount() const { return poolObjects.size(); }

    static void Reflect(Engine::TypeBuilder<PoolGenerator>& type);

private:
    std::vector<PoolData> pools;
    std::vector<Engine::Ref<PoolObject>> poolObjects;
    Engine::Subscription levelSubscription;
};
