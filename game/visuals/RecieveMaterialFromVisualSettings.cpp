/*
 * Passes each material announced by VisualSettingChanger on to one mesh renderer, from Start until
 * OnDestroy.
 */
#include "game/visuals/RecieveMaterialFromVisualSettings.h"

#include "engine/core/GameObject.h"
#include "game/visuals/VisualSettingChanger.h"

void RecieveMaterialFromVisualSettings::Awake()
{
    // A renderer set in the scene wins; the object's own is only the fallback, and may be missing
    // too.
    if (meshRenderer.Get() == nullptr)
        meshRenderer = GetGameObject().GetComponent<Engine::MeshRenderer>();
}

void RecieveMaterialFromVisualSettings::Start()
{
    // The changer must exist by now, as subscribing is not tried again later.
    if (VisualSettingChanger* changer = VisualSettingChanger::Instance())
        subscription =
            Engine::Subscription(changer->OnSettingsApply, [this](std::shared_ptr<Engine::Material> material) { SetMaterial(material); });
}

// Ends the calls into this object, whose address the handler holds.
void RecieveMaterialFromVisualSettings::OnDestroy() { subscription.Release(); }

void RecieveMaterialFromVisualSettings::SetMaterial(std::shared_ptr<Engine::Material> material)
{
    if (Engine::MeshRenderer* renderer = meshRenderer.Get())
        renderer->SetSharedMaterial(std::move(material));
}
