#include "game/hunting/NetSplashMarker.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

#include <glm/glm.hpp>

void NetSplashMarker::Init(Engine::Object& ownerObject)
{
    owner = Engine::Ref<Engine::Object>(&ownerObject);
    if (Engine::GameObject* marker = splash.Get())
        for (Engine::MeshRenderer* renderer : marker->GetComponentsInChildren<Engine::MeshRenderer>(true))
            renderers.emplace_back(renderer);
    SetAlpha(0.0f);
}

void NetSplashMarker::Resize(float scale)
{
    if (Engine::GameObject* marker = splash.Get())
        marker->GetTransform().SetLocalScale(glm::vec3(scale));
}

void NetSplashMarker::SetAlpha(float value)
{
    alpha = value;
    for (const auto& held : renderers)
        if (Engine::MeshRenderer* renderer = held.Get())
            renderer->Tint.a = value;
}

void NetSplashMarker::Fade(float to)
{
    Engine::GameObject* marker = splash.Get();
    Engine::Ref<Engine::Object> self = owner;
    Engine::Tweens::To([self, this] { return self ? alpha : 0.0f; },
                       [self, this](float value)
                       {
                           if (self.Get() != nullptr)
                               SetAlpha(value);
                       },
                       to, duration)
        ->SetTarget(marker)
        .SetEase(ease);
}

void NetSplashMarker::Show(Engine::Transform& target)
{
    Engine::GameObject* marker = splash.Get();
    if (marker == nullptr)
        return;
    Engine::Transform& transform = marker->GetTransform();
    transform.SetParent(&target, false);
    transform.SetLocalPosition(glm::vec3(0.0f, elevation, 0.0f));
    transform.SetLocalEulerAngles(glm::vec3(90.0f, 0.0f, 0.0f));
    Engine::Tweens::Kill(marker, true);
    Fade(1.0f);
}

void NetSplashMarker::Hide(Engine::Transform& home)
{
    Engine::GameObject* marker = splash.Get();
    if (marker == nullptr)
        return;
    marker->GetTransform().SetParent(&home, true);
    Engine::Tweens::Kill(marker);
    Fade(0.0f);
}
