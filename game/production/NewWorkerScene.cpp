#include "game/production/NewWorkerScene.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasRegistry.h"
#include "game/hud/LevelUI.h"

#include <algorithm>

void NewWorkerScene::Start()
{
    hiddenLabels.reserve(64);
    if (Engine::GameObject* back = backdrop.Get())
        back->SetActive(false);
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        if (PopUpUI* popUp = hud->NewLevelUI())
            hiddenSubscription = Engine::Subscription(popUp->OnHide, [this] { ResetScene(); });
}

void NewWorkerScene::OnDestroy() { hiddenSubscription.Release(); }

void NewWorkerScene::SetNewLevelScene(const std::string& worker)
{
    ResetScene();
    Engine::GameObject* holder = workerSpawn.Get();
    auto* scenes = GetWorld().GetService<Engine::SceneManager>();
    if (holder != nullptr && scenes != nullptr && !worker.empty())
    {
        std::string error;
        Engine::GameObject* model = scenes->Instantiate(worker, &holder->GetTransform(), &error);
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
        Engine::Tweens::Kill(&swing.GetGameObject());
        swing.SetEulerAngles(glm::vec3(0.0f, rotationAngle, 0.0f));
        auto tween = Engine::Tweens::Rotate(swing, glm::vec3(0.0f, -rotationAngle, 0.0f), rotationDuration, Engine::RotateMode::Euler);
        tween->SetEase(Engine::Ease::InOutCubic);
        tween->SetLoops(-1, Engine::LoopType::Yoyo);
    }
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        if (PopUpUI* popUp = hud->NewLevelUI())
            popUp->Show();
    if (Engine::GameObject* back = backdrop.Get())
        back->SetActive(spawnedWorker.Get() != nullptr);
    if (spawnedWorker.Get() != nullptr)
        HideSceneLabels();
    FitToWindow();
}

// Also every frame while the model is shown: the purchase puts up labels of its own after the
// pop-up opens (the pay pad at the next machine, the new machine's).
void NewWorkerScene::HideSceneLabels()
{
    const size_t first = hiddenLabels.size();
    // Collected first: a canvas leaves the registry's list as it is switched off.
    for (Engine::Canvas* canvas : Engine::CanvasRegistry::Of(GetWorld()).Canvases())
        if (canvas->Mode == Engine::CanvasMode::WorldSpace && canvas->IsActiveAndEnabled())
            hiddenLabels.emplace_back(canvas);
    for (size_t i = first; i < hiddenLabels.size(); ++i)
        hiddenLabels[i]->SetEnabled(false);
}

void NewWorkerScene::RestoreSceneLabels()
{
    for (const auto& label : hiddenLabels)
        if (Engine::Canvas* canvas = label.Get())
            canvas->SetEnabled(true);
    hiddenLabels.clear();
}

void NewWorkerScene::LateUpdate()
{
    if (spawnedWorker.Get() == nullptr)
        return;
    HideSceneLabels();
    FitToWindow();
}

bool NewWorkerScene::FitToWindow()
{
    Engine::RectTransform* frame = window.Get();
    Engine::GameObject* holder = workerSpawn.Get();
    Engine::Camera* camera = Engine::Camera::Main(GetWorld());
    auto* input = GetWorld().GetService<Engine::Input>();
    if (frame == nullptr || holder == nullptr || camera == nullptr || input == nullptr)
        return false;
    const Engine::Rect pixels = frame->ScreenRect();
    // Written so that a window with no size yet (a NaN rectangle) is refused too.
    if (!(pixels.Size().x >= 1.0f && pixels.Size().y >= 1.0f))
        return false;
    const int width = input->ScreenWidth(), height = input->ScreenHeight();
    const Engine::Transform& view = camera->GetTransform();
    const float depth = std::max(camera->NearClip + 0.1f, glm::dot(GetTransform().Position() - view.Position(), view.Forward()));
    const glm::vec2 centre = pixels.Center();
    auto at = [&](glm::vec2 point, float distance) { return camera->ScreenToWorldPoint(glm::vec3(point, distance), width, height); };
    const float windowHeight = glm::distance(at({centre.x, pixels.Min.y}, depth), at({centre.x, pixels.Max.y}, depth));
    const float scale = modelHeight > 0.0f ? windowHeight * windowShare / modelHeight : 1.0f;
    // Feet below the window's centre by half the model's shown height.
    holder->GetTransform().SetPosition(at(centre, depth) - view.Up() * (0.5f * modelHeight * scale));
    holder->GetTransform().SetLocalScale(glm::vec3(scale));
    if (Engine::GameObject* back = backdrop.Get())
    {
        const float behind = depth + backdropDistance * scale;
        const glm::vec3 left = at({pixels.Min.x, centre.y}, behind), right = at({pixels.Max.x, centre.y}, behind);
        const glm::vec3 top = at({centre.x, pixels.Min.y}, behind), bottom = at({centre.x, pixels.Max.y}, behind);
        Engine::Transform& sheet = back->GetTransform();
        sheet.SetPositionAndRotation(at(centre, behind), view.Rotation());
        // A touch larger than the window, so its edges hide under the frame.
        sheet.SetLocalScale(glm::vec3(glm::distance(left, right) * 1.04f, glm::distance(top, bottom) * 1.04f, 0.02f));
    }
    return true;
}

void NewWorkerScene::ResetScene()
{
    RestoreSceneLabels();
    if (Engine::GameObject* back = backdrop.Get())
        back->SetActive(false);
    Engine::GameObject* shown = spawnedWorker.Get();
    if (shown == nullptr)
        return;
    Engine::Tweens::Kill(shown);
    GetWorld().Destroy(shown);
    spawnedWorker = {};
}
