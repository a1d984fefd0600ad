#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

// The stage of the new-level pop-up: shows the model that comes with a newly bought machine,
// swinging back and forth, until the pop-up closes. The model stands in the pop-up's window, in
// front of its own backdrop, both fitted to that window every frame (the pop-up scales in, and
// the screen may change shape), so the scene around stays visible and nothing sits over it. The
// scene's floating labels (pad prices, arrows) are drawn over every model, so they are put away
// while the model is shown, or they would show through its window.
class NewWorkerScene : public Engine::Component
{
public:
    void Start() override;
    void LateUpdate() override;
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
            .Field("rotationAngle", &NewWorkerScene::rotationAngle)
            .Field("window", &NewWorkerScene::window)
            .Field("backdrop", &NewWorkerScene::backdrop)
            .Field("modelHeight", &NewWorkerScene::modelHeight)
            .Field("windowShare", &NewWorkerScene::windowShare)
            .Field("backdropDistance", &NewWorkerScene::backdropDistance);
    }

    // Places the model and the backdrop in the window; false when there is no window to fill.
    bool FitToWindow();

private:
    void HideSceneLabels();
    void RestoreSceneLabels();

    Engine::Ref<Engine::GameObject> workerSpawn;
    glm::vec3 spawnOffset{0.0f};
    float rotationDuration = 3.0f;
    float rotationAngle = 45.0f;
    // The pop-up's picture frame, and the backdrop that fills it behind the model.
    Engine::Ref<Engine::RectTransform> window;
    Engine::Ref<Engine::GameObject> backdrop;
    // The model's own height, and how much of the window's height it takes.
    float modelHeight = 1.8f;
    float windowShare = 0.8f;
    // How far behind the model the backdrop stands.
    float backdropDistance = 1.0f;
    Engine::Ref<Engine::GameObject> spawnedWorker;
    Engine::Subscription hiddenSubscription;
    std::vector<Engine::Ref<Engine::Canvas>> hiddenLabels;
};
