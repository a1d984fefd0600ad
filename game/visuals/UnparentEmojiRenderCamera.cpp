/*
 * Detaches this object from its panel when the panel is shown and switches the camera object on
 * and off with it. The panel's show and hide events drive this, and they are heard only between
 * OnEnable and OnDisable.
 */
#include "game/visuals/UnparentEmojiRenderCamera.h"

#include "engine/core/GameObject.h"
#include "game/core/flow/GameC.h"
#include "game/ui/BaseUIBehaviour.h"

// Looked up once and kept, because after the first show this object hangs under GameC and no
// longer under the panel.
void UnparentEmojiRenderCamera::Awake() { uIBehaviour = GetGameObject().GetComponentInParent<Morvane::UI::BaseUIBehaviour>(); }

void UnparentEmojiRenderCamera::OnEnable()
{
    auto* panel = dynamic_cast<Morvane::UI::BaseUIBehaviour*>(uIBehaviour.Get());
    if (panel == nullptr)
        return;
    showSubscription = Engine::Subscription(panel->OnShow, [this] { OnPanelShown(); });
    hideSubscription = Engine::Subscription(panel->OnHide, [this] { OnPanelHidden(); });
}

void UnparentEmojiRenderCamera::OnDisable()
{
    showSubscription.Release();
    hideSubscription.Release();
}

void UnparentEmojiRenderCamera::OnPanelShown()
{
    if (GameC* game = GameC::Instance())
        GetTransform().SetParent(&game->GetTransform(), true);
    // Set after the parent change, so scale and position do not depend on where the object hung
    // before.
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
