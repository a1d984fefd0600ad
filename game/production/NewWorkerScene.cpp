/*
 * Stages the model of a new purchase under a holder and opens the new-level pop-up over it. The
 * model is a child of the holder, so swinging the holder swings the model. When the pop-up hides,
 * the model is destroyed.
 */
#include "game/production/NewWorkerScene.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "game/tutorial/hud/LevelUI.h"

void NewWorkerScene::Start()
{
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        if (PopUpUI* popUp = hud->NewLevelUI())
            hiddenSubscription = Engine::Subscription(popUp->OnHide, [this] { ResetScene(); });
}

void NewWorkerScene::OnDestroy() { hiddenSubscription.Release(); }

void NewWorkerScene::SetNewLevelScene(const std::string& worker)
{
    // Clears a model left from an earlier purchase, so two never stand on the stage together.
    ResetScene();
    Engine::GameObject* holder = workerSpawn.Get();
    auto* scenes = GetWorld().GetService<Engine::SceneManager>();
    if (holder != nullptr && scenes != nullptr && !worker.empty())
    {
        std::string error;
        Engine::GameObject* model = scenes->Instantiate(worker, &holder->GetTransform(), &error);
        // A template that fails to load is logged and the pop-up still opens, without a model.
        if (model == nullptr)
            Engine::Log::Error("NewWorkerScene - model template \"" + worker + "\": " + error, this);
        else
        {
            model->GetTransform().SetLocalPosition(spawnOffset);
            model->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
            spawnedWorker = Engine::Ref<Engine::GameObject>(model);
        }
    }
    if (holder != nullptr)
    {
        Engine::Transform& swing = holder->GetTransform();
        // The swing loops without end, so the one from the previous showing must be killed or both
        // would turn the holder.
        Engine::Tweens::Kill(&swing.GetGameObject());
        // Starts at one extreme and heads for the other: with an angle of 45 it runs from 45 to
        // -45 in one duration, then back.
        swing.SetEulerAngles(glm::vec3(0.0f, rotationAngle, 0.0f));
        auto tween = Engine::Tweens::Rotate(swing, glm::vec3(0.0f, -rotationAngle, 0.0f), rotationDuration, Engine::RotateMode::Euler);
        tween->SetEase(Engine::Ease::InOutCubic);
        tween->SetLoops(-1, Engine::LoopType::Yoyo);
    }
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        if (PopUpUI* popUp = hud->NewLevelUI())
            popUp->Show();
}

void NewWorkerScene::ResetScene()
{
    Engine::GameObject* shown = spawnedWorker.Get();
    if (shown == nullptr)
        return;
    // Tweens on the model are stopped before the object they act on is destroyed.
    Engine::Tweens::Kill(shown);
    GetWorld().Destroy(shown);
    // Emptied so that a second call, such as the hide event after a manual reset, returns early.
    spawnedWorker = {};
}
