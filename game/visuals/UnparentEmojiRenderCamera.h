#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>

namespace Morvane::UI
{
    class BaseUIBehaviour;
}

// A camera that renders a 3D picture for a panel: while the panel is shown it sits at a fixed
// place in the world, away from the UI, and renders; hidden, it stops.
class UnparentEmojiRenderCamera : public Engine::Component
{
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Engine::TypeBuilder<UnparentEmojiRenderCamera>& type)
    {
        type.Field("offset", &UnparentEmojiRenderCamera::offset).Field("cam", &UnparentEmojiRenderCamera::cam);
    }

private:
    void OnPanelShown();
    void OnPanelHidden();

    glm::vec3 offset{0.0f, -100.0f, 0.0f};
    Engine::Ref<Engine::GameObject> cam;
    Engine::Ref<Engine::Component> uIBehaviour;
    Engine::Subscription showSubscription;
    Engine::Subscription hideSubscription;
};
