/*
 * Ties a mesh renderer to a material event: Awake settles the renderer, Start subscribes and
 * OnDestroy lets go.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"

// Scenery that takes the level look's shared objects material.
class RecieveMaterialFromVisualSettings : public Engine::Component
{
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void SetMaterial(std::shared_ptr<Engine::Material> material);

    static void Reflect(Engine::TypeBuilder<RecieveMaterialFromVisualSettings>& type)
    {
        type.Field("meshRenderer", &RecieveMaterialFromVisualSettings::meshRenderer);
    }

private:
    // Optional in the scene; when still null after Awake, SetMaterial does nothing.
    Engine::Ref<Engine::MeshRenderer> meshRenderer;
    // Empty if Start found no changer.
    Engine::Subscription subscription;
};
