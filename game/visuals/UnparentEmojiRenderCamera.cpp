#include "game/visuals/UnparentEmojiRenderCamera.h"

#include "engine/core/GameObject.h"
#include "game/core/flow/GameC.h"
#include "game/ui/BaseUIBehaviour.h"

void UnparentEmojiRenderCamera::Awake()
{
    uIBehaviour = GetGameObject().GetComponentInParent<Morvane::UI::BaseUIBehaviour>();
}

void UnparentEmojiRenderCamera::OnEnable()
{
    auto* panel = dynamic_cast<Morvane::UI::BaseUIBehaviour*>(uIBehaviour.Get());
    if (panel == nullptr)
        return;
    showSubscription = panel->OnShow.Subscribe([this] { OnPanelShown(); });
    hideSubscription = panel->OnHide.Subscribe([this] { OnPanelHidden(); });
}

void UnparentEmojiRenderCamera::OnDisable()
{
    if (auto* panel = dynamic_cast<Morvane::UI::BaseUIBehaviour*>(uIBehaviour.Get()))
    {
        panel->OnShow.Unsubscribe(showSubscription);
        panel->OnHide.Unsubscribe(hideSubscription);
    }
}

void UnparentEmojiRenderCamera::OnPanelShown()
{
    if (GameC* game = GameC::Instance())
        GetTransform().SetParent(&game->GetTransform(), true);
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    GetTransform().SetPosition(offset);
    if (Engine::GameObject* camera = cam.Get())
        camera->SetActive(true);
}

void UnparentEmojiRenderCamera::OnPanelHidden()
{
    if (Engine::GameObject* camera = cam.Get())
        camera->SetActive(false);
}
