#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>

#include <string>

// The stage of the new-level pop-up: shows the model that comes with a newly bought machine,
// swinging back and forth, until the pop-up closes.
class NewWorkerScene : public Engine::Component
{
public:
    void Start() override;
    void OnDestroy() override;
    // worker is a model template (a prefab file).
    void SetNewLevelScene(const std::string& worker);
    void ResetScene();

    Engine::GameObject* SpawnedWorker() const { return spawnedWorker.Get(); }

    static void Reflect(Engine::TypeBuilder<NewWorkerScene>& type)
    {
        type.Field("workerSpawn", &NewWorkerScene::workerSpawn)
            .Field("spawnOffset", &NewWorkerScene::spawnOffset)
            .Field("rotationDuration", &NewWorkerScene::rotationDuration)
            .Field("rotationAngle", &NewWorkerScene::rotationAngle);
    }

private:
    Engine::Ref<Engine::GameObject> workerSpawn;
    glm::vec3 spawnOffset{0.0f};
    float rotationDuration = 3.0f;
    float rotationAngle = 45.0f;
    Engine::Ref<Engine::GameObject> spawnedWorker;
    Engine::Subscription hiddenSubscription;
};
